# The header-only JSON library of the shell for the cross builds (the web and Windows). Their
# toolchains look only in their own sysroots, and the machine's /usr/include cannot be added whole
# (its C library would shadow theirs), so the library's header folder is copied into a folder of
# its own.
set(PORSSIPELI_HOST_INCLUDE /usr/include CACHE PATH "Where the machine's nlohmann/ headers are")
set(web_include ${CMAKE_BINARY_DIR}/third_party/include)
if(NOT EXISTS ${PORSSIPELI_HOST_INCLUDE}/nlohmann)
  message(FATAL_ERROR "${PORSSIPELI_HOST_INCLUDE}/nlohmann not found: install nlohmann-json3-dev")
endif()
file(COPY ${PORSSIPELI_HOST_INCLUDE}/nlohmann DESTINATION ${web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_include}
                                                              INTERFACE_INCLUDE_DIRECTORIES ${web_include})

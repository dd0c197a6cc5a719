# The header-only libraries of the shell for the cross builds (the web and Windows). Their
# toolchains look only in their own sysroots, and the machine's /usr/include cannot be added whole
# (its C library would shadow theirs), so the two libraries' header folders are copied into a
# folder of their own.
set(PORSSIPELI_HOST_INCLUDE /usr/include CACHE PATH "Where the machine's nlohmann/ and CLI/ headers are")
set(web_include ${CMAKE_BINARY_DIR}/third_party/include)
foreach(dir nlohmann CLI)
  if(NOT EXISTS ${PORSSIPELI_HOST_INCLUDE}/${dir})
    message(FATAL_ERROR "${PORSSIPELI_HOST_INCLUDE}/${dir} not found: install nlohmann-json3-dev and libcli11-dev")
  endif()
  file(COPY ${PORSSIPELI_HOST_INCLUDE}/${dir} DESTINATION ${web_include})
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_include}
                                                              INTERFACE_INCLUDE_DIRECTORIES ${web_include})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_include}
                                              INTERFACE_INCLUDE_DIRECTORIES ${web_include})

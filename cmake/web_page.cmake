# The web build's program: porssipeli.js and porssipeli.wasm, which the page (src/shell/web) runs
# in a worker of its own and which node runs for tests. The game loop blocks as it does natively:
# Asyncify lets its sleeps return to the browser's event loop. The page's files, and only those, go to page/ in the
# build folder: what `make web-serve` serves.
set(web_dir ${CMAKE_SOURCE_DIR}/src/shell/web)
set(page_dir ${CMAKE_BINARY_DIR}/page)
set_target_properties(porssipeli PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page_dir}
  LINK_DEPENDS "${web_dir}/pre.js;${CMAKE_SOURCE_DIR}/src/display/web/web_display.js")
# The libraries' code never reaches a sleep: left out of Asyncify's instrumentation, it makes the
# .wasm a third smaller. (A sleep reached through it would abort the page: the browser tests play
# every kind of sleep.)
target_link_options(porssipeli PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=['nlohmann::*','std::*']"
  "-sASYNCIFY_IMPORTS=['porssipeli_page_wait','porssipeli_page_sleep']"
  -sENVIRONMENT=web,worker,node
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=FS
  -lnodefs.js
  "SHELL:--pre-js ${web_dir}/pre.js")

# The page itself is plain files beside the program.
foreach(file index.html page.js sw.js manifest.webmanifest)
  configure_file(${web_dir}/${file} ${page_dir}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/src/display/web/page_display.js ${page_dir}/page_display.js COPYONLY)

# The page's icons, drawn by the native build's icon drawer (the web toolchain builds no tools).
set(PORSSIPELI_ICONGEN_EXE "" CACHE FILEPATH "The native build's icongen, for the page's icons")
if(PORSSIPELI_ICONGEN_EXE)
  set(page_icons)
  foreach(size 32 192 480)
    set(icon ${page_dir}/icons/${size}.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${page_dir}/icons
      COMMAND ${PORSSIPELI_ICONGEN_EXE} ${size} ${icon}
      DEPENDS ${PORSSIPELI_ICONGEN_EXE}
      COMMENT "Drawing the page's ${size}x${size} icon")
    list(APPEND page_icons ${icon})
  endforeach()
  add_custom_target(page_icons ALL DEPENDS ${page_icons})
endif()

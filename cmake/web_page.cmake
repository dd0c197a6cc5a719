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
foreach(file index.html page.js page_texts.js page_store.js page_reader.js sw.js manifest.webmanifest README.txt)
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

# The bundle to host: build-web/porssipeli-VERSION-web.zip, the page's files with index.html at its
# root (every address in them relative, so it plays from any folder of a static host) and a README
# for the host. Its dates are SOURCE_DATE_EPOCH's where that is given, so that it is reproducible.
set(dist_zip ${CMAKE_BINARY_DIR}/porssipeli-${PROJECT_VERSION}-web.zip)
set(dist_files index.html page.js page_texts.js page_store.js page_reader.js page_display.js sw.js
  manifest.webmanifest porssipeli.js porssipeli.wasm
  README.txt icons/32.png icons/192.png icons/480.png)
# (string(TIMESTAMP) takes SOURCE_DATE_EPOCH up where it is set.)
string(TIMESTAMP dist_date "%Y-%m-%d %H:%M:%S UTC" UTC)
add_custom_command(OUTPUT ${dist_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${dist_zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${dist_zip} "--mtime=${dist_date}" --format=zip -- ${dist_files}
  WORKING_DIRECTORY ${page_dir}
  DEPENDS porssipeli ${page_dir}/README.txt ${web_dir}/index.html ${web_dir}/page.js ${web_dir}/page_texts.js
          ${web_dir}/page_store.js ${web_dir}/page_reader.js ${web_dir}/sw.js
          ${CMAKE_SOURCE_DIR}/src/display/web/page_display.js
  COMMENT "Packing the page for a static host: ${dist_zip}")
add_custom_target(web_dist DEPENDS ${dist_zip})
if(TARGET page_icons)
  add_dependencies(web_dist page_icons)
endif()

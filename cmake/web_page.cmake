# The web build's program: porssipeli.js and porssipeli.wasm, which the page (src/shell/web) loads
# and which node runs for tests. The game loop blocks as it does natively: Asyncify lets its
# sleeps return to the browser's event loop.
set(web_dir ${CMAKE_SOURCE_DIR}/src/shell/web)
set_target_properties(porssipeli PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${web_dir}/pre.js;${CMAKE_SOURCE_DIR}/src/display/web/web_display.js")
# The libraries' code never reaches a sleep: left out of Asyncify's instrumentation, it makes the
# .wasm a third smaller. (A sleep reached through it would abort the page: the browser tests play
# every kind of sleep.)
target_link_options(porssipeli PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=['CLI::*','nlohmann::*','std::*']"
  "-sASYNCIFY_IMPORTS=['porssipeli_page_wait']"
  -sENVIRONMENT=web,node
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=FS
  -lnodefs.js
  "SHELL:--pre-js ${web_dir}/pre.js")

# The page itself is plain files beside the program.
foreach(file index.html page.js)
  configure_file(${web_dir}/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()

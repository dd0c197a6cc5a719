# The web build's program: porssipeli.js and porssipeli.wasm, which the page (src/shell/web) runs
# in a worker of its own and which node runs for tests. The game loop blocks as it does natively:
# Asyncify lets its sleeps return to the browser's event loop. The page's files, and only those, go to page/ in the
# build folder: what `make web-serve` serves.
set(web_dir ${CMAKE_SOURCE_DIR}/src/shell/web)
set(page_dir ${CMAKE_BINARY_DIR}/page)
set_target_properties(porssipeli PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page_dir}
  LINK_DEPENDS "${web_dir}/pre.js;${CMAKE_SOURCE_DIR}/src/display/web/web_display.js")
# Only the game's loops, its feeds and the page display's waits are ever on the stack at a sleep.
# What never reaches one is left out of Asyncify's instrumentation, which otherwise takes every
# function that makes an indirect call or allocates for one that may sleep: the libraries, the C
# library's output and allocation, and the files' code (the record, the state folder, the output
# files, key scripts), which reaches the system through interfaces but never the display. The
# runtime's fsync is among Asyncify's imports, yet with the in-memory and node file systems it
# never waits. That makes the .wasm a third smaller, and then another tenth. (A sleep reached
# through what is left out would break the page: the browser tests play every kind of sleep.)
# Names as the .wasm's names section spells them; a '.' stands for a space.
set(asyncify_never_sleeps
  nlohmann::* std::* operator.new* __cxxabiv1::* __dynamic_cast
  printf_core __vfprintf_internal pop_arg fmt_fp out pad snprintf
  fwrite __fwritex __overflow fflush fclose close_file __stdio_exit fsync
  RecordFile::* RecordCalls::* StateFolderCalls::* RunRecord::* KeyRecorder::* GameToContinue::*
  FolderHold::* SummaryCache::* "(anonymous.namespace)::Posix*"
  read_key_script* list_records* numbered_records* remove_record* finish_game_record*
  release_named_record* take_game_record* read_record_to_continue* check_state_folder*
  replace_private_file* read_bounded_from* choose_output_target* write_run_files*
  "(anonymous.namespace)::survey*" "(anonymous.namespace)::number_records*"
  "(anonymous.namespace)::numbered_game*" "(anonymous.namespace)::usable_state_folder*"
  dynCall_* legalstub*)
list(JOIN asyncify_never_sleeps "','" asyncify_remove)
# The C library's smaller allocator (nothing allocates in the game's passes).
target_link_options(porssipeli PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=['${asyncify_remove}']" -sMALLOC=emmalloc
  "-sASYNCIFY_IMPORTS=['porssipeli_page_wait','porssipeli_page_sleep']"
  -sENVIRONMENT=web,worker,node
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=FS
  -lnodefs.js
  "SHELL:--pre-js ${web_dir}/pre.js")

# The page itself is plain files beside the program. The scripts of the first load go out
# through terser (Debian's): their comments and local names are most of their bytes. The program's
# own script too, after its link.
find_program(PORSSIPELI_TERSER terser REQUIRED)
set(terser ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${PORSSIPELI_TERSER} --compress passes=2 --mangle)
foreach(file index.html sw.js manifest.webmanifest README.txt)
  configure_file(${web_dir}/${file} ${page_dir}/${file} COPYONLY)
endforeach()
set(page_scripts)
foreach(source ${web_dir}/page.js ${web_dir}/page_texts.js ${web_dir}/page_store.js ${web_dir}/page_reader.js
        ${CMAKE_SOURCE_DIR}/src/display/web/page_display.js)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${page_dir}/${name}
    COMMAND ${terser} --output ${page_dir}/${name} -- ${source}
    DEPENDS ${source}
    COMMENT "Shrinking the page's ${name}")
  list(APPEND page_scripts ${page_dir}/${name})
endforeach()
add_custom_target(page_scripts ALL DEPENDS ${page_scripts})
add_custom_command(TARGET porssipeli POST_BUILD
  COMMAND ${terser} --output ${page_dir}/porssipeli.js -- ${page_dir}/porssipeli.js
  COMMENT "Shrinking porssipeli.js")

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
  DEPENDS porssipeli page_scripts ${page_scripts} ${page_dir}/README.txt ${web_dir}/index.html ${web_dir}/sw.js
  COMMENT "Packing the page for a static host: ${dist_zip}")
add_custom_target(web_dist DEPENDS ${dist_zip})
if(TARGET page_icons)
  add_dependencies(web_dist page_icons)
endif()

# What the Windows programs carry inside: the game's icon (packed from the native build's PNGs of
# draw_icon, a frame for each size Windows asks for), each program's own version information and
# the application manifest (UTF-8 as the process's code page, per-monitor DPI awareness, the
# common controls 6 and long paths). PORSSIPELI_NATIVE_BUILD is the native build folder, whose
# icons and icopack the icon is made with.
set(PORSSIPELI_NATIVE_BUILD "" CACHE PATH "The native build folder (its icons and icopack)")
if(NOT PORSSIPELI_NATIVE_BUILD)
  message(FATAL_ERROR "the Windows build needs -DPORSSIPELI_NATIVE_BUILD=<the native build folder>")
endif()
set(windows_dir ${CMAKE_BINARY_DIR}/windows)
set(windows_icon ${windows_dir}/porssipeli.ico)
set(icon_parts "")
set(icon_files "")
foreach(size 16 24 32 48 64 128 256)
  set(png ${PORSSIPELI_NATIVE_BUILD}/icons/hicolor/${size}x${size}/apps/porssipeli.png)
  list(APPEND icon_parts ${size}:${png})
  list(APPEND icon_files ${png})
endforeach()
add_custom_command(
  OUTPUT ${windows_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_dir}
  COMMAND ${PORSSIPELI_NATIVE_BUILD}/tools/icongen/icopack ${windows_icon} ${icon_parts}
  DEPENDS ${icon_files}
  COMMENT "Packing the game's icon for Windows")
add_custom_target(windows_icon DEPENDS ${windows_icon})

# The four numbers of a Windows version: the project's three and a 0.
set(PORSSIPELI_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
string(REPLACE "," "." PORSSIPELI_VERSION_DOTS "${PORSSIPELI_VERSION_COMMAS}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/porssipeli.manifest.in ${windows_dir}/porssipeli.manifest @ONLY)
# Each program's resources: its own file name and description in the version information.
set(PORSSIPELI_WINDOWS_RESOURCES_porssipeli ${windows_dir}/porssipeli.rc)
set(PORSSIPELI_WINDOWS_RESOURCES_porssipeli-cli ${windows_dir}/porssipeli-cli.rc)
set(PORSSIPELI_RC_PROGRAM porssipeli)
set(PORSSIPELI_RC_DESCRIPTION "porssipeli, a real-time stock-market game")
configure_file(${CMAKE_CURRENT_LIST_DIR}/porssipeli.rc.in ${windows_dir}/porssipeli.rc @ONLY)
set(PORSSIPELI_RC_PROGRAM porssipeli-cli)
set(PORSSIPELI_RC_DESCRIPTION "porssipeli for consoles and scripts")
configure_file(${CMAKE_CURRENT_LIST_DIR}/porssipeli.rc.in ${windows_dir}/porssipeli-cli.rc @ONLY)
set_source_files_properties(${windows_dir}/porssipeli.rc ${windows_dir}/porssipeli-cli.rc PROPERTIES
  OBJECT_DEPENDS "${windows_icon};${windows_dir}/porssipeli.manifest")

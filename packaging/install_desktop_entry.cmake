# Writes the desktop entry at install time with Exec naming the installed binary, then installs
# it. Run by `cmake --install` and cpack, with the variables set by packaging/CMakeLists.txt.
set(games_dir "${PORSSIPELI_INSTALL_GAMESDIR}")
if(NOT IS_ABSOLUTE "${games_dir}")
  set(games_dir "${CMAKE_INSTALL_PREFIX}/${games_dir}")
endif()
set(exec "${games_dir}/porssipeli")
# A path of plain characters stands as it is; any other is quoted as a desktop entry's Exec
# wants: inside double quotes, ", `, $ and \ take a backslash, % is written %% (a field code
# otherwise), and the file's own string escapes then double every backslash.
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
  string(REPLACE "%" "%%" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(PORSSIPELI_DESKTOP_EXEC "${exec}")
configure_file("${PORSSIPELI_DESKTOP_TEMPLATE}" "${PORSSIPELI_DESKTOP_STAGING}/porssipeli.desktop"
               @ONLY)
file(INSTALL "${PORSSIPELI_DESKTOP_STAGING}/porssipeli.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${PORSSIPELI_INSTALL_DATADIR}/applications")

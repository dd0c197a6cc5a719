# Stages the Windows programs' files in STAGE (a folder named as the zip) and packs ZIP from it,
# the same bytes from any build: the entries in the order of FILES, each with a fixed mode
# (0755 the programs, 0644 the texts) and SOURCE_DATE_EPOCH as its time, no directory entries,
# no owner or extra times (zip -X), the times as UTC.
#   cmake -DSTAGE= -DZIP= -DFILES="source|name;..." -P this
set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
  # A zip's times begin in 1980.
  set(epoch 315532800)
endif()
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
get_filename_component(parent ${STAGE} DIRECTORY)
get_filename_component(folder ${STAGE} NAME)
set(entries "")
set(staged "")
foreach(pair IN LISTS FILES)
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 name)
  file(COPY_FILE ${source} ${STAGE}/${name})
  if(name MATCHES "\\.exe$")
    file(CHMOD ${STAGE}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD ${STAGE}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  list(APPEND entries ${folder}/${name})
  list(APPEND staged ${STAGE}/${name})
endforeach()
execute_process(COMMAND touch -d @${epoch} ${staged} ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -X -D -9 ${ZIP} ${entries}
                WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)

# Reads packaging/identity into PORSSIPELI_IDENTITY_NAME, _EMAIL, _HOMEPAGE and _APPSTREAM_ID.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/identity identity_lines REGEX "^[a-z_]+=")
foreach(line IN LISTS identity_lines)
  string(REGEX MATCH "^([a-z_]+)=(.*)$" _ "${line}")
  string(TOUPPER "${CMAKE_MATCH_1}" key)
  set(PORSSIPELI_IDENTITY_${key} "${CMAKE_MATCH_2}")
endforeach()
foreach(key NAME EMAIL HOMEPAGE APPSTREAM_ID)
  if(NOT PORSSIPELI_IDENTITY_${key})
    message(FATAL_ERROR "packaging/identity has no value for ${key}")
  endif()
endforeach()
set(PORSSIPELI_IDENTITY_CONTACT "${PORSSIPELI_IDENTITY_NAME} <${PORSSIPELI_IDENTITY_EMAIL}>")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/identity)
# For the farewell's credit line (and the tests that read it).
set(PORSSIPELI_IDENTITY_DEFINITIONS PORSSIPELI_CONTACT_EMAIL="${PORSSIPELI_IDENTITY_EMAIL}"
                                    PORSSIPELI_HOMEPAGE="${PORSSIPELI_IDENTITY_HOMEPAGE}")

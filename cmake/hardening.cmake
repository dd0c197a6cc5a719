# Hardening and reproducibility of the native Linux builds that are not for debugging (Release,
# RelWithDebInfo, MinSizeRel; a Debian package build, type None, gets the same flags from
# dpkg-buildflags through debhelper). The web and Windows builds take other flags.
#
# Hardening is dpkg-buildflags' own set with hardening=+all: CPPFLAGS (fortify) and the
# hardening parts of CXXFLAGS and LDFLAGS (stack protector, format checks, relro, -z now); the
# optimisation and debug flags stay the build type's. Code is position independent, linked as PIE.
option(PORSSIPELI_HARDENING "Harden optimised native builds with dpkg-buildflags' flags" ON)
if(EMSCRIPTEN OR WIN32 OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# Where the sources and the build stand leaves no trace in what is built (__FILE__, debug
# information); the generated font table is named from the build folder.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)

if(NOT PORSSIPELI_HARDENING OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags (dpkg-dev) gives the hardening flags: install dpkg-dev, "
                      "or configure with -DPORSSIPELI_HARDENING=OFF")
endif()
set(hardening_flags "")
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # -O and -g are the build type's; the prefix map is set above for both folders.
  list(FILTER flags EXCLUDE REGEX "^(-O.*|-g.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
  if(kind STREQUAL "LDFLAGS")
    add_link_options(${flags})
  else()
    add_compile_options(${flags})
  endif()
  list(APPEND hardening_flags ${flags})
endforeach()
# What newer dpkg-buildflags add to hardening=+all (Debian 13): stack clash protection, and
# control-flow protection on x86.
include(CheckCXXCompilerFlag)
set(newer_flags -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  list(APPEND newer_flags -fcf-protection)
endif()
foreach(flag IN LISTS newer_flags)
  string(MAKE_C_IDENTIFIER "have${flag}" have)
  check_cxx_compiler_flag(${flag} ${have})
  if(${have} AND NOT flag IN_LIST hardening_flags)
    add_compile_options(${flag})
    list(APPEND hardening_flags ${flag})
  endif()
endforeach()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
message(STATUS "Hardening: ${hardening_flags}, PIE")

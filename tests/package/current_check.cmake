# Refuses a package older than its sources before the tests that run it (the
# end-to-end flows and the install check): the release build's own graph
# (a dry run of Ninja) says whether anything of it would be built again,
# and so which files of the package are stale.
#
#   cmake -DRELEASE_BUILD=DIR -DPACKAGE=DIR -P current_check.cmake
#
# PACKAGE is the package directory the tests run; it must be the one the
# release build in RELEASE_BUILD fills.
cmake_minimum_required(VERSION 3.25)

foreach(var RELEASE_BUILD PACKAGE)
  if(NOT ${var})
    message(FATAL_ERROR "current_check: ${var} is not set")
  endif()
endforeach()
set(rebuild "cmake --build --preset release")
if(NOT EXISTS "${RELEASE_BUILD}/CMakeCache.txt")
  message(FATAL_ERROR "current_check: no release build in ${RELEASE_BUILD}; build the package first: "
                      "cmake --preset release && ${rebuild}")
endif()

function(cache_value name out)
  file(STRINGS "${RELEASE_BUILD}/CMakeCache.txt" entry REGEX "^${name}:[A-Z]+=")
  string(REGEX REPLACE "^${name}:[A-Z]+=" "" value "${entry}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
cache_value(CMAKE_GENERATOR generator)
cache_value(CMAKE_MAKE_PROGRAM ninja)
cache_value(QC_PACKAGE_DIR package)
if(NOT generator STREQUAL "Ninja")
  message(FATAL_ERROR "current_check: ${RELEASE_BUILD} is built with ${generator}; "
                      "the check reads Ninja's graph (cmake --preset release)")
endif()
file(REAL_PATH "${package}" package_real)
file(REAL_PATH "${PACKAGE}" expected_real)
if(NOT package_real STREQUAL expected_real)
  message(FATAL_ERROR "current_check: the release build in ${RELEASE_BUILD} fills ${package}, "
                      "but the tests run ${PACKAGE}")
endif()

# A build's first step: the globbed folders looked at again, and the build
# files made again when a CMakeLists.txt or the list of sources changed.
execute_process(COMMAND "${ninja}" -C "${RELEASE_BUILD}" build.ninja
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "current_check: the release build's files cannot be made again (${status}):\n${output}")
endif()
# Then what the build would do. The manifest named by its full path keeps
# the dry run from stopping at the manifest's own check, which always runs.
execute_process(COMMAND "${ninja}" -C "${RELEASE_BUILD}" -f "${RELEASE_BUILD}/build.ninja" -n
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "current_check: ninja -n failed in ${RELEASE_BUILD} (${status}):\n${output}")
endif()
string(REGEX MATCHALL "\n\\[[0-9]+/[0-9]+\\] [^\n]*" steps "\n${output}")
if(NOT steps)
  message(STATUS "current_check: ${PACKAGE} is as its sources make it")
  return()
endif()

# The files of the package that a step would make again.
file(GLOB names RELATIVE "${PACKAGE}" "${PACKAGE}/*")
list(APPEND names defchart doeview anova PKGMENU libqcpdf.so libqcpicture.so F-TABLE)
list(REMOVE_DUPLICATES names)
set(stale "")
foreach(name IN LISTS names)
  string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" pattern "${name}")
  foreach(step IN LISTS steps)
    if(step MATCHES "[ /]${pattern}$")
      list(APPEND stale "${PACKAGE}/${name}")
      break()
    endif()
  endforeach()
endforeach()
list(LENGTH steps count)
list(GET steps 0 first)
string(STRIP "${first}" first)
if(stale)
  list(JOIN stale "\n  " stale)
  message(FATAL_ERROR "current_check: older than their sources (the release build would make them again):\n"
                      "  ${stale}\nrebuild the package: ${rebuild}")
endif()
message(FATAL_ERROR "current_check: the release build in ${RELEASE_BUILD} is not up to date "
                    "(${count} steps, first ${first}); rebuild the package: ${rebuild}")

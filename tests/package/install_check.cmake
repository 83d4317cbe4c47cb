# The package as `cmake --install` leaves it: every file of the release
# build's package directory installed to PREFIX/lib/qcpackage, the programs
# and the PDF module without symbol tables or debug information, and the
# package directory itself built without debug information.
#
#   cmake -DRELEASE_BUILD=DIR -DPREFIX=DIR -DREADELF=PATH -P install_check.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var RELEASE_BUILD PREFIX READELF)
  if(NOT ${var})
    message(FATAL_ERROR "install_check: ${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${RELEASE_BUILD}/cmake_install.cmake")
  message(FATAL_ERROR "install_check: no release build in ${RELEASE_BUILD}; build it first "
                      "(cmake --preset release && cmake --build --preset release)")
endif()

# The package directory of that build.
file(STRINGS "${RELEASE_BUILD}/CMakeCache.txt" entry REGEX "^QC_PACKAGE_DIR:[A-Z]+=")
string(REGEX REPLACE "^QC_PACKAGE_DIR:[A-Z]+=" "" package "${entry}")
if(NOT IS_DIRECTORY "${package}")
  message(FATAL_ERROR "install_check: the package directory ${package} of ${RELEASE_BUILD} is not there")
endif()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${RELEASE_BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install_check: cmake --install failed (${status}):\n${output}")
endif()
set(installed "${PREFIX}/lib/qcpackage")

set(problems "")
set(elf_files 0)
# The sections of an ELF file that a stripped program or module does not
# keep: `debug` only the debug information, `all` the symbol table too.
function(check_sections file keep)
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    return()
  endif()
  math(EXPR n "${elf_files} + 1")
  set(elf_files ${n} PARENT_SCOPE)
  execute_process(COMMAND "${READELF}" -S -W "${file}" RESULT_VARIABLE status OUTPUT_VARIABLE sections
                  ERROR_VARIABLE sections)
  if(NOT status EQUAL 0)
    set(problems "${problems}\n  ${file}: readelf failed: ${sections}" PARENT_SCOPE)
    return()
  endif()
  if(keep STREQUAL "debug")
    set(unwanted "\\.debug_[a-z_]+")
  else()
    set(unwanted "\\.debug_[a-z_]+|\\.symtab")
  endif()
  string(REGEX MATCHALL "${unwanted}" found "${sections}")
  if(found)
    list(REMOVE_DUPLICATES found)
    list(JOIN found " " found)
    set(problems "${problems}\n  ${file} has ${found}" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB names RELATIVE "${package}" "${package}/*")
if(NOT names)
  message(FATAL_ERROR "install_check: the package directory ${package} is empty")
endif()
foreach(name IN LISTS names)
  if(IS_DIRECTORY "${package}/${name}")
    continue()
  endif()
  check_sections("${package}/${name}" debug)
  if(NOT EXISTS "${installed}/${name}")
    string(APPEND problems "\n  ${name} of the package directory is not installed")
  else()
    check_sections("${installed}/${name}" all)
  endif()
endforeach()
foreach(program defchart doeview anova PKGMENU libqcpdf.so libqcpicture.so)
  if(NOT EXISTS "${installed}/${program}")
    string(APPEND problems "\n  ${program} is not installed")
  endif()
endforeach()
if(elf_files EQUAL 0)
  string(APPEND problems "\n  no program found in ${package}")
endif()

if(problems)
  message(FATAL_ERROR "install_check: ${problems}")
endif()
message(STATUS "install_check: ${installed} holds the package, stripped")

# Run by cpack after it has installed the files into its staging folder and
# before it packs them: the Depends field from the libraries that the
# package's programs and plugin use (dpkg-shlibdeps, package dpkg-dev), ahead
# of the dependencies already named. The project's own desktop layer belongs
# to no package and is left out.
find_program(TOLVA_SHLIBDEPS dpkg-shlibdeps)
if(NOT TOLVA_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps (package dpkg-dev) is needed to work out the package's dependencies")
endif()
set(root "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${root}")
  message(FATAL_ERROR "no staging folder to work out the dependencies in: '${root}'")
endif()

# Every ELF file of the package.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
set(elf_files)
foreach(file IN LISTS files)
  if(NOT IS_SYMLINK "${root}/${file}")
    file(READ "${root}/${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      list(APPEND elf_files "${file}")
    endif()
  endif()
endforeach()
if(NOT elf_files)
  message(FATAL_ERROR "no program in the package to work out its dependencies from")
endif()

# dpkg-shlibdeps wants a debian/control, and a DEBIAN folder to know where the
# package's tree starts when it follows a run path ($ORIGIN); both go again.
file(MAKE_DIRECTORY "${root}/debian" "${root}/DEBIAN")
file(WRITE "${root}/debian/control" "")
execute_process(COMMAND ${TOLVA_SHLIBDEPS} --ignore-missing-info -O ${elf_files}
  WORKING_DIRECTORY "${root}"
  OUTPUT_VARIABLE shlibdeps
  ERROR_VARIABLE shlibdeps_error
  RESULT_VARIABLE shlibdeps_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE "${root}/debian" "${root}/DEBIAN")
if(NOT shlibdeps_result EQUAL 0 OR NOT shlibdeps MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps failed (${shlibdeps_result}): ${shlibdeps_error}")
endif()
if(CPACK_DEBIAN_PACKAGE_DEPENDS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}")
endif()
message(STATUS "Depends: ${CPACK_DEBIAN_PACKAGE_DEPENDS}")

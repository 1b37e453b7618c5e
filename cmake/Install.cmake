# Where the project's shared library is installed, and the run path that lets
# an installed program or plugin find it: tolva_install_rpath(<target> <install dir>).
set(TOLVA_INSTALL_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tolva)
set(TOLVA_INSTALL_ADDINDIR ${TOLVA_INSTALL_PRIVATE_LIBDIR}/addins)

# Every install rule belongs to one named component. `cmake --install` lists
# what it copied in install_manifest.txt of the build folder (the README's
# uninstall reads it); an install of the component alone, as the Debian
# package and the install test make, lists it in install_manifest_tolva-msgbox.txt
# instead and leaves the user's list alone.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME tolva-msgbox)

function(tolva_install_rpath target install_dir)
  file(RELATIVE_PATH to_lib /${install_dir} /${TOLVA_INSTALL_PRIVATE_LIBDIR})
  if(to_lib STREQUAL "")
    set(rpath "$ORIGIN")
  else()
    set(rpath "$ORIGIN/${to_lib}")
  endif()
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
endfunction()

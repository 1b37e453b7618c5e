# A Debian package of the install (cpack -G DEB in the build folder): the
# programs, the add-in, the desktop entries, metadata and icons, the manual
# pages and the copyright and changelog under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolva-msgbox)
set(CPACK_PACKAGE_VENDOR "The Tolva team")
set(CPACK_PACKAGE_CONTACT "The Tolva team <tolva@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Visual Basic MsgBox code tools: add-in wizard, host IDE and Quipster")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Desktop programs that compose a classic Visual Basic message box with you, show it and write its "
  "source code: the Tolva Message Box Wizard add-in with the small host IDE that loads it, the "
  "standalone Quipster window, and msgbox-codegen for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The install of the project's one component (cmake/Install.cmake), so that
# packing lists the files it copied into its own manifest
# (install_manifest_tolva-msgbox.txt) and never replaces the build folder's
# install_manifest.txt, the list of the user's own `cmake --install`, with the
# package's /usr paths.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME};/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# The package's dependencies are worked out by dpkg-shlibdeps (package
# dpkg-dev) from the libraries that the installed programs use, in
# PackageDepends.cmake rather than by CPack's own option: that option also
# gives the package maintainer scripts that run ldconfig for any library in a
# folder of /usr/lib, and the project's desktop layer, in its private folder
# there, is found through the programs' run path, not through ldconfig.
# Qt loads its platform plugins at run time, so no linked library names their
# package: it is added here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake)

include(CPack)

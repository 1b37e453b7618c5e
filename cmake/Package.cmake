# A Debian package of the install (cpack -G DEB in the build folder): the
# programs, the add-in, the desktop entries, metadata and icons under /usr.
# The package's dependencies are worked out by dpkg-shlibdeps (package
# dpkg-dev) from the libraries that the installed programs use.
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

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# (The project's own desktop layer, in the package's private folder, is found
# through the programs' run path.) Qt loads its platform plugins at run time,
# so no linked library names their package.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")

include(CPack)

# The Debian package of the game: `cpack -G DEB` in the build folder, from what `cmake --install` puts in.
set(CPACK_PACKAGE_NAME velorin)
set(CPACK_PACKAGE_VENDOR "The Velorin team")
set(CPACK_PACKAGE_CONTACT "The Velorin team <velorin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arcade rocket game among planets, with an online profile and ratings")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The libraries come from what the programs link; the font is found at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)

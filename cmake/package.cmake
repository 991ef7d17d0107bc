# `cpack -G DEB` in a release build folder makes a Debian package of the installed game. The
# shared libraries it links are found by dpkg-shlibdeps; the fonts it draws with are in its data.
set(CPACK_PACKAGE_NAME yulebox)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Yulebox team <yulebox@brindlecove.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "An advent calendar of 24 little Christmas score-attack games")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package carries the binary without its symbol tables, as `cmake --install --strip` does.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl4: opened at run time for the web time, so dpkg-shlibdeps does not see it. libc6 2.36:
# the first to load packed relative relocations, which dpkg-shlibdeps reads no version from.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libc6 (>= 2.36)")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

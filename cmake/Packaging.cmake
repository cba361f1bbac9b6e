# `cpack -G DEB` (scripts/package runs it) makes kartolo_<version>_<arch>.deb
# from the install rules.  Configure with -DCMAKE_INSTALL_PREFIX=/usr: the
# program finds its dialog library by the absolute path fixed at configure
# time, so the package must be built for the prefix it installs into.

set(CPACK_PACKAGE_NAME kartolo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kartolo developers")
set(CPACK_PACKAGE_CONTACT "Kartolo developers <support@kartolo.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for vector city maps with utility networks")
set(CPACK_PACKAGE_DESCRIPTION "Kartolo shows vector city maps stored in .zcm files: their pages, layers of
map objects and utility network levels, with a coordinate grid in metres or degrees and a
compass.  zcmtool inspects, converts and renders the maps from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link, worked out by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The dialog library is private: dpkg-shlibdeps must not look for a package
# that provides it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_FULL_LIBDIR}/kartolo)
# Fonts whose metrics match the ones maps name; the D-Bus session bus.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, dbus-user-session | dbus-x11")
include(CPack)

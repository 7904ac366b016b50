# The Debian package of the viewer, made by CPack from the install rules:
#
#   cmake --preset package && cmake --build --preset package && cpack --preset package
#
# (./run package does all three and checks the result). The package holds what
# `cmake --install` installs: the program, its .desktop file, icon and AppStream metainfo.
# Its run-time dependencies come from dpkg-shlibdeps, which reads them from the program's
# linked libraries.
set(SPRITEGLASS_PACKAGE_MAINTAINER "Spriteglass developers"
    CACHE STRING "The Maintainer field of the Debian package (Name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spriteglass)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "viewer for the sprite images in RollerCoaster Tycoon's data files")
# One line of the package's long description per line here, as dpkg shows them.
set(CPACK_PACKAGE_DESCRIPTION
    "Spriteglass finds the installed RollerCoaster Tycoon, loads its sprite index
and shows the game's images one entry at a time: decoded, remapped through two
chosen colour schemes and coloured with the game's palette. It only reads the
game's files; the game itself is not included.")
set(CPACK_PACKAGE_CONTACT "${SPRITEGLASS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SPRITEGLASS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The one dependency dpkg-shlibdeps cannot see: Qt loads its platform plugins (xcb among
# them) at run time, and without one the program cannot open a window. libqt6gui6 only
# recommends them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# spriteglass_<version>_<architecture>.deb, as Debian names its own packages.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# Without dpkg-shlibdeps CPack would quietly make a package with no dependencies at all;
# this file, read when cpack runs, stops it instead.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

include(CPack)

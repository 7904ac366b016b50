# The Debian package of the viewer, made by CPack from the install rules:
#
#   cmake --preset package && cmake --build --preset package && cpack --preset package
#
# (./run package does all three and checks the result). The package holds what
# `cmake --install` installs: the program, its .desktop file, icon, AppStream metainfo and
# manual page, and the package's own copyright file and changelog in
# /usr/share/doc/spriteglass. Its run-time dependencies come from dpkg-shlibdeps, which reads
# them from the program's linked libraries.
#
# The address is a placeholder (.invalid is reserved for addresses that reach no one): a
# build that is passed on to others names its maintainer with
# -DSPRITEGLASS_PACKAGE_MAINTAINER="Name <address>".
set(SPRITEGLASS_PACKAGE_MAINTAINER "Spriteglass developers <maintainer@spriteglass.invalid>"
    CACHE STRING "The Maintainer field of the Debian package (Name <address>)")
# The Debian revision: the package's version is the program's, then this.
set(SPRITEGLASS_PACKAGE_REVISION 1)
set(spriteglass_package_version ${PROJECT_VERSION}-${SPRITEGLASS_PACKAGE_REVISION})

# The changelog's latest entry must be this package's version, so that a new version (or
# revision) cannot be packaged without its entry.
set(spriteglass_changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/changelog.Debian.in)
file(STRINGS ${spriteglass_changelog} spriteglass_changelog_top LIMIT_COUNT 1)
string(REPLACE "." "\\." spriteglass_version_pattern ${spriteglass_package_version})
if(NOT spriteglass_changelog_top MATCHES "^spriteglass \\(${spriteglass_version_pattern}\\) ")
    message(FATAL_ERROR "packaging/changelog.Debian.in starts with \"${spriteglass_changelog_top}\", "
        "not with an entry for version ${spriteglass_package_version}: add one")
endif()

# The compressed documents, made as dpkg's tools make them: gzip -9n keeps neither the
# name nor the time of the file, so the same sources give the same bytes.
find_program(SPRITEGLASS_GZIP gzip REQUIRED)
set(spriteglass_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/package-docs)
configure_file(${spriteglass_changelog} ${spriteglass_doc_dir}/changelog.Debian @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../ui/resources/spriteglass.1.in
    ${spriteglass_doc_dir}/spriteglass.1 @ONLY)
set(spriteglass_compressed_docs)
foreach(document changelog.Debian spriteglass.1)
    add_custom_command(OUTPUT ${spriteglass_doc_dir}/${document}.gz
        COMMAND ${SPRITEGLASS_GZIP} -9n --keep --force ${document}
        WORKING_DIRECTORY ${spriteglass_doc_dir}
        DEPENDS ${spriteglass_doc_dir}/${document}
        VERBATIM)
    list(APPEND spriteglass_compressed_docs ${spriteglass_doc_dir}/${document}.gz)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${spriteglass_compressed_docs})
install(FILES ${spriteglass_doc_dir}/spriteglass.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/copyright
        ${spriteglass_doc_dir}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spriteglass)
# What lintian would report but does not apply to this package, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME spriteglass)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spriteglass)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SPRITEGLASS_PACKAGE_REVISION})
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

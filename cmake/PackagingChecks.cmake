# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(SPRITEGLASS_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT SPRITEGLASS_DPKG_SHLIBDEPS)
        message(FATAL_ERROR
            "dpkg-shlibdeps was not found (Debian package dpkg-dev): the package's dependencies "
            "are read from the program by it, so the package is not made without it.")
    endif()
endif()

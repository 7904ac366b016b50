# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain (package mingw-w64).
# The posix thread variant of the compilers is used, so std::thread, std::mutex and the
# rest of the standard library's threading work. Programs are linked statically (libgcc,
# libstdc++, winpthread), so an .exe runs on Windows or under Wine with no DLL beside it.
#
#   SPRITEGLASS_WINDOWS_QT=$(tools/build-qt-windows.sh) cmake --preset windows-cross
#   cmake --build --preset windows-cross
#
# When Wine is installed, CMake runs the cross-built programs under it (ctest, test
# discovery); set WINEPREFIX to keep that away from ~/.wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# Libraries and headers come from the Windows sysroot only, never from the build machine;
# programs (code generators and the like) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Qt for Windows (tools/build-qt-windows.sh prints its folder) is a second root to look
# for libraries and packages in; its host tools come from the build machine's Qt.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPRITEGLASS_WINDOWS_QT)
if(SPRITEGLASS_WINDOWS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH ${SPRITEGLASS_WINDOWS_QT})
    list(APPEND CMAKE_PREFIX_PATH ${SPRITEGLASS_WINDOWS_QT})
endif()

find_program(SPRITEGLASS_WINE NAMES wine wine64)
if(SPRITEGLASS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SPRITEGLASS_WINE})
endif()

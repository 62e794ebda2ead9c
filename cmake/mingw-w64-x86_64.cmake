# Cross-building for 64-bit Windows with Debian's MinGW-w64 (POSIX threads), the libraries it
# has no build of taken from the prefix tools/make-windows.sh builds (QUILLBECK_WINDOWS_PREFIX).
# Built tools and tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix)
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix)

if(NOT QUILLBECK_WINDOWS_PREFIX)
    set(QUILLBECK_WINDOWS_PREFIX "$ENV{QUILLBECK_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${QUILLBECK_WINDOWS_PREFIX})
set(CMAKE_PREFIX_PATH ${QUILLBECK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Nothing but Windows' own DLLs at run time: the C and C++ runtimes and winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# zlib too (Debian's MinGW zlib comes as a DLL and a static library).
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# pkg-config finds the prefix's libraries only, with what a static link needs.
set(ENV{PKG_CONFIG_LIBDIR} "${QUILLBECK_WINDOWS_PREFIX}/lib/pkgconfig:${QUILLBECK_WINDOWS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

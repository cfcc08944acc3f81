# CMake toolchain for 64-bit Windows with Debian's mingw-w64 (posix thread model: std::thread
# and std::mutex need it).
#
# The libraries built for Windows by tools/windows/prerequisites.sh live under prefixes outside
# the repository; name them with -DVELMAR_WINDOWS_PREFIX="a;b" (or the environment variable of
# the same name, ":"-separated) so that find_package and find_library look there as well as in
# mingw-w64's own folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(velmar_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${velmar_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${velmar_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${velmar_mingw}-windres)
set(CMAKE_AR ${velmar_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${velmar_mingw}-ranlib CACHE FILEPATH "")

if(NOT VELMAR_WINDOWS_PREFIX AND DEFINED ENV{VELMAR_WINDOWS_PREFIX})
  string(REPLACE ":" ";" VELMAR_WINDOWS_PREFIX "$ENV{VELMAR_WINDOWS_PREFIX}")
endif()
# try_compile projects read this file again: hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMAR_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${velmar_mingw})
if(VELMAR_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${VELMAR_WINDOWS_PREFIX})
endif()
# Programs (moc, rcc, windres, wine) come from the build machine; everything linked in from
# the Windows roots only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the Windows prefix's .pc files, never the build machine's.
if(VELMAR_WINDOWS_PREFIX)
  list(TRANSFORM VELMAR_WINDOWS_PREFIX APPEND /lib/pkgconfig OUTPUT_VARIABLE velmar_pc_dirs)
  string(REPLACE ";" ":" velmar_pc_dirs "${velmar_pc_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${velmar_pc_dirs}")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Building for Windows (cross-built with mingw-w64, see tools/windows/): Qt's host tools come
# from the build machine, and when the build machine is not Windows, Wine runs what the build
# and the tests run (ctest, test discovery, the picture generator).
if(NOT DEFINED QT_HOST_PATH AND NOT CMAKE_HOST_WIN32)
  set(QT_HOST_PATH /usr CACHE PATH "Qt's host tools (moc, rcc, uic) of the build machine")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake packages of the host Qt")
endif()

# Qt 6 runs on Windows 10 and later: the platform's declarations of that version, in their
# UTF-16 forms, and no min and max macros from windows.h.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

# Where the program's DLLs lie: the prefixes of the cross-built libraries and mingw-w64's own
# run-time libraries. The installer takes the DLLs the program imports from these folders.
set(velmar_dll_dirs)
foreach(prefix IN LISTS VELMAR_WINDOWS_PREFIX)
  list(APPEND velmar_dll_dirs ${prefix}/bin)
endforeach()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE velmar_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE velmar_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
foreach(dll ${velmar_libstdcxx} ${velmar_winpthread})
  if(IS_ABSOLUTE "${dll}")
    get_filename_component(dir "${dll}" DIRECTORY)
    list(APPEND velmar_dll_dirs ${dir})
  endif()
endforeach()
list(APPEND velmar_dll_dirs /usr/${velmar_mingw}/lib)
list(REMOVE_DUPLICATES velmar_dll_dirs)
set(VELMAR_WINDOWS_DLL_DIRS "${velmar_dll_dirs}" CACHE INTERNAL "Folders holding the DLLs of the Windows build")
foreach(prefix IN LISTS VELMAR_WINDOWS_PREFIX)
  if(EXISTS ${prefix}/plugins/platforms)
    set(VELMAR_QT_PLUGINS ${prefix}/plugins CACHE INTERNAL "Qt's plugins for Windows")
  endif()
endforeach()

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_HOST_WIN32)
  find_program(VELMAR_WINE wine REQUIRED)
  find_program(VELMAR_WINESERVER wineserver REQUIRED)
  # One prefix per build tree, made on first use; Wine finds the DLLs through WINEPATH.
  set(VELMAR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(velmar_winepath)
  foreach(dir IN LISTS velmar_dll_dirs)
    list(APPEND velmar_winepath "Z:${dir}")
  endforeach()
  string(REPLACE "/" "\\" velmar_winepath "${velmar_winepath}")
  configure_file(${CMAKE_SOURCE_DIR}/tools/windows/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# The host's resource compiler compresses with zstd, which the Qt built for Windows lacks.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)

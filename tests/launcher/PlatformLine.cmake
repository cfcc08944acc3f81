# Hands one file to velmar_select_platform_sources, as a room's CMakeLists does.
# Run from the source root as: cmake -DFILE=<path from the root> -P PlatformLine.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_SOURCE_DIR}/cmake/PlatformSources.cmake)
set(files ${CMAKE_SOURCE_DIR}/${FILE})
velmar_select_platform_sources(files)
message(STATUS "accepted ${FILE}")

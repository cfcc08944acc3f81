# Each operating system's own files sit beside the shared ones: X_win.cpp (and X_win.h) is
# Windows's, and takes the place of X.cpp there; elsewhere it is left out.
# Windows code stays below the platform line: a _win file is accepted only in platform/,
# services/ and tests/; anywhere else the build stops and names it.
function(velmar_select_platform_sources var)
  set(kept)
  foreach(file IN LISTS ${var})
    if(file MATCHES "_win\\.(cpp|h)$")
      get_filename_component(absolute "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${absolute}")
      if(NOT relative MATCHES "^(platform|services|tests)/")
        message(FATAL_ERROR "${relative}: Windows code belongs in platform/ or services/ (or tests/), "
                            "beside its twin for the other systems")
      endif()
      if(WIN32)
        list(APPEND kept ${file})
      endif()
      continue()
    endif()
    string(REGEX REPLACE "\\.cpp$" "_win.cpp" windows_file "${file}")
    if(WIN32 AND NOT windows_file STREQUAL file AND EXISTS "${windows_file}")
      continue()
    endif()
    list(APPEND kept ${file})
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# Runs one settings case (see CMakeLists.txt) and fails unless it ends as expected:
#   HOW=project  configure the whole source tree into WORK with SETTINGS
#   HOW=checks   run the settings' checks alone with SETTINGS
#   HOW=embed    write a PEM file, embed it as the build does, and compare the bytes
# EXPECT is pass or fail; the child's output must match PATTERN (when not empty).
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" settings "${SETTINGS}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(checks_script "${SOURCE}/cmake/SiteSettings.cmake")

if(HOW STREQUAL "project")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/build" -G "${GENERATOR}"
                          -DVELMAR_BUILD_TESTS=OFF -DVELMAR_BUILD_BENCH=OFF ${settings}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
elseif(HOW STREQUAL "checks")
  execute_process(COMMAND ${CMAKE_COMMAND} ${settings} -P "${checks_script}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
elseif(HOW STREQUAL "embed")
  set(pem "-----BEGIN CERTIFICATE-----\nTUlJQnZ6Q0NBV2FnQXdJQkFnSVVZ\n-----END CERTIFICATE-----\n")
  file(WRITE "${WORK}/firm-ca.pem" "${pem}")
  execute_process(COMMAND ${CMAKE_COMMAND} ${settings} -DVELMAR_CA_FILE=${WORK}/firm-ca.pem
                          -DVELMAR_AUTHORITIES_HEADER=${WORK}/authorities.h -P "${checks_script}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(result EQUAL 0)
    file(READ "${WORK}/authorities.h" header)
    string(LENGTH "${pem}" size)
    file(READ "${WORK}/firm-ca.pem" hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    if(NOT header MATCHES "kPinnedAuthoritiesSize = ${size};" OR NOT header MATCHES "${bytes}0}")
      message(FATAL_ERROR "the embedded authorities are not the file's ${size} bytes:\n${header}")
    endif()
  endif()
else()
  message(FATAL_ERROR "unknown case kind ${HOW}")
endif()

if(EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
  message(FATAL_ERROR "expected to pass, failed (${result}):\n${out}")
elseif(EXPECT STREQUAL "fail" AND result EQUAL 0)
  message(FATAL_ERROR "expected to be refused, passed:\n${out}")
endif()
if(NOT PATTERN STREQUAL "")
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  if(NOT flat MATCHES "${PATTERN}")
    message(FATAL_ERROR "output does not match \"${PATTERN}\":\n${out}")
  endif()
endif()
file(REMOVE_RECURSE "${WORK}")

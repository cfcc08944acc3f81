# Fails when a file of one room includes a header of a room it may not use. Each room below
# names the rooms it may include (besides its own); a room not named there is out of bounds,
# a header-only include included. The rooms are matched longest first, so
# controls/button/face is its own room inside controls/button.
# Run as: cmake -DSOURCE_DIR=<source root> -P Arrows.cmake
cmake_minimum_required(VERSION 3.25)

# room | rooms it may include
set(rooms
  "platform/raster|"
  "platform/raster/text|platform/raster"
  "platform/http|platform"
  "platform|"
  "services/ini|platform"
  "services/transfer|platform platform/http"
  "services/version|platform"
  "services/trust|services/ini services/transfer platform platform/http"
  "controls/button/face|platform/raster platform/raster/text controls/button/ButtonTypes.h controls/button/ButtonColors.h"
  "controls/button|controls/button/face platform/raster platform/raster/text platform/Messages.h platform/Cursor.h"
  "controls/designer|controls/button"
  "launcher/look|controls/button platform platform/raster platform/raster/text"
  "launcher/config|services/ini services/trust"
  "launcher/context|platform platform/http"
  "launcher/startup|launcher/config launcher/context services/transfer services/trust controls/button platform"
  "launcher/toollaunch|launcher/config launcher/context launcher/look services/transfer services/trust platform"
  "dialogs|launcher/toollaunch launcher/config launcher/context launcher/look services/trust controls/button platform"
  "launcher/forms|dialogs launcher/startup launcher/toollaunch launcher/config launcher/context launcher/look services/trust services/version controls/button platform"
  "launcher/app|launcher/forms launcher/context platform"
)
# Rooms that know nothing of widgets: they draw, or serve, without one.
set(no_widgets platform/raster platform/raster/text controls/button/face services/ini services/transfer
               services/version services/trust)
# The drawing layer's umbrella header gathers its text room too.
set(exempt "platform/raster/Raster.h")

set(names "")
foreach(entry IN LISTS rooms)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 room)
  list(LENGTH parts count)
  set(allowed "")
  if(count GREATER 1)
    list(GET parts 1 allowed)
    separate_arguments(allowed UNIX_COMMAND "${allowed}")
  endif()
  set(allowed_${room} ${allowed})
  list(APPEND names ${room})
endforeach()
# Longest names first, so that a file belongs to the innermost room that holds it.
list(SORT names COMPARE STRING ORDER DESCENDING)

# The room that holds path ("" for none): the longest room name that is a prefix of it.
function(room_of path out)
  set(found "")
  foreach(room IN LISTS names)
    string(LENGTH "${room}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${room}/")
      string(LENGTH "${found}" f)
      string(LENGTH "${room}" r)
      if(r GREATER f)
        set(found ${room})
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(room IN LISTS names)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${room}/*.cpp ${SOURCE_DIR}/${room}/*.h)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    room_of(${name} home)
    if(NOT home STREQUAL room OR name IN_LIST exempt)
      continue()
    endif()
    if(room IN_LIST no_widgets)
      file(STRINGS ${file} widgets REGEX "^#include <(QWidget|QtWidgets|QAbstractButton|QApplication)")
      foreach(line IN LISTS widgets)
        string(APPEND faults "\n  ${name} (${room}): ${line}")
      endforeach()
    endif()
    file(STRINGS ${file} includes REGEX "^#include \"(platform|services|controls|launcher|dialogs)/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      room_of(${header} used)
      if(used STREQUAL room)
        continue()
      endif()
      # A target allows the header it names, or every header of the room it names and of the
      # rooms inside it.
      set(ok FALSE)
      foreach(target IN LISTS allowed_${room})
        if(header STREQUAL target OR used STREQUAL target OR used MATCHES "^${target}/")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        string(APPEND faults "\n  ${name} (${room}): ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes against the rooms' arrows:${faults}")
endif()
message(STATUS "every include points down")

# Checks that every include in a source tree points down the layers:
#   cmake -DROOT=<tree with src/> -P check_layers.cmake
# Fails, listing each offending line, when a file includes a header of a
# folder its own folder may not use, or when a file outside
# src/platform/sdl includes an SDL header (anywhere under ROOT: src, tools,
# tests, bench, fuzz).
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -P check_layers.cmake")
endif()

# The rooms of the engine and, for each, the rooms its files may include
# from (its own room is always allowed). Bottom up.
set(platform_core platform/base platform/picture platform/audio platform/canvas platform/window)
set(may_platform/base "")
set(may_platform/picture platform/base)
set(may_platform/audio platform/base)
set(may_platform/canvas platform/picture platform/base)
set(may_platform/window platform/picture platform/base)
set(may_platform/sdl platform/window platform/audio platform/canvas platform/picture platform/base)
set(may_media ${platform_core})
set(may_particles media ${platform_core})
set(may_script ${platform_core})
set(may_scriptlib script ${platform_core})
set(may_scene scriptlib script media particles ${platform_core})
set(may_shell scene scriptlib script media particles ${platform_core})
set(rooms platform/base platform/picture platform/audio platform/canvas platform/window
          platform/sdl media particles script scriptlib scene shell)

# The room a path under src/ belongs to ("" for src/main.cpp and the like).
function(room_of rel out)
  set(found "")
  foreach(room ${rooms})
    string(LENGTH "${room}/" n)
    string(SUBSTRING "${rel}" 0 ${n} head)
    if(head STREQUAL "${room}/")
      set(found ${room})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE sources ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
foreach(file ${sources})
  file(RELATIVE_PATH rel ${ROOT}/src ${file})
  room_of("${rel}" room)
  if(room STREQUAL "")
    continue()  # the executable's entry sees every room
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    room_of("${header}" target)
    if(target STREQUAL "" OR target STREQUAL room)
      continue()
    endif()
    list(FIND may_${room} ${target} allowed)
    if(allowed EQUAL -1)
      list(APPEND faults "src/${rel}: ${room} may not include ${header}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE everything ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
     ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
     ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp)
foreach(file ${everything})
  file(RELATIVE_PATH rel ${ROOT} ${file})
  if(rel MATCHES "^src/platform/sdl/" OR rel MATCHES "^tests/layering/")
    continue()  # the SDL room itself, and this checker's own faulty trees
  endif()
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2?/)?SDL[^>\"]*[>\"]")
  foreach(line ${lines})
    list(APPEND faults "${rel}: only src/platform/sdl includes SDL: ${line}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "include arrows that point the wrong way:\n${text}")
endif()
message(STATUS "layers: every include points down")

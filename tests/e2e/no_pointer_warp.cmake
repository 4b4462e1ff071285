# The pointer is the user's: no code of the player moves it (the original
# put it in the middle of the desktop at start). SDL moves the pointer only
# through its warp calls, so none may appear under ROOT/src.
#   cmake -DROOT=... -P no_pointer_warp.cmake
file(GLOB_RECURSE sources ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "SDL_Warp|XWarpPointer")
  if(lines)
    message(FATAL_ERROR "${source} moves the user's pointer: ${lines}")
  endif()
endforeach()
message(STATUS "nothing under ${ROOT}/src moves the pointer")

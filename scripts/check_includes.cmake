# The include rules of src/ (docs/ARCHITECTURE.md, "Game folders"), run by ctest:
#   cmake -DSRC=<dir holding platform/, shared/, ...> -P scripts/check_includes.cmake
# - src/platform/ (the engine) includes nothing of the game;
# - a game folder includes only itself, the folders below it and the engine;
# - SDL and OpenGL headers appear only under src/platform/desktop/.
# Prints one line per broken rule and "include check: N rules broken"; fails when N > 0.

# The game folders, bottom to top. A new folder is added here, at its place, or the check fails.
set(GAME_FOLDERS shared world progression run runflow frontend main)

if(NOT DEFINED SRC)
  message(FATAL_ERROR "include check: pass -DSRC=<source folder>")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp" "${SRC}/*.hpp")
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "include check: no sources under ${SRC}")
endif()

set(broken 0)
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  list(FIND GAME_FOLDERS "${folder}" rank)
  if(rank EQUAL -1 AND NOT folder STREQUAL "platform")
    message("${file}: folder '${folder}' is in no layer; add it to GAME_FOLDERS in scripts/check_includes.cmake")
    math(EXPR broken "${broken} + 1")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
    # SDL and GL only in the desktop backend.
    if(target MATCHES "^[<\"](SDL|GL/|GLES|EGL/|KHR/|epoxy/)" AND NOT file MATCHES "^platform/desktop/")
      message("${file}: ${target}: SDL and GL headers belong in platform/desktop/ only")
      math(EXPR broken "${broken} + 1")
    endif()
    if(NOT target MATCHES "^\"([^/\"]+)/")
      continue()
    endif()
    set(to "${CMAKE_MATCH_1}")
    list(FIND GAME_FOLDERS "${to}" toRank)
    if(folder STREQUAL "platform")
      if(NOT toRank EQUAL -1)
        message("${file}: ${target}: the engine includes no game code")
        math(EXPR broken "${broken} + 1")
      endif()
    elseif(toRank GREATER rank)
      message("${file}: ${target}: '${folder}' sits below '${to}'; reach it by a by-name message or an interface in '${folder}'")
      math(EXPR broken "${broken} + 1")
    endif()
  endforeach()
endforeach()

message("include check: ${count} files, ${broken} rules broken")
if(broken GREATER 0)
  message(FATAL_ERROR "include check failed")
endif()

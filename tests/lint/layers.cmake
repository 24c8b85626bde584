# The layers point one way: app -> frontend -> content -> game -> engine. A file
# includes its own layer and those below it; engine, game and content never
# include SDL, OpenGL, OpenAL or emscripten (only the front ends and app may).
# The compiler cannot tell: every target sees all of src/.
#   cmake -DSRC=<src> -P layers.cmake
#   cmake -DSRC=<tree> -DEXPECT="a.h;b.cpp" -P layers.cmake   passes only when
#     exactly those files (relative to SRC) break the order: the lint's own check.
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "layers: -DSRC=<src> is required")
endif()

set(LAYERS engine game content frontend app)
set(PLATFORM "^(SDL|GL/|GLES|EGL/|AL/|emscripten|webgl)")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.cpp" "${SRC}/*.h")
list(SORT sources)
set(found "")
set(offenders "")
foreach(rel ${sources})
  string(REGEX MATCH "^[^/]+" own "${rel}")
  list(FIND LAYERS "${own}" ownRank)
  if(ownRank LESS 0)
    continue()
  endif()
  file(STRINGS "${SRC}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(bad FALSE)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" top "${header}")
    list(FIND LAYERS "${top}" rank)
    if(rank GREATER ownRank AND header MATCHES "/")
      string(APPEND found "  ${rel}: ${header} (${own} must not include ${top})\n")
      set(bad TRUE)
    elseif(ownRank LESS_EQUAL 2 AND header MATCHES "${PLATFORM}")
      string(APPEND found "  ${rel}: ${header} (${own} stays free of the platform)\n")
      set(bad TRUE)
    endif()
  endforeach()
  if(bad)
    list(APPEND offenders "${rel}")
  endif()
endforeach()

if(DEFINED EXPECT)
  list(SORT EXPECT)
  if(NOT offenders STREQUAL EXPECT)
    message(FATAL_ERROR "layers: expected exactly [${EXPECT}] to break the order, found [${offenders}]:\n${found}")
  endif()
elseif(NOT found STREQUAL "")
  message(FATAL_ERROR "includes against the layer order app -> frontend -> content -> game -> engine:\n${found}")
endif()

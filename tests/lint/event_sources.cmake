# One source for every analytics and attribution event: the game sends them
# through GameEvents (and the attribution helpers of AdsManager), never by hand,
# so the catalogue the tests check is what ships.
#   cmake -DSRC=<src/game> -P event_sources.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "event_sources: -DSRC=<src/game> is required")
endif()

file(GLOB_RECURSE sources "${SRC}/*.cpp" "${SRC}/*.h")
set(found "")
foreach(file ${sources})
  file(RELATIVE_PATH rel "${SRC}" "${file}")
  if(rel MATCHES "^services/")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "SendAnalyticsEvent\\(|SendSecondAnalyticsEvent\\(|SendAttributionEvent\\(")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
endforeach()

if(NOT found STREQUAL "")
  message(FATAL_ERROR "events built by hand instead of through GameEvents:\n${found}")
endif()

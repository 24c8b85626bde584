# Runs one console scenario against the real game, headless, on a fresh data folder:
#   cmake -DBIN=<outpost16> -DSCRIPT=<file.o16> -DWORK=<dir> -P run_scenario.cmake
# Fails when the run exits non-zero or, when SCRIPT.expected exists, when the
# output differs from it. -DEMULATOR="node --flag" runs BIN through it (the web
# build); -DEXPECTED=<file> compares with that file instead (another build's output).
cmake_minimum_required(VERSION 3.20)

foreach(var BIN SCRIPT WORK)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_scenario: -D${var}=... is required")
  endif()
endforeach()
if(NOT EXISTS "${SCRIPT}")
  message(FATAL_ERROR "run_scenario: no script ${SCRIPT}")
endif()

# A line "# options: --dt 0.0333" in the script adds command-line options to its run.
set(extra_options "")
file(STRINGS "${SCRIPT}" option_lines REGEX "^# options: ")
foreach(line ${option_lines})
  string(REGEX REPLACE "^# options: " "" line "${line}")
  separate_arguments(line UNIX_COMMAND "${line}")
  list(APPEND extra_options ${line})
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
# A hung run must fail the test instead of blocking the suite.
execute_process(
  COMMAND ${emulator} "${BIN}" --headless --data-dir "${WORK}/data" --seed 1 --clock 2026-03-01T12:00:00Z ${extra_options}
          --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE code
  TIMEOUT 600)

file(WRITE "${WORK}/output.txt" "${output}")
message("${output}")
if(NOT errors STREQUAL "")
  message("stderr:\n${errors}")
endif()

# Line by line, for systems without diff. Semicolons would split CMake lists, so
# they are swapped for a marker first.
function(split_lines text out)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(line_diff expected output out)
  split_lines("${expected}" want)
  split_lines("${output}" got)
  list(LENGTH want want_count)
  list(LENGTH got got_count)
  set(count ${want_count})
  if(got_count GREATER count)
    set(count ${got_count})
  endif()
  set(diff "")
  set(i 0)
  while(i LESS count)
    set(w "<no line>")
    set(g "<no line>")
    if(i LESS want_count)
      list(GET want ${i} w)
    endif()
    if(i LESS got_count)
      list(GET got ${i} g)
    endif()
    if(NOT w STREQUAL g)
      math(EXPR line "${i} + 1")
      string(APPEND diff "@@ line ${line}\n-${w}\n+${g}\n")
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  string(REPLACE "<semicolon>" ";" diff "${diff}")
  set(${out} "${diff}" PARENT_SCOPE)
endfunction()

set(failures "")
set(expected_file "${SCRIPT}.expected")
if(DEFINED EXPECTED AND NOT EXPECTED STREQUAL "")
  set(expected_file "${EXPECTED}")
  if(NOT EXISTS "${expected_file}")
    message(FATAL_ERROR "run_scenario: no output to compare with at ${expected_file}")
  endif()
endif()
if(EXISTS "${expected_file}")
  file(READ "${expected_file}" expected)
  if(NOT output STREQUAL expected)
    find_program(DIFF_PROGRAM diff)
    if(DIFF_PROGRAM)
      execute_process(COMMAND "${DIFF_PROGRAM}" -u "${expected_file}" "${WORK}/output.txt" OUTPUT_VARIABLE diff)
    else()
      line_diff("${expected}" "${output}" diff)
    endif()
    message("output differs from ${expected_file} (- expected, + got):\n${diff}")
    string(APPEND failures "output differs from ${expected_file}\n")
  endif()
endif()

if(NOT code STREQUAL "0")
  string(APPEND failures "${BIN} exited with ${code} running ${SCRIPT}\n")
endif()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()

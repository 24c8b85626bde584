# The console scenarios against the web build of the headless runner, under node.
# Each must give the output the native build gives: the .expected file where the
# scenario has one, and with OUTPOST_NATIVE_BUILD (a native build folder whose
# scenarios have run) that build's own output for every scenario.
set(OUTPOST_NATIVE_BUILD "" CACHE PATH "Native build folder whose scenario outputs the web ones must equal")
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
file(GLOB SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.o16)
foreach(script ${SCENARIOS})
  get_filename_component(sname ${script} NAME_WE)
  set(expected "")
  if(OUTPOST_NATIVE_BUILD)
    set(expected ${OUTPOST_NATIVE_BUILD}/tests/scenario-${sname}/output.txt)
  endif()
  add_test(NAME web.scenario.${sname}
    COMMAND ${CMAKE_COMMAND} -DBIN=$<TARGET_FILE:outpost16> -DSCRIPT=${script} "-DEMULATOR=${emulator}"
            -DEXPECTED=${expected} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/scenario-${sname}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/run_scenario.cmake)
  set_tests_properties(web.scenario.${sname} PROPERTIES TIMEOUT 900)
endforeach()

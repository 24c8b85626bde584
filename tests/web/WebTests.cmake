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

# The front end's pure parts under node: the text layout's own tests, and the
# web's text measured against the desktop's. GoogleTest is built from Debian's
# sources (libgtest-dev ships them) with emscripten.
if(EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_executable(web_frontend_tests ${CMAKE_CURRENT_SOURCE_DIR}/frontend/TextLayoutTest.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/web/WebTextTest.cpp)
  target_link_libraries(web_frontend_tests PRIVATE outpost_frontend gtest gtest_main)
  target_link_options(web_frontend_tests PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
  add_test(NAME web.frontend_tests COMMAND web_frontend_tests)
endif()

# The game for the browser: build-web/web/ holds the page, the module, its packed
# files (sounds, fonts, configuration), the manifest and the service worker.
set(WEB_OUT ${CMAKE_BINARY_DIR}/web)
set(WEB_SRC ${PROJECT_SOURCE_DIR}/web)
add_executable(outpost16_web ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/WebGame.cpp)
target_link_libraries(outpost16_web PRIVATE outpost_app outpost_frontend)
set_target_properties(outpost16_web PROPERTIES OUTPUT_NAME outpost16 RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})
add_dependencies(outpost16_web game_sounds)

set(FONT_DIR /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${FONT_DIR}/${font})
    message(FATAL_ERROR "fonts-dejavu-core is needed (${FONT_DIR}/${font})")
  endif()
endforeach()
target_link_options(outpost16_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -lidbfs.js -sFORCE_FILESYSTEM=1
  -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--pre-js ${WEB_SRC}/outpost-pre.js"
  # Packed at the paths the code reads them from (SHELL: keeps the repeated option).
  "SHELL:--preload-file ${OUTPOST_ASSET_DIR}/audio@/assets/audio"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans.ttf@${FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans-Bold.ttf@${FONT_DIR}/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/config@${PROJECT_SOURCE_DIR}/config")
set_property(TARGET outpost16_web APPEND PROPERTY LINK_DEPENDS ${WEB_SRC}/outpost-pre.js)

set(PAGE_FILES index.html manifest.webmanifest sw.js icon-192.png icon-512.png)
set(PAGE_OUTPUTS "")
foreach(f ${PAGE_FILES})
  add_custom_command(OUTPUT ${WEB_OUT}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_SRC}/${f} ${WEB_OUT}/${f}
    DEPENDS ${WEB_SRC}/${f} VERBATIM)
  list(APPEND PAGE_OUTPUTS ${WEB_OUT}/${f})
endforeach()
add_custom_target(web_page ALL DEPENDS ${PAGE_OUTPUTS})

# The game for the browser: build-web/web/ holds the page, the module, its packed
# files (fonts and configuration), the sound worker, the manifest and the service
# worker, each beside its precompressed copies (tools/web/ship.mjs).
set(WEB_OUT ${CMAKE_BINARY_DIR}/web)
set(WEB_SRC ${PROJECT_SOURCE_DIR}/web)
add_executable(outpost16_web ${CMAKE_CURRENT_SOURCE_DIR}/web_main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/WebGame.cpp)
target_link_libraries(outpost16_web PRIVATE outpost_app outpost_frontend)
set_target_properties(outpost16_web PROPERTIES OUTPUT_NAME outpost16 RUNTIME_OUTPUT_DIRECTORY ${WEB_OUT})
# The page makes its sounds itself (tools/sfxgen/WebWorker.cpp): no sound file is packed.
add_dependencies(outpost16_web sfxgen_worker)

# The fonts cut to the characters the game's texts may use: Latin letters with
# their accents, punctuation, arrows and a few signs (a test below checks the
# texts). Text is drawn without hinting or kerning, so neither is kept.
set(FONT_DIR /usr/share/fonts/truetype/dejavu)
set(FONT_CHARS "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+2190-2193,U+20AC,U+2212,U+2264,U+2265,U+FFFD")
find_program(PYFTSUBSET pyftsubset)
if(NOT PYFTSUBSET)
  message(FATAL_ERROR "fonttools is needed (pyftsubset)")
endif()
set(FONT_PACK "")
set(FONT_FILES "")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${FONT_DIR}/${font})
    message(FATAL_ERROR "fonts-dejavu-core is needed (${FONT_DIR}/${font})")
  endif()
  set(cut ${CMAKE_BINARY_DIR}/fonts/${font})
  add_custom_command(OUTPUT ${cut}
    COMMAND ${PYFTSUBSET} ${FONT_DIR}/${font} --unicodes=${FONT_CHARS} --output-file=${cut} --no-hinting
            --layout-features= --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM --name-IDs=*
    DEPENDS ${FONT_DIR}/${font} VERBATIM)
  list(APPEND FONT_FILES ${cut})
  # Packed at the path the code reads the font from.
  list(APPEND FONT_PACK "SHELL:--preload-file ${cut}@${FONT_DIR}/${font}")
endforeach()
add_custom_target(web_fonts DEPENDS ${FONT_FILES})
add_dependencies(outpost16_web web_fonts)
if(OUTPOST_TESTS)
  # A text with a character outside the cut would show a box on the web only.
  add_test(NAME web.fonts_cover_the_texts COMMAND ${PROJECT_SOURCE_DIR}/tools/web/font-covers.py ${PROJECT_SOURCE_DIR}/src ${FONT_FILES})
endif()

target_link_options(outpost16_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lopenal -lidbfs.js -sFORCE_FILESYSTEM=1
  -sINITIAL_MEMORY=67108864 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--pre-js ${WEB_SRC}/outpost-pre.js"
  # SHELL: keeps the repeated option.
  ${FONT_PACK}
  # At engine::ServiceConfig::PACKED_FOLDER.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/config/services.json@/config/services.json")
set_property(TARGET outpost16_web APPEND PROPERTY LINK_DEPENDS ${WEB_SRC}/outpost-pre.js ${FONT_FILES}
             ${PROJECT_SOURCE_DIR}/config/services.json)

set(PAGE_FILES index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)
set(PAGE_OUTPUTS "")
foreach(f ${PAGE_FILES})
  add_custom_command(OUTPUT ${WEB_OUT}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${WEB_SRC}/${f} ${WEB_OUT}/${f}
    DEPENDS ${WEB_SRC}/${f} VERBATIM)
  list(APPEND PAGE_OUTPUTS ${WEB_OUT}/${f})
endforeach()

# The service worker names this build by its files' hashes; every file is compressed
# once here (brotli and gzip), so the server only picks the copy a browser accepts.
set(SHIPPED ${PAGE_FILES} outpost16.js outpost16.wasm outpost16.data outpost16-sounds.js)
find_program(NODE NAMES node nodejs REQUIRED)
add_custom_command(OUTPUT ${WEB_OUT}/sw.js
  COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/tools/web/ship.mjs ${WEB_SRC}/sw.js ${WEB_OUT} ${SHIPPED}
  DEPENDS ${PAGE_OUTPUTS} ${WEB_SRC}/sw.js ${PROJECT_SOURCE_DIR}/tools/web/ship.mjs outpost16_web sfxgen_worker
  COMMENT "Hashing and compressing the page's files"
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${WEB_OUT}/sw.js)

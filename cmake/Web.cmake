# The web build (emcmake): the same engine, game and content compiled to
# WebAssembly. Emscripten's sysroot must not see the host's /usr/include, so the
# few header-only Debian libraries we use are reached through a folder of links.
set(OUTPOST_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${OUTPOST_WEB_INCLUDE}/GL ${OUTPOST_WEB_INCLUDE}/KHR)
foreach(link nlohmann stb GL/glcorearb.h KHR/khrplatform.h)
  if(EXISTS /usr/include/${link})
    file(CREATE_LINK /usr/include/${link} ${OUTPOST_WEB_INCLUDE}/${link} SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS ${OUTPOST_WEB_INCLUDE}/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann-json3-dev is needed (/usr/include/nlohmann)")
endif()
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${OUTPOST_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# The damaged-store path throws and catches; emscripten turns exceptions off by default.
# WebAssembly's own exceptions, not emscripten's JavaScript ones: those route every call
# that may throw through a JavaScript trampoline, which made the module 59 kB larger
# (gzipped) and each such call slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# Tools that run at build time (sfxgen) are built for this machine, not for the web.
set(OUTPOST_HOST_TOOLS_DIR "" CACHE PATH "Folder with a native sfxgen; built here when empty")
# Its clang 14 knows only the experimental coroutines (see engine/tasks/Coroutine.h) and warns that they go.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# -O2, not Release's -O3: -O3's wider inlining made the module 20 kB larger
# (gzipped) against a download budget of 700 kB.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

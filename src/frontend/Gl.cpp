/*
 * Defines the shared function pointers and fills them by name from the platform's lookup, WebGL's
 * under Emscripten and SDL's elsewhere. Load has to succeed before the first call through them.
 */
#include "frontend/Gl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#else
#include <SDL.h>
#endif

namespace gl {

#define OUTPOST_GL_DEFINE(type, name) type name = nullptr;
OUTPOST_GL_FUNCTIONS(OUTPOST_GL_DEFINE)
#undef OUTPOST_GL_DEFINE

namespace {
#ifdef __EMSCRIPTEN__
// WebGL2 clears depth with a float only.
using ClearDepthF = void (*)(GLfloat);
ClearDepthF clearDepthF = nullptr;
void APIENTRY ClearDepthAsFloat(GLdouble depth) { clearDepthF(static_cast<GLfloat>(depth)); }

void* ProcAddress(const char* name) {
    // The list's type for this function takes a double, so the lookup hands back the wrapper, and
    // only once the float function it forwards to was found.
    if (std::string(name) == "glClearDepth") {
        clearDepthF = reinterpret_cast<ClearDepthF>(emscripten_webgl_get_proc_address("glClearDepthf"));
        return clearDepthF ? reinterpret_cast<void*>(&ClearDepthAsFloat) : nullptr;
    }
    return emscripten_webgl_get_proc_address(name);
}
#else
void* ProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }
#endif
}  // namespace

bool Load(std::string& error) {
// Stops at the first gap, so on a first load the pointers after it are still null.
#define OUTPOST_GL_LOAD(type, name)                                                \
    name = reinterpret_cast<type>(ProcAddress("gl" #name));                        \
    if (!name) {                                                                   \
        error = "OpenGL function gl" #name " is missing";                          \
        return false;                                                              \
    }
    OUTPOST_GL_FUNCTIONS(OUTPOST_GL_LOAD)
#undef OUTPOST_GL_LOAD
    return true;
}

}  // namespace gl

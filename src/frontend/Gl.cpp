/*
 * Holds the GL function pointers and fills them by name, from SDL on the desktop and from
 * Emscripten's WebGL lookup in a browser. Load must succeed, with a context current, before the
 * pointers are called; until then they are null.
 */
#include "frontend/Gl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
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
// Has the signature the ClearDepth pointer expects and narrows the double, so callers use one call
// on both platforms.
void APIENTRY ClearDepthAsFloat(GLdouble depth) { clearDepthF(static_cast<GLfloat>(depth)); }

// The current context's unmasked renderer, cut to `size` bytes; empty where the browser withholds it.
EM_JS(void, UnmaskedRenderer, (char* out, int size), {
    var name = "";
    try {
        var info = GLctx.getExtension("WEBGL_debug_renderer_info");
        if (info) name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
    } catch (e) {
    }
    stringToUTF8(name, out, size);
});

void* ProcAddress(const char* name) {
    if (std::string(name) == "glClearDepth") {
        // The float version is stored before the adapter is handed out, because the adapter calls
        // through it. If the lookup fails, null makes Load report glClearDepth as missing.
        clearDepthF = reinterpret_cast<ClearDepthF>(emscripten_webgl_get_proc_address("glClearDepthf"));
        return clearDepthF ? reinterpret_cast<void*>(&ClearDepthAsFloat) : nullptr;
    }
    return emscripten_webgl_get_proc_address(name);
}
#else
void* ProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }
#endif
}  // namespace

std::string RendererName() {
    // Before Load has set GetString the name is simply empty.
    const GLubyte* name = GetString ? GetString(GL_RENDERER) : nullptr;
    std::string text = name ? reinterpret_cast<const char*>(name) : "";
#ifdef __EMSCRIPTEN__
    char device[256] = {};
    UnmaskedRenderer(device, sizeof device);
    // The browser's device name is appended in brackets, and only when one was given.
    if (device[0]) text += std::string(" (") + device + ")";
#endif
    return text;
}

bool Load(std::string& error) {
#define OUTPOST_GL_LOAD(type, name)                         \
    name = reinterpret_cast<type>(ProcAddress("gl" #name)); \
    if (!name) {                                            \
        error = "OpenGL function gl" #name " is missing";   \
        return false;                                       \
    }
    // Expands to one lookup and check per function. It stops at the first failure, leaving earlier
    // pointers set and later ones untouched; error is written only then.
    OUTPOST_GL_FUNCTIONS(OUTPOST_GL_LOAD)
#undef OUTPOST_GL_LOAD
    return true;
}

}  // namespace gl

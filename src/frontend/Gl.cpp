#include "frontend/Gl.h"

#include <SDL.h>

namespace gl {

#define OUTPOST_GL_DEFINE(type, name) type name = nullptr;
OUTPOST_GL_FUNCTIONS(OUTPOST_GL_DEFINE)
#undef OUTPOST_GL_DEFINE

bool Load(std::string& error) {
#define OUTPOST_GL_LOAD(type, name)                                                \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));              \
    if (!name) {                                                                   \
        error = "OpenGL function gl" #name " is missing";                          \
        return false;                                                              \
    }
    OUTPOST_GL_FUNCTIONS(OUTPOST_GL_LOAD)
#undef OUTPOST_GL_LOAD
    return true;
}

}  // namespace gl

#pragma once
#include <string>
#include <utility>

#include "frontend/Gl.h"

namespace frontend {

// An OpenGL name that is deleted with its owner; moves hand the name over.
template <class Deleter>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint id) : id(id) {}
    ~GlHandle() { Reset(); }
    GlHandle(GlHandle&& other) noexcept : id(std::exchange(other.id, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    GLuint Id() const { return id; }
    explicit operator bool() const { return id != 0; }
    void Reset() {
        if (id) Deleter{}(id);
        id = 0;
    }

private:
    GLuint id = 0;
};

struct BufferDeleter {
    void operator()(GLuint id) const { gl::DeleteBuffers(1, &id); }
};
struct VertexArrayDeleter {
    void operator()(GLuint id) const { gl::DeleteVertexArrays(1, &id); }
};
struct TextureDeleter {
    void operator()(GLuint id) const { gl::DeleteTextures(1, &id); }
};
struct FramebufferDeleter {
    void operator()(GLuint id) const { gl::DeleteFramebuffers(1, &id); }
};
struct RenderbufferDeleter {
    void operator()(GLuint id) const { gl::DeleteRenderbuffers(1, &id); }
};
struct ProgramDeleter {
    void operator()(GLuint id) const { gl::DeleteProgram(id); }
};

using Buffer = GlHandle<BufferDeleter>;
using VertexArray = GlHandle<VertexArrayDeleter>;
using Texture = GlHandle<TextureDeleter>;
using Program = GlHandle<ProgramDeleter>;
using Framebuffer = GlHandle<FramebufferDeleter>;
using Renderbuffer = GlHandle<RenderbufferDeleter>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
// An RGBA texture of `width` × `height` from tightly packed rows, bottom row first.
Texture MakeRgbaTexture(int width, int height, const void* pixels, bool smooth);
// Compiles (after Shaders::Header()) and links; an empty program and the compiler's words in `error` on failure.
Program MakeProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace frontend

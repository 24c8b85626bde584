/*
 * Creates OpenGL objects and returns them in owning handles, so a caller frees them by letting the
 * handle go. MakeProgram runs both sources through Compile, links the results and reports trouble
 * as text; raw shader names live only inside that path and are deleted on each way out. A current
 * context and loaded functions are needed throughout.
 */
#include "frontend/GlObjects.h"

#include <string>
#include <vector>

#include "frontend/Shaders.h"

namespace frontend {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    gl::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. With no log it is 0, and the single zero byte
    // kept here makes the result an empty string instead of reading from an empty vector.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl::GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    gl::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    gl::GetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = gl::CreateShader(kind);
    // OpenGL joins the two strings in order, so the header comes before the source; the null
    // lengths below mean both end in a zero byte.
    const char* parts[2] = {Shaders::Header(), source};
    gl::ShaderSource(shader, 2, parts, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // The log has to be read before the shader is deleted.
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + ShaderLog(shader);
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

Buffer MakeBuffer() {
    GLuint id = 0;
    gl::GenBuffers(1, &id);
    return Buffer(id);
}

VertexArray MakeVertexArray() {
    GLuint id = 0;
    gl::GenVertexArrays(1, &id);
    return VertexArray(id);
}

Texture MakeTexture() {
    GLuint id = 0;
    gl::GenTextures(1, &id);
    return Texture(id);
}

Texture MakeRgbaTexture(int width, int height, const void* pixels, bool smooth) {
    Texture texture = MakeTexture();
    gl::BindTexture(GL_TEXTURE_2D, texture.Id());
    // Rows follow each other without padding. Under an alignment of 8, a row 3 pixels wide (12
    // bytes) would be read as 16.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

Program MakeProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return {};
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        gl::DeleteShader(vs);
        return {};
    }
    Program program(gl::CreateProgram());
    gl::AttachShader(program.Id(), vs);
    gl::AttachShader(program.Id(), fs);
    gl::LinkProgram(program.Id());
    // Attached shaders are freed with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        // Read while the program still exists; its handle deletes it on return.
        error = "shader link: " + ProgramLog(program.Id());
        return {};
    }
    return program;
}

}  // namespace frontend

// Writes each of the renderer's shaders to DIR, once with the desktop's version
// line and once with the web's, for shaders_es.sh to compile.
#include <cstdio>
#include <fstream>
#include <string>

#include "frontend/Shaders.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: shader_dump DIR\n");
        return 2;
    }
    using frontend::Shaders;
    struct Source {
        const char* name;
        const char* text;
    };
    const Source sources[] = {{"mesh.vert", Shaders::MESH_VERTEX}, {"mesh.frag", Shaders::MESH_FRAGMENT},
                              {"quad.vert", Shaders::QUAD_VERTEX}, {"quad.frag", Shaders::QUAD_FRAGMENT},
                              {"ui.vert", Shaders::UI_VERTEX},     {"ui.frag", Shaders::UI_FRAGMENT}};
    const std::string dir = argv[1];
    for (const Source& s : sources) {
        std::ofstream(dir + "/desktop-" + s.name) << Shaders::DESKTOP_HEADER << s.text;
        std::ofstream(dir + "/web-" + s.name) << Shaders::WEB_HEADER << s.text;
    }
    return 0;
}

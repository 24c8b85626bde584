#pragma once

namespace frontend {

// GLSL sources of the renderer's three programs, without their version line.
struct Shaders {
    // The language line put before every body by MakeProgram: desktop GLSL 3.30
    // or the web's GLSL ES 3.00 (with its precision); Header() is this build's.
    static const char* const DESKTOP_HEADER;
    static const char* const WEB_HEADER;
    static const char* Header();
    // Lit flat-coloured meshes with height fog, instanced. Attributes: 0 position,
    // 1 normal; per instance 2-5 model matrix, 6-8 normal matrix, 9 colour, 10 emissive.
    static const char* const MESH_VERTEX;
    static const char* const MESH_FRAGMENT;
    // Camera-facing quads in the world: particles (round) and line strips (flat).
    // Attributes: 0 position, 1 colour, 2 corner (-1..1), 3 round flag.
    static const char* const QUAD_VERTEX;
    static const char* const QUAD_FRAGMENT;
    // Canvas shapes in pixels: rounded rects, ellipses, rings, text, polygons, with fills.
    static const char* const UI_VERTEX;
    static const char* const UI_FRAGMENT;
};

}  // namespace frontend

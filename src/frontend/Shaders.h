#pragma once

namespace frontend {

// GLSL sources of the renderer's three programs, without their version line.
struct Shaders {
    // The language line put before every body by MakeProgram: desktop GLSL 3.30
    // or the web's GLSL ES 3.00 (with its precision); Header() is this build's.
    static const char* const DESKTOP_HEADER;
    static const char* const WEB_HEADER;
    static const char* Header();
    // Lit flat-coloured meshes with height fog. Attributes: 0 position, 1 normal,
    // 2 the vertex's copy of its mesh; 3 colour and 4 emissive for merged scenery.
    // Instances come from the texture uInstances from instance uFirst on.
    static constexpr int INSTANCES_PER_ROW = 128;  // written into MESH_VERTEX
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

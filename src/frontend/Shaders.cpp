#include "frontend/Shaders.h"

namespace frontend {

// The one place the language version is named. The bodies keep to what GLSL ES
// 3.00 also has, precision included.
const char* const Shaders::DESKTOP_HEADER = "#version 330 core\n";
// GLSL ES gives fragment shaders no default float precision and only mediump for int, so both are
// raised here for every body.
const char* const Shaders::WEB_HEADER = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

const char* Shaders::Header() {
#ifdef __EMSCRIPTEN__
    return WEB_HEADER;
#else
    return DESKTOP_HEADER;
#endif
}

// Each mesh is stored as many copies one after another, each vertex knowing its
// copy; copy k of a draw is instance uFirst + k, read from the instance texture
// (MeshInstance: 4 texels each, 128 a row). One plain draw thus places many
// instances, which a software renderer does far faster than an instanced draw.
// Merged scenery (uFirst < 0) is in world space with its own colours.
const char* const Shaders::MESH_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCopy;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aEmissive;
uniform mat4 uViewProjection;
uniform highp sampler2D uInstances;
uniform int uFirst;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vFlat;
flat out vec4 vColor;
flat out float vEmissive;
vec4 Texel(int instance, int k) {
    return texelFetch(uInstances, ivec2((instance % 128) * 4 + k, instance / 128), 0);
}
void main() {
    mat4 model = mat4(1.0);
    mat3 normalMatrix = mat3(1.0);
    vColor = aColor;
    vEmissive = aEmissive;
    if (uFirst >= 0) {
        int i = uFirst + int(aCopy + 0.5);
        vec4 r0 = Texel(i, 0), r1 = Texel(i, 1), r2 = Texel(i, 2), c = Texel(i, 3);
        model = mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0), vec4(r0.z, r1.z, r2.z, 0.0),
                     vec4(r0.w, r1.w, r2.w, 1.0));
        // The cofactors turn normals as the inverse transpose does, but for its scale,
        // which the fragment's normalize takes away; a mirroring placement flips them.
        vec3 a = model[0].xyz, b = model[1].xyz, d = model[2].xyz;
        normalMatrix = mat3(cross(b, d), cross(d, a), cross(a, b)) * sign(dot(a, cross(b, d)));
        // The shading (0 lit, 1 lighting itself, 2 a blob shadow) rides on the alpha, 2 a step.
        vEmissive = floor(c.w * 0.5);
        vColor = vec4(c.rgb, c.w - 2.0 * vEmissive);
    }
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vFlat = aPosition.xz * 0.2;
    vNormal = normalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// A key light over an ambient that runs from the sky's blue above to the
// ground's warm bounce below; a rim along the edges the camera grazes lifts
// what stands from the ground (the ground itself gets none). Fog thickens with
// distance and thins with height, so the far field fades while the board stays
// clear; without fog a light haze still tints the horizon. Shading 2 is a blob
// shadow: a plane (-5..5) whose alpha falls from its middle to its rim.
const char* const Shaders::MESH_FRAGMENT = R"(precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vFlat;
flat in vec4 vColor;
flat in float vEmissive;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uFogOn;
uniform vec3 uFogColor;
uniform vec3 uCameraPosition;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogFalloff;
uniform float uRim;
out vec4 outColor;
const vec3 SKY_AMBIENT = vec3(0.63, 0.66, 0.71);
const vec3 GROUND_AMBIENT = vec3(0.44, 0.39, 0.33);
const vec3 RIM_COLOR = vec3(1.0, 0.96, 0.86);
void main() {
    if (vEmissive > 1.5) {
        float alpha = vColor.a * (1.0 - smoothstep(0.2, 1.0, length(vFlat)));
        if (alpha <= 0.004) discard;
        outColor = vec4(vColor.rgb, alpha);
        return;
    }
    vec3 base = vColor.rgb;
    vec3 color = base;
    vec3 toCamera = uCameraPosition - vWorld;
    float distance = length(toCamera);
    if (vEmissive < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -normalize(uLightDirection)), 0.0);
        vec3 ambient = mix(GROUND_AMBIENT, SKY_AMBIENT, n.y * 0.5 + 0.5);
        color = base * (ambient + 0.58 * diffuse * uLightColor);
        if (uRim > 0.0) {
            float edge = 1.0 - max(dot(n, toCamera / max(distance, 0.001)), 0.0);
            float rim = edge * edge * edge * smoothstep(0.08, 0.5, vWorld.y) * uRim;
            color += RIM_COLOR * (0.45 * rim);
        }
    }
    float far = clamp((distance - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
    if (uFogOn > 0.5) {
        far *= exp(-max(vWorld.y, 0.0) * uFogFalloff);
        color = mix(color, uFogColor, far * 0.9);
    } else {
        color = mix(color, uFogColor, far * 0.3);
    }
    outColor = vec4(min(color, vec3(1.0)), vColor.a);
}
)";

// Positions arrive in world space, already turned towards the camera, so there is no model matrix.
// Interpolating the corner from -1 to 1 gives the fragment stage each pixel's offset from the
// quad's centre.
const char* const Shaders::QUAD_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
layout(location = 3) in float aRound;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
out float vRound;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    vRound = aRound;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Round quads keep full alpha up to 0.55 of the radius and fade to nothing at 1: at 0.775,
// halfway, smoothstep gives 0.5 and alpha is halved. The quad's own corners lie at about 1.41 and
// are discarded. Flat quads pass their colour through unchanged.
const char* const Shaders::QUAD_FRAGMENT = R"(precision highp float;
in vec4 vColor;
in vec2 vCorner;
in float vRound;
out vec4 outColor;
void main() {
    float alpha = vColor.a;
    if (vRound > 0.5) {
        float d = length(vCorner);
        if (d > 1.0) discard;
        alpha *= 1.0 - smoothstep(0.55, 1.0, d);
    }
    outColor = vec4(vColor.rgb, alpha);
}
)";

// Only x and y go through the projection; z is written directly as depth with w = 1, so the
// projection must be one without perspective. Per-shape values are flat and must be equal on all
// vertices of a shape. For a ring, aHalf.x is the outer radius and aRadius the inner: with 10 and
// 6, a pixel at 8 has distance -2 and is covered, one at 5 has distance 1 and is dropped. For the
// radial fill, aFill's y must grow towards twelve o'clock; an amount of 0.25 then keeps the
// quarter up to three o'clock.
const char* const Shaders::UI_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in float aRadius;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aKind;
layout(location = 6) in vec2 aUv;
layout(location = 7) in vec2 aFill;
layout(location = 8) in vec2 aFillMode;
uniform mat4 uProjection;
out vec2 vLocal;
flat out vec2 vHalf;
flat out float vRadius;
out vec4 vColor;
flat out float vKind;
out vec2 vUv;
out vec2 vFill;
flat out vec2 vFillMode;
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vRadius = aRadius;
    vColor = aColor;
    vKind = aKind;
    vUv = aUv;
    vFill = aFill;
    vFillMode = aFillMode;
    vec4 p = uProjection * vec4(aPosition.xy, 0.0, 1.0);
    gl_Position = vec4(p.xy, aPosition.z, 1.0);
}
)";

// Shapes are signed distances in pixels, so every edge gets one pixel of smoothing.
const char* const Shaders::UI_FRAGMENT = R"(precision highp float;
in vec2 vLocal;
flat in vec2 vHalf;
flat in float vRadius;
in vec4 vColor;
flat in float vKind;
in vec2 vUv;
in vec2 vFill;
flat in vec2 vFillMode;
uniform sampler2D uTexture;
out vec4 outColor;
const float TWO_PI = 6.28318530718;
float RoundRect(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - (halfSize - vec2(r));
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Ellipse(vec2 p, vec2 r) {
    float k0 = length(p / r);
    float k1 = length(p / (r * r));
    return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -min(r.x, r.y);
}
bool OutsideFill() {
    int mode = int(vFillMode.x + 0.5);
    float amount = vFillMode.y;
    if (mode == 1) return vFill.x > amount;
    if (mode == 2) return vFill.y > amount;
    if (mode == 3) {
        // Clockwise from twelve o'clock.
        vec2 d = vFill - vec2(0.5);
        float a = atan(d.x, d.y);
        if (a < 0.0) a += TWO_PI;
        return a / TWO_PI > amount;
    }
    return false;
}
void main() {
    if (OutsideFill()) discard;
    int kind = int(vKind + 0.5);
    vec4 color = vColor;
    float d = -1.0;
    if (kind == 0) d = RoundRect(vLocal, vHalf, vRadius);
    else if (kind == 1) d = Ellipse(vLocal, vHalf);
    else if (kind == 2) d = max(length(vLocal) - vHalf.x, vRadius - length(vLocal));
    else if (kind == 3) color *= texture(uTexture, vUv);
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (coverage <= 0.0 || color.a <= 0.0) discard;
    outColor = vec4(color.rgb, color.a * coverage);
}
)";

}  // namespace frontend

// GLSL sources. They use only what GLSL 3.30 core and GLSL ES 3.00 share: explicit attribute
// locations, `in`/`out`, one fragment output, no precision-dependent tricks (everything is highp
// on ES), and fwidth for antialiasing.
#include "frontend/shader_library.h"

#include <array>
#include <string>

namespace frontend {

namespace {

// ---------------------------------------------------------------------------------------------
// Pieces shared by several programs.

constexpr std::string_view FOG = R"(
uniform vec3 uFogColor;
uniform vec4 uFog;  // mode (-1 off, 0 linear, 1 exp, 2 exp squared), density, start, end
uniform vec3 uCameraPosition;

float FogFactor(vec3 worldPosition) {
    if (uFog.x < -0.5) return 1.0;
    float dist = distance(worldPosition, uCameraPosition);
    float f;
    if (uFog.x < 0.5) {
        f = (uFog.w - dist) / max(uFog.w - uFog.z, 1e-4);
    } else if (uFog.x < 1.5) {
        f = exp(-uFog.y * dist);
    } else {
        float d = uFog.y * dist;
        f = exp(-d * d);
    }
    return clamp(f, 0.0, 1.0);
}

// Additive surfaces fade out in fog instead of taking its colour.
vec3 ApplyFog(vec3 color, vec3 worldPosition, bool additive) {
    float f = FogFactor(worldPosition);
    return additive ? color * f : mix(uFogColor, color, f);
}
)";

constexpr std::string_view NOISE = R"(
float Hash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}

float Hash3(vec3 p) {
    p = fract(p * vec3(443.897, 441.423, 437.195));
    p += dot(p, p.yzx + 19.19);
    return fract((p.x + p.y) * p.z);
}

float ValueNoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    float a = Hash(i);
    float b = Hash(i + vec2(1.0, 0.0));
    float c = Hash(i + vec2(0.0, 1.0));
    float d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}
)";

// Three crossing swells; x = height, y and z = its slope along world x and z.
constexpr std::string_view WAVES = R"(
uniform float uTime;
uniform vec4 uWave;  // amplitude, waves per unit, units per second, chop

vec3 WaveHeight(vec2 p) {
    const float TAU = 6.2831853;
    vec2 dirs[3];
    dirs[0] = vec2(0.8, 0.6);
    dirs[1] = vec2(-0.5, 0.866);
    dirs[2] = vec2(0.2, -0.98);
    float weights[3];
    weights[0] = 0.55;
    weights[1] = 0.3;
    weights[2] = 0.15;
    float scales[3];
    scales[0] = 1.0;
    scales[1] = 1.7;
    scales[2] = 2.9;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 3; ++i) {
        float k = TAU * uWave.y * scales[i];
        float phase = k * (dot(dirs[i], p) - uWave.z * uTime / sqrt(scales[i]));
        float a = uWave.x * weights[i];
        // Chop sharpens the crests and flattens the troughs: a square term added to the sine
        // (kept to polynomials, no pow(), since this runs for every vertex of the surface).
        float s = sin(phase);
        float c = cos(phase);
        float chop = uWave.w * 0.35;
        float lifted = s + chop * (s * s - 0.5);
        float slope = c * (1.0 + 2.0 * chop * s) * k * a;
        sum += vec3(a * lifted, slope * dirs[i].x, slope * dirs[i].y);
    }
    return sum;
}
)";

constexpr std::string_view INSTANCED_INPUTS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;

uniform mat4 uViewProjection;

// Normals follow rotation and (non-uniform) scale: for M = R * S, inverse-transpose(M) = M * S^-2.
vec3 WorldNormal(vec3 n) {
    mat3 m = mat3(aModel);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    return normalize(m * (n / max(s2, vec3(1e-8))));
}
)";

// Procedural surface patterns, 0 base colour .. 1 pattern colour. PATTERN is the SurfacePattern
// the program is built for (one program per pattern in use): software renderers and many phone
// drivers run every branch of a shader, so no surface carries the code of patterns it lacks.
constexpr std::string_view PATTERNS = R"(
uniform vec4 uPatternColor;
uniform float uPatternScale;

// A 0..1 step at `edge` of `x`, blurred over a pixel so stripes do not shimmer.
float SoftStep(float edge, float x, float width) {
    return smoothstep(edge - width, edge + width, x);
}

float PatternMask(vec2 q) {
    vec2 w = max(fwidth(q), vec2(1e-4));
#if PATTERN == 1  // stripes
    float band = abs(fract(q.x) - 0.5) * 2.0;
    return SoftStep(0.5, band, w.x * 2.0);
#elif PATTERN == 2  // checker
    vec2 c = abs(fract(q * 0.5) - 0.5) * 2.0;
    vec2 s = vec2(SoftStep(0.5, c.x, w.x), SoftStep(0.5, c.y, w.y));
    return abs(s.x - s.y);
#elif PATTERN == 3  // tiles: the pattern colour is the grout
    vec2 f = abs(fract(q) - 0.5);
    float inner = max(f.x, f.y);
    return SoftStep(0.45, inner, max(w.x, w.y));
#elif PATTERN == 4  // dots
    float d = length(fract(q) - 0.5);
    return 1.0 - SoftStep(0.25, d, max(w.x, w.y));
#elif PATTERN == 5  // waves
    float y = q.y + 0.18 * sin(q.x * 6.2831853);
    float band = abs(fract(y) - 0.5) * 2.0;
    return SoftStep(0.5, band, w.y * 2.0);
#elif PATTERN == 6  // noise
    return ValueNoise(q * 2.0) * 0.65 + ValueNoise(q * 5.0) * 0.35;
#else
    return 0.0;
#endif
}
)";

// An atlas page's texel at `uv`, given in fractions of the page's width along both axes (v runs
// past 1 on a page taller than wide). The texture holds only the rows the page's fields reach,
// so v is stretched by its width over its height: a power of two, so the texel read is exactly
// the one a texture of the page's whole reach would give.
constexpr std::string_view ATLAS = R"(
vec4 AtlasTexel(sampler2D atlas, vec2 uv) {
    vec2 size = vec2(textureSize(atlas, 0));
    return texture(atlas, vec2(uv.x, uv.y * (size.x / size.y)));
}
)";

// The outlines of sprite shapes (kind 1 rounded rect, 2 circle, 3 ring; 0, the plain rect, needs
// none) as a signed distance in sprite units, negative inside; `s` is the point in sprite units
// from the sprite's lower-left corner.
constexpr std::string_view SHAPES = R"(
float Ellipse(vec2 q, vec2 halfSize) {
    float r = min(halfSize.x, halfSize.y);
    return (length(q / halfSize) - 1.0) * r;
}

float ShapeDistance(float kind, vec2 s, vec2 spriteSize, float cornerRadius, float thickness) {
    vec2 halfSize = spriteSize * 0.5;
    vec2 q = s - halfSize;
    if (kind < 1.5) {  // rounded rect
        float r = min(cornerRadius, min(halfSize.x, halfSize.y));
        vec2 d = abs(q) - (halfSize - r);
        return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - r;
    }
    if (kind < 2.5) return Ellipse(q, halfSize);
    float outer = Ellipse(q, halfSize);
    float inner = Ellipse(q, max(halfSize - thickness, vec2(1e-3)));
    return max(outer, -inner);
}

// A vector sprite's distance from its baked field (kind 5): texels hold 0.5 on the outline,
// more inside, 0 and 1 at `spread` sprite units out and in.
float FieldDistance(sampler2D field, vec2 uv, float spread) {
    return (0.5 - AtlasTexel(field, uv).r) * 2.0 * spread;
}
)";

// ---------------------------------------------------------------------------------------------
// Lit and unlit meshes: colour, vertex colour, a procedural pattern, emission, fog.

constexpr std::string_view MESH_VERTEX = R"(
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vLocalPosition;
out vec3 vLocalNormal;
out vec4 vColor;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = WorldNormal(aNormal);
    vLocalPosition = aPosition;
    vLocalNormal = aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

constexpr std::string_view MESH_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vLocalPosition;
in vec3 vLocalNormal;
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uAdditive;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uLightColor;      // colour times intensity
uniform vec3 uAmbient;

// The pattern lies on the plane facing the surface's main axis, in object units.
vec2 PatternCoord(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.x >= a.y && a.x >= a.z) return p.zy;
    if (a.y >= a.z) return p.xz;
    return p.xy;
}

void main() {
    vec3 base = uColor.rgb * vColor.rgb;
#if PATTERN != 0
    float mask = PatternMask(PatternCoord(vLocalPosition, vLocalNormal) * uPatternScale);
    base = mix(base, uPatternColor.rgb, mask * uPatternColor.a);
#endif
    vec3 color = base;
#if LIT
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uLightDirection), 0.0);
    color = base * (uAmbient + uLightColor * diffuse);
#endif
    color += uEmission;
    fragColor = vec4(ApplyFog(color, vWorldPosition, uAdditive != 0), uColor.a * vColor.a);
}
)";

// ---------------------------------------------------------------------------------------------
// Water: moving swells displacing the surface's vertices (water meshes are subdivided planes),
// see-through, with a bright rim along the surface's edge and on the sharpest crests. The swells,
// their light and the sun's glint are worked out per vertex; the pixels add the pattern, the rim
// and the fog, so a screen full of water costs about what a plain surface does.

constexpr std::string_view WATER_VERTEX = R"(
uniform vec4 uColor;  // the water's body colour, and its opacity
uniform vec4 uDeepColor;
uniform vec4 uShallowColor;
uniform vec4 uEdgeColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;

out vec3 vWorldPosition;
out vec3 vLocalPosition;
out vec3 vBody;   // colour before light
out vec3 vLight;  // what the light multiplies it by
out vec3 vGlint;  // the sun's reflection, added
out vec2 vShade;  // grazing (more opaque), crest foam

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 up = WorldNormal(aNormal);
    vec3 wave = WaveHeight(world.xz);
    world.xyz += up * wave.x;
    vWorldPosition = world.xyz;
    vLocalPosition = aPosition;

    vec3 n = normalize(vec3(-wave.y, 1.0, -wave.z));
    if (up.y < 0.0) n = -n;
    vec3 v = normalize(uCameraPosition - world.xyz);
    float facing = clamp(abs(dot(n, v)), 0.0, 1.0);
    float grazing = 1.0 - facing;
    float height = clamp(wave.x / max(uWave.x, 1e-4) * 0.5 + 0.5, 0.0, 1.0);

    // The body colour, lighter on the crests and where the view looks straight in, darker at
    // grazing angles.
    vec3 depthTone = mix(uDeepColor.rgb, uShallowColor.rgb, clamp(height * 0.6 + facing * 0.4, 0.0, 1.0));
    vBody = mix(uColor.rgb, depthTone, 0.5);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vLight = uAmbient * 0.5 + 0.5 + uLightColor * diffuse * 0.35;
    float glint = max(dot(reflect(-uLightDirection, n), v), 0.0);
    glint *= glint;
    glint *= glint;
    glint *= glint;
    glint *= glint;  // a sixteenth power: a tight sun glint without pow()
    vGlint = uLightColor * glint * 0.6;
    vShade = vec2(grazing * grazing * grazing,
                  smoothstep(0.82, 0.98, height) * (0.35 + uWave.w * 0.65));
    gl_Position = uViewProjection * world;
}
)";

constexpr std::string_view WATER_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec3 vLocalPosition;
in vec3 vBody;
in vec3 vLight;
in vec3 vGlint;
in vec2 vShade;

layout(location = 0) out vec4 fragColor;

uniform vec4 uColor;
uniform vec4 uEdgeColor;
uniform vec4 uFlow;  // direction (x, z), speed
uniform vec3 uMeshCenter;
uniform vec3 uMeshExtents;  // half size of the mesh, object units
uniform float uTime;
uniform vec4 uWave;  // amplitude, waves per unit, units per second, chop

void main() {
    vec3 color = vBody;
    float flecks = 0.0;
#if PATTERN != 0
    // The material's pattern (pool tiles, wave bands) shows through, drifting with the flow.
    // Flowing water (a speed of at least 1e-4) draws it out along the current into streaks, and
    // its highest ridges break white as foam.
    vec2 p = vWorldPosition.xz - uFlow.xy * uFlow.z * uTime;
#if FLOWING
    vec2 along = length(uFlow.xy) > 1e-4 ? normalize(uFlow.xy) : vec2(1.0, 0.0);
    p = vec2(dot(p, along) * 0.15, dot(p, vec2(-along.y, along.x)) * 3.0);
#endif
    float mask = PatternMask(p * uPatternScale);
    color = mix(color, uPatternColor.rgb, mask * uPatternColor.a * 0.6);
#if FLOWING
    flecks = smoothstep(0.8, 0.9, mask);
#endif
#endif
    color = color * vLight + vGlint;

    vec3 local = abs(vLocalPosition - uMeshCenter);
    float toEdge = min(uMeshExtents.x - local.x, uMeshExtents.z - local.z);
    float edge = 1.0 - smoothstep(0.0, 0.12, toEdge);
    // Crest foam is broken into patches that ride the swell, not a flat white band.
    vec2 foamAt = vWorldPosition.xz * 1.7 + vec2(uTime * 0.35, -uTime * 0.2);
    float crest = vShade.y * smoothstep(0.3, 0.6, ValueNoise(foamAt));
    // Choppy water (a chop above 0.3) breaks into whitecaps: drifting patches of foam where two
    // noises peak together; calm water (a pool's chop is at most a quarter) shows none.
    float whitecaps = 0.0;
#if CHOPPY
    vec2 capAt = vWorldPosition.xz * 0.45 + vec2(uTime * 0.12, uTime * 0.05);
    float capNoise = ValueNoise(capAt) * 0.6 + ValueNoise(capAt * 2.7 + 5.3) * 0.4;
    whitecaps = smoothstep(0.72, 0.84, capNoise) * smoothstep(0.3, 0.7, uWave.w);
#endif
    float foam = max(max(edge, crest), max(flecks * 0.7, whitecaps * 0.85)) * uEdgeColor.a;
    color = mix(color, uEdgeColor.rgb, foam);

    float alpha = clamp(mix(uColor.a, 1.0, vShade.x * 0.6) + foam, 0.0, 1.0);
    fragColor = vec4(ApplyFog(color, vWorldPosition, false), alpha);
}
)";

// ---------------------------------------------------------------------------------------------
// The sky behind everything: a gradient, a sun or a moon, stars, clouds and haze, from the view
// direction through each pixel. Drawn after the opaque meshes at the far plane, so only the
// pixels they leave open pay for it.

constexpr std::string_view SKY_VERTEX = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;

out vec3 vRay;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    // The far-plane point minus the eye is linear in the screen position, so the ray may be
    // interpolated and only normalised per pixel.
    vec4 farPoint = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - uEye;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr std::string_view SKY_FRAGMENT = R"(
in vec3 vRay;

layout(location = 0) out vec4 fragColor;

uniform vec4 uTopColor;
uniform vec4 uHorizonColor;
uniform vec4 uBottomColor;
uniform vec4 uSunColor;
uniform vec4 uSun;    // direction towards it, size 0..1
uniform vec4 uLook;   // moon, star density, cloudiness, haze
uniform float uSkyTime;

float Disc(vec3 dir, vec3 center, float radius) {
    float angle = sqrt(max(2.0 - 2.0 * dot(dir, center), 0.0));  // chord, close to the angle
    return 1.0 - smoothstep(radius * 0.85, radius, angle);
}

void main() {
    vec3 dir = normalize(vRay);
    float y = dir.y;

    // Exponential blends: quick enough to leave a thin horizon glow, with no crease at it.
    vec3 color = y >= 0.0 ? mix(uHorizonColor.rgb, uTopColor.rgb, 1.0 - exp(-y * 4.0))
                          : mix(uHorizonColor.rgb, uBottomColor.rgb, 1.0 - exp(y * 8.0));

#if STARS
    if (y > 0.0) {
        vec3 cellPos = dir * 140.0;
        vec3 cell = floor(cellPos);
        float pick = Hash3(cell);
        if (pick > 1.0 - uLook.y * 0.06) {
            vec3 spot = vec3(Hash3(cell + 3.1), Hash3(cell + 7.7), Hash3(cell + 11.3)) * 0.6 + 0.2;
            float d = length(fract(cellPos) - spot);
            float twinkle = 0.75 + 0.25 * sin(uSkyTime * (1.5 + pick * 3.0) + pick * 40.0);
            color += vec3(smoothstep(0.22, 0.0, d) * twinkle * smoothstep(0.0, 0.2, y));
        }
    }
#endif

#if CLOUDS
    if (y > 0.02) {
        vec2 p = dir.xz / (y + 0.2) * 1.2 + vec2(uSkyTime * 0.01, 0.0);
        float n = ValueNoise(p);
        float cover = smoothstep(1.0 - uLook.z, 1.15 - uLook.z * 0.5, n);
        color = mix(color, mix(vec3(1.0), uHorizonColor.rgb, 0.25), cover * smoothstep(0.02, 0.25, y) * 0.85);
    }
#endif

    color = mix(color, uHorizonColor.rgb, uLook.w * exp(-abs(y) * 6.0));

    vec3 sunDir = normalize(uSun.xyz);
    float radius = mix(0.02, 0.35, clamp(uSun.w, 0.0, 1.0));
    // Glows from repeated squaring: the 16th and 256th powers of the cosine to the sun.
    float t16 = max(dot(dir, sunDir), 0.0);
    t16 *= t16;
    t16 *= t16;
    t16 *= t16;
    t16 *= t16;
    float t256 = t16 * t16;
    t256 *= t256;
    t256 *= t256;
    t256 *= t256;
#if MOON
        // A crescent: the lit disc minus a disc shifted off it.
        vec3 side = normalize(cross(sunDir, vec3(0.0, 1.0, 0.0)) + vec3(1e-4));
        vec3 shadowCenter = normalize(sunDir + side * radius * 0.55);
        float moon = Disc(dir, sunDir, radius) * (1.0 - Disc(dir, shadowCenter, radius * 0.95));
        color = mix(color, uSunColor.rgb, moon);
        color += uSunColor.rgb * t256 * 0.15;
#else
        // The glow rings the disc and leaves it its own colour: added over it, an orange sun
        // would wash out to pale yellow. A size of 0 is an overcast sky: a soft brightening
        // where the light comes from and no disc.
        float disc = Disc(dir, sunDir, radius) * smoothstep(0.0, 0.02, uSun.w);
        color += uSunColor.rgb * (t256 * 0.5 + t16 * 0.1) * (1.0 - disc);
        color = mix(color, uSunColor.rgb, disc);
#endif
    fragColor = vec4(color, 1.0);
}
)";

// ---------------------------------------------------------------------------------------------
// Effects built on the CPU in world space: particle billboards, trail ribbons and blob shadows.
// uv.z says which: 0 soft disc, 1 ribbon (soft across), 2 shadow blob, 3 hard square, 4 four-point
// glint; its fraction, doubled, darkens the rim of a disc, square or glint.

constexpr std::string_view EFFECT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aCorner;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vCorner;
out vec4 vColor;

void main() {
    vWorldPosition = aPosition;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view EFFECT_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec3 vCorner;
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

uniform int uAdditive;

void main() {
    float kind = floor(vCorner.z + 0.001);
    float rim = 2.0 * (vCorner.z - kind);
    float shape;
    float edge;  // 0 at the centre .. 1 at the border
    if (kind < 0.5) {
        edge = length(vCorner.xy);
        // A rimmed disc keeps a firmer border so its dark ring is not blurred away.
        shape = 1.0 - smoothstep(mix(0.5, 0.8, step(0.01, rim)), 1.0, edge);
    } else if (kind < 1.5) {
        edge = 0.0;
        shape = 1.0 - smoothstep(0.35, 1.0, abs(vCorner.y));
    } else if (kind < 2.5) {
        edge = 0.0;
        shape = 1.0 - smoothstep(0.3, 1.0, length(vCorner.xy));
    } else if (kind < 3.5) {
        edge = max(abs(vCorner.x), abs(vCorner.y));
        shape = 1.0;
    } else if (kind < 4.5) {
        // Four points: sqrt|x| + sqrt|y| <= 1 is a star whose arms thin to points.
        vec2 a = sqrt(abs(vCorner.xy));
        edge = a.x + a.y;
        shape = 1.0 - smoothstep(0.85, 1.0, edge);
    } else {
        // A shadow's ellipse with a short soft border: overlapping ones read as one shape.
        edge = 0.0;
        shape = 1.0 - smoothstep(0.7, 1.0, length(vCorner.xy));
    }
    float alpha = vColor.a * shape;
    if (alpha < 0.004) discard;
    vec3 colour = mix(vColor.rgb, vColor.rgb * 0.15, rim * smoothstep(0.6, 0.85, edge));
    fragColor = vec4(ApplyFog(colour, vWorldPosition, uAdditive != 0), alpha);
}
)";

// ---------------------------------------------------------------------------------------------
// Text standing in the world, from the signed-distance glyph atlas.

constexpr std::string_view GLYPH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec2 vUv;
out vec4 vColor;

void main() {
    vWorldPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view GLYPH_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec2 vUv;
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

uniform sampler2D uAtlas;

void main() {
    float d = AtlasTexel(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-3);
    float alpha = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
    if (alpha < 0.004) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, vWorldPosition, false), alpha);
}
)";

// ---------------------------------------------------------------------------------------------
// Sprites standing in the world: the sprite's shape over the part of its quad its masks leave
// (the CPU cuts the quad), edges smoothed over a pixel whatever the sprite's distance.

constexpr std::string_view SPRITE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;  // world
layout(location = 1) in vec2 aLocal;     // sprite units from the sprite's lower-left corner
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // kind, corner radius, ring thickness, unused
layout(location = 4) in vec2 aSize;      // the sprite's size in sprite units
layout(location = 5) in vec4 aRegion;    // a vector sprite's field: uv lower-left, upper-right

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec2 vLocal;
out vec4 vColor;
out vec4 vShape;
out vec2 vSize;
out vec4 vRegion;

void main() {
    vWorldPosition = aPosition;
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    vSize = aSize;
    vRegion = aRegion;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view SPRITE_FRAGMENT = R"(
in vec3 vWorldPosition;
in vec2 vLocal;
in vec4 vColor;
in vec4 vShape;
in vec2 vSize;
in vec4 vRegion;

layout(location = 0) out vec4 fragColor;

uniform sampler2D uShapes;

void main() {
    float coverage = 1.0;
    if (vShape.x > 0.5) {
        float d = vShape.x > 4.5
                      ? FieldDistance(uShapes, mix(vRegion.xy, vRegion.zw, vLocal / vSize), vShape.y)
                      : ShapeDistance(vShape.x, vLocal, vSize, vShape.y, vShape.z);
        coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
    float alpha = vColor.a * coverage;
    if (alpha < 0.004) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, vWorldPosition, false), alpha);
}
)";

// ---------------------------------------------------------------------------------------------
// The UI: every element is one quad; the fragment shader draws the sprite's shape (rect,
// rounded rect, circle, ring, or a vector sprite's field) in sprite units, nine-slice mapping
// included, or a glyph, then
// applies the fill and the clip rect. One draw for the whole canvas, and one more for each
// further picture (a video frame) it shows.

constexpr std::string_view UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;  // pixels, origin bottom-left
layout(location = 1) in vec2 aLocal;     // canvas units from the rect's corner, or glyph uv
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;      // rect size, sprite size
layout(location = 4) in vec4 aBorder;    // nine-slice insets: left, bottom, right, top
layout(location = 5) in vec4 aShape;     // kind, corner radius, ring thickness, edge softness
layout(location = 6) in vec4 aClip;      // pixels: min x, min y, max x, max y
layout(location = 7) in vec4 aFill;      // method (-1 none), amount, origin, clockwise
layout(location = 8) in vec2 aPicture;   // 1: paint the bound picture over the rect; unused

uniform vec2 uScreen;

out vec2 vLocal;
out vec4 vColor;
out vec4 vRect;
out vec4 vBorder;
out vec4 vShape;
out vec4 vClip;
out vec4 vFill;
out vec2 vPicture;

void main() {
    vPicture = aPicture;
    vLocal = aLocal;
    vColor = aColor;
    vRect = aRect;
    vBorder = aBorder;
    vShape = aShape;
    vClip = aClip;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view UI_FRAGMENT = R"(
in vec2 vLocal;
in vec4 vColor;
in vec4 vRect;
in vec4 vBorder;
in vec4 vShape;
in vec4 vClip;
in vec4 vFill;
in vec2 vPicture;

layout(location = 0) out vec4 fragColor;

uniform sampler2D uAtlas;
uniform sampler2D uPicture;  // rows top first, so v runs downwards
uniform sampler2D uShapes;

// Rect coordinate to sprite coordinate along one axis: borders keep their size, the middle
// stretches. `k` shrinks the borders of both axes alike when the rect is too small for them, so
// rounded corners stay round.
float SliceAxis(float p, float size, float spriteSize, float lo, float hi, float k) {
    if (lo + hi <= 0.0) return p * spriteSize / max(size, 1e-4);
    float a = lo * k;
    float b = hi * k;
    if (p < a) return p / k;
    if (p > size - b) return spriteSize - (size - p) / k;
    float middle = max(size - a - b, 1e-4);
    return lo + (p - a) * (spriteSize - lo - hi) / middle;
}

// The border scale of a sliced rect: 1 when it has room for its borders.
float SliceScale(vec2 size, vec4 border) {
    vec2 sums = max(border.xy + border.zw, vec2(1e-4));
    vec2 room = mix(vec2(1.0), size / sums, step(vec2(1e-3), border.xy + border.zw));
    return clamp(min(room.x, room.y), 1e-3, 1.0);
}

bool Filled(vec2 f) {
    if (vFill.x < -0.5) return true;
    float amount = vFill.y;
    if (vFill.x < 0.5) return vFill.z < 0.5 ? f.x <= amount : f.x >= 1.0 - amount;
#if RADIAL_FILLS
    if (vFill.x < 1.5) return vFill.z < 0.5 ? f.y <= amount : f.y >= 1.0 - amount;
#else
    return vFill.z < 0.5 ? f.y <= amount : f.y >= 1.0 - amount;
#endif
#if RADIAL_FILLS
    // Radial: the angle from the start direction (0 bottom, 1 right, 2 top, 3 left).
    vec2 d = f - 0.5;
    float angle = atan(d.x, -d.y);  // 0 at the bottom, growing towards the left side
    float start = vFill.z * 1.5707963;
    float turn = vFill.w > 0.5 ? start - angle : angle - start;
    turn = mod(turn + 12.566371, 6.2831853) / 6.2831853;
    return turn <= amount;
#endif
}

void main() {
    // Inside the clip rect: a product of steps rather than an early discard.
    vec2 pixel = gl_FragCoord.xy;
    vec4 inside = step(vec4(vClip.xy, pixel), vec4(pixel, vClip.zw));
    float coverage = inside.x * inside.y * inside.z * inside.w;
    float kind = vShape.x;
    vec4 paint = vColor;
    if (kind > 3.5 && kind < 4.5) {
        // vShape.w: how much the distance changes over one pixel at this glyph's size.
        float d = AtlasTexel(uAtlas, vLocal).r;
        float letter = smoothstep(0.5 - vShape.w, 0.5 + vShape.w, d);
#if OUTLINES
        if (vShape.y > 0.0) {
            // An outline: vShape.y further out along the field, in the border's colour.
            float rim = smoothstep(0.5 - vShape.y - vShape.w, 0.5 - vShape.y + vShape.w, d);
            paint = mix(vBorder, vColor, letter);
            letter = rim;
        }
#endif
        coverage *= letter;
    } else {
        vec2 size = vRect.xy;
        vec2 f = vLocal / max(size, vec2(1e-4));
        if (vFill.x > -0.5 && !Filled(f)) coverage = 0.0;
#if PICTURES
        if (vPicture.x > 0.5) paint *= texture(uPicture, vec2(f.x, 1.0 - f.y));
#endif
#if FIELDS
        if (kind > 4.5) {
            // A vector sprite: vBorder is its field's place, vShape.y the field's spread.
            float d = FieldDistance(uShapes, mix(vBorder.xy, vBorder.zw, f), vShape.y);
            coverage *= clamp(0.5 - d / vShape.w, 0.0, 1.0);
        } else
#endif
        if (kind > 0.5) {
            float k = SliceScale(size, vBorder);
            vec2 s = vec2(SliceAxis(vLocal.x, size.x, vRect.z, vBorder.x, vBorder.z, k),
                          SliceAxis(vLocal.y, size.y, vRect.w, vBorder.y, vBorder.w, k));
            // vShape.w: sprite units per pixel at the shape's outline.
            float d = ShapeDistance(kind, s, vRect.zw, vShape.y, vShape.z);
            coverage *= clamp(0.5 - d / vShape.w, 0.0, 1.0);
        }
    }
    float alpha = paint.a * coverage;
    if (alpha < 0.002) discard;
    fragColor = vec4(paint.rgb, alpha);
}
)";

// ---------------------------------------------------------------------------------------------

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts) out += p;
    return out;
}

// Kept alive for the process: ProgramSource holds views into these.
const std::array<std::string, 14>& Bodies() {
    static const std::array<std::string, 14> bodies = {
        Join({INSTANCED_INPUTS, MESH_VERTEX}),
        Join({FOG, NOISE, PATTERNS, MESH_FRAGMENT}),
        Join({INSTANCED_INPUTS, WAVES, WATER_VERTEX}),
        Join({FOG, NOISE, PATTERNS, WATER_FRAGMENT}),
        std::string(SKY_VERTEX),
        Join({NOISE, SKY_FRAGMENT}),
        std::string(EFFECT_VERTEX),
        Join({FOG, EFFECT_FRAGMENT}),
        std::string(GLYPH_VERTEX),
        Join({FOG, ATLAS, GLYPH_FRAGMENT}),
        std::string(UI_VERTEX),
        Join({ATLAS, SHAPES, UI_FRAGMENT}),
        std::string(SPRITE_VERTEX),
        Join({FOG, ATLAS, SHAPES, SPRITE_FRAGMENT}),
    };
    return bodies;
}

const std::array<ProgramSource, static_cast<size_t>(ProgramKind::COUNT)>& Table() {
    static const auto table = [] {
        const auto& b = Bodies();
        return std::array<ProgramSource, static_cast<size_t>(ProgramKind::COUNT)>{{
            {ProgramKind::LIT, "lit", "#define LIT 1\n", b[0], b[1], true},
            {ProgramKind::UNLIT, "unlit", "#define LIT 0\n", b[0], b[1], true},
            {ProgramKind::WATER, "water", "", b[2], b[3], true, {"FLOWING", "CHOPPY"}},
            {ProgramKind::SKY, "sky", "", b[4], b[5], false, {"STARS", "CLOUDS", "MOON"}},
            {ProgramKind::EFFECT, "effect", "", b[6], b[7], false},
            {ProgramKind::GLYPH, "glyph", "", b[8], b[9], false},
            {ProgramKind::UI, "ui", "", b[10], b[11], false,
             {"PICTURES", "FIELDS", "OUTLINES", "RADIAL_FILLS"}},
            {ProgramKind::SPRITE, "sprite", "", b[12], b[13], false},
        }};
    }();
    return table;
}

}  // namespace

std::span<const ProgramSource> ProgramSources() { return Table(); }

const ProgramSource& SourceOf(ProgramKind kind) { return Table()[static_cast<size_t>(kind)]; }

int FeatureSets(const ProgramSource& program) {
    int sets = 1;
    for (std::string_view name : program.features) sets *= name.empty() ? 1 : 2;
    return sets;
}

std::string ComposeShader(const ProgramSource& program, ShaderStage stage, ShaderDialect dialect,
                          int variant) {
    const int pattern = variant % PATTERN_VARIANTS;
    const int features = variant / PATTERN_VARIANTS;
    std::string text;
    if (dialect == ShaderDialect::GL33) {
        text = "#version 330 core\n";
    } else {
        text = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
        text += stage == ShaderStage::FRAGMENT ? "precision mediump sampler2D;\n" : "";
    }
    text += program.defines;
    if (program.patterned) text += "#define PATTERN " + std::to_string(pattern) + "\n";
    for (size_t i = 0; i < program.features.size() && !program.features[i].empty(); ++i) {
        text += "#define " + std::string(program.features[i]);
        text += (features >> i) & 1 ? " 1\n" : " 0\n";
    }
    text += "#line 1\n";
    text += stage == ShaderStage::VERTEX ? program.vertex : program.fragment;
    return text;
}

}  // namespace frontend

// The GLSL of every program the renderer uses, written once and given the version line and
// precision statements of either dialect: desktop GL 3.3 core or GLSL ES 3.00 (phones).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace frontend {

enum class ShaderDialect { GL33, GLES300 };
enum class ShaderStage { VERTEX, FRAGMENT };

enum class ProgramKind { LIT, UNLIT, WATER, SKY, EFFECT, GLYPH, UI, SPRITE, COUNT };

// The mesh programs are built once per surface pattern in use (engine::SurfacePattern 0..6).
inline constexpr int PATTERN_VARIANTS = 7;

// Optional parts of a program, built in only for the draws that use them: software renderers and
// many phone drivers run every branch of a shader, so a draw pays for no code it does not need.
// A program names up to MAX_FEATURES of them; bit i of a feature set turns on the i-th.
inline constexpr int MAX_FEATURES = 4;
inline constexpr int FEATURE_SETS = 1 << MAX_FEATURES;
inline constexpr int PROGRAM_VARIANTS = PATTERN_VARIANTS * FEATURE_SETS;

// A variant of a program: its surface pattern (patterned programs only) and its feature set.
constexpr int Variant(int pattern, unsigned features) {
    return pattern + PATTERN_VARIANTS * static_cast<int>(features);
}

// The feature bits of each program that has any.
namespace water_feature {
inline constexpr unsigned FLOWING = 1;  // the pattern streaked along a current, with foam flecks
inline constexpr unsigned CHOPPY = 2;   // whitecaps
}  // namespace water_feature
namespace sky_feature {
inline constexpr unsigned STARS = 1;
inline constexpr unsigned CLOUDS = 2;
inline constexpr unsigned MOON = 4;  // a crescent instead of the sun's disc and glow
}  // namespace sky_feature
namespace ui_feature {
inline constexpr unsigned PICTURES = 1;      // a bound picture painted over a rect
inline constexpr unsigned FIELDS = 2;        // vector sprites' baked fields
inline constexpr unsigned OUTLINES = 4;      // outlined glyphs
inline constexpr unsigned RADIAL_FILLS = 8;  // images filled around their centre
}  // namespace ui_feature

struct ProgramSource {
    ProgramKind kind;
    std::string_view name;  // for logs and the validation files
    std::string_view defines;
    std::string_view vertex;
    std::string_view fragment;
    bool patterned = false;  // built per pattern: the variant's pattern selects it
    // The macro of each feature bit, defined 0 or 1 by the variant; empty past the last.
    std::array<std::string_view, MAX_FEATURES> features{};
};

// How many feature sets a program has: two to the number of its features.
int FeatureSets(const ProgramSource& program);

// One entry per ProgramKind, in enum order.
std::span<const ProgramSource> ProgramSources();
const ProgramSource& SourceOf(ProgramKind kind);

// The complete text handed to the compiler for a variant (see Variant).
std::string ComposeShader(const ProgramSource& program, ShaderStage stage, ShaderDialect dialect,
                          int variant = 0);

// Attribute slots shared by the programs and the vertex buffers.
namespace attrib {
inline constexpr int POSITION = 0;
inline constexpr int NORMAL = 1;
inline constexpr int UV = 2;
inline constexpr int COLOR = 3;
inline constexpr int MODEL = 4;  // four slots: 4..7, one per matrix column
}  // namespace attrib

namespace ui_attrib {
inline constexpr int POSITION = 0;
inline constexpr int LOCAL = 1;
inline constexpr int COLOR = 2;
inline constexpr int RECT = 3;
inline constexpr int BORDER = 4;
inline constexpr int SHAPE = 5;
inline constexpr int CLIP = 6;
inline constexpr int FILL = 7;
inline constexpr int PICTURE = 8;
}  // namespace ui_attrib

namespace sprite_attrib {
inline constexpr int POSITION = 0;
inline constexpr int LOCAL = 1;
inline constexpr int COLOR = 2;
inline constexpr int SHAPE = 3;
inline constexpr int SIZE = 4;
inline constexpr int REGION = 5;
}  // namespace sprite_attrib

// Texture units of the samplers: uAtlas (glyphs), uPicture (a UI picture), uShapes (the
// fields of vector sprites).
namespace texture_unit {
inline constexpr int GLYPHS = 0;
inline constexpr int PICTURE = 1;
inline constexpr int SHAPES = 2;
}  // namespace texture_unit

}  // namespace frontend

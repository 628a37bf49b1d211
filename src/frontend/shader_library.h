// The GLSL of every program the renderer uses, written once and given the version line and
// precision statements of either dialect: desktop GL 3.3 core or GLSL ES 3.00 (phones).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace frontend {

enum class ShaderDialect { GL33, GLES300 };
enum class ShaderStage { VERTEX, FRAGMENT };

enum class ProgramKind { LIT, UNLIT, WATER, SKY, EFFECT, GLYPH, UI, SPRITE, COUNT };

// The mesh programs are built once per surface pattern in use (engine::SurfacePattern 0..6).
inline constexpr int PATTERN_VARIANTS = 7;

struct ProgramSource {
    ProgramKind kind;
    std::string_view name;  // for logs and the validation files
    std::string_view defines;
    std::string_view vertex;
    std::string_view fragment;
    bool patterned = false;  // built per pattern: `pattern` of ComposeShader selects it
};

// One entry per ProgramKind, in enum order.
std::span<const ProgramSource> ProgramSources();
const ProgramSource& SourceOf(ProgramKind kind);

// The complete text handed to the compiler; `pattern` matters for patterned programs only.
std::string ComposeShader(const ProgramSource& program, ShaderStage stage, ShaderDialect dialect,
                          int pattern = 0);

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

// The GLSL of every program the renderer uses, written once and given the version line and
// precision statements of either dialect: desktop GL 3.3 core or GLSL ES 3.00 (phones).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace frontend {

enum class ShaderDialect { GL33, GLES300 };
enum class ShaderStage { VERTEX, FRAGMENT };

// Mesh programs come plain and with the procedural pattern code.
enum class ProgramKind {
    LIT,
    LIT_PATTERNED,
    UNLIT,
    UNLIT_PATTERNED,
    WATER,
    WATER_PATTERNED,
    SKY,
    EFFECT,
    GLYPH,
    UI,
    COUNT
};

struct ProgramSource {
    ProgramKind kind;
    std::string_view name;  // for logs and the validation files
    std::string_view defines;
    std::string_view vertex;
    std::string_view fragment;
};

// One entry per ProgramKind, in enum order.
std::span<const ProgramSource> ProgramSources();
const ProgramSource& SourceOf(ProgramKind kind);

// The complete text handed to the compiler.
std::string ComposeShader(const ProgramSource& program, ShaderStage stage, ShaderDialect dialect);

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
}  // namespace ui_attrib

}  // namespace frontend

// The OpenGL 3.3 core renderer: each camera's render list (opaque batches instanced, the sky,
// blob shadows, see-through meshes, particles, trails, world text and world sprites back to
// front, with the sun, ambient light and fog of the world's render settings), then the UI over
// it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/render_list.h"
#include "engine/world.h"
#include "frontend/compiler_release.h"
#include "frontend/effect_geometry.h"
#include "frontend/mesh_buffers.h"
#include "frontend/shader_library.h"
#include "frontend/sprite_geometry.h"
#include "frontend/world_text.h"

namespace frontend {

class AtlasTexture;
class ShaderProgram;
class ShapeAtlas;
class StreamBuffer;
class TextAtlas;
class UiPainter;

struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
    double cpuMilliseconds = 0.0;      // the whole Render call, GL submission included
    double prepareMilliseconds = 0.0;  // gathering, sorting and building geometry, no GL
    // Inside the draw calls themselves: a software driver shades and bins vertices there.
    double drawMilliseconds = 0.0;
};

class GlRenderer final : public engine::FrameRenderer {
public:
    // Needs a current context of `dialect`'s API (GL 3.3 core or ES 3.0). Null with `error`
    // set when the UI's shader fails; the other programs are built when a frame first draws
    // with them, and one the driver refuses then is logged and its surfaces left out. `atlas`
    // may be null (no font): the picture is drawn without text.
    static std::unique_ptr<GlRenderer> Create(ShaderDialect dialect,
                                              std::unique_ptr<TextAtlas> atlas, std::string& error);
    ~GlRenderer() override;

    void Render(engine::World& world) override;
    const RenderStats& LastFrame() const { return stats_; }

    // The benchmark's floor: `mesh` (already in world space) with one lit draw through the
    // main camera of `world`, no sky, effects or UI.
    void RenderStatic(engine::World& world, const GpuMesh& mesh, const engine::Material& material);
    // Every triangle the last frame drew (of its last camera), in world space where that camera
    // sees them where they were drawn: meshes, sky, shadows, effects, texts and the UI. For the
    // benchmark's floor.
    void AppendLastFrame(engine::MeshData& out) const;
    GLuint InstanceBuffer() const { return instances_->Buffer(); }

private:
    GlRenderer() = default;

    ShaderDialect dialect_ = ShaderDialect::GL33;

    struct FrameLight {
        engine::Vec3 direction{0, 1, 0};  // towards the light
        engine::Vec3 color{0.0f};
        engine::Vec3 ambient{0.0f};
    };
    // One step of the back-to-front pass.
    struct Run {
        enum class Kind { MESH, EFFECT, GLYPH, SPRITE } kind;
        size_t first = 0;  // MESH: into list_.transparent; EFFECT / GLYPH / SPRITE: first quad
        size_t count = 0;
        const engine::Material* material = nullptr;
        bool additive = false;
    };

    void RenderCamera(engine::World& world, engine::Camera& camera, bool first);
    void PrepareTransparent(const engine::Vec3& cameraRight, const engine::Vec3& cameraUp);
    void DrawOpaque();
    void DrawSky(const engine::World& world);
    void DrawShadows();
    void DrawTransparent();
    void DrawMeshes(const engine::MeshData& mesh,
                    const std::shared_ptr<const engine::MeshData>& shared,
                    const engine::Material& material, size_t firstInstance, size_t count);

    static ProgramKind KindFor(const engine::Material& material);
    // Built on first use; a refused variant (see Variant) falls back to the kind's plain
    // program. Null when the driver refused the plain one too.
    ShaderProgram* Program(ProgramKind kind, int variant);
    ShaderProgram* Use(ProgramKind kind, int variant = 0);
    void ReleaseShaderCompiler();
    void SetMaterial(ShaderProgram& program, ProgramKind kind, const engine::Material& material,
                     const engine::MeshData& mesh);
    void SetBlend(engine::BlendMode blend);
    template <class Draw>
    void Timed(Draw&& draw);

    static constexpr size_t PROGRAM_SLOTS =
        static_cast<size_t>(ProgramKind::COUNT) * PROGRAM_VARIANTS;
    // By kind and variant, each built on first use.
    std::array<std::unique_ptr<ShaderProgram>, PROGRAM_SLOTS> programs_;
    std::array<bool, PROGRAM_SLOTS> refused_{};
    CompilerRelease compiler_;
    std::array<bool, PROGRAM_SLOTS> frameSet_{};
    std::unique_ptr<InstanceStream> instances_;
    std::unique_ptr<MeshBuffers> meshes_;
    std::unique_ptr<StreamBuffer> effects_;
    std::unique_ptr<StreamBuffer> glyphs_;
    std::unique_ptr<StreamBuffer> sprites_;
    std::unique_ptr<TextAtlas> atlas_;
    std::unique_ptr<AtlasTexture> glyphTexture_;
    std::unique_ptr<ShapeAtlas> shapes_;  // vector sprites' fields, for the UI and the world
    std::unique_ptr<AtlasTexture> shapeTexture_;
    std::unique_ptr<UiPainter> ui_;
    GLuint emptyVao_ = 0;

    // This camera's frame.
    engine::RenderList list_;
    engine::Mat4 viewProjection_{1.0f};
    engine::Vec3 cameraPosition_{0.0f};
    FrameLight light_;
    engine::Vec4 fog_{-1, 0, 0, 0};
    engine::Vec3 fogColor_{0.0f};
    float time_ = 0.0f;
    std::vector<EffectVertex> effectVertices_;
    std::vector<GlyphVertex> glyphVertices_;
    std::vector<SpriteVertex> spriteVertices_;
    std::vector<engine::Vec2> spriteOutline_;
    std::vector<ShadowBlob> blobs_;
    std::vector<Run> runs_;
    std::vector<std::pair<float, size_t>> batchOrder_;
    size_t shadowQuads_ = 0;
    engine::Vec2 uiScreen_{1.0f};

    RenderStats stats_;
    uint64_t frames_ = 0;
    bool reportedGlError_ = false;
};

}  // namespace frontend

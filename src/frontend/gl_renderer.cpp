// Frame orchestration: per camera opaque batches, sky, shadows and the back-to-front pass, then
// the UI. Programs get their per-frame uniforms once per camera, materials once per draw.
#include "frontend/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/ui_draw_list.h"
#include "frontend/atlas_texture.h"
#include "frontend/blob_shadows.h"
#include "frontend/heap_release.h"
#include "frontend/shader_program.h"
#include "frontend/shape_atlas.h"
#include "frontend/stream_buffer.h"
#include "frontend/text_atlas.h"
#include "frontend/ui_painter.h"

namespace frontend {

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

engine::Vec3 Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// Each kind owns PROGRAM_VARIANTS consecutive slots, the plain program first. The same number
// indexes programs_, refused_ and frameSet_, so a variant at or above that count would land in the
// next kind's slots.
size_t Index(ProgramKind kind, int variant = 0) {
    return static_cast<size_t>(kind) * PROGRAM_VARIANTS + static_cast<size_t>(variant);
}

// A pattern outside the compiled variants counts as 0, which keeps the slot number within its
// kind.
int PatternOf(const engine::Material& material) {
    const int pattern = static_cast<int>(material.pattern);
    return pattern >= 0 && pattern < PATTERN_VARIANTS ? pattern : 0;
}

// The mesh program's variant for a material: its pattern and, for water, the parts its
// parameters make visible (the thresholds at which the shader would show them).
int VariantOf(ProgramKind kind, const engine::Material& material) {
    unsigned features = 0;
    if (kind == ProgramKind::WATER) {
        // The first threshold is inclusive and the second is not: a chop of exactly 0.3 stays
        // without CHOPPY. Both have to follow the shader's own limits, or a part would vanish
        // while it is still visible.
        if (material.water.flowSpeed >= 1e-4f) features |= water_feature::FLOWING;
        if (material.water.chop > 0.3f) features |= water_feature::CHOPPY;
    }
    return Variant(PatternOf(material), features);
}

// A sky with no stars, a cloudiness of 0.4 and a moon gets CLOUDS and MOON. The sky has no surface
// pattern, so that part of the variant stays 0.
int SkyVariant(const engine::SkyParams& sky) {
    unsigned features = 0;
    if (sky.starDensity > 0.0f) features |= sky_feature::STARS;
    if (sky.cloudiness > 0.0f) features |= sky_feature::CLOUDS;
    if (sky.moon) features |= sky_feature::MOON;
    return Variant(0, features);
}

}  // namespace

// Measures the time the CPU spends issuing the calls. GL may carry them out later, so this says
// nothing about how long the GPU takes.
template <class Draw>
void GlRenderer::Timed(Draw&& draw) {
    const auto start = Clock::now();
    draw();
    stats_.drawMilliseconds += Milliseconds(Clock::now() - start);
}

// Needs a current GL context. `atlas` may be null: then no glyph texture is made and
// PrepareTransparent leaves the world texts out. Returns null, with the reason in `error`, when
// the plain UI program cannot be built.
std::unique_ptr<GlRenderer> GlRenderer::Create(ShaderDialect dialect,
                                               std::unique_ptr<TextAtlas> atlas,
                                               std::string& error) {
    auto renderer = std::unique_ptr<GlRenderer>(new GlRenderer());
    renderer->dialect_ = dialect;
    // The plain UI program draws the first frame (the loading screen); every other program, and
    // every UI variant with optional parts, is built when a frame first needs it, so the first
    // picture waits for no program it does not draw.
    auto ui = ShaderProgram::Create(SourceOf(ProgramKind::UI), dialect, error, 0);
    if (!ui) return nullptr;
    renderer->programs_[Index(ProgramKind::UI)] = std::move(ui);
    renderer->compiler_.Built();
    renderer->instances_ = std::make_unique<InstanceStream>();
    // The mesh buffers are built on the instance stream, so that has to exist first.
    renderer->meshes_ = std::make_unique<MeshBuffers>(*renderer->instances_);
    // Counts and offsets must follow the vertex struct field for field. The corner fills the UV
    // attribute with three floats, because its third carries the shape and rim.
    renderer->effects_ = std::make_unique<StreamBuffer>(
        sizeof(EffectVertex),
        std::initializer_list<VertexAttribute>{
            {attrib::POSITION, 3, GL_FLOAT, false, offsetof(EffectVertex, position)},
            {attrib::UV, 3, GL_FLOAT, false, offsetof(EffectVertex, corner)},
            {attrib::COLOR, 4, GL_FLOAT, false, offsetof(EffectVertex, color)}});
    renderer->glyphs_ = std::make_unique<StreamBuffer>(
        sizeof(GlyphVertex),
        std::initializer_list<VertexAttribute>{
            {attrib::POSITION, 3, GL_FLOAT, false, offsetof(GlyphVertex, position)},
            {attrib::UV, 2, GL_FLOAT, false, offsetof(GlyphVertex, uv)},
            {attrib::COLOR, 4, GL_FLOAT, false, offsetof(GlyphVertex, color)}});
    renderer->sprites_ = std::make_unique<StreamBuffer>(
        sizeof(SpriteVertex),
        std::initializer_list<VertexAttribute>{
            {sprite_attrib::POSITION, 3, GL_FLOAT, false, offsetof(SpriteVertex, position)},
            {sprite_attrib::LOCAL, 2, GL_FLOAT, false, offsetof(SpriteVertex, local)},
            {sprite_attrib::COLOR, 4, GL_FLOAT, false, offsetof(SpriteVertex, color)},
            {sprite_attrib::SHAPE, 4, GL_FLOAT, false, offsetof(SpriteVertex, shape)},
            {sprite_attrib::SIZE, 2, GL_FLOAT, false, offsetof(SpriteVertex, size)},
            {sprite_attrib::REGION, 4, GL_FLOAT, false, offsetof(SpriteVertex, region)}});
    renderer->atlas_ = std::move(atlas);
    if (renderer->atlas_) renderer->glyphTexture_ = std::make_unique<AtlasTexture>();
    renderer->shapes_ = std::make_unique<ShapeAtlas>();
    renderer->shapeTexture_ = std::make_unique<AtlasTexture>();
    renderer->ui_ = std::make_unique<UiPainter>();
    // DrawSky draws without vertex buffers, but a core profile still refuses to draw when no
    // vertex array is bound.
    glGenVertexArrays(1, &renderer->emptyVao_);
    glFrontFace(GL_CW);  // the world's axes are left-handed as displayed (see mesh.h)
    glCullFace(GL_BACK);
    return renderer;
}

// The context must still be current here. The check covers a renderer whose Create gave up before
// the array was made.
GlRenderer::~GlRenderer() {
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// ---------------------------------------------------------------------------------------------

void GlRenderer::Render(engine::World& world) {
    const auto start = Clock::now();
    // The counters start over with each frame, and the cameras and the UI add to them. A screen
    // without area therefore leaves them at zero.
    stats_ = {};
    const engine::Screen& screen = world.screen;
    if (screen.width <= 0 || screen.height <= 0) return;
    glViewport(0, 0, screen.width, screen.height);
    // glClear obeys the write masks, so they are opened before a camera clears. A mask left closed
    // by an earlier draw would let old depth or stencil values through.
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    time_ = static_cast<float>(world.time.time);

    const std::vector<engine::Camera*> cameras = engine::Camera::AllInDrawOrder(world.scene);
    // With no camera, nothing else clears the screen, and the UI would be painted over leftovers.
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The cameras share list_, the vertex lists and the streams, so each one is prepared, uploaded
    // and drawn before the next begins. Afterwards these hold the last camera's data, which
    // AppendLastFrame reads.
    for (size_t i = 0; i < cameras.size(); ++i) RenderCamera(world, *cameras[i], i == 0);

    const auto uiStart = Clock::now();
    const engine::UiDrawList ui = engine::BuildDrawList(world.scene, screen);
    uiScreen_ = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    ui_->Prepare(ui, screen, {atlas_.get(), shapes_.get()});
    stats_.prepareMilliseconds += Milliseconds(Clock::now() - uiStart);
    // Prepare was handed both atlases, so the textures are brought up to date after it and before
    // the draw that samples them.
    if (atlas_) glyphTexture_->Sync(atlas_->Page());
    shapeTexture_->Sync(shapes_->Page());
    int uiDraws = 0;
    // A refused variant comes back as the plain UI program. If there is no program at all, uiDraws
    // stays 0, and the quads Prepare laid out are not counted as triangles.
    if (ShaderProgram* program = Program(ProgramKind::UI, Variant(0, ui_->Features())))
        Timed([&] {
            uiDraws = ui_->Draw(*program, screen, glyphTexture_.get(), shapeTexture_.get());
        });
    stats_.drawCalls += uiDraws;
    stats_.triangles += uiDraws ? ui_->LastQuadCount() * 2 : 0;

    // Meshes nobody holds any more leave the GPU now and then, not every frame.
    if (++frames_ % 120 == 0) meshes_->Collect();
    // Releasing the compiler does not rule out later builds: GL brings it back when a program is
    // next compiled.
    if (compiler_.FrameEnded()) ReleaseShaderCompiler();
#ifndef NDEBUG
    // Asking for errors can make the CPU wait for the driver, so this runs in debug builds only.
    // Only the first error is logged, as a lasting one would otherwise fill the log frame after
    // frame.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !reportedGlError_) {
        engine::log::Error("OpenGL error " + std::to_string(error) + " while drawing a frame");
        reportedGlError_ = true;
    }
#endif
    stats_.cpuMilliseconds = Milliseconds(Clock::now() - start);
}

void GlRenderer::RenderCamera(engine::World& world, engine::Camera& camera, bool first) {
    const auto prepareStart = Clock::now();
    const engine::RenderSettings& settings = world.renderSettings;
    // The order in this method matters: the list and all vertices are built on the CPU, then
    // uploaded, then drawn. The draw passes refer to ranges of the streams by number, so nothing
    // may be added once the uploads have begun.
    engine::BuildRenderList(world.scene, camera, list_, &settings);
    viewProjection_ = list_.projection * list_.view;
    cameraPosition_ = list_.cameraPosition;
    // The matrices, fog and light below belong to this camera, so each program has to receive them
    // again. Use does that the first time it meets a program after this reset.
    frameSet_.fill(false);

    // Reset first, so that a scene without a sun does not keep the direction and colour of the
    // camera before.
    light_ = {};
    light_.ambient = Rgb(settings.ambientColor);
    if (list_.sunIndex >= 0) {
        const engine::LightDraw& sun = list_.lights[static_cast<size_t>(list_.sunIndex)];
        // Negated, so the shader gets a vector pointing against the light's own direction. The
        // direction must not be zero, which cannot be normalized.
        light_.direction = -glm::normalize(sun.direction);
        light_.color = Rgb(sun.color) * sun.intensity;
    }
    // The first component is the fog mode, and -1 there means no fog, so switching fog off needs
    // no other program.
    fog_ = settings.fog ? engine::Vec4(static_cast<float>(settings.fogMode), settings.fogDensity,
                                       settings.fogStart, settings.fogEnd)
                        : engine::Vec4(-1, 0, 0, 0);
    fogColor_ = Rgb(settings.fogColor);

    // Opaque matrices come first and transparent ones follow, both in list order. DrawOpaque can
    // therefore use a batch's first index as it is, while DrawTransparent adds the opaque count:
    // with 10 opaque items, transparent item 3 is instance 13.
    instances_->Clear();
    for (const engine::RenderItem& item : list_.opaque) instances_->Push(item.world);
    for (const engine::RenderItem& item : list_.transparent) instances_->Push(item.world);

    effectVertices_.clear();
    glyphVertices_.clear();
    spriteVertices_.clear();
    // Shadows have to be the first quads in the effect stream, because DrawShadows draws from quad
    // 0 up to shadowQuads_. With three blobs they are quads 0 to 2, and the first particle or
    // trail quad is number 3.
    FindShadowBlobs(list_.opaque, list_.transparent, blobs_);
    for (const ShadowBlob& blob : blobs_) AppendShadow(blob, effectVertices_);
    shadowQuads_ = effectVertices_.size() / 4;
    const engine::Vec3 right = camera.transform->Right();
    const engine::Vec3 up = camera.transform->Up();
    PrepareTransparent(right, up);
    stats_.prepareMilliseconds += Milliseconds(Clock::now() - prepareStart);

    instances_->Upload();
    effects_->Upload(effectVertices_.data(), effectVertices_.size() / 4);
    glyphs_->Upload(glyphVertices_.data(), glyphVertices_.size() / 4);
    sprites_->Upload(spriteVertices_.data(), spriteVertices_.size() / 4);
    // PrepareTransparent has handed the atlases to the texts and sprites by now, so their pages
    // are complete for this camera. A camera without such quads does not sample the textures and
    // skips the work.
    if (atlas_ && !glyphVertices_.empty()) glyphTexture_->Sync(atlas_->Page());
    if (!spriteVertices_.empty()) shapeTexture_->Sync(shapes_->Page());

    // Clearing: the first camera clears everything; later ones draw over it.
    GLbitfield clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (first || camera.clearMode != engine::Camera::ClearMode::DEPTH_ONLY) {
        const engine::Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    glClear(clear);

    // Opaque meshes lay down the depth that the other passes test against. The sky fills what they
    // left empty, shadows darken the finished surfaces, and see-through things blend over all of
    // it, so they must come last.
    DrawOpaque();
    if (camera.clearMode == engine::Camera::ClearMode::SKYBOX) DrawSky(world);
    DrawShadows();
    DrawTransparent();
}

// Everything see-through in one back-to-front order: meshes, particles, trails, texts and
// sprites are each sorted already, so a merge by depth gives the order; neighbours that can
// share a draw do.
void GlRenderer::PrepareTransparent(const engine::Vec3& cameraRight, const engine::Vec3& cameraUp) {
    runs_.clear();
    // One cursor for each list. Every turn takes the deepest item at the cursors and moves that
    // cursor on. Meshes at depths 9 and 4 with a particle system at 6 give the runs mesh, effect,
    // mesh.
    size_t m = 0, p = 0, t = 0, x = 0, s = 0;
    const auto& meshes = list_.transparent;
    const auto& particles = list_.particles;
    const auto& trails = list_.trails;
    const auto& sprites = list_.sprites;
    // Without an atlas this empty list takes the place of the texts, so the code below that
    // dereferences atlas_ is not reached.
    static const std::vector<engine::TextDraw> NO_TEXTS;
    const auto& texts = atlas_ ? list_.texts : NO_TEXTS;
    // A finished list offers minus infinity, which loses to every real depth. The loop ends when
    // all five offer it.
    constexpr float NONE = -std::numeric_limits<float>::infinity();
    // Glyph and sprite quads join the run before them when it is of their kind: each kind's
    // quads follow on in its own stream, drawn by one program.
    const auto addQuads = [&](Run::Kind kind, size_t firstQuad, size_t quads) {
        // No quads of this kind were added to the stream since that run, so the new ones start
        // exactly where it ends and its count can simply grow. A count of zero opens no run.
        if (!runs_.empty() && runs_.back().kind == kind)
            runs_.back().count += quads;
        else if (quads)
            runs_.push_back({kind, firstQuad, quads, nullptr, false});
    };
    while (true) {
        const float dm = m < meshes.size() ? meshes[m].depth : NONE;
        const float dp = p < particles.size() ? particles[p].depth : NONE;
        const float dt = t < trails.size() ? trails[t].depth : NONE;
        const float dx = x < texts.size() ? texts[x].depth : NONE;
        const float ds = s < sprites.size() ? sprites[s].depth : NONE;
        // `deepest` is a copy of one of the five values, so comparing for equality is exact. On a
        // tie the order is mesh, sprite piece, particles, trail, text.
        const float deepest = std::max({dm, dp, dt, dx, ds});
        if (deepest == NONE) break;

        if (dm == deepest) {
            const engine::RenderItem& item = meshes[m];
            Run* last = runs_.empty() ? nullptr : &runs_.back();
            // Only the latest run can grow. Anything drawn between two equal meshes starts a new
            // run, since one instanced draw for both would put the thing between them out of
            // order. The index check keeps the instances contiguous.
            if (last && last->kind == Run::Kind::MESH && last->material == item.material &&
                meshes[last->first].mesh == item.mesh && last->first + last->count == m) {
                ++last->count;
            } else {
                runs_.push_back({Run::Kind::MESH, m, 1, item.material, false});
            }
            ++m;
            continue;
        }
        if (ds == deepest) {
            // A whole piece at once: its sprites share the depth, and nothing may come between.
            const size_t firstQuad = spriteVertices_.size() / 4;
            const size_t piece = sprites[s].piece;
            for (; s < sprites.size() && sprites[s].piece == piece; ++s)
                AppendSprite(sprites[s], list_.ClipsOf(sprites[s]), shapes_.get(), spriteOutline_,
                             spriteVertices_);
            // Counting the growth of the stream avoids assuming how many quads a sprite writes.
            addQuads(Run::Kind::SPRITE, firstQuad, spriteVertices_.size() / 4 - firstQuad);
            continue;
        }
        const bool isText = dx == deepest && dp != deepest && dt != deepest;
        if (isText) {
            const size_t firstQuad = glyphVertices_.size() / 4;
            AppendWorldText(texts[x++], *atlas_, glyphVertices_);
            addQuads(Run::Kind::GLYPH, firstQuad, glyphVertices_.size() / 4 - firstQuad);
            continue;
        }
        const size_t firstQuad = effectVertices_.size() / 4;
        const engine::Material* material;
        if (dp == deepest) {
            material = particles[p].material;
            AppendParticles(particles[p++], cameraRight, cameraUp, effectVertices_);
        } else {
            material = trails[t].material;
            AppendTrail(trails[t++], cameraPosition_, effectVertices_);
        }
        const size_t quads = effectVertices_.size() / 4 - firstQuad;
        // Particles and trails share a stream and a program and differ only in blending, so a run
        // lasts as long as this flag does. Every blend mode other than ADDITIVE is drawn with
        // alpha blending.
        const bool additive = material->blend == engine::BlendMode::ADDITIVE;
        if (!runs_.empty() && runs_.back().kind == Run::Kind::EFFECT &&
            runs_.back().additive == additive)
            runs_.back().count += quads;
        else if (quads)
            runs_.push_back({Run::Kind::EFFECT, firstQuad, quads, material, additive});
    }
}

// ---------------------------------------------------------------------------------------------

ShaderProgram* GlRenderer::Program(ProgramKind kind, int variant) {
    const size_t index = Index(kind, variant);
    std::unique_ptr<ShaderProgram>& slot = programs_[index];
    // Programs are built on first request and kept. A refused slot is not tried again, or each
    // frame would compile it and log the failure once more.
    if (!slot && !refused_[index]) {
        std::string error;
        slot = ShaderProgram::Create(SourceOf(kind), dialect_, error, variant);
        // Counted whether or not the build succeeded, as the compiler has run in both cases.
        compiler_.Built();
        if (!slot) {
            // Every program passes the validator in the tests; a driver that still refuses one
            // draws those surfaces without their pattern, or not at all, and says so once.
            refused_[index] = true;
            engine::log::Error("A shader does not compile here: " + error);
        }
    }
    if (slot) return slot.get();
    // This recurses at most once: the plain program has nothing to fall back on and gives null,
    // which callers take as a reason to skip the draw.
    return variant != 0 ? Program(kind, 0) : nullptr;
}

// Makes a program current and gives it the values shared by the whole camera pass, once per
// camera. GL stores uniforms with the program, so switching to another one and back loses nothing.
// The sky and the UI go through Program directly and set their own. Null when not even the plain
// program can be built.
ShaderProgram* GlRenderer::Use(ProgramKind kind, int variant) {
    ShaderProgram* found = Program(kind, variant);
    if (!found) return nullptr;
    ShaderProgram& program = *found;
    program.Use();
    // A refused variant draws with the plain program, whose uniforms are its own.
    const int drawn = found == programs_[Index(kind, variant)].get() ? variant : 0;
    // With variant 5 refused, slot 5 stays empty, `found` is the plain program and the flag of
    // variant 0 is the one consulted. Draws that ask for either variant then share a single
    // set-up.
    bool& set = frameSet_[Index(kind, drawn)];
    if (set) return &program;
    set = true;
    program.Set("uViewProjection", viewProjection_);
    program.Set("uCameraPosition", cameraPosition_);
    program.Set("uFog", fog_);
    program.Set("uFogColor", fogColor_);
    if (kind == ProgramKind::LIT || kind == ProgramKind::WATER) {
        program.Set("uLightDirection", light_.direction);
        program.Set("uLightColor", light_.color);
    }
    if (kind == ProgramKind::LIT || kind == ProgramKind::WATER || kind == ProgramKind::UNLIT)
        program.Set("uAmbient", light_.ambient);
    if (kind == ProgramKind::WATER) program.Set("uTime", time_);
    return &program;
}

void GlRenderer::ReleaseShaderCompiler() {
    // Desktop GL has the call from 4.1 (or ES2 compatibility) on; every ES version has it.
    const bool available = !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 ||
                           epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
    // epoxy reports version 4.1 as 41. The freed heap is returned even where the GL call does not
    // exist.
    if (available) glReleaseShaderCompiler();
    ReturnFreedHeap();
}

ProgramKind GlRenderer::KindFor(const engine::Material& material) {
    switch (material.shader) {
        case engine::ShaderKind::LIT:
            return ProgramKind::LIT;
        case engine::ShaderKind::WATER:
            return ProgramKind::WATER;
        default:  // unlit, and the kinds meant for other things when they land on a mesh
            return ProgramKind::UNLIT;
    }
}

// Expects the program to be current already. Materials can share a program, so these values are
// set again for each draw, unlike those Use supplies.
void GlRenderer::SetMaterial(ShaderProgram& program, ProgramKind kind,
                             const engine::Material& material, const engine::MeshData& mesh) {
    program.Set("uColor", material.color);
    // The branch follows `kind` and not the material's own shader: RenderStatic passes LIT for
    // whatever material it gets, and water parameters are then left unused.
    if (kind == ProgramKind::WATER) {
        const engine::WaterParams& w = material.water;
        program.Set("uDeepColor", w.deepColor);
        program.Set("uShallowColor", w.shallowColor);
        program.Set("uEdgeColor", w.edgeColor);
        program.Set("uWave", engine::Vec4(w.waveAmplitude, w.waveFrequency, w.waveSpeed, w.chop));
        program.Set("uFlow", engine::Vec4(w.flowDirection, w.flowSpeed, 0.0f));
        program.Set("uMeshCenter", mesh.bounds.center);
        program.Set("uMeshExtents", mesh.bounds.extents);
    } else {
        program.Set("uEmission", Rgb(material.emission));
    }
    program.Set("uPatternColor", material.patternColor);
    program.Set("uPatternScale", material.patternScale);
    // Water gets neither an emission nor an additive flag; SetBlend alone decides how it is mixed
    // in.
    if (kind == ProgramKind::WATER) return;
    program.Set("uAdditive", material.blend == engine::BlendMode::ADDITIVE ? 1 : 0);
}

void GlRenderer::SetBlend(engine::BlendMode blend) {
    switch (blend) {
        case engine::BlendMode::OPAQUE:
            glDisable(GL_BLEND);
            break;
        case engine::BlendMode::ALPHA:
            glEnable(GL_BLEND);
            // Alpha has a source factor of one so that coverage builds up: a half-transparent
            // surface over an alpha of 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Weighting it by source
            // alpha like the colour would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case engine::BlendMode::ADDITIVE:
            glEnable(GL_BLEND);
            // Colour is added on top of what is there, while the alpha already in the target stays
            // as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// `shared` selects the GPU buffers, while `mesh` only supplies the bounds that SetMaterial passes
// to water. `firstInstance` counts in the instance stream, where transparent items sit behind the
// opaque ones.
void GlRenderer::DrawMeshes(const engine::MeshData& mesh,
                            const std::shared_ptr<const engine::MeshData>& shared,
                            const engine::Material& material, size_t firstInstance, size_t count) {
    const GpuMesh& gpu = meshes_->Get(shared);
    const ProgramKind kind = KindFor(material);
    ShaderProgram* program = Use(kind, VariantOf(kind, material));
    if (!program) return;
    SetMaterial(*program, kind, material, mesh);
    if (material.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    // The instanced draw below has no argument for a first instance, so the binding has to start
    // at the right matrix.
    meshes_->Bind(gpu, firstInstance);
    Timed([&] {
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
    });
    ++stats_.drawCalls;
    // Three instances of a mesh with 12 triangles count as one draw call and 36 triangles.
    stats_.triangles += gpu.triangles * count;
}

void GlRenderer::DrawOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    SetBlend(engine::BlendMode::OPAQUE);
    // Nearest batches first, so the depth test spares the pixels hidden behind them.
    batchOrder_.clear();
    for (size_t b = 0; b < list_.batches.size(); ++b) {
        const engine::RenderBatch& batch = list_.batches[b];
        // A batch ranks by its nearest item, taken as the item's depth less the half diagonal of
        // its box. At depth 10 with extents (2, 1, 2) the reach is 3, so the item counts as 7.
        float nearest = std::numeric_limits<float>::infinity();
        for (size_t i = batch.first; i < batch.first + batch.count; ++i) {
            const engine::RenderItem& item = list_.opaque[i];
            const float reach = glm::length(item.worldBounds.extents);
            nearest = std::min(nearest, item.depth - reach);
        }
        // Only the order of the batches is sorted. The items stay where they are, because a
        // batch's first index is also its place in the instance stream.
        batchOrder_.push_back({nearest, b});
    }
    std::sort(batchOrder_.begin(), batchOrder_.end());
    for (const auto& [nearest, b] : batchOrder_) {
        const engine::RenderBatch& batch = list_.batches[b];
        const engine::RenderItem& item = list_.opaque[batch.first];
        // The first item speaks for the whole batch: its source provides the shared mesh, and
        // without one the batch is not drawn.
        if (!item.source) continue;
        DrawMeshes(*batch.mesh, item.source->Mesh(), *batch.material, batch.first, batch.count);
    }
}

void GlRenderer::DrawSky(const engine::World& world) {
    const engine::MaterialSlot& slot = world.renderSettings.skybox;
    // With no skybox named, or with a material that is not a sky, the background colour from the
    // clear stays visible.
    if (!slot.Assigned() && slot.Path().empty()) return;
    const engine::Material& material = slot.Resolve();
    if (material.shader != engine::ShaderKind::SKY) return;
    const engine::SkyParams& sky = material.sky;

    // Only the pixels the meshes left empty still hold the far depth.
    glEnable(GL_DEPTH_TEST);
    // LEQUAL lets a sky at the far depth pass against the cleared value, which LESS would reject
    // as equal.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(engine::BlendMode::OPAQUE);
    // Fetched through Program, since all the uniforms the sky receives are set right here and none
    // of those Use would supply.
    ShaderProgram* found = Program(ProgramKind::SKY, SkyVariant(sky));
    if (!found) return;
    ShaderProgram& program = *found;
    program.Use();
    program.Set("uInverseViewProjection", glm::inverse(viewProjection_));
    program.Set("uEye", cameraPosition_);
    program.Set("uTopColor", sky.topColor);
    program.Set("uHorizonColor", sky.horizonColor);
    program.Set("uBottomColor", sky.bottomColor);
    program.Set("uSunColor", sky.sunColor);
    program.Set("uSun", engine::Vec4(sky.sunDirection, sky.sunSize));
    program.Set("uLook",
                engine::Vec4(sky.moon ? 1.0f : 0.0f, sky.starDensity, sky.cloudiness, sky.haze));
    program.Set("uSkyTime", time_);
    glBindVertexArray(emptyVao_);
    // Three vertices with no buffer behind them make one triangle that covers the whole screen.
    Timed([] { glDrawArrays(GL_TRIANGLES, 0, 3); });
    ++stats_.drawCalls;
    stats_.triangles += 1;
    glDepthFunc(GL_LESS);
}

void GlRenderer::DrawShadows() {
    if (shadowQuads_ == 0) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SetBlend(engine::BlendMode::ALPHA);
    // Each pixel is darkened once, however many blobs overlap there.
    glEnable(GL_STENCIL_TEST);
    // Passes where the stencil still holds the 0 of this camera's clear, then raises it, so a
    // second blob finds 1 and fails there. Two blobs that each darken a pixel by 0.4 leave 0.6 of
    // its brightness and not 0.36.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves the quads slightly towards the camera in depth, as they lie right on a surface and
    // would otherwise flicker against it.
    glPolygonOffset(-1.0f, -2.0f);
    if (ShaderProgram* program = Use(ProgramKind::EFFECT)) {
        program->Set("uAdditive", 0);
        Timed([&] { effects_->DrawQuads(0, shadowQuads_); });
        ++stats_.drawCalls;
        stats_.triangles += shadowQuads_ * 2;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glDepthFunc(GL_LESS);
}

void GlRenderer::DrawTransparent() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth is tested but not written. Opaque meshes still hide what is behind them, while
    // see-through things do not cut holes into one another; the order of runs_ takes care of
    // those.
    glDepthMask(GL_FALSE);
    const size_t transparentBase = list_.opaque.size();
    for (const Run& run : runs_) {
        switch (run.kind) {
            case Run::Kind::MESH: {
                const engine::RenderItem& item = list_.transparent[run.first];
                if (!item.source) break;
                // The run took its material from its first item, and the items that joined it
                // share that material.
                SetBlend(run.material->blend);
                DrawMeshes(*item.mesh, item.source->Mesh(), *run.material,
                           transparentBase + run.first, run.count);
                break;
            }
            case Run::Kind::EFFECT: {
                // An earlier mesh may have left culling on, and these quads have to show whichever
                // way they wind.
                glDisable(GL_CULL_FACE);
                SetBlend(run.additive ? engine::BlendMode::ADDITIVE : engine::BlendMode::ALPHA);
                ShaderProgram* program = Use(ProgramKind::EFFECT);
                if (!program) break;
                program->Set("uAdditive", run.additive ? 1 : 0);
                Timed([&] { effects_->DrawQuads(run.first, run.count); });
                ++stats_.drawCalls;
                stats_.triangles += run.count * 2;
                break;
            }
            case Run::Kind::SPRITE: {
                glDisable(GL_CULL_FACE);
                SetBlend(engine::BlendMode::ALPHA);
                // A marker lying on a surface wins the depth ties with it.
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -2.0f);
                // A missing program must not leave the case early here: the polygon offset still
                // has to be switched off below, or later runs would be drawn with it.
                if (Use(ProgramKind::SPRITE)) {
                    shapeTexture_->Bind(texture_unit::SHAPES);
                    Timed([&] { sprites_->DrawQuads(run.first, run.count); });
                    ++stats_.drawCalls;
                    stats_.triangles += run.count * 2;
                }
                glDisable(GL_POLYGON_OFFSET_FILL);
                break;
            }
            case Run::Kind::GLYPH: {
                glDisable(GL_CULL_FACE);
                SetBlend(engine::BlendMode::ALPHA);
                // Glyph runs arise only when there is an atlas, and the glyph texture is made
                // along with it, so it exists here.
                if (!Use(ProgramKind::GLYPH)) break;
                glyphTexture_->Bind(texture_unit::GLYPHS);
                Timed([&] { glyphs_->DrawQuads(run.first, run.count); });
                ++stats_.drawCalls;
                stats_.triangles += run.count * 2;
                break;
            }
        }
    }
    // Writing must be on again before the next camera clears, because a clear with the depth mask
    // off would keep this camera's depth.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    SetBlend(engine::BlendMode::OPAQUE);
}

// ---------------------------------------------------------------------------------------------

void GlRenderer::RenderStatic(engine::World& world, const GpuMesh& mesh,
                              const engine::Material& material) {
    // Draws one mesh already on the GPU through the main camera, with no render list, sky, shadows
    // or UI. It replaces the matrix, fog and light of the last Render but leaves list_ and the
    // vertex lists as they were.
    const auto start = Clock::now();
    stats_ = {};
    const engine::Screen& screen = world.screen;
    glViewport(0, 0, screen.width, screen.height);
    engine::Camera* camera = engine::Camera::Main(world.scene);
    // Without a camera the target is not even cleared, and the counters stay at zero.
    if (!camera) return;
    const engine::RenderSettings& settings = world.renderSettings;
    viewProjection_ = camera->ViewProjectionMatrix();
    cameraPosition_ = camera->transform->Position();
    frameSet_.fill(false);
    fog_ = settings.fog ? engine::Vec4(static_cast<float>(settings.fogMode), settings.fogDensity,
                                       settings.fogStart, settings.fogEnd)
                        : engine::Vec4(-1, 0, 0, 0);
    fogColor_ = Rgb(settings.fogColor);
    light_ = {};
    light_.ambient = Rgb(settings.ambientColor);
    // The sun named in the settings comes first, then the first active light in the scene. With
    // neither, only the ambient part of the light is filled in.
    const engine::Light* sun = settings.sun.Get();
    if (!sun) {
        const auto lights = world.scene.FindAllActive<engine::Light>();
        if (!lights.empty()) sun = lights.front();
    }
    if (sun) {
        light_.direction = -glm::normalize(sun->Direction());
        light_.color = Rgb(sun->color) * sun->intensity;
    }
    instances_->Clear();
    // World matrices come from the instance stream, so even a single mesh needs an entry. The
    // identity means its vertices are taken as world positions.
    instances_->Push(engine::Mat4(1.0f));
    instances_->Upload();
    const engine::Color& bg = camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    SetBlend(engine::BlendMode::OPAQUE);
    ShaderProgram* program = Use(ProgramKind::LIT);
    if (!program) return;
    // Only the water branch reads the mesh's bounds, so an empty mesh is enough here.
    SetMaterial(*program, ProgramKind::LIT, material, engine::MeshData{});
    meshes_->Bind(mesh, 0);
    Timed([&] {
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    });
    stats_.drawCalls = 1;
    stats_.triangles = mesh.triangles;
    stats_.cpuMilliseconds = Milliseconds(Clock::now() - start);
}

// Adds to `out` what the last Render left behind: the list, the effect, glyph and sprite vertices
// and the UI's quads. After several cameras this covers the last one alone. The meshes the list
// points to must still be alive.
void GlRenderer::AppendLastFrame(engine::MeshData& out) const {
    for (const engine::RenderItem& item : list_.opaque)
        engine::AppendMesh(out, *item.mesh, item.world);
    for (const engine::RenderItem& item : list_.transparent)
        engine::AppendMesh(out, *item.mesh, item.world);

    // Quads and the sky triangle as world points that project where they were drawn.
    const engine::Mat4 toWorld = glm::inverse(viewProjection_);
    const auto fromNdc = [&](float x, float y, float z) {
        // The inverse matrix gives a homogeneous point, and dividing by w turns it into a world
        // position.
        const engine::Vec4 p = toWorld * engine::Vec4(x, y, z, 1.0f);
        return engine::Vec3(p) / p.w;
    };
    engine::MeshData flat;
    const auto quads = [&](size_t count, auto positionOf) {
        // Quad 2 reads vertices 8 to 11 and becomes two triangles split along the diagonal from
        // its first corner to its third. The constant normals and coordinates only keep the arrays
        // equally long.
        for (size_t q = 0; q < count; ++q) {
            const auto base = static_cast<uint32_t>(flat.positions.size());
            for (int corner = 0; corner < 4; ++corner) {
                flat.positions.push_back(positionOf(q * 4 + corner));
                flat.normals.emplace_back(0, 1, 0);
                flat.uvs.emplace_back(0, 0);
            }
            flat.indices.insert(flat.indices.end(),
                                {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    };
    quads(effectVertices_.size() / 4, [&](size_t v) {
        const float* p = effectVertices_[v].position;
        return engine::Vec3(p[0], p[1], p[2]);
    });
    quads(glyphVertices_.size() / 4, [&](size_t v) {
        const float* p = glyphVertices_[v].position;
        return engine::Vec3(p[0], p[1], p[2]);
    });
    quads(spriteVertices_.size() / 4, [&](size_t v) {
        const float* p = spriteVertices_[v].position;
        return engine::Vec3(p[0], p[1], p[2]);
    });
    const std::vector<UiVertex>& ui = ui_->LastVertices();
    const engine::Vec2 screen = uiScreen_;
    quads(ui.size() / 4, [&](size_t v) {
        // UI positions are in pixels of the last rendered screen: x = 270 on a width of 540 gives
        // 0, the middle. A depth of -0.999 lies just behind the near plane, in front of nearly
        // everything.
        return fromNdc(ui[v].position[0] / screen.x * 2 - 1, ui[v].position[1] / screen.y * 2 - 1,
                       -0.999f);
    });
    const auto base = static_cast<uint32_t>(flat.positions.size());
    // Reaching out to 3 makes the slanted edge pass through (1, 1), so the triangle covers the
    // whole screen. Its depth lies just short of the far plane, where the inverse still gives a
    // finite point under perspective.
    for (const engine::Vec2 c : {engine::Vec2(-1, -1), engine::Vec2(-1, 3), engine::Vec2(3, -1)}) {
        flat.positions.push_back(fromNdc(c.x, c.y, 0.9999f));
        flat.normals.emplace_back(0, 1, 0);
        flat.uvs.emplace_back(0, 0);
    }
    flat.indices.insert(flat.indices.end(), {base, base + 1, base + 2});
    // The points are already in world space, so they are added without a transform.
    engine::AppendMesh(out, flat, engine::Mat4(1.0f));
}

}  // namespace frontend

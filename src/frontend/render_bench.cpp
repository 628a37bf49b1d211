// The benchmark scene, its two measured phases and the printed report.
#include "frontend/render_bench.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_list.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/sprite/sprite.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "frontend/gl_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_window.h"

namespace frontend {

namespace {

using engine::Color;
using engine::MeshShape;
using engine::Vec2;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

// Builds a fixed race scene in code and times it against the same triangles drawn in one call.
// BuildBenchScene puts the scene together from the small helpers, and BenchSwimmer keeps it moving
// without changing what it holds. RunRenderBench warms it up, merges the last frame into a static
// mesh, then alternates full frames with draws of that mesh. The merge has to follow the warm-up,
// because it takes whatever the renderer drew last. Each pair adds one sample to every list, and
// the report is made from their medians and averages.
std::shared_ptr<const engine::Material> Lit(Color color, engine::SurfacePattern pattern = {},
                                            Color patternColor = {0, 0, 0, 1}) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->pattern = pattern;
    m->patternColor = patternColor;
    m->patternScale = 2.0f;
    return m;
}

// Makes one object with one mesh. A null `parent` puts it at the top of the scene, so `position`
// is then a world position. The renderer is returned so that callers can go on to turn the part
// through its transform. Big surfaces such as the floor and the water pass false for `shadow`.
engine::MeshRenderer* Part(engine::World& world, engine::GameObject* parent, const char* name,
                           MeshShape shape, std::shared_ptr<const engine::Material> material,
                           Vec3 position, bool shadow = true) {
    engine::GameObject* o = world.scene.CreateObject(name, parent ? &parent->transform : nullptr);
    o->transform.SetLocalPosition(position);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->shapes = {std::move(shape)};
    r->material.Set(std::move(material));
    r->castShadow = shadow;
    return r;
}

// Swims on the spot (the frame must stay the same for the whole run): it sways along the lane,
// bobs, and its arms turn.
class BenchSwimmer : public engine::Component {
    TL_COMPONENT(BenchSwimmer)
public:
    // Seconds added to the game time, so that the swimmers are not in step.
    float phase = 0.0f;
    // The middle of the sway. Update writes the position from it each time instead of adding to
    // the old one, so the swimmer cannot drift away.
    float x = 0.0f;
    // Set by BuildSwimmer after the component exists; until then they are null and Update skips
    // them.
    engine::GameObject* armL = nullptr;
    engine::GameObject* armR = nullptr;
    // Places the swimmer from the time alone. The sway reaches 0.6 to each side of `x` and repeats
    // about every 4.2 seconds; the bob keeps y between -1.05 and -0.95 and repeats about every
    // second. z, the lane, is left as it was.
    void Update() override {
        const float t = static_cast<float>(engine::GameTime().time) + phase;
        Vec3 p = transform->LocalPosition();
        p.x = x + 0.6f * std::sin(t * 1.5f);
        p.y = -1.0f + 0.05f * std::sin(t * 6.0f);
        transform->SetLocalPosition(p);
        // One full turn a second, with the right arm half a turn apart from the left. At t = 0.75
        // the left arm is at 270 degrees and the right at 450, which fmod brings back to 90.
        if (armL) armL->transform.SetLocalEulerAngles({std::fmod(t * 360.0f, 360.0f), 0, 0});
        if (armR)
            armR->transform.SetLocalEulerAngles({std::fmod(t * 360.0f + 180.0f, 360.0f), 0, 0});
    }
};

// Pivot at y = -1 like the game's racers, the back just breaking the water at y = -0.2.
void BuildSwimmer(engine::World& world, int lane, std::shared_ptr<const engine::Material> suit,
                  std::shared_ptr<const engine::Material> skin) {
    engine::GameObject* root = world.scene.CreateObject("Swimmer" + std::to_string(lane));
    // Centres the six lanes on z = 0 with 1.16 between them: lane 0 is at -2.9, lane 1 at -1.74
    // and lane 5 at 2.9. The ropes use the same 1.16 and lie half a step to either side.
    root->transform.SetLocalPosition({0, -1, (lane - 2.5f) * 2.9f / 2.5f});
    // Turns the swimmer's own +z, where the head is, towards -x, the way the camera looks.
    root->transform.SetLocalEulerAngles({0, -90, 0});
    // The capsule is longest along y, so a quarter turn about x lays it flat along the swimmer's
    // length.
    Part(world, root, "Body", MeshShape::Of("capsule", Vec3(0.45f, 1.5f, 0.35f)), suit,
         {0, 0.62f, 0})
        ->transform->SetLocalEulerAngles({90, 0, 0});
    Part(world, root, "Head", MeshShape::Of("sphere", Vec3(0.32f)).Segmented(16, 10), skin,
         {0, 0.72f, 0.85f});
    Part(world, root, "Cap", MeshShape::Of("sphere", Vec3(0.34f, 0.2f, 0.34f)).Segmented(16, 10),
         suit, {0, 0.82f, 0.85f});
    auto* swimmer = root->AddComponent<BenchSwimmer>();
    // Gives phases from 0 for lane 0 to 1.85 seconds for lane 5.
    swimmer->phase = lane * 0.37f;
    // Staggers the field in threes: x is 4, 2.5 and 1 for lanes 0 to 2, and the same again for
    // lanes 3 to 5.
    swimmer->x = 4.0f - (lane % 3) * 1.5f;
    const float sides[2] = {-0.3f, 0.3f};
    for (int s = 0; s < 2; ++s) {
        // An empty object that serves as the joint. The arm hangs from it with its centre 0.35
        // away, half its length of 0.7, so turning the shoulder swings the arm about its end
        // instead of its middle.
        engine::GameObject* shoulder =
            world.scene.CreateObject(s ? "ShoulderR" : "ShoulderL", &root->transform);
        shoulder->transform.SetLocalPosition({sides[s], 0.67f, 0.55f});
        Part(world, shoulder, "Arm",
             MeshShape::Of("capsule", Vec3(0.12f, 0.7f, 0.12f)).Segmented(12, 4), skin,
             {0, 0.35f, 0});
        (s ? swimmer->armR : swimmer->armL) = shoulder;
        // The legs hang straight from the root, 0.15 to each side, and are not handed to the
        // component, so they move with the body but do not kick.
        Part(world, root, s ? "LegR" : "LegL",
             MeshShape::Of("capsule", Vec3(0.14f, 0.8f, 0.14f)).Segmented(12, 4), skin,
             {sides[s] * 0.5f, 0.57f, -0.85f})
            ->transform->SetLocalEulerAngles({90, 0, 0});
    }
    auto* trail = root->AddComponent<engine::TrailRenderer>();
    trail->time = 0.8f;
    trail->startWidth = 0.5f;
    trail->startColor = {1, 1, 1, 0.6f};
    auto wake = std::make_shared<engine::Material>();
    wake->shader = engine::ShaderKind::PARTICLE;
    wake->blend = engine::BlendMode::ALPHA;
    trail->material.Set(wake);
}

// One point serves as both anchors and as the pivot, so `size` is the box's full size and
// `position` is the offset between matching points of box and parent. TopBar, with {0.5, 1} and
// {0, -40}, has its top edge 40 units below the canvas's top centre.
engine::GameObject* UiBox(engine::World& world, engine::GameObject* parent, const char* name,
                          Vec2 anchor, Vec2 position, Vec2 size) {
    engine::GameObject* o = world.scene.CreateObject(name, &parent->transform);
    auto* rect = o->AddComponent<engine::RectLayout>();
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

// The image is returned for settings that few callers need, such as the progress bar's fillAmount.
engine::Image* UiImage(engine::GameObject* o, Color color,
                       std::shared_ptr<const engine::Sprite> sprite,
                       engine::ImageType type = engine::ImageType::SIMPLE) {
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->type = type;
    return image;
}

void UiText(engine::GameObject* o, const char* text, float size, Color color, bool bold = false) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
}

// Lays out a race screen with fixed texts and values, so the UI adds the same work to each frame.
// The panel, circle and ring sprites are shared by the boxes that use them.
void BuildRaceUi(engine::World& world) {
    engine::GameObject* canvas = world.scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto panel = std::make_shared<engine::Sprite>();
    panel->shape = engine::SpriteShape::ROUNDED_RECT;
    panel->size = {120, 120};
    panel->cornerRadius = 36;
    // Wider than the corner radius of 36, so the rounded corners lie wholly inside the border and
    // slicing can stretch the middle without bending them.
    panel->border = {40, 40, 40, 40};
    auto circle = std::make_shared<engine::Sprite>();
    circle->shape = engine::SpriteShape::CIRCLE;
    auto ring = std::make_shared<engine::Sprite>();
    ring->shape = engine::SpriteShape::RING;
    ring->thickness = 12;

    engine::GameObject* top = UiBox(world, canvas, "TopBar", {0.5f, 1}, {0, -40}, {1000, 220});
    UiImage(top, {0.05f, 0.1f, 0.25f, 0.8f}, panel, engine::ImageType::SLICED);
    UiText(UiBox(world, top, "Timer", {0.5f, 0.5f}, {0, 30}, {600, 100}), "00:42.17", 84,
           {1, 1, 1, 1}, true);
    UiText(UiBox(world, top, "Stage", {0.5f, 0.5f}, {0, -60}, {900, 60}), "STAGE 12 - OPEN WATER",
           44, {0.8f, 0.9f, 1, 1});
    engine::GameObject* bar = UiBox(world, canvas, "Progress", {0.5f, 1}, {0, -290}, {900, 36});
    UiImage(bar, {0, 0, 0, 0.5f}, panel, engine::ImageType::SLICED);
    // A filled image stretches its sprite, so the fill gets a pill of the bar's own size.
    auto pill = std::make_shared<engine::Sprite>();
    pill->shape = engine::SpriteShape::ROUNDED_RECT;
    pill->size = {900, 36};
    // Half the height of 36, which makes the ends full half circles.
    pill->cornerRadius = 18;
    engine::Image* fill = UiImage(UiBox(world, bar, "Fill", {0.5f, 0.5f}, {0, 0}, {900, 36}),
                                  {0.2f, 0.9f, 0.5f, 1}, pill, engine::ImageType::FILLED);
    fill->fillAmount = 0.62f;
    for (int i = 0; i < 6; ++i) {
        // The boxes are placed by their left edges, from 60 to 810 in steps of 150; the last one
        // ends at 874, still inside the bar's 900.
        engine::GameObject* dot =
            UiBox(world, bar, "Racer", {0, 0.5f}, {60.0f + i * 150.0f, 0}, {64, 64});
        UiImage(dot, {1, 0.8f - i * 0.1f, 0.2f + i * 0.12f, 1}, circle);
        // 80 units around a dot of 64, so the ring stands out by 8 on each side.
        UiImage(UiBox(world, dot, "Ring", {0.5f, 0.5f}, {0, 0}, {80, 80}), {1, 1, 1, 1}, ring);
        UiText(UiBox(world, dot, "Place", {0.5f, 0.5f}, {0, 0}, {64, 64}),
               std::to_string(i + 1).c_str(), 36, {0.1f, 0.1f, 0.2f, 1}, true);
    }
    const char* labels[3] = {"PAUSE", "BOOST", "RETRY"};
    for (int i = 0; i < 3; ++i) {
        // Centres are 330 apart and the buttons 300 wide, which leaves gaps of 30 with the middle
        // button at the canvas's centre.
        engine::GameObject* button =
            UiBox(world, canvas, labels[i], {0.5f, 0}, {(i - 1) * 330.0f, 160}, {300, 140});
        UiImage(button, {0.95f, 0.55f, 0.15f, 1}, panel, engine::ImageType::SLICED);
        UiText(UiBox(world, button, "Label", {0.5f, 0.5f}, {0, 0}, {280, 120}), labels[i], 56,
               {1, 1, 1, 1}, true);
    }
    UiText(UiBox(world, canvas, "Tip", {0.5f, 0}, {0, 330}, {1000, 120}),
           "Tap when the ring turns green to take a perfect stroke and pull ahead of the pack", 40,
           {1, 1, 1, 0.9f});
}

// Makes three particle systems that settle at a steady load. 100 particles a second, each living
// exactly one second, come to the limit of 100 per system and 300 in all; the report prints that
// 300 as fixed text, so change them together.
void BuildParticles(engine::World& world) {
    const engine::BlendMode blends[3] = {engine::BlendMode::ALPHA, engine::BlendMode::ADDITIVE,
                                         engine::BlendMode::ALPHA};
    const Color colors[3] = {{0.85f, 0.95f, 1, 0.8f}, {1, 0.9f, 0.4f, 1}, {1, 1, 1, 0.7f}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* o = world.scene.CreateObject("Spray" + std::to_string(i));
        o->transform.SetPosition({-4.0f + i * 4.0f, -0.3f, (i - 1) * 1.5f});
        o->transform.SetEulerAngles({-90, 0, 0});
        auto material = std::make_shared<engine::Material>();
        material->shader = engine::ShaderKind::PARTICLE;
        material->blend = blends[i];
        material->color = colors[i];
        auto* ps = o->AddComponent<engine::ParticleSystem>();
        ps->material.Set(material);
        ps->maxParticles = 100;
        ps->rateOverTime = 100;
        ps->startLifetime = {1.0f, 1.0f};
        ps->startSpeed = {1.5f, 3.0f};
        ps->startSize = {0.12f, 0.3f};
        ps->gravityModifier = 0.4f;
        // Fixed and different seeds, 1 to 3, so the systems do not copy each other and a run does
        // not depend on chance.
        ps->seed = static_cast<uint32_t>(i + 1);
    }
}

}  // namespace

void BuildBenchScene(engine::World& world) {
    // A portrait size for callers that draw the scene without a window; RunRenderBench replaces it
    // with the window's own before its first frame.
    world.screen = {540, 960};
    world.renderSettings.fog = true;
    world.renderSettings.fogDensity = 0.02f;
    auto sky = std::make_shared<engine::Material>();
    sky->shader = engine::ShaderKind::SKY;
    sky->sky.cloudiness = 0.4f;
    sky->sky.sunDirection = glm::normalize(Vec3(-0.5f, 0.4f, 0.7f));
    world.renderSettings.skybox.Set(sky);

    engine::GameObject* sun = world.scene.CreateObject("Sun");
    sun->AddComponent<engine::Light>();
    sun->transform.SetEulerAngles({50, -40, 0});

    engine::GameObject* cameraObject = world.scene.CreateObject("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
    // Behind the start wall, looking down the course (-x) over all six lanes.
    cameraObject->transform.SetPosition({17.5f, 4.0f, 0.0f});
    cameraObject->transform.SetEulerAngles({13, -90, 0});

    // The pool: floor, walls, a deck, lane ropes of floats, and the water over it all.
    auto tiles = Lit({0.75f, 0.9f, 0.95f, 1}, engine::SurfacePattern::TILES, {0.4f, 0.6f, 0.7f, 1});
    auto deck =
        Lit({0.85f, 0.8f, 0.7f, 1}, engine::SurfacePattern::STRIPES, {0.75f, 0.7f, 0.6f, 1});
    // The pool's parts meet at shared faces. The floor's top is at -2.4, where the walls begin;
    // the walls rise to 0, and their inner faces at z = 4.5 and -4.5 match the floor's width of 9.
    // The decks start at the walls' outer faces, 4.9 from the middle.
    Part(world, nullptr, "Floor", MeshShape::Of("box", Vec3(30, 0.4f, 9)), tiles, {0, -2.6f, 0},
         false);
    Part(world, nullptr, "WallN", MeshShape::Of("box", Vec3(30, 2.4f, 0.4f)), tiles,
         {0, -1.2f, 4.7f}, false);
    Part(world, nullptr, "WallS", MeshShape::Of("box", Vec3(30, 2.4f, 0.4f)), tiles,
         {0, -1.2f, -4.7f}, false);
    Part(world, nullptr, "DeckN", MeshShape::Of("box", Vec3(34, 0.3f, 3)), deck, {0, -0.05f, 6.4f},
         false);
    Part(world, nullptr, "DeckS", MeshShape::Of("box", Vec3(34, 0.3f, 3)), deck, {0, -0.05f, -6.4f},
         false);
    const std::shared_ptr<const engine::Material> ropeColors[2] = {Lit({0.9f, 0.15f, 0.15f, 1}),
                                                                   Lit({1, 1, 1, 1})};
    // Seven ropes bound the six lanes, from z = -3.48 to 3.48. With 40 floats each they make 280
    // separate objects that share two materials, a test of how the renderer copes with many small
    // meshes.
    for (int rope = 0; rope < 7; ++rope) {
        for (int i = 0; i < 40; ++i) {
            // The colour changes after three floats: 0 to 2 are red, 3 to 5 white, 6 to 8 red
            // again.
            Part(world, nullptr, "Float",
                 MeshShape::Of("sphere", Vec3(0.22f, 0.16f, 0.22f)).Segmented(8, 3),
                 ropeColors[(i / 3) % 2], {-14.6f + i * 0.75f, -0.2f, (rope - 3) * 1.16f});
        }
    }
    auto gem = std::make_shared<engine::Material>();
    gem->color = {0.3f, 0.9f, 1, 1};
    gem->emission = {0.1f, 0.3f, 0.4f, 1};
    // Two rounds over the lane centres while x runs from -12 to 10, so each lane gets two gems.
    for (int i = 0; i < 12; ++i) {
        Part(world, nullptr, "Gem", MeshShape::Of("octahedron", Vec3(0.3f, 0.45f, 0.3f)), gem,
             {-12.0f + i * 2.0f, 0.4f, ((i % 6) - 2.5f) * 1.16f});
    }
    // Pool water as the courses have it: opaque turquoise with the tiles showing through.
    auto water = std::make_shared<engine::Material>();
    water->shader = engine::ShaderKind::WATER;
    water->color = Color::FromBytes(0x3c, 0xc4, 0xd8);
    water->pattern = engine::SurfacePattern::TILES;
    water->patternColor = Color::FromBytes(0xd6, 0xf2, 0xf6);
    water->water.deepColor = Color::FromBytes(0x1f, 0xb0, 0xc8);
    water->water.shallowColor = Color::FromBytes(0x7f, 0xe4, 0xf2);
    water->water.waveAmplitude = 0.04f;
    water->water.waveFrequency = 1.2f;
    water->water.chop = 0.2f;
    // Covers the same 30 by 9 as the floor, cut into squares of 0.5. It lies at y = -0.2, below
    // the wall tops and level with the floats.
    Part(world, nullptr, "Water", MeshShape::Of("plane", Vec3(30, 0, 9)).Segmented(60, 18), water,
         {0, -0.2f, 0}, false);

    const Color suits[6] = {{0.9f, 0.2f, 0.2f, 1},   {0.2f, 0.4f, 0.95f, 1},
                            {0.1f, 0.75f, 0.3f, 1},  {0.95f, 0.75f, 0.1f, 1},
                            {0.6f, 0.25f, 0.85f, 1}, {0.1f, 0.8f, 0.85f, 1}};
    auto skin = Lit({0.95f, 0.75f, 0.6f, 1});
    // One suit material per swimmer and one skin for them all. The loop's count must not exceed
    // the six entries in `suits`.
    for (int lane = 0; lane < 6; ++lane) BuildSwimmer(world, lane, Lit(suits[lane]), skin);
    BuildParticles(world);
    BuildRaceUi(world);
}

// Needs the window's GL context to be current, since it calls GL directly.
int RunRenderBench(SdlWindow& window, GlRenderer& renderer, engine::World& world,
                   const std::string& screenshot, double secondsPerPhase) {
    BuildBenchScene(world);
    // With vsync on, Swap could wait for the display and that wait would be counted as drawing
    // time.
    window.SetVsync(false);
    // A plain pointer that the world does not own; it is cleared again below so that the world
    // does not keep it after the run.
    world.renderer = &renderer;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };

    // Warm up: particle systems fill, trails grow, meshes and glyphs reach the GPU.
    for (int i = 0; i < 45; ++i) {
        world.screen = window.Metrics().ToScreen();
        // 45 steps of 1/30 make 1.5 seconds of game time, longer than the particles' one second of
        // life and the trails' 0.8.
        world.Frame(1.0 / 30);
        window.Swap();
    }
    // Lets the GPU finish the warm-up, so that none of it is charged to the first sample.
    glFinish();

    // The floor: every triangle of a frame (meshes, sky, shadows, effects, texts, UI) in one
    // static buffer, drawn with one call and one plain material.
    engine::MeshData merged;
    // A snapshot of the last warm-up frame. The swimmers move on afterwards but this mesh stays as
    // it is, so the two sides compare amounts of work and not equal pictures.
    renderer.AppendLastFrame(merged);
    GpuMesh floor = MeshBuffers::Upload(merged, renderer.InstanceBuffer());
    const engine::Material plain;

    // Frames and floor frames alternate, so both meet the same machine load; medians keep a
    // busy machine's spikes out of the figures.
    std::vector<double> frame, floorFrame, cpu, prepare, own, floorCpu;
    double drawCalls = 0.0, triangles = 0.0;
    const auto start = Clock::now();
    // Looked at between pairs only, so a pair that has begun is finished and both kinds have the
    // same number of samples. By default this runs for about 8 seconds.
    while (seconds(Clock::now() - start) < 2.0 * secondsPerPhase) {
        // Keeps the window answering the system; the events themselves are not acted on here.
        SDL_PumpEvents();
        auto t0 = Clock::now();
        // A fixed step, however long the frame really took, so a slow machine goes through the
        // same motion as a fast one.
        world.Frame(1.0 / 30);
        window.Swap();
        // GL calls may return before the GPU has done the work. Without this wait the clock would
        // measure little more than handing it over.
        glFinish();
        frame.push_back(seconds(Clock::now() - t0) * 1000.0);
        // Read before RenderStatic runs, because LastFrame then tells of the floor's draw instead.
        const RenderStats& s = renderer.LastFrame();
        cpu.push_back(s.cpuMilliseconds);
        prepare.push_back(s.prepareMilliseconds);
        // What is left of Render() once the time inside the draw calls is taken off.
        own.push_back(s.cpuMilliseconds - s.drawMilliseconds);
        drawCalls += s.drawCalls;
        triangles += static_cast<double>(s.triangles);

        t0 = Clock::now();
        renderer.RenderStatic(world, floor, plain);
        floorCpu.push_back(renderer.LastFrame().drawMilliseconds);
        window.Swap();
        glFinish();
        floorFrame.push_back(seconds(Clock::now() - t0) * 1000.0);
    }
    MeshBuffers::Release(floor);
    int code = 0;
    if (!screenshot.empty()) {
        // The loop ended on a floor draw, so the scene is drawn once more. There is no Swap before
        // the save, which reads the back buffer.
        world.Frame(1.0 / 30);
        std::string error;
        if (!SaveScreenshot(screenshot, world.screen.width, world.screen.height, error)) {
            engine::log::Error(error);
            // A failed save changes just the exit code; the figures are still printed.
            code = 1;
        }
    }
    world.renderer = nullptr;

    // Takes its list by value, so sorting leaves the caller's order alone. With an even count it
    // gives the upper of the two middle values: for 4, 5, 7 and 9 that is 7. An empty list gives
    // 0.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double n = static_cast<double>(frame.size());
    const double frameMs = median(frame);
    const double floorMs = median(floorFrame);
    std::printf("render bench: %dx%d, %s, %d CPU threads\n", world.screen.width,
                world.screen.height, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                SDL_GetCPUCount());
    std::printf(
        "  scene:     %zu triangles (meshes in view, 300 particles, 6 trails, shadows, "
        "texts, race UI)\n",
        merged.TriangleCount());
    std::printf("  frames:    %zu of each kind, alternating (medians below)\n", frame.size());
    std::printf("  frame:     %7.2f ms until the GPU is done\n", frameMs);
    std::printf("  floor:     %7.2f ms the same triangles, one static buffer, one call\n", floorMs);
    // Frame time over floor time: 6 ms against 4 ms prints 1.50.
    std::printf("  ratio:     %7.2f x floor\n", frameMs / floorMs);
    std::printf(
        "  renderer:  %7.3f ms CPU of its own per frame (Render() outside the draw calls; "
        "%.3f ms of it gathering and building)\n",
        median(own), median(prepare));
    std::printf(
        "             %7.3f ms in Render() with the draw calls, where the driver works "
        "on the CPU;\n",
        median(cpu));
    std::printf("             the floor's single draw call alone takes %.3f ms there\n",
                median(floorCpu));
    // Averages over the frames, unlike the medians above, as these are sums of counts.
    std::printf("  draws:     %7.1f calls, %.0f triangles per frame\n", drawCalls / n,
                triangles / n);
    std::fflush(stdout);
    return code;
}

}  // namespace frontend

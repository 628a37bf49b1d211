// Scenes for the view tool: a template as authored, a material on preview shapes, a controller
// on a stand-in figure whose parts are named after the controller's curves, a sprite standing
// and lying on water.
#include "frontend/view_tool.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/controller_asset.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/sprite/sprite_asset.h"
#include "engine/world.h"
#include "frontend/orbit_camera.h"

namespace frontend {

namespace {

using engine::MeshShape;
using engine::Vec2;
using engine::Vec3;

constexpr const char* WATER_BACKDROP = "Materials/Water/PoolNormal";
// The game's water line (world y); effects are shown as if made 0.2 above it, at y = 0.
constexpr float WATER_LINE = -0.2f;

engine::MeshRenderer* AddShape(engine::World& world, engine::GameObject* parent, const char* name,
                               engine::MeshShape shape,
                               std::shared_ptr<const engine::Material> material) {
    engine::GameObject* object =
        world.scene.CreateObject(name, parent ? &parent->transform : nullptr);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->shapes = {std::move(shape)};
    if (material) renderer->material.Set(std::move(material));
    return renderer;
}

// What the view shows and how the camera first looks at it.
struct Subject {
    engine::GameObject* root = nullptr;
    std::optional<engine::Bounds> frame;  // else the bounds of its meshes
    float pitch = 18.0f;
};

Subject MaterialPreview(engine::World& world, std::shared_ptr<const engine::Material> material) {
    engine::GameObject* root = world.scene.CreateObject("Preview");
    Subject subject;
    subject.root = root;
    switch (material->shader) {
        case engine::ShaderKind::SKY:
            // Looking a little up, with a ball for scale, so most of the picture is sky.
            world.renderSettings.skybox.Set(material);
            AddShape(world, root, "Ball", MeshShape::Of("sphere", Vec3(1.0f)), nullptr);
            subject.frame = engine::Bounds{Vec3(0.0f), Vec3(1.5f)};  // the ball small
            subject.pitch = -8.0f;
            break;
        case engine::ShaderKind::WATER:
            AddShape(world, root, "Surface",
                     MeshShape::Of("plane", Vec3(6, 0, 6)).Segmented(48, 48), material);
            AddShape(world, root, "Floor",
                     MeshShape::Of("box", Vec3(6, 0.1f, 6)).Placed(Vec3(0, -1, 0)), nullptr);
            break;
        case engine::ShaderKind::PARTICLE: {
            auto* ps = root->AddComponent<engine::ParticleSystem>();
            ps->material.Set(material);
            ps->startSpeed = {1.0f, 2.5f};
            ps->startLifetime = {1.0f, 1.6f};
            ps->startSize = {0.15f, 0.35f};
            ps->gravityModifier = 0.3f;
            ps->rateOverTime = 60.0f;
            ps->shape = engine::ParticleSystem::Shape::CONE;
            ps->shapeRadius = 0.2f;
            root->transform.SetEulerAngles({-90, 0, 0});
            ps->Play();
            // The fountain rises about two units.
            subject.frame = engine::Bounds{Vec3(0, 1.2f, 0), Vec3(1.0f, 1.4f, 1.0f)};
            break;
        }
        default:
            AddShape(world, root, "Ball",
                     MeshShape::Of("sphere", Vec3(1.2f)).Placed(Vec3(-0.8f, 0, 0)), material);
            AddShape(world, root, "Box",
                     MeshShape::Of("box", Vec3(1.0f)).Placed(Vec3(0.8f, 0, 0), Vec3(0, 30, 0)),
                     material);
            break;
    }
    return subject;
}

// A figure made of the parts the controller's curves name ("Body/ArmL" gives Body with ArmL
// under it), so the clips have something to move.
engine::GameObject* ControllerPreview(
    engine::World& world, std::shared_ptr<const engine::AnimatorController> controller) {
    engine::GameObject* root = world.scene.CreateObject("Figure");
    AddShape(world, root, "Stand", MeshShape::Of("cylinder", Vec3(0.8f, 0.05f, 0.8f)), nullptr)
        ->castShadow = false;
    std::map<std::string, engine::GameObject*> made{{"", root}};
    for (const engine::CurveBinding& binding : controller->bindings) {
        std::string soFar;
        engine::GameObject* parent = root;
        size_t start = 0;
        while (start <= binding.path.size()) {
            size_t slash = binding.path.find('/', start);
            if (slash == std::string::npos) slash = binding.path.size();
            const std::string name = binding.path.substr(start, slash - start);
            soFar += (soFar.empty() ? "" : "/") + name;
            auto it = made.find(soFar);
            if (it == made.end()) {
                // Siblings spread out to either side, so a pair of arms is a pair.
                const int sibling = static_cast<int>(parent->transform.Children().size()) -
                                    (parent == root ? 1 : 0);  // the stand is not a part
                const float side =
                    sibling == 0 ? 0.0f : (sibling % 2 ? -0.25f : 0.25f) * ((sibling + 1) / 2);
                auto* part = AddShape(world, parent, name.c_str(),
                                      MeshShape::Of("capsule", Vec3(0.18f, 0.5f, 0.18f)), nullptr);
                part->transform->SetLocalPosition({side, 0.3f, 0});
                it = made.emplace(soFar, part->gameObject).first;
            }
            parent = it->second;
            start = slash + 1;
        }
    }
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(std::move(controller));
    return root;
}

// The box around the subject's meshes, and around where its particles can fly (from their
// emitter at their top speed for their longest life).
engine::Bounds BoundsOf(engine::GameObject& root) {
    bool any = false;
    Vec3 lo(0.0f), hi(0.0f);
    const auto add = [&](const Vec3& min, const Vec3& max) {
        lo = any ? glm::min(lo, min) : min;
        hi = any ? glm::max(hi, max) : max;
        any = true;
    };
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds b = r->WorldBounds();
        add(b.Min(), b.Max());
    }
    for (engine::SpriteRenderer* s : root.GetComponentsInChildren<engine::SpriteRenderer>()) {
        // Where it lies as placed; a billboard turns within about the same box.
        const engine::Bounds quad =
            engine::Bounds::FromMinMax(Vec3(s->QuadMin(), 0.0f), Vec3(s->QuadMax(), 0.0f));
        const engine::Bounds b = quad.Transformed(s->transform->LocalToWorldMatrix());
        add(b.Min(), b.Max());
    }
    for (engine::ParticleSystem* p : root.GetComponentsInChildren<engine::ParticleSystem>()) {
        // Where the particles are in their first second, when an effect says what it is; a
        // long-lived spray that drifts further out may leave the picture later.
        const float reach =
            p->startSpeed.max * std::min(p->startLifetime.max, 1.0f) * 0.5f + p->shapeRadius;
        const Vec3 at = p->transform->Position();
        add(at - Vec3(reach), at + Vec3(reach));
    }
    if (!any) return {root.transform.Position(), Vec3(0.5f)};
    return engine::Bounds::FromMinMax(lo, hi);
}

// A sprite asset as the game shows it in the world: standing, turned to the camera, beside a
// copy lying flat on the water (a landing marker's pose), one unit tall.
Subject SpritePreview(engine::World& world, const std::string& path,
                      std::shared_ptr<const engine::Sprite> sprite) {
    const Vec2 size(sprite->Aspect(), 1.0f);
    engine::GameObject* root = world.scene.CreateObject("Preview");
    const auto add = [&](const char* name, engine::SpriteFacing facing, const Vec3& at) {
        engine::GameObject* object = world.scene.CreateObject(name, &root->transform);
        auto* r = object->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(path, sprite);
        r->size = size;
        r->facing = facing;
        object->transform.SetLocalPosition(at);
        return object;
    };
    add("Standing", engine::SpriteFacing::BILLBOARD, Vec3(-0.4f - size.x * 0.5f, 0.8f, 0));
    add("Lying", engine::SpriteFacing::FLAT, Vec3(0.4f + size.x * 0.5f, 0.02f, 0))
        ->transform.SetLocalEulerAngles({90, 0, 0});
    Subject subject;
    subject.root = root;
    subject.frame = engine::Bounds{Vec3(0, 0.6f, 0), Vec3(0.4f + size.x, 0.8f, 0.6f)};
    subject.pitch = 25.0f;
    return subject;
}

// An effect template: particles (and perhaps a text), nothing solid.
bool IsEffect(engine::GameObject& root) {
    return !root.GetComponentsInChildren<engine::ParticleSystem>(true).empty() &&
           root.GetComponentsInChildren<engine::MeshRenderer>(true).empty();
}

// A UI element that is not on a canvas yet.
bool IsScreenElement(engine::GameObject& root) {
    return root.GetComponent<engine::RectLayout>() && !root.GetComponentInParent<engine::Canvas>();
}

// Effects play over water in the game, and white spray on the pale default sky would hardly
// show: a pool surface just under the effect's origin, where the water line is.
engine::GameObject* AddWaterBackdrop(engine::World& world, const Vec3& effectOrigin) {
    std::shared_ptr<const engine::Material> water = engine::LoadMaterialAsset(WATER_BACKDROP);
    auto* surface = AddShape(world, nullptr, "WaterBackdrop",
                             MeshShape::Of("plane", Vec3(64, 0, 64)).Segmented(64, 64),
                             water);  // if it failed to load (the log says why): plain grey
    surface->castShadow = false;
    surface->transform->SetPosition(effectOrigin + Vec3(0, WATER_LINE, 0));
    return surface->gameObject;
}

std::shared_ptr<const engine::Material> DefaultSky() {
    auto sky = std::make_shared<engine::Material>();
    sky->shader = engine::ShaderKind::SKY;
    sky->sky.sunDirection = glm::normalize(Vec3(-0.4f, 0.45f, 0.8f));
    return sky;
}

}  // namespace

engine::GameObject* InstantiateForView(engine::World& world, const engine::Template& asset) {
    // Images and animators resolve their sprites and controllers as the copy wakes.
    engine::GameObject* root = engine::Instantiate(world.scene, asset);
    // Most screens are authored inactive for the screen manager to open them; looked at alone,
    // nothing would open them and the view would stay empty.
    if (root && !root->ActiveSelf()) {
        engine::log::Info("\"" + root->Name() +
                          "\" is authored inactive; the view shows it active");
        root->SetActive(true);
    }
    return root;
}

int RunViewTool(SdlWindow& window, GlRenderer& renderer, GameControllers& controllers,
                engine::World& world, const std::string& rawPath, const ViewExtras& extras,
                LoopOptions loop) {
    std::string setupError;
    const std::optional<ViewSetup> setup = ParseViewExtras(extras, setupError);
    if (!setup) {
        engine::log::Error(setupError);
        return 2;
    }
    std::string path = rawPath;
    if (path.ends_with(".json")) path.resize(path.size() - 5);

    Subject subject;
    const std::shared_ptr<const engine::Asset> asset = engine::Assets().LoadAny(path, ".json");
    const std::string kind = asset ? asset->Kind() : "";
    if (kind == "template") {
        subject.root = InstantiateForView(world, static_cast<const engine::Template&>(*asset));
    } else if (kind == "material") {
        subject =
            MaterialPreview(world, static_cast<const engine::MaterialAsset&>(*asset).material);
    } else if (kind == "controller") {
        subject.root = ControllerPreview(
            world, static_cast<const engine::ControllerAsset&>(*asset).controller);
    } else if (kind == "sprite") {
        subject =
            SpritePreview(world, path, static_cast<const engine::SpriteAsset&>(*asset).sprite);
        AddWaterBackdrop(world, Vec3(0, 0.2f, 0));
    } else {
        // A broken file has had its error logged by the asset database already.
        engine::log::Error("\"" + path +
                           "\" is not a template, material, controller or sprite of the "
                           "resource folder");
        return 2;
    }
    if (!subject.root) return 2;  // the parse error is logged already
    engine::GameObject* screenElement = nullptr;
    if (kind == "template" && IsScreenElement(*subject.root)) {
        // A piece of a screen (the jump praise, say) is shown on a canvas of its own, over the
        // water it plays above in the game.
        engine::GameObject* canvas = world.scene.CreateObject("ViewCanvas");
        canvas->AddComponent<engine::Canvas>();
        subject.root->transform.SetParent(&canvas->transform, false);
        screenElement = subject.root;
        subject.root = AddWaterBackdrop(world, Vec3(0.0f));
        subject.frame = engine::Bounds{Vec3(0.0f), Vec3(2.5f, 0.5f, 2.5f)};
        subject.pitch = 22.0f;
    } else if (kind == "template" && IsEffect(*subject.root)) {
        subject.frame = BoundsOf(*subject.root);
        subject.pitch = 22.0f;
        AddWaterBackdrop(world, subject.root->transform.Position());
    } else if (extras.onWater && kind != "sprite") {
        AddWaterBackdrop(world, Vec3(0.0f));  // at the water line itself
    }

    // What is shown beside the subject (the water a course is raced on, the sky of a weather)
    // stands as authored and takes no part in the framing.
    std::vector<engine::GameObject*> beside;
    for (const ViewBeside& extra : setup->beside) {
        const auto extraAsset = engine::Assets().LoadAny(extra.path, ".json");
        const auto* extraMaterial =
            extraAsset && extraAsset->Kind() == "material"
                ? &static_cast<const engine::MaterialAsset&>(*extraAsset).material
                : nullptr;
        if (extraAsset && extraAsset->Kind() == "template") {
            engine::GameObject* copy =
                engine::Instantiate(world.scene, static_cast<const engine::Template&>(*extraAsset));
            if (extra.position) {
                copy->transform.SetPosition(*extra.position);
                copy->transform.SetEulerAngles({0, extra.yaw, 0});
            }
            beside.push_back(copy);
        } else if (extraMaterial && (*extraMaterial)->shader == engine::ShaderKind::SKY) {
            world.renderSettings.skybox.Set(*extraMaterial);
        } else {
            engine::log::Error("--with \"" + extra.path + "\" is not a template or a sky material");
            return 2;
        }
    }

    // The view tool's camera is the only one.
    for (engine::GameObject* root : beside)
        for (engine::Camera* c : root->GetComponentsInChildren<engine::Camera>(true))
            c->SetEnabled(false);
    for (engine::Camera* c : subject.root->GetComponentsInChildren<engine::Camera>(true))
        c->SetEnabled(false);
    if (world.scene.FindAllActive<engine::Light>().empty()) {
        engine::GameObject* sun = world.scene.CreateObject("ViewLight");
        sun->AddComponent<engine::Light>();
        sun->transform.SetEulerAngles({50, -30, 0});
    }
    if (setup->sun) {
        engine::Light* sun = world.scene.FindAllActive<engine::Light>().front();
        sun->color = setup->sun->color;
        sun->transform->SetEulerAngles(setup->sun->euler);
    }
    if (setup->fog) {
        world.renderSettings.fog = true;
        world.renderSettings.fogColor = setup->fog->color;
        world.renderSettings.fogDensity = setup->fog->density;
    }
    if (!world.renderSettings.skybox.Assigned() && world.renderSettings.skybox.Path().empty())
        world.renderSettings.skybox.Set(DefaultSky());

    engine::GameObject* cameraObject = world.scene.CreateObject("ViewCamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 45.0f;
    const engine::Bounds bounds = subject.frame.value_or(BoundsOf(*subject.root));
    OrbitCamera orbit;
    orbit.pitch = subject.pitch;
    // Flat things (decks) are seen from higher up, and a lane's long water strip from low
    // behind, looking down its length the way a racer's camera does. A text is seen from the
    // side it reads from (its object's -z), a little off its axis.
    const float across = std::min(bounds.extents.x, bounds.extents.z);
    const float along = std::max(bounds.extents.x, bounds.extents.z);
    const bool flat = bounds.extents.y < 0.1f * along;
    const bool lane = flat && along > 4.0f * across;
    if (flat) orbit.pitch = 45.0f;
    if (lane) {
        orbit.yaw = bounds.extents.x > bounds.extents.z ? -90.0f : 0.0f;
        orbit.pitch = 15.0f;
    }
    if (const auto* text = subject.root->GetComponentInChildren<engine::TextMesh>())
        orbit.yaw = engine::QuatToEuler(text->transform->Rotation()).y + 15.0f;
    // A lane is framed over a stretch as long as it is wide, which then recedes into the
    // distance.
    const engine::Bounds framed =
        lane ? engine::Bounds{bounds.center, Vec3(across, bounds.extents.y, across)} : bounds;
    orbit.FrameBox(framed, camera->fieldOfView, world.screen.Aspect());
    camera->nearClip = std::max(0.01f, orbit.distance * 0.02f);
    camera->farClip = std::max(1000.0f, orbit.distance * 50.0f);
    // A fixed camera (a racer's) replaces the orbit.
    const bool orbiting = !setup->camera;
    if (setup->camera) {
        camera->fieldOfView = setup->camera->fieldOfView;
        camera->nearClip = 0.3f;
        camera->farClip = 1000.0f;
        cameraObject->transform.SetPosition(setup->camera->position);
        cameraObject->transform.SetEulerAngles(setup->camera->euler);
    }

    engine::Animator* animator = (screenElement ? screenElement : subject.root)
                                     ->GetComponentInChildren<engine::Animator>(true);
    int state = animator && animator->Controller()
                    ? std::max(animator->Controller()->FindState(animator->CurrentStateName()), 0)
                    : 0;
    const auto stepState = [&](int by) {
        if (!animator || !animator->Controller() || animator->Controller()->states.empty()) return;
        const auto& states = animator->Controller()->states;
        const int count = static_cast<int>(states.size());
        state = ((state + by) % count + count) % count;
        animator->Play(states[static_cast<size_t>(state)].name);
        engine::log::Info("Animation state: " + states[static_cast<size_t>(state)].name);
    };

    auto onEvent = std::move(loop.onEvent);
    loop.onEvent = [&, onEvent](const SDL_Event& event) {
        orbit.HandleEvent(event);
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            switch (event.key.keysym.sym) {
                case SDLK_n:
                    stepState(1);
                    break;
                case SDLK_p:
                    stepState(-1);
                    break;
                case SDLK_r:
                    stepState(0);
                    break;
                default:
                    break;
            }
        }
        if (onEvent) onEvent(event);
    };
    // Effects that have played out start again, so a one-shot splash can be looked at (one
    // that switched its object off when done is switched back on).
    std::vector<engine::Ref<engine::ParticleSystem>> effects;
    for (engine::ParticleSystem* effect :
         subject.root->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Kept, not destroyed, when done: the view replays it.
        effect->stopAction = engine::ParticleSystem::StopAction::NONE;
        effects.emplace_back(effect);
    }
    // A screen element's one-shot animation (a praise popping in and away) plays again after
    // a short pause.
    engine::Animator* screenAnimator = screenElement ? animator : nullptr;
    double finishedFor = 0.0;
    loop.beforeFrame = [&](double seconds) {
        if (orbiting) orbit.Update(seconds, *camera);
        if (screenAnimator && screenAnimator->NormalizedTime() >= 1.0f) {
            finishedFor += seconds;
            if (finishedFor > 0.6) {
                screenAnimator->Play(screenAnimator->CurrentStateName());
                finishedFor = 0.0;
            }
        }
        for (const auto& effect : effects) {
            if (!effect) continue;
            if (!effect->gameObject->ActiveSelf())
                effect->gameObject->SetActive(true);
            else if (!effect->IsAlive())
                effect->Play();
        }
    };
    if (orbiting) orbit.Update(0.0, *camera);
    return RunFrameLoop(window, renderer, controllers, world, loop);
}

}  // namespace frontend

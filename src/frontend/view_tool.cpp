// Scenes for the view tool: a template as authored, a material on preview shapes, a controller
// on a stand-in figure whose parts are named after the controller's curves.
#include "frontend/view_tool.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "frontend/orbit_camera.h"

namespace frontend {

namespace {

engine::MeshShape Shape(const char* kind, engine::Vec3 size) {
    engine::MeshShape s;
    s.shape = kind;
    s.size = size;
    return s;
}

engine::MeshShape Segmented(engine::MeshShape s, int segments, int rings) {
    s.segments = segments;
    s.rings = rings;
    return s;
}

engine::MeshShape Placed(engine::MeshShape s, engine::Vec3 position, engine::Vec3 rotation) {
    s.position = position;
    s.rotation = rotation;
    return s;
}

using engine::Vec3;

std::optional<engine::Json> ReadContentJson(const std::string& path) {
    const auto file = engine::Assets().Folder().Resolve(path, ".json");
    if (!file) return std::nullopt;
    std::ifstream in(*file);
    engine::Json doc = engine::Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

template <class T>
std::shared_ptr<const T> ParseContent(const std::string& path, const char* kind,
                                      std::shared_ptr<const T> (*parse)(const engine::Json&,
                                                                        std::string&)) {
    const auto doc = ReadContentJson(path);
    if (!doc || doc->value("kind", "") != kind) return nullptr;
    std::string error;
    auto value = parse(*doc, error);
    if (!value) engine::log::Error(path + ".json: " + error);
    return value;
}

// The view tool shows content on its own, so it reads materials straight from the resource
// folder (cached per path) rather than relying on the game's start-up to have wired a loader.
void InstallMaterialLoader() {
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<const engine::Material>>>();
    engine::SetMaterialLoader([cache](const std::string& path) {
        auto it = cache->find(path);
        if (it == cache->end())
            it = cache->emplace(path, ParseContent(path, "material", &engine::ParseMaterial)).first;
        return it->second;
    });
}

// What a template leaves to "whoever loads assets": controllers of animators, sprites of images.
void ResolveReferences(engine::GameObject& root) {
    for (engine::Animator* animator : root.GetComponentsInChildren<engine::Animator>(true)) {
        if (animator->Controller() || animator->controllerPath.empty()) continue;
        if (auto controller = ParseContent(animator->controllerPath, "controller",
                                           &engine::ParseAnimatorController))
            animator->SetController(controller);
    }
    for (engine::Image* image : root.GetComponentsInChildren<engine::Image>(true)) {
        if (image->sprite || image->spritePath.empty()) continue;
        image->sprite = ParseContent(image->spritePath, "sprite", &engine::ParseSprite);
    }
}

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
    Subject subject{root};
    switch (material->shader) {
        case engine::ShaderKind::SKY:
            // Looking a little up, with a ball for scale, so most of the picture is sky.
            world.renderSettings.skybox.Set(material);
            AddShape(world, root, "Ball", Shape("sphere", Vec3(1.0f)), nullptr);
            subject.pitch = -8.0f;
            break;
        case engine::ShaderKind::WATER:
            AddShape(world, root, "Surface", Segmented(Shape("plane", Vec3(6, 0, 6)), 48, 48),
                     material);
            AddShape(world, root, "Floor",
                     Placed(Shape("box", Vec3(6, 0.1f, 6)), Vec3(0, -1, 0), Vec3(0.0f)), nullptr);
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
                     Placed(Shape("sphere", Vec3(1.2f)), Vec3(-0.8f, 0, 0), Vec3(0.0f)), material);
            AddShape(world, root, "Box",
                     Placed(Shape("box", Vec3(1.0f)), Vec3(0.8f, 0, 0), Vec3(0, 30, 0)), material);
            break;
    }
    return subject;
}

// A figure made of the parts the controller's curves name ("Body/ArmL" gives Body with ArmL
// under it), so the clips have something to move.
engine::GameObject* ControllerPreview(
    engine::World& world, std::shared_ptr<const engine::AnimatorController> controller) {
    engine::GameObject* root = world.scene.CreateObject("Figure");
    AddShape(world, root, "Stand", Shape("cylinder", Vec3(0.8f, 0.05f, 0.8f)), nullptr)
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
                                      Shape("capsule", Vec3(0.18f, 0.5f, 0.18f)), nullptr);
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

engine::Bounds BoundsOf(engine::GameObject& root) {
    bool any = false;
    Vec3 lo(0.0f), hi(0.0f);
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds b = r->WorldBounds();
        lo = any ? glm::min(lo, b.Min()) : b.Min();
        hi = any ? glm::max(hi, b.Max()) : b.Max();
        any = true;
    }
    if (!any) return {root.transform.Position(), Vec3(0.5f)};
    return engine::Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<const engine::Material> DefaultSky() {
    auto sky = std::make_shared<engine::Material>();
    sky->shader = engine::ShaderKind::SKY;
    sky->sky.sunDirection = glm::normalize(Vec3(-0.4f, 0.45f, 0.8f));
    return sky;
}

}  // namespace

int RunViewTool(SdlWindow& window, GlRenderer& renderer, GameControllers& controllers,
                engine::World& world, const std::string& rawPath, LoopOptions loop) {
    std::string path = rawPath;
    if (path.ends_with(".json")) path.resize(path.size() - 5);
    InstallMaterialLoader();

    Subject subject;
    const auto doc = ReadContentJson(path);
    const std::string kind = doc ? doc->value("kind", "") : "";
    if (kind == "template") {
        if (auto source = engine::Assets().Load<engine::Template>(path)) {
            subject.root = engine::Instantiate(world.scene, *source);
            ResolveReferences(*subject.root);
        }
    } else if (kind == "material") {
        if (auto material = ParseContent(path, "material", &engine::ParseMaterial))
            subject = MaterialPreview(world, material);
    } else if (kind == "controller") {
        if (auto controller = ParseContent(path, "controller", &engine::ParseAnimatorController))
            subject.root = ControllerPreview(world, controller);
    } else {
        engine::log::Error("\"" + path +
                           "\" is not a template, material or controller of the "
                           "resource folder");
        return 2;
    }
    if (!subject.root) return 2;  // the parse error is logged already

    // The view tool's camera is the only one.
    for (engine::Camera* c : subject.root->GetComponentsInChildren<engine::Camera>(true))
        c->SetEnabled(false);
    if (world.scene.FindAllActive<engine::Light>().empty()) {
        engine::GameObject* sun = world.scene.CreateObject("ViewLight");
        sun->AddComponent<engine::Light>();
        sun->transform.SetEulerAngles({50, -30, 0});
    }
    if (!world.renderSettings.skybox.Assigned() && world.renderSettings.skybox.Path().empty())
        world.renderSettings.skybox.Set(DefaultSky());

    engine::GameObject* cameraObject = world.scene.CreateObject("ViewCamera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 45.0f;
    const engine::Bounds bounds = subject.frame.value_or(BoundsOf(*subject.root));
    const float radius = std::max(glm::length(bounds.extents), 0.25f);
    OrbitCamera orbit;
    orbit.pitch = subject.pitch;
    orbit.Frame(bounds.center, radius, camera->fieldOfView);
    camera->nearClip = std::max(0.01f, radius * 0.02f);
    camera->farClip = std::max(1000.0f, radius * 50.0f);

    engine::Animator* animator = subject.root->GetComponentInChildren<engine::Animator>(true);
    int state = 0;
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
    loop.beforeFrame = [&](double seconds) { orbit.Update(seconds, *camera); };
    orbit.Update(0.0, *camera);
    return RunFrameLoop(window, renderer, controllers, world, loop);
}

}  // namespace frontend

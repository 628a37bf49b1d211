/*
 * Connects the material, controller, sprite and .wav readers to an asset database and puts typed
 * look-ups on top. Registration hands the database one small function per kind, which parses a
 * document or file and wraps the result in an asset object. The look-ups go the other way: they
 * ask the process database for the wrapper type and return just the data inside, or null. A static
 * initializer also points material slots at the material look-up.
 */
#include "engine/assets/builtin_kinds.h"

#include "engine/assets/asset_database.h"
#include "engine/audio/sound_clip.h"
#include "engine/platform/log.h"

namespace engine {

void RegisterBuiltinKinds(AssetDatabase& database) {
    // A failed parse gives a null asset, not a wrapper around null; the parser's text in `error`
    // goes back to the database.
    database.RegisterJsonKind(
        "material", [](const Json& doc, std::string& error) -> std::shared_ptr<const Asset> {
            auto material = ParseMaterial(doc, error);
            return material ? std::make_shared<MaterialAsset>(std::move(material)) : nullptr;
        });
    database.RegisterJsonKind(
        "controller", [](const Json& doc, std::string& error) -> std::shared_ptr<const Asset> {
            auto controller = ParseAnimatorController(doc, error);
            return controller ? std::make_shared<ControllerAsset>(std::move(controller)) : nullptr;
        });
    database.RegisterJsonKind(
        "sprite", [](const Json& doc, std::string& error) -> std::shared_ptr<const Asset> {
            auto sprite = ParseSprite(doc, error);
            return sprite ? std::make_shared<SpriteAsset>(std::move(sprite)) : nullptr;
        });
    database.RegisterFileKind(
        "clip", ".wav",
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<const Asset> {
            return LoadSoundClip(file, error);
        });
}

namespace {
// Material slots resolve through the process database from the start.
[[maybe_unused]] const bool materialLoaderInstalled =
    (SetMaterialLoader([](const std::string& path) { return LoadMaterialAsset(path); }), true);
}  // namespace

std::shared_ptr<const Material> LoadMaterialAsset(const std::string& path) {
    auto asset = Assets().Load<MaterialAsset>(path);
    // The result shares ownership of the material itself, so it stays valid after the cache drops
    // the wrapper.
    return asset ? asset->material : nullptr;
}

std::shared_ptr<const Sprite> LoadSpriteAsset(const std::string& path) {
    auto asset = Assets().Load<SpriteAsset>(path);
    // The warning is repeated on every failed call, and the caller still gets null.
    if (!asset) log::Warning("No sprite at " + path + "; drawing a plain rectangle");
    return asset ? asset->sprite : nullptr;
}

std::shared_ptr<const AnimatorController> LoadControllerAsset(const std::string& path) {
    auto asset = Assets().Load<ControllerAsset>(path);
    return asset ? asset->controller : nullptr;
}

}  // namespace engine

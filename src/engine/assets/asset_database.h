// Loads content assets by path and kind, parses each file once and keeps it (unless asked not
// to, for assets used once).
//
// A JSON asset is `<path>.json` holding an object whose "kind" names a registered JSON kind;
// a file asset is `<path><extension>` of a registered file kind (clips: ".wav"). Load<T> gives
// null when nothing of type T is at the path (an asset of another kind counts as not found).
// A file that fails to read or parse logs one error line ("Prefabs/Stage/Stage3.json:
// /children/0/name: expected a text") and counts as not found; nothing throws out of here.
// Main thread only: template checks build scratch scene objects.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"
#include "engine/assets/resource_folder.h"

namespace engine {

using Json = nlohmann::json;

class AssetDatabase {
public:
    // `error` names the JSON path of the fault: "/states/2/length: expected a number". The
    // document is the parser's to take values out of (it is dropped afterwards).
    using JsonParser = std::function<std::shared_ptr<const Asset>(Json& doc, std::string& error)>;
    using FileLoader = std::function<std::shared_ptr<const Asset>(const std::filesystem::path&,
                                                                  std::string& error)>;

    struct Listing {
        std::string path;       // content path, no extension
        std::string extension;  // ".json", ".wav", ...
        std::filesystem::path file;
    };

    // Knows templates only; the folders that define other kinds register them (a World
    // installs the engine's kinds in the process database).
    AssetDatabase();

    void RegisterJsonKind(std::string kind, JsonParser parse);
    // A later registration of the same extension replaces the earlier one.
    void RegisterFileKind(std::string kind, std::string extension, FileLoader load);

    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(Find(path, {}, &IsA<T>, Keep::YES));
    }
    // As Load, but what is read is not kept: the asset lives as long as its callers hold it.
    // For large assets used once (a stage's template, copied into the scene once and never
    // again); an asset already kept is shared, not read again.
    template <class T>
    std::shared_ptr<const T> LoadUnkept(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(Find(path, {}, &IsA<T>, Keep::NO));
    }
    // Whether the folders have a file for `path` with `extension` (".json": a JSON asset of any
    // kind); nothing is read. An unsafe path is refused with a warning, as by Load.
    bool HasFile(std::string_view path, std::string_view extension) const;
    // Whatever asset is at the path (JSON first, then file kinds in registration order), or only
    // the one with this extension.
    std::shared_ptr<const Asset> LoadAny(std::string_view path, std::string_view extension = {});
    // Every asset file of the folders, once per path and extension (the overlay wins), sorted.
    std::vector<Listing> ListAll() const;

    // Folder choice; each drops the cache.
    void SetContentDir(std::filesystem::path dir);
    void UseFolders(std::vector<std::filesystem::path> folders);
    void ResetFolders();
    const ResourceFolder& Folder() const { return folder_; }

    // Forgets every loaded asset and every failure, so files are read again.
    void ClearCache();

private:
    using Accept = bool (*)(const Asset&);
    enum class Keep { YES, NO };
    template <class T>
    static bool IsA(const Asset& a) {
        return dynamic_cast<const T*>(&a) != nullptr;
    }

    std::shared_ptr<const Asset> Find(std::string_view path, std::string_view extension,
                                      Accept accept, Keep keep);
    std::shared_ptr<const Asset> LoadFile(const std::string& path, const std::string& extension,
                                          Keep keep);
    std::shared_ptr<const Asset> ParseJsonFile(const std::string& name,
                                               const std::filesystem::path& file);

    struct FileKind {
        std::string kind;
        std::string extension;
        FileLoader load;
    };

    ResourceFolder folder_;
    std::map<std::string, JsonParser, std::less<>> jsonKinds_;
    std::vector<FileKind> fileKinds_;
    // Key: path + extension. Null entries remember misses and failures.
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> cache_;
    std::string lookupKey_;  // LoadFile's key for the cache, kept for its storage
};

// The process-wide database the game loads from.
AssetDatabase& Assets();

}  // namespace engine

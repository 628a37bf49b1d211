// Asset loading: path safety, kind dispatch, one error line per broken file, and the cache.
#include "engine/assets/asset_database.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "engine/assets/template_parser.h"
#include "engine/platform/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Finds a content path in the configured folders, loads the file and caches the result. Find
// checks the path and tries extensions in turn, and LoadFile answers from the cache or loads and
// stamps the asset. JSON files go through ParseJsonFile, which picks a parser by the document's
// "kind" member, while other files pick a loader by extension. Failures are logged and come back
// as null. Kinds must be registered before the files that need them are loaded, and changing the
// folders empties the cache.
constexpr const char* JSON_EXTENSION = ".json";

// Accepts "png" and ".png" alike and returns ".png". Empty stays empty, which Find reads as no
// restriction.
std::string NormaliseExtension(std::string_view extension) {
    std::string out;
    if (!extension.empty() && extension.front() != '.') out = ".";
    out += extension;
    return out;
}

// "[json.exception.parse_error.101] parse error at line 1, ..." without the bracketed tag.
std::string JsonMessage(const std::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

bool AnyKind(const Asset&) { return true; }

}  // namespace

AssetDatabase::AssetDatabase() {
    // Takes the document by non-const reference because ParseTemplate consumes it, so
    // ParseJsonFile cannot use the document once a parser has run.
    RegisterJsonKind("template", [](Json& doc, std::string& error) {
        return ParseTemplate(std::move(doc), error);
    });
}

void AssetDatabase::RegisterJsonKind(std::string kind, JsonParser parse) {
    jsonKinds_[std::move(kind)] = std::move(parse);
}

void AssetDatabase::RegisterFileKind(std::string kind, std::string extension, FileLoader load) {
    extension = NormaliseExtension(extension);
    // One loader per extension: registering an extension again replaces the entry in place, so it
    // keeps its position in the order Find tries.
    auto it = std::find_if(fileKinds_.begin(), fileKinds_.end(),
                           [&](const FileKind& k) { return k.extension == extension; });
    FileKind entry{std::move(kind), std::move(extension), std::move(load)};
    if (it != fileKinds_.end())
        *it = std::move(entry);
    else
        fileKinds_.push_back(std::move(entry));
}

void AssetDatabase::SetContentDir(fs::path dir) {
    folder_.SetContentDir(std::move(dir));
    // Cached results, nulls included, belong to the old folders; the same path may now resolve to
    // another file.
    cache_.clear();
}

void AssetDatabase::UseFolders(std::vector<fs::path> folders) {
    folder_.SetFolders(std::move(folders));
    cache_.clear();
}

void AssetDatabase::ResetFolders() {
    folder_.ResetFolders();
    cache_.clear();
}

void AssetDatabase::ClearCache() { cache_.clear(); }

std::shared_ptr<const Asset> AssetDatabase::LoadAny(std::string_view path,
                                                    std::string_view extension) {
    return Find(path, extension, &AnyKind, Keep::YES);
}

bool AssetDatabase::HasFile(std::string_view path, std::string_view extension) const {
    return folder_.Resolve(path, extension).has_value();
}

std::shared_ptr<const Asset> AssetDatabase::Find(std::string_view path, std::string_view extension,
                                                 Accept accept, Keep keep) {
    if (!ResourceFolder::IsSafePath(path)) {
        log::Warning("refused content path \"" + std::string(path) +
                     "\" (content paths are relative names separated by '/')");
        return nullptr;
    }
    const std::string pathText(path);
    const std::string wanted = NormaliseExtension(extension);
    // Null means "try the next extension", whether the file is absent, broken or not accepted.
    // With "png" as the wanted extension, ".json" is skipped without touching the disk.
    auto consider = [&](const std::string& ext) -> std::shared_ptr<const Asset> {
        if (!wanted.empty() && wanted != ext) return nullptr;
        std::shared_ptr<const Asset> asset = LoadFile(pathText, ext, keep);
        return asset && accept(*asset) ? asset : nullptr;
    };
    // JSON wins when several files share a path; the others follow in order of registration.
    if (auto asset = consider(JSON_EXTENSION)) return asset;
    // Loaders may register kinds; walk a copy of the extensions.
    std::vector<std::string> extensions;
    for (const FileKind& k : fileKinds_) extensions.push_back(k.extension);
    for (const std::string& ext : extensions)
        if (auto asset = consider(ext)) return asset;
    return nullptr;
}

std::shared_ptr<const Asset> AssetDatabase::LoadFile(const std::string& path,
                                                     const std::string& extension, Keep keep) {
    // A look-up of a kept asset builds its key in kept storage: asked for every frame an
    // object with a sprite or controller wakes, it would otherwise allocate each time.
    lookupKey_.assign(path).append(extension);
    // The entry may hold null: a path that was missing or broken stays null, without another disk
    // access or log line, until the cache is cleared.
    if (auto it = cache_.find(lookupKey_); it != cache_.end()) return it->second;
    // A nested load overwrites lookupKey_, so the store into the cache at the end needs its own
    // copy.
    const std::string key = lookupKey_;  // loaders below may look up other assets

    std::shared_ptr<const Asset> asset;
    std::string kind;
    if (const auto file = folder_.Resolve(path, extension)) {
        if (extension == JSON_EXTENSION) {
            asset = ParseJsonFile(key, *file);
        } else {
            auto it = std::find_if(fileKinds_.begin(), fileKinds_.end(),
                                   [&](const FileKind& k) { return k.extension == extension; });
            if (it != fileKinds_.end()) {
                kind = it->kind;
                // Copied because registering a kind can reallocate or replace the entries of
                // fileKinds_, which would destroy the function while it runs. The iterator is not
                // used after this for the same reason.
                const FileLoader load = it->load;  // the loader may register kinds
                std::string error;
                try {
                    asset = load(*file, error);
                } catch (const std::exception& e) {
                    asset = nullptr;
                    error = e.what();
                } catch (...) {
                    asset = nullptr;
                    error = "loader failed";
                }
                if (!asset) log::Error(key + ": " + (error.empty() ? "cannot be loaded" : error));
            }
        }
        if (asset) {
            auto& stamped = const_cast<Asset&>(*asset);
            stamped.path_ = path;
            // The kind is empty here for JSON assets, whose kind_ ParseJsonFile has already set
            // from the document.
            if (!kind.empty()) stamped.kind_ = kind;
        }
    }
    // Stored even when null, so a failure is remembered too. Indexing afresh is needed because the
    // loader may have changed the cache meanwhile.
    if (keep == Keep::YES) cache_[key] = asset;
    return asset;
}

std::shared_ptr<const Asset> AssetDatabase::ParseJsonFile(const std::string& name,
                                                          const fs::path& file) {
    // Builds lines such as "Prefabs/Door.json: /kind: expected a text". Parser errors pass an
    // empty `where`, as their text can carry its own JSON path.
    auto fail = [&](const std::string& where, const std::string& message) {
        log::Error(name + ": " + (where.empty() ? "" : where + ": ") + message);
        return nullptr;
    };
    // Opened at the end so that tellg gives the size; a failed tellg returns -1, which is clamped
    // to 0. The seek back to the start must come before the read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in.is_open()) return fail("", "cannot be read");
    // Read whole: the stage templates are large and many, and read at boot.
    std::string text(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return fail("", "cannot be read");

    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        return fail("", JsonMessage(e));
    }
    if (!doc.is_object()) return fail("/", "expected a JSON object");
    const auto kindIt = doc.find("kind");
    if (kindIt == doc.end()) return fail("/kind", "missing (which kind of asset is this?)");
    if (!kindIt->is_string()) return fail("/kind", "expected a text");
    // A copy, since the parser may move the document's contents away and the kind is still needed
    // for the stamp afterwards.
    const std::string kind = kindIt->get<std::string>();
    const auto parser = jsonKinds_.find(kind);
    if (parser == jsonKinds_.end()) return fail("/kind", "unknown asset kind \"" + kind + "\"");

    const JsonParser parse = parser->second;  // the parser may register kinds
    std::string error;
    std::shared_ptr<const Asset> asset;
    try {
        asset = parse(doc, error);
    } catch (const std::exception& e) {
        return fail("", JsonMessage(e));
    } catch (...) {
        return fail("", "parser failed");
    }
    if (!asset) return fail("", error.empty() ? "cannot be parsed" : error);
    const_cast<Asset&>(*asset).kind_ = kind;
    return asset;
}

std::vector<AssetDatabase::Listing> AssetDatabase::ListAll() const {
    std::set<std::string> extensions{JSON_EXTENSION};
    for (const FileKind& k : fileKinds_) extensions.insert(k.extension);

    // Keyed by path and extension, so "UI/Icon" as .json and as .png are two listings, and the
    // result comes out sorted by path.
    std::map<std::pair<std::string, std::string>, fs::path> found;
    for (const fs::path& folder : folder_.Folders()) {
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            ec);
        // A folder that is missing or cannot be opened sets ec and is passed over; an error midway
        // ends that folder's walk but keeps what was found.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            const fs::path& file = it->path();
            const std::string ext = file.extension().string();
            if (!extensions.count(ext)) continue;
            // Turns Content/UI/Icon.json under Content into "UI/Icon", with '/' as separator on
            // every platform, the form that Find takes.
            fs::path relative = file.lexically_relative(folder);
            relative.replace_extension();
            const std::string path = relative.generic_string();
            if (!ResourceFolder::IsSafePath(path)) continue;
            found.emplace(std::make_pair(path, ext), file);  // first folder wins
        }
    }
    std::vector<Listing> out;
    out.reserve(found.size());
    for (auto& [key, file] : found) out.push_back({key.first, key.second, file});
    return out;
}

AssetDatabase& Assets() {
    // Built on the first call, with just the template kind registered; other kinds have to be
    // added to this instance.
    static AssetDatabase database;
    return database;
}

}  // namespace engine

// Base of every loaded resource: the content path it came from and the kind of asset it is.
#pragma once

#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;

    // The content path it was loaded from ("Prefabs/Character/Character1", no extension);
    // empty for assets made in memory.
    const std::string& Path() const { return path_; }
    // The registered kind ("template", "material", ...).
    const std::string& Kind() const { return kind_; }

protected:
    explicit Asset(std::string kind = {}) : kind_(std::move(kind)) {}
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;

private:
    // The database stamps path and kind on what a parser hands back, before anyone sees it.
    friend class AssetDatabase;
    std::string path_;
    std::string kind_;
};

}  // namespace engine

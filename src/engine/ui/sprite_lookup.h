// The parsed sprite for an asset path that may change at run time, loaded again when it does.
#pragma once

#include <memory>
#include <string>

#include "engine/sprite/sprite.h"

namespace engine {

class SpriteLookup {
public:
    // The sprite at `path` through the asset database: loaded on the first call and again
    // whenever `path` differs from the one last loaded (so a missing sprite warns once per
    // change, not per frame). Null for an empty path or a path with no sprite.
    const Sprite* For(const std::string& path);

private:
    std::string path_;
    std::shared_ptr<const Sprite> sprite_;
    bool loaded_ = false;
};

}  // namespace engine

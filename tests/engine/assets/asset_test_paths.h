// Where the asset tests' fixture folders are.
#pragma once

#include <filesystem>

namespace asset_test {

inline std::filesystem::path Fixtures() {
    return std::filesystem::path(TIDELINE_TEST_DATA_DIR) / "engine" / "assets" / "fixtures";
}
inline std::filesystem::path ContentFixtures() { return Fixtures() / "content"; }
inline std::filesystem::path OverlayFixtures() { return Fixtures() / "overlay"; }

}  // namespace asset_test

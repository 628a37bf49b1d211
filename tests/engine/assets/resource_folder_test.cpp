// Content folder choice and the rule that a content path never leaves the folders.
#include "engine/assets/resource_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "asset_test_paths.h"
#include "engine/platform/log.h"

namespace {

namespace fs = std::filesystem;
using engine::ResourceFolder;

// Checks how a ResourceFolder chooses a file on disk and which paths it will not look up at all.
// Resolve has to turn down the same paths as the static IsSafePath check and log the refusal,
// while a plain miss stays silent. Folder order decides between candidates: SetFolders searches
// front to back, and SetContentDir puts its folder last. InstalledContentDir is tested apart, on a
// scratch install tree that the test builds and removes.
TEST(ResourceFolderTest, PathsThatCouldLeaveTheFoldersAreRefused) {
    ResourceFolder folder;
    // The content fixtures sit next to Outside.json, so "../Outside" would reach a real file.
    folder.SetFolders({asset_test::ContentFixtures()});
    const char* refused[] = {
        "../Outside", "Prefabs/../../Outside", "/etc/passwd", "a//b", "a\\b", "",
        "Prefabs/",   "./Prefabs/Swimmer",     "C:/x"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ResourceFolder::IsSafePath(path));
        // Made anew for each path, so the count of one belongs to this refusal alone.
        engine::log::Capture capture;
        EXPECT_FALSE(folder.Resolve(path, ".json"));
        EXPECT_EQ(capture.Count("refused content path"), 1);
    }
    // Without this file "../Outside" would fail to resolve simply because nothing is there, and
    // the refusals above would prove less.
    ASSERT_TRUE(fs::exists(asset_test::Fixtures() / "Outside.json"));
    // Dots, dashes, underscores and spaces inside a name are fine.
    for (const char* path : {"Prefabs/Swimmer", "Sounds/Splash", "a.b/c-d_e f"})
        EXPECT_TRUE(ResourceFolder::IsSafePath(path)) << path;
}

TEST(ResourceFolderTest, ResolveTakesTheFirstFolderThatHasTheFile) {
    ResourceFolder folder;
    folder.SetFolders({asset_test::OverlayFixtures(), asset_test::ContentFixtures()});
    EXPECT_EQ(folder.Resolve("Prefabs/Shadowed", ".json"),
              asset_test::OverlayFixtures() / "Prefabs/Shadowed.json");
    // The extension is given without its dot here and must still lead to Swimmer.json.
    EXPECT_EQ(folder.Resolve("Prefabs/Swimmer", "json"),
              asset_test::ContentFixtures() / "Prefabs/Swimmer.json");
    engine::log::Capture capture;
    EXPECT_FALSE(folder.Resolve("Prefabs/Swimmer", ".wav"));
    EXPECT_FALSE(folder.Resolve("Prefabs", ".json"));  // a folder is not an asset
    EXPECT_TRUE(capture.Lines().empty());              // a miss is not worth a line
}

TEST(ResourceFolderTest, InstalledContentIsFoundBesideTheExecutable) {
    const fs::path root =
        fs::temp_directory_path() / ("tideline-content-test-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left, since the first check needs a
    // bin folder with no content near it.
    fs::remove_all(root);
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    EXPECT_FALSE(ResourceFolder::InstalledContentDir(bin));

    fs::create_directories(bin / "content");
    EXPECT_EQ(ResourceFolder::InstalledContentDir(bin), bin / "content");

    // The share layout of an installed tree wins over a folder beside the binary.
    fs::create_directories(root / "share/tideline/content");
    // bin/content still exists at this point, so the result shows a preference and not just the
    // only choice.
    EXPECT_EQ(ResourceFolder::InstalledContentDir(bin), root / "share/tideline/content");
    fs::remove_all(root);
}

TEST(ResourceFolderTest, ContentDirOptionComesAfterTheOverlay) {
    ResourceFolder folder;
    folder.SetContentDir(asset_test::ContentFixtures());
    const auto& folders = folder.Folders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.back(), asset_test::ContentFixtures());
    // The generated content folder may or may not be in the list, so both one and two entries are
    // accepted.
    EXPECT_LE(folders.size(), 2u);
    if (folders.size() == 2) {
        EXPECT_EQ(folders.front(), fs::path(TIDELINE_GENERATED_CONTENT_DIR));
    }
    EXPECT_EQ(folder.Resolve("Prefabs/Swimmer", ".json"),
              asset_test::ContentFixtures() / "Prefabs/Swimmer.json");
}

}  // namespace

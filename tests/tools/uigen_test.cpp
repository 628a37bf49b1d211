// The screen generator: the checked-in screens, sprites, animation controllers and house adverts
// are exactly what tools/uigen/uigen.py writes, and it writes every file in their folders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path REPO = fs::path(TIDELINE_TEST_DATA_DIR) / "..";
const fs::path CONTENT = REPO / "content";
// The folders that hold the generator's output and nothing else.
const char* const GENERATED_FOLDERS[] = {"Prefabs/UI", "Prefabs/Ads", "Sprites/UI", "Animations/UI"};
// The menu, overlay, pause, win and lose screens and their shapes are authored by hand in the
// same folders; every other file there must come from the generator.
const std::set<std::string> HAND_AUTHORED = {
    "Prefabs/UI/Gameplay.json",   "Prefabs/UI/Lose.json",         "Prefabs/UI/MainMenu.json",
    "Prefabs/UI/Pause.json",      "Prefabs/UI/Win.json",          "Sprites/UI/AdButton.json",
    "Sprites/UI/AdButtonBonus.json", "Sprites/UI/Bar.json",       "Sprites/UI/Button.json",
    "Sprites/UI/Panel.json",      "Sprites/UI/Pill.json",         "Animations/UI/MainMenu.json",
    "Animations/UI/Pause.json",   "Animations/UI/Lose.json"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class UiGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        out = fs::temp_directory_path() / ("tideline-uigen-" + std::to_string(::getpid()));
        fs::remove_all(out);
        const std::string command = "python3 '" + (REPO / "tools/uigen/uigen.py").string() +
                                    "' --out '" + out.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command << " failed (is python3 installed?)";
    }
    void TearDown() override { fs::remove_all(out); }

    // Paths relative to `root` of every file under it.
    static std::set<std::string> Files(const fs::path& root) {
        std::set<std::string> files;
        if (!fs::exists(root)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
        return files;
    }

    fs::path out;
};

// Run `python3 tools/uigen/uigen.py` after changing the generator or a character template.
TEST_F(UiGenerator, CheckedInFilesAreTheGeneratorsOutput) {
    const std::set<std::string> generated = Files(out);
    ASSERT_FALSE(generated.empty());
    for (const std::string& file : generated) {
        const fs::path checkedIn = CONTENT / file;
        ASSERT_TRUE(fs::exists(checkedIn)) << "content/" << file << " is missing: run uigen";
        EXPECT_TRUE(ReadFile(checkedIn) == ReadFile(out / file))
            << "content/" << file << " differs from what uigen writes: run uigen";
    }
    for (const char* folder : GENERATED_FOLDERS)
        for (const std::string& file : Files(CONTENT / folder))
            EXPECT_TRUE(generated.count((fs::path(folder) / file).string()) ||
                        HAND_AUTHORED.count((fs::path(folder) / file).string()))
                << "content/" << folder << "/" << file << " is not written by uigen";
}

}  // namespace

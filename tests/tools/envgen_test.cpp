// The environment generator: the checked-in environments are exactly what the recipe makes, the
// recipe names every environment the game loads once, and the course table's reader refuses
// what it cannot trust.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "courses/course_table.h"
#include "envgen/environment_generator.h"
#include "envgen/recipe.h"
#include "envgen/site.h"

namespace {

namespace fs = std::filesystem;

// Both folders are reached from the test data directory given at build time, which is why the
// paths climb one level first.
const fs::path CHECKED_IN = fs::path(TIDELINE_TEST_DATA_DIR) / "../content/Prefabs/Environment";
const fs::path WATERS = fs::path(TIDELINE_TEST_DATA_DIR) / "../content/Prefabs/Water";

// Loads the course table the build points to. A load error fails the test through ADD_FAILURE,
// since the fatal assertions cannot be used in a function that returns a value; the caller then
// goes on with an empty table.
courses::CourseTable ShippedCourses() {
    std::string error;
    const auto table = courses::CourseTable::Load(TIDELINE_COURSE_TABLE, error);
    if (!table) ADD_FAILURE() << error;
    return table.value_or(courses::CourseTable{});
}

// Binary mode keeps line endings as they are on disk, which the exact comparison with generated
// text needs. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Run `make environments` after changing the recipe, the scenery code or courses.txt.
TEST(EnvironmentGenerator, CheckedInFilesAreTheGeneratorsOutput) {
    std::set<std::string> generated;
    for (const envgen::GeneratedFile& file : envgen::GenerateEnvironments(ShippedCourses())) {
        generated.insert(file.name + ".json");
        const fs::path path = CHECKED_IN / (file.name + ".json");
        ASSERT_TRUE(fs::exists(path)) << path << " is missing: run `make environments`";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files. Being
        // non-fatal, it lets one run report every file that differs, while a missing file stops
        // the test.
        EXPECT_TRUE(ReadFile(path) == file.text)
            << path << " differs from what the recipe makes: run `make environments`";
    }
    // Catches leftovers, such as the file of a recipe that was renamed or removed. Subfolders are
    // not entered, but one would itself count as an unexpected entry.
    for (const fs::directory_entry& entry : fs::directory_iterator(CHECKED_IN))
        EXPECT_TRUE(generated.count(entry.path().filename().string()))
            << entry.path() << " is not made by the recipe";
}

// Three zones, three difficulties and three variants make 27 names, and the ocean's 6People set
// adds 9, giving 36.
TEST(EnvironmentGenerator, RecipeHasEveryEnvironmentTheGameLoadsOnce) {
    std::set<std::string> expected;
    for (const char* zone : {"Pool", "Ocean", "River"})
        for (const char* difficulty : {"Easy", "Normal", "Hard"})
            for (int v = 1; v <= 3; ++v) {
                expected.insert(std::string("Environment") + zone + difficulty + std::to_string(v));
                if (std::string(zone) == "Ocean")
                    expected.insert(std::string("EnvironmentOcean") + difficulty + "6People" +
                                    std::to_string(v));
            }
    // A multiset keeps duplicates, so the two checks work together: a repeated name raises the
    // count to 37, and a repeat that hides a missing name keeps 36 but breaks the set comparison.
    std::multiset<std::string> names;
    for (const envgen::EnvironmentRecipe& r : envgen::Recipes()) names.insert(r.Name());
    EXPECT_EQ(names.size(), 36u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
}

// The lane water the game lays under a course (one template for each zone and difficulty, the
// river's named by the difficulty alone) ends where the scenery takes it to, and far enough
// beyond the finish that the finish gate does not stand at its edge.
TEST(EnvironmentGenerator, LaneWaterReachesBeyondEveryFinish) {
    constexpr double BEYOND_FINISH = 10.0;
    const courses::CourseTable table = ShippedCourses();
    for (const envgen::EnvironmentRecipe& r : envgen::Recipes()) {
        // Both ocean families fall through to "Ocean" and so share one water template. The river's
        // empty prefix gives a name such as "Easy.json".
        const char* zone = r.family == courses::Family::POOL    ? "Pool"
                           : r.family == courses::Family::RIVER ? ""
                                                                : "Ocean";
        const fs::path path =
            WATERS / (zone + std::string(courses::DifficultyWord(r.difficulty)) + ".json");
        // With exceptions turned off, unreadable JSON gives a discarded value instead of throwing,
        // so the next assertion reports a missing or broken file along with its path.
        const nlohmann::json water = nlohmann::json::parse(ReadFile(path), nullptr, false);
        ASSERT_TRUE(water.is_object()) << path;
        // The water surface has to stay the first shape of the first component, since it is looked
        // up by position.
        const nlohmann::json& surface = water["components"][0]["fields"]["shapes"][0];
        ASSERT_EQ(surface.value("shape", ""), "plane") << path;
        // Courses run towards negative x, so the water starts at centre + half and ends at centre
        // - half. For example, a centre of -100 and a size of 260 would span 30 down to -230; a
        // 200 long course finishes at -200, leaving 30 beyond it.
        const double centre = water["position"][0].get<double>();
        const double half = surface["size"][0].get<double>() / 2.0;
        EXPECT_DOUBLE_EQ(centre + half, envgen::world::WATER_START_X) << path;
        const double end = centre - half;
        EXPECT_DOUBLE_EQ(end, envgen::world::WaterEndX(r.family, r.difficulty)) << path;
        EXPECT_GE(-table.Length(r.family, r.difficulty) - end, BEYOND_FINISH) << r.Name();
    }
}

constexpr const char* FULL_TABLE = R"(
# family difficulty length
Pool Easy 200
Pool Normal 260
Pool Hard 320
Ocean Easy 240
Ocean Normal 300
Ocean Hard 360   # trailing comment
River Easy 220
River Normal 280
River Hard 340
Ocean6People Easy 240
Ocean6People Normal 300
Ocean6People Hard 360
)";

// The Ocean Hard row also shows that a comment after the length is ignored.
TEST(CourseTable, ReadsEveryRow) {
    std::string error;
    const auto table = courses::CourseTable::Parse(FULL_TABLE, error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->Length(courses::Family::OCEAN, courses::Difficulty::HARD), 360.0);
    EXPECT_EQ(table->Length(courses::Family::OCEAN_6PEOPLE, courses::Difficulty::EASY), 240.0);
    EXPECT_EQ(table->Length(courses::Family::RIVER, courses::Difficulty::NORMAL), 280.0);
}

TEST(CourseTable, RefusesWhatItCannotTrust) {
    // Takes the table by value, so each case starts from the full text and changes one spot. The
    // searched text must occur in the table, otherwise replace throws out_of_range.
    const auto replace = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {replace(FULL_TABLE, "River Hard 340\n", ""), "River Hard has no length"},
        {replace(FULL_TABLE, "Pool Easy 200", "Pool Easy 200\nPool Easy 210"),
         "line 4: Pool Easy is given twice"},
        {replace(FULL_TABLE, "Pool Easy 200", "Lake Easy 200"), "line 3: unknown family \"Lake\""},
        {replace(FULL_TABLE, "Pool Easy 200", "Pool Medium 200"),
         "line 3: unknown difficulty \"Medium\""},
        {replace(FULL_TABLE, "Pool Easy 200", "Pool Easy -5"),
         "line 3: the length must be positive"},
        {replace(FULL_TABLE, "Pool Easy 200", "Pool Easy"),
         "line 3: expected \"family difficulty length\""},
        {replace(FULL_TABLE, "Pool Easy 200", "Pool Easy 200 m"),
         "line 3: expected \"family difficulty length\""},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(courses::CourseTable::Parse(c.text, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

// Loading assets by path and kind: failures are one clear error line and count as not found.
#include "engine/assets/asset_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asset_test_components.h"
#include "asset_test_paths.h"
#include "engine/assets/template.h"
#include "engine/platform/log.h"

namespace {

using engine::AssetDatabase;
using engine::Template;
using engine::log::Capture;

// Checks how an AssetDatabase turns a path and a wanted type into a shared asset, and what it does
// on misses, other kinds, parse failures, refused paths and repeated loads. The fixture gives each
// test its own database, with the overlay folder ahead of the content folder, and registers two
// small kinds: one built from a file path, which counts its loads, and one built from parsed JSON.
// Tests capture the log around their loads, because a broken file gives null plus an error line
// while a plain miss gives null alone. The last test uses the process-wide database instead.
struct TestClip : engine::Asset {
    std::filesystem::path file;
};

struct TestMaterial : engine::Asset {
    std::string color;
};

// Keeps the logged order and drops other levels, so the warning for a refused path does not count
// as an error.
std::vector<std::string> ErrorLines(const Capture& capture) {
    std::vector<std::string> out;
    for (const auto& line : capture.Lines())
        if (line.level == engine::log::Level::ERROR) out.push_back(line.text);
    return out;
}

class AssetDatabaseTest : public ::testing::Test {
protected:
    AssetDatabaseTest() {
        // The order is the search order: the first folder that has a path wins.
        db.UseFolders({asset_test::OverlayFixtures(), asset_test::ContentFixtures()});
        db.RegisterFileKind("clip", ".wav",
                            [this](const std::filesystem::path& file, std::string&) {
                                // Counts runs of the parser, not requests, which lets tests tell a
                                // cached clip from one read again.
                                ++clipLoads;
                                auto clip = std::make_shared<TestClip>();
                                clip->file = file;
                                return clip;
                            });
        // A parser reports failure by filling error and returning null. The text starts at the
        // JSON path only, since the database puts the file name in front when it logs the line.
        db.RegisterJsonKind("material",
                            [](const engine::Json& doc,
                               std::string& error) -> std::shared_ptr<const engine::Asset> {
                                if (!doc.contains("color") || !doc["color"].is_string()) {
                                    error = "/color: expected a text";
                                    return nullptr;
                                }
                                auto material = std::make_shared<TestMaterial>();
                                material->color = doc["color"];
                                return material;
                            });
    }
    AssetDatabase db;
    int clipLoads = 0;
};

TEST_F(AssetDatabaseTest, MalformedFilesGiveNullAndOneErrorLineWithFileAndJsonPath) {
    struct Case {
        const char* path;
        const char* expected;  // the error line holds this
    };
    const Case cases[] = {
        {"Bad/BrokenJson", "Bad/BrokenJson.json: parse error at line 3"},
        {"Bad/MissingName", "Bad/MissingName.json: /children/0/name: missing"},
        {"Bad/UnknownType",
         "Bad/UnknownType.json: /children/0/components/0/type: unknown component type "
         "\"NoSuchComponent\""},
        {"Bad/UnknownField",
         "Bad/UnknownField.json: /components/0/fields/sped: AssetTestMover has no field \"sped\""},
        {"Bad/UnknownMember", "Bad/UnknownMember.json: /children/0/positon: unknown member"},
        {"Bad/WrongValueType",
         "Bad/WrongValueType.json: /children/0/components/1/fields/speed: expected a number"},
        {"Bad/BadPosition",
         "Bad/BadPosition.json: /children/0/position: expected a list of 3 numbers"},
        {"Bad/BadReference",
         "Bad/BadReference.json: /components/0/fields/target: no object \"Body/HandR\""},
        {"Bad/EmptySegmentReference",
         "Bad/EmptySegmentReference.json: /components/0/fields/chain: no object \"Body//HandL\""},
        {"Bad/MissingComponent",
         "Bad/MissingComponent.json: /components/0/fields/mover: \"Body\" has no component"},
        {"Bad/WrongKind", "Bad/WrongKind.json: /kind: unknown asset kind \"templat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture for each case keeps the count of one error line from including earlier
        // cases.
        Capture capture;
        EXPECT_EQ(db.Load<Template>(c.path), nullptr);
        // The untyped load shares the remembered failure of the typed one, so the file is not
        // reported twice.
        EXPECT_EQ(db.LoadAny(c.path), nullptr);  // remembered: no second line
        const auto errors = ErrorLines(capture);
        // Stops the test here if no line was logged, as errors[0] would then not exist.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

// Asking for the wrong type looks the same to the caller as asking for a file that is not there:
// null, with no error line. The later loads use the same paths with the right types and succeed,
// so a mismatch is not remembered as a failure of the path.
TEST_F(AssetDatabaseTest, AnotherKindAtThePathCountsAsNotFound) {
    Capture capture;
    EXPECT_EQ(db.Load<Template>("Sounds/Splash"), nullptr);
    EXPECT_EQ(db.Load<Template>("Materials/Water"), nullptr);
    EXPECT_EQ(db.Load<TestClip>("Prefabs/Swimmer"), nullptr);
    EXPECT_EQ(db.Load<Template>("Prefabs/NotThere"), nullptr);
    EXPECT_TRUE(ErrorLines(capture).empty());

    const auto clip = db.Load<TestClip>("Sounds/Splash");
    ASSERT_NE(clip, nullptr);
    // The parsers set neither path nor kind; the database fills in both. The path has no
    // extension, and the kind is the name it was registered under.
    EXPECT_EQ(clip->Path(), "Sounds/Splash");
    EXPECT_EQ(clip->Kind(), "clip");
    EXPECT_EQ(clip->file.filename(), "Splash.wav");
    const auto material = db.Load<TestMaterial>("Materials/Water");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Kind(), "material");
    EXPECT_EQ(material->color, "#3080ff");
    const auto swimmer = db.Load<Template>("Prefabs/Swimmer");
    ASSERT_NE(swimmer, nullptr);
    EXPECT_EQ(swimmer->Kind(), "template");
    EXPECT_EQ(swimmer->Path(), "Prefabs/Swimmer");
}

TEST_F(AssetDatabaseTest, CachesByPathUntilCleared) {
    const auto first = db.Load<Template>("Prefabs/Swimmer");
    ASSERT_NE(first, nullptr);
    // Pointers are compared, so this asks for the same object and not merely equal content. The
    // untyped load goes through the same cache.
    EXPECT_EQ(db.Load<Template>("Prefabs/Swimmer"), first);
    EXPECT_EQ(db.LoadAny("Prefabs/Swimmer"), first);
    db.Load<TestClip>("Sounds/Splash");
    db.Load<TestClip>("Sounds/Splash");
    EXPECT_EQ(clipLoads, 1);

    db.ClearCache();
    const auto again = db.Load<Template>("Prefabs/Swimmer");
    ASSERT_NE(again, nullptr);
    // first is still held here, so the new template cannot have been given the same address and
    // the comparison is reliable.
    EXPECT_NE(again, first);
}

// An asset used once is not kept: each unkept load reads the file again and lives only while
// held, while one the cache keeps already is shared rather than read a second time.
TEST_F(AssetDatabaseTest, UnkeptLoadsLeaveNothingInTheCache) {
    // The returned shared pointer dies at the end of this statement. The weak pointer can be
    // expired only if the cache kept no reference of its own.
    std::weak_ptr<const Template> unkept = db.LoadUnkept<Template>("Prefabs/Swimmer");
    EXPECT_TRUE(unkept.expired());
    const auto held = db.LoadUnkept<Template>("Prefabs/Swimmer");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Path(), "Prefabs/Swimmer");
    EXPECT_NE(db.LoadUnkept<Template>("Prefabs/Swimmer"), held);
    db.LoadUnkept<TestClip>("Sounds/Splash");
    db.LoadUnkept<TestClip>("Sounds/Splash");
    EXPECT_EQ(clipLoads, 2);

    const auto kept = db.Load<Template>("Prefabs/Swimmer");
    // A kept load does not adopt the unkept copy still held by the test; it makes its own, which
    // later unkept loads then share.
    EXPECT_NE(kept, held);
    EXPECT_EQ(db.LoadUnkept<Template>("Prefabs/Swimmer"), kept);
    // Not found stays not found, and another kind at the path counts as not found, as for Load.
    EXPECT_EQ(db.LoadUnkept<Template>("Prefabs/NotThere"), nullptr);
    EXPECT_EQ(db.LoadUnkept<Template>("Sounds/Splash"), nullptr);
}

// The extension may be given with or without its dot. A path that climbs out of the folders gives
// false like a missing file, but also logs a warning, hence the single count at the end.
TEST_F(AssetDatabaseTest, HasFileLooksInEveryFolderWithoutReading) {
    struct Case {
        const char* path;
        const char* extension;
        bool found;
    } cases[] = {{"Prefabs/Swimmer", ".json", true}, {"Prefabs/Shadowed", "json", true},
                 {"Bad/BrokenJson", ".json", true},  {"Sounds/Splash", ".wav", true},
                 {"Sounds/Splash", ".json", false},  {"Prefabs/NotThere", ".json", false},
                 {"../Outside", ".json", false}};
    Capture capture;
    for (const Case& c : cases)
        EXPECT_EQ(db.HasFile(c.path, c.extension), c.found) << c.path << c.extension;
    // Splash.wav was found, yet its parser never ran.
    EXPECT_EQ(clipLoads, 0);
    EXPECT_TRUE(ErrorLines(capture).empty());  // the broken file is not parsed
    EXPECT_EQ(capture.Count("refused content path"), 1);
}

TEST_F(AssetDatabaseTest, OverlayIsSearchedFirst) {
    const auto shadowed = db.Load<Template>("Prefabs/Shadowed");
    ASSERT_NE(shadowed, nullptr);
    EXPECT_EQ(shadowed->Name(), "FromOverlay");
    // The content folder still serves what the overlay lacks.
    EXPECT_NE(db.Load<Template>("Prefabs/Swimmer"), nullptr);
}

TEST_F(AssetDatabaseTest, FailingParsersAreContained) {
    // Registering a kind name again replaces the fixture's parser. One replacement fails by
    // throwing and the other by returning null with an error, and both must end as a null asset
    // and one error line.
    db.RegisterJsonKind(
        "material",
        [](const engine::Json& doc, std::string&) -> std::shared_ptr<const engine::Asset> {
            (void)doc.at("no such member");  // throws
            return nullptr;
        });
    db.RegisterFileKind("clip", "wav",
                        [](const std::filesystem::path&,
                           std::string& error) -> std::shared_ptr<const engine::Asset> {
                            error = "not a RIFF file";
                            return nullptr;
                        });
    Capture capture;
    EXPECT_EQ(db.LoadAny("Materials/Water"), nullptr);
    EXPECT_EQ(db.LoadAny("Sounds/Splash"), nullptr);
    const auto errors = ErrorLines(capture);
    ASSERT_EQ(errors.size(), 2u);
    // Searching backwards from position 0 tests for a prefix. Only the prefix is compared because
    // the rest comes from the thrown exception.
    EXPECT_EQ(errors[0].rfind("Materials/Water.json: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "Sounds/Splash.wav: not a RIFF file");
}

TEST_F(AssetDatabaseTest, UnsafePathsAreRefusedWithAWarning) {
    Capture capture;
    EXPECT_EQ(db.LoadAny("../Outside"), nullptr);
    // The first \"..\" only undoes Prefabs; the second leaves the content folder.
    EXPECT_EQ(db.Load<Template>("Prefabs/../../Outside"), nullptr);
    EXPECT_EQ(capture.Count("refused content path"), 2);
    EXPECT_TRUE(ErrorLines(capture).empty());
}

TEST_F(AssetDatabaseTest, ListAllWalksEveryAssetOnceOverlayFirst) {
    const auto listing = db.ListAll();
    std::vector<std::string> names;
    // The extension carries its own dot, so joining the two gives a file name, and the sort order
    // below is that of the joined text.
    for (const auto& entry : listing) names.push_back(entry.path + entry.extension);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "Prefabs/Shadowed.json"), 1);
    // BrokenJson is listed although it cannot be parsed, so an entry here does not promise that a
    // load will succeed.
    for (const char* expected : {"Prefabs/Swimmer.json", "Sounds/Splash.wav",
                                 "Materials/Water.json", "Bad/BrokenJson.json"})
        EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Prefabs/notes.txt"), 0);
    for (const auto& entry : listing) {
        if (entry.path == "Prefabs/Shadowed") {
            // Two steps up drop the file name and then Prefabs, which leaves the content root the
            // entry came from.
            EXPECT_EQ(entry.file.parent_path().parent_path(), asset_test::OverlayFixtures());
        }
    }
}

TEST(AssetsTest, ProcessDatabaseCanBePointedAtFixtures) {
    engine::Assets().UseFolders({asset_test::ContentFixtures()});
    const auto swimmer = engine::Assets().Load<Template>("Prefabs/Swimmer");
    // Resetting comes before the assertions because a failed ASSERT returns at once and would
    // leave the process on the fixture folder. The template stays usable, as the shared pointer
    // keeps it alive.
    engine::Assets().ResetFolders();
    ASSERT_NE(swimmer, nullptr);
    EXPECT_EQ(swimmer->Name(), "Swimmer");
}

}  // namespace

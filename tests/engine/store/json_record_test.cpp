// Records to JSON text and back, and the one warning for text that does not fit.
#include "engine/store/json_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace engine {
namespace {

struct Lap {
    int number = 0;
    float seconds = 0;
    // Floats are compared exactly here. That works for the test laps because 31.5 and 30.25 have
    // exact binary forms, and the text must bring back the same values.
    bool operator==(const Lap&) const = default;
};
// Generates the to_json and from_json that the library finds by argument type. A field missing
// from this list would be neither written nor read, and in this strict form a listed field absent
// from the text throws.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Lap, number, seconds)

struct RaceResult {
    std::string swimmer;
    std::vector<Lap> laps;
    bool personalBest = false;
    bool operator==(const RaceResult&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RaceResult, swimmer, laps, personalBest)

// Missing fields keep these values, so settings saved by an older build still read.
struct Settings {
    float musicVolume = 0.8f;
    std::string language = "en";
    int difficulty = 1;
};
// This form takes an absent field from a default-constructed Settings, so the member initialisers
// above are the fallback values.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Settings, musicVolume, language, difficulty)

const RaceResult RESULT{"Mira \xF0\x9F\x8F\x8A \"fast\"", {{1, 31.5f}, {2, 30.25f}}, true};

TEST(JsonRecord, RoundTripsCompactAndPretty) {
    const std::string compact = ToJsonText(RESULT);
    // A line break in the data would be escaped, so a raw one could only come from the layout.
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    EXPECT_EQ(FromJsonText<RaceResult>(compact), RESULT);

    const std::string pretty = ToJsonText(RESULT, true);
    // Pretty text puts each member on its own line, and the fields of the outermost object are
    // indented by two spaces.
    EXPECT_NE(pretty.find("\n  \"laps\""), std::string::npos) << pretty;
    EXPECT_EQ(FromJsonText<RaceResult>(pretty), RESULT);
}

TEST(JsonRecord, MissingFieldsKeepDefaultsWhereTheRecordAllowsIt) {
    const auto settings = FromJsonText<Settings>(R"({"language": "de"})");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->language, "de");
    EXPECT_EQ(settings->musicVolume, 0.8f);
    EXPECT_EQ(settings->difficulty, 1);
}

TEST(JsonRecord, InvalidUtf8IsReplacedInsteadOfThrowing) {
    const RaceResult bad{"bad \xFF byte", {}, false};
    const auto back = FromJsonText<RaceResult>(ToJsonText(bad));
    ASSERT_TRUE(back);
    // The byte FF can never occur in UTF-8. It comes back as EF BF BD, the encoding of the
    // replacement character U+FFFD, so the record is readable but not equal to the one saved.
    EXPECT_EQ(back->swimmer, "bad \xEF\xBF\xBD byte");
}

TEST(JsonRecord, TextThatDoesNotFitGivesNulloptAndOneWarning) {
    struct Case {
        const char* text;
        const char* problem;  // a fragment of nlohmann's message
    };
    // Three kinds of misfit: text that is not complete JSON, valid JSON of the wrong type, even
    // deep inside a lap, and a required field left out. The last case lacks only personalBest.
    const Case cases[] = {
        {"", "parse_error"},
        {"{\"swimmer\": \"Mira\", ", "parse_error"},
        {"not json", "parse_error"},
        {"[1, 2]", "type_error"},
        {R"({"swimmer": 5, "laps": [], "personalBest": true})", "type_error"},
        {R"({"swimmer": "Mira", "laps": [{"number": "one", "seconds": 1}], "personalBest": true})",
         "type_error"},
        {R"({"swimmer": "Mira", "laps": []})", "out_of_range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each case and before the call, so it holds the lines of this one parse.
        log::Capture capture;
        EXPECT_EQ(FromJsonText<RaceResult>(c.text), std::nullopt);
        // Fatal, because the checks below index the first line.
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].level, log::Level::WARNING);
        EXPECT_EQ(capture.Count(c.problem), 1) << capture.Lines()[0].text;
    }
}

}  // namespace
}  // namespace engine

// Reading the course table: one "family difficulty length" row per line, '#' comments.
#include "courses/course_table.h"

#include <sstream>

#include "courses/text_file.h"

namespace courses {

namespace {

// Turns the text of the course table into a complete grid of lengths, or into an error message and
// no table. Load reads the file and hands its text to Parse, which drops comments, checks the rows
// and marks in a local grid which pairs it has met. A table is returned only once every family and
// difficulty pair has been met. The word lists work both ways: an enum value indexes them to give
// its word, and a word's position gives the index back, so their order must follow the enums.
constexpr std::array<std::string_view, FAMILY_COUNT> FAMILY_WORDS = {"Pool", "Ocean", "River",
                                                                     "Ocean6People"};
constexpr std::array<std::string_view, DIFFICULTY_COUNT> DIFFICULTY_WORDS = {"Easy", "Normal",
                                                                             "Hard"};

// The match is exact, case included: "River" gives 2 among the families, "river" gives -1.
template <size_t N>
int IndexOf(const std::array<std::string_view, N>& words, std::string_view word) {
    for (size_t i = 0; i < N; ++i)
        if (words[i] == word) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string_view FamilyWord(Family family) { return FAMILY_WORDS[static_cast<size_t>(family)]; }

std::string_view DifficultyWord(Difficulty difficulty) {
    return DIFFICULTY_WORDS[static_cast<size_t>(difficulty)];
}

std::optional<CourseTable> CourseTable::Parse(std::string_view text, std::string& error) {
    CourseTable table;
    std::array<std::array<bool, DIFFICULTY_COUNT>, FAMILY_COUNT> seen{};
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string family, difficulty, rest;
        double length = 0.0;
        // Blank and comment-only lines are skipped but still counted, so errors name the line as
        // it stands in the file.
        if (!(words >> family)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        // A fourth word fails the row too, so "Pool Easy 200 m" is rejected instead of losing its
        // tail.
        if (!(words >> difficulty >> length) || (words >> rest)) {
            error = where + "expected \"family difficulty length\"";
            return std::nullopt;
        }
        const int f = IndexOf(FAMILY_WORDS, family);
        const int d = IndexOf(DIFFICULTY_WORDS, difficulty);
        if (f < 0 || d < 0) {
            error = where + "unknown " +
                    (f < 0 ? "family \"" + family + "\"" : "difficulty \"" + difficulty + "\"");
            return std::nullopt;
        }
        if (length <= 0.0) {
            error = where + "the length must be positive";
            return std::nullopt;
        }
        if (seen[f][d]) {
            error = where + family + " " + difficulty + " is given twice";
            return std::nullopt;
        }
        seen[f][d] = true;
        table.lengths_[f][d] = length;
    }
    for (int f = 0; f < FAMILY_COUNT; ++f)
        for (int d = 0; d < DIFFICULTY_COUNT; ++d)
            if (!seen[f][d]) {
                error = std::string(FAMILY_WORDS[f]) + " " + std::string(DIFFICULTY_WORDS[d]) +
                        " has no length";
                return std::nullopt;
            }
    return table;
}

std::optional<CourseTable> CourseTable::Load(const std::filesystem::path& file,
                                             std::string& error) {
    const auto text = ReadTextFile(file, error);
    if (!text) return std::nullopt;
    auto table = Parse(*text, error);
    // Only Parse errors get the path put in front; the message from ReadTextFile already holds it.
    if (!table) error = file.string() + ": " + error;
    return table;
}

}  // namespace courses

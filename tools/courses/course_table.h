// The course lengths per environment family and difficulty, read from tools/courses/courses.txt
// by the content generators.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace courses {

// The families of environments: one per zone, and the six-swimmer ocean courses.
enum class Family { POOL = 0, OCEAN = 1, RIVER = 2, OCEAN_6PEOPLE = 3 };
enum class Difficulty { EASY = 0, NORMAL = 1, HARD = 2 };

inline constexpr int FAMILY_COUNT = 4;
inline constexpr int DIFFICULTY_COUNT = 3;

// As written in the table and in environment names: "Pool", "Ocean", "River", "Ocean6People".
std::string_view FamilyWord(Family family);
// "Easy", "Normal", "Hard".
std::string_view DifficultyWord(Difficulty difficulty);

class CourseTable {
public:
    // Every row present exactly once with a positive length, or nothing with `error` set to
    // "line N: what is wrong".
    static std::optional<CourseTable> Parse(std::string_view text, std::string& error);
    static std::optional<CourseTable> Load(const std::filesystem::path& file, std::string& error);

    // Distance from the start to the finish, in world units.
    double Length(Family family, Difficulty difficulty) const {
        return lengths_[static_cast<size_t>(family)][static_cast<size_t>(difficulty)];
    }

private:
    std::array<std::array<double, DIFFICULTY_COUNT>, FAMILY_COUNT> lengths_{};
};

}  // namespace courses

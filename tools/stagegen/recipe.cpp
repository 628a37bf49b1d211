// Reading the stage recipe: "stage difficulty item; item; ..." a line, '#' comments.
#include "stagegen/recipe.h"

#include <array>
#include <cmath>
#include <sstream>

#include "courses/text_file.h"

namespace stagegen {

namespace {

// Turns recipe text into one row per stage and stops at the first fault, with a message that says
// where it lies. Parse cuts comments, reads the stage and difficulty, then splits the rest at
// semicolons; each item becomes a Words cursor that ReadGems or ReadTrap consumes up to End. Those
// readers return false and leave the reason in the cursor; Parse puts line, stage and item before
// it, and Load the file name. Positions in these word tables are cast to and from the enums, so
// both must keep the same order.
constexpr std::array<std::string_view, TRAP_KIND_COUNT> TRAP_WORDS = {
    "jump", "dive", "chase", "float", "shark", "shark_chase"};
constexpr std::array<std::string_view, 7> HAZARD_WORDS = {"anchor", "diver", "boat", "jetski",
                                                          "buoy",   "fin",   "shark"};
constexpr std::array<std::string_view, 3> PATTERN_WORDS = {"line", "deep", "arc"};
constexpr std::array<std::string_view, 3> DIFFICULTY_WORDS = {"easy", "normal", "hard"};

template <size_t N>
int IndexOf(const std::array<std::string_view, N>& words, std::string_view word) {
    for (size_t i = 0; i < N; ++i)
        if (words[i] == word) return static_cast<int>(i);
    return -1;
}

// Stripping '\r' as well lets files with CRLF line ends read the same, since getline leaves that
// character on the line.
std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// A whole number or a decimal, nothing after it; finite.
bool ReadNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    std::istringstream in{std::string(word)};
    double value = 0.0;
    char rest = 0;
    // Extracting one more character succeeds only if something follows the number, so "3x" is
    // refused. `out` is written only on success.
    if (!(in >> value) || (in >> rest) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// One item's words, read left to right, with the reason of the first fault.
class Words {
public:
    explicit Words(const std::string& item) {
        std::istringstream in(item);
        for (std::string w; in >> w;) words_.push_back(w);
    }
    bool Done() const { return next_ >= words_.size(); }
    // Past the end this gives an empty string, so a missing word fails in the caller's own check
    // and needs no separate test.
    std::string Next() { return Done() ? std::string() : words_[next_++]; }
    std::string Peek() const { return Done() ? std::string() : words_[next_]; }

    std::string error;

    // The first message wins, and the constant false lets a reader report and leave in one return
    // statement.
    bool Fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    // "40%" becomes {40, true} and "250" becomes {250, false}; a share stays in percent, not as a
    // fraction. A place in units has no upper limit here, because the course length is not known
    // while reading.
    bool Place(stagegen::Place& out, std::string_view what) {
        std::string word = Next();
        const bool share = !word.empty() && word.back() == '%';
        if (share) word.pop_back();
        double value = 0.0;
        if (!ReadNumber(word, value))
            return Fail("expected " + std::string(what) + " as a share (\"40%\") or in units");
        if (value < 0.0 || (share && value > 100.0))
            return Fail(std::string(what) + " lies outside the course");
        out = {value, share};
        return true;
    }
    bool Seconds(double& out) {
        std::string word = Next();
        // The empty test must come first, since back() on an empty string is undefined. A lone "s"
        // leaves an empty number and fails too.
        if (word.empty() || word.back() != 's' || !ReadNumber(word.substr(0, word.size() - 1), out))
            return Fail("expected a duration in seconds (\"3.5s\")");
        if (out <= 0.0) return Fail("the duration must be positive");
        return true;
    }
    bool Positive(double& out, std::string_view what) {
        if (!ReadNumber(Next(), out) || out <= 0.0)
            return Fail("expected a positive number after \"" + std::string(what) + "\"");
        return true;
    }
    bool End() {
        if (!Done()) return Fail("unexpected \"" + Next() + "\"");
        return true;
    }

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
};

bool ReadGems(Words& w, GemRow& gem) {
    const std::string word = w.Next();
    const int pattern = IndexOf(PATTERN_WORDS, word);
    if (pattern < 0) return w.Fail("unknown gem pattern \"" + word + "\" (line, deep or arc)");
    gem.pattern = static_cast<GemPattern>(pattern);
    if (gem.pattern == GemPattern::ARC) {
        if (!w.Place(gem.from, "the arc's place")) return false;
        gem.to = gem.from;
    } else {
        // "from-to": split at the dash that follows the first number.
        const std::string span = w.Next();
        // Searching from position 1 keeps a leading minus out of the split: "-5-20" divides into
        // "-5" and "20", and Place then rejects the negative start. The span must be one word, so
        // "10% - 30%" fails for want of a dash in "10%".
        const size_t dash = span.find('-', 1);
        if (dash == std::string::npos) return w.Fail("expected a span of the course (\"10%-30%\")");
        Words from(span.substr(0, dash)), to(span.substr(dash + 1));
        // Each half has its own cursor, so its reason has to be copied into `w`, the only one
        // Parse looks at. If the start fails the end is not read, which leaves exactly one error
        // set.
        if (!from.Place(gem.from, "the span's start") || !to.Place(gem.to, "the span's end"))
            return w.Fail(from.error.empty() ? to.error : from.error);
        // The ends can be compared only in the same measure; without this test 10% and 200 units
        // would be ordered by their bare numbers.
        if (gem.from.share != gem.to.share)
            return w.Fail("give both ends of a span as shares or both in units");
        if (gem.to.value <= gem.from.value) return w.Fail("the span must run forward");
    }
    // Without this word gem.every keeps the value GemRow starts with.
    if (w.Peek() == "every") {
        w.Next();
        if (!w.Positive(gem.every, "every")) return false;
    }
    return w.End();
}

// Reads kind, then a hazard or side where the kind needs one, then place, duration and an optional
// lead. The hazard follows from the kind except for chase and float, which name theirs.
bool ReadTrap(Words& w, const std::string& kindWord, TrapRow& trap) {
    const int kind = IndexOf(TRAP_WORDS, kindWord);
    if (kind < 0) {
        if (kindWord == "shark2") return w.Fail("shark2 plays nothing; use another trap");
        return w.Fail("unknown item \"" + kindWord +
                      "\" (gems, jump, dive, chase, float, shark or shark_chase)");
    }
    trap.kind = static_cast<TrapKind>(kind);
    switch (trap.kind) {
        case TrapKind::JUMP:
            trap.hazard = Hazard::ANCHOR;
            break;
        case TrapKind::DIVE:
            trap.hazard = Hazard::DIVER;
            break;
        case TrapKind::CHASE:
        case TrapKind::FLOAT: {
            const bool chase = trap.kind == TrapKind::CHASE;
            const std::string word = w.Next();
            const int hazard = IndexOf(HAZARD_WORDS, word);
            // An unknown word has index -1, which matches no hazard, so this test also guards the
            // cast below.
            const bool fits = chase ? (hazard == static_cast<int>(Hazard::BOAT) ||
                                       hazard == static_cast<int>(Hazard::JETSKI))
                                    : (hazard == static_cast<int>(Hazard::BUOY) ||
                                       hazard == static_cast<int>(Hazard::FIN));
            if (!fits)
                return w.Fail(std::string(chase ? "chase" : "float") + " needs " +
                              (chase ? "boat or jetski" : "buoy or fin") + ", not \"" + word +
                              "\"");
            trap.hazard = static_cast<Hazard>(hazard);
            break;
        }
        case TrapKind::SHARK: {
            const std::string side = w.Next();
            if (side != "left" && side != "right")
                return w.Fail("shark needs its side, left or right, not \"" + side + "\"");
            trap.left = side == "left";
            trap.hazard = Hazard::SHARK;
            break;
        }
        case TrapKind::SHARK_CHASE:
            trap.hazard = Hazard::SHARK;
            break;
    }
    if (!w.Place(trap.at, "the trap's place") || !w.Seconds(trap.duration)) return false;
    if (w.Peek() == "lead") {
        w.Next();
        // The jumping shark always crosses the lane 3 units beyond its trap.
        if (trap.kind == TrapKind::SHARK) return w.Fail("a jumping shark's lead is fixed");
        // A local takes the number, so trap.lead changes only once it has proved positive.
        double lead = 0.0;
        if (!w.Positive(lead, "lead")) return false;
        trap.lead = lead;
    }
    return w.End();
}

}  // namespace

// The three lookups index without a bounds check, so the argument must be a real enumerator. The
// views point at string literals and stay valid for the whole run.
std::string_view TrapWord(TrapKind kind) { return TRAP_WORDS[static_cast<size_t>(kind)]; }
std::string_view HazardWord(Hazard hazard) { return HAZARD_WORDS[static_cast<size_t>(hazard)]; }
std::string_view PatternWord(GemPattern pattern) {
    return PATTERN_WORDS[static_cast<size_t>(pattern)];
}

std::optional<Recipe> Recipe::Parse(std::string_view text, std::string& error) {
    Recipe recipe;
    std::istringstream lines{std::string(text)};
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // The comment goes before the line is split, so a semicolon inside it starts no item.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (Trim(line).empty()) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        StageRow row;
        row.line = number;
        // The stage and the difficulty, then the items after them.
        std::istringstream head(line);
        std::string stageWord, difficultyWord;
        head >> stageWord >> difficultyWord;
        double stage = 0.0;
        if (!ReadNumber(stageWord, stage) || stage != std::floor(stage)) {
            error = where + "expected \"stage difficulty items\", the stage a whole number";
            return std::nullopt;
        }
        row.stage = static_cast<int>(stage);
        // Rows must run 1, 2, 3 and so on: after four stages only 5 is accepted, which rules out
        // gaps, duplicates and reordering.
        const int expected = static_cast<int>(recipe.stages.size()) + 1;
        if (row.stage != expected) {
            error = where + "expected stage " + std::to_string(expected) + ", found " + stageWord;
            return std::nullopt;
        }
        if (row.stage > STAGE_COUNT) {
            error = where + "there are only " + std::to_string(STAGE_COUNT) + " stages";
            return std::nullopt;
        }
        const int difficulty = IndexOf(DIFFICULTY_WORDS, difficultyWord);
        if (difficulty < 0) {
            error = where + "unknown difficulty \"" + difficultyWord + "\" (easy, normal or hard)";
            return std::nullopt;
        }
        row.difficulty = static_cast<Difficulty>(difficulty);

        std::string items;
        std::getline(head, items);
        std::istringstream list(items);
        std::string item;
        for (int index = 1; std::getline(list, item, ';'); ++index) {
            item = Trim(item);
            // Empty items are skipped, so a trailing semicolon is fine, and a stage with no items
            // at all is kept as a row without gems or traps.
            if (item.empty()) continue;
            Words w(item);
            const std::string first = w.Next();
            bool ok = false;
            if (first == "gems") {
                GemRow gem;
                ok = ReadGems(w, gem);
                if (ok) row.gems.push_back(gem);
            } else {
                TrapRow trap;
                ok = ReadTrap(w, first, trap);
                if (ok) row.traps.push_back(trap);
            }
            if (!ok) {
                error =
                    where + "stage " + std::to_string(row.stage) + ", \"" + item + "\": " + w.error;
                return std::nullopt;
            }
        }
        recipe.stages.push_back(std::move(row));
    }
    // Surplus stages were refused inside the loop, so this catches a recipe that ends too early,
    // including an empty one.
    if (recipe.stages.size() != STAGE_COUNT) {
        error = "the recipe has " + std::to_string(recipe.stages.size()) + " stages, expected " +
                std::to_string(STAGE_COUNT);
        return std::nullopt;
    }
    return recipe;
}

std::optional<Recipe> Recipe::Load(const std::filesystem::path& file, std::string& error) {
    const auto text = courses::ReadTextFile(file, error);
    if (!text) return std::nullopt;
    auto recipe = Parse(*text, error);
    // Only parse errors get the file name here; a read error is passed on as ReadTextFile left it.
    if (!recipe) error = file.string() + ": " + error;
    return recipe;
}

}  // namespace stagegen

/*
 * Turns script text into a list of checked commands, and a command back into JSON for the trace.
 * ParseAutomationScript goes line by line: it cuts comments, splits on whitespace, picks a branch
 * by the first word and checks the arguments, giving up at the first error with its line number.
 * Verbs that are not built in go to the registered extensions, which parse their own arguments.
 * Field paths become steps through ParseFieldPath, the form AutomationDriver::PressField walks.
 */
#include "engine/automation/automation_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/automation/script_extensions.h"
#include "engine/platform/local_clock.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// Splits on any run of whitespace, which also drops the carriage return of a CRLF line. There is
// no quoting, so an argument cannot contain a space.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// A finite number (from_chars also reads "nan" and "inf", which no command takes).
bool ParseNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over; "clock +60"
    // depends on it.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // Requiring the end of the text refuses "5s". `out` may already have been written by then, so
    // its value means nothing after a false.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Both bounds are included. An out-of-range number is still left in `out`, so callers drop it when
// this returns false.
bool ParseNumberIn(const std::string& text, double low, double high, double& out) {
    return ParseNumber(text, out) && out >= low && out <= high;
}

// Streams drop trailing zeros, so an error text says 30 where std::to_string would give 30.000000.
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Whole numbers only: "1.5" stops at the dot and is refused, as is a value too large for int.
// Unlike ParseNumber, it takes no plus sign.
bool ParseInt(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Plain ranges instead of isalpha, so the result does not depend on the locale and a negative char
// is simply no match.
bool IsNameStart(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}
bool IsNameChar(char ch) { return IsNameStart(ch) || (ch >= '0' && ch <= '9'); }

// A name at `at`, moving past it; empty when there is none.
std::string ReadName(std::string_view text, size_t& at) {
    // In "rows[2]" from 0 this gives "rows" and leaves `at` at 4, on the bracket. When no name
    // starts there, `at` does not move.
    const size_t start = at;
    if (at < text.size() && IsNameStart(text[at]))
        while (at < text.size() && IsNameChar(text[at])) ++at;
    return std::string(text.substr(start, at - start));
}

}  // namespace

// Gives code outside this file the same range check the built-in commands use.
bool ParseScriptNumber(const std::string& text, double low, double high, double& out) {
    return ParseNumberIn(text, low, high, out);
}

// "rows[2].button" becomes three steps: the name rows, the index 2 and the name button. A path
// must open with a name, and an empty name, an unclosed bracket or any other character between
// steps refuses the whole text.
std::optional<std::vector<FieldStep>> ParseFieldPath(std::string_view text) {
    std::vector<FieldStep> steps;
    size_t at = 0;
    std::string first = ReadName(text, at);
    if (first.empty()) return std::nullopt;
    steps.push_back({std::move(first)});
    while (at < text.size()) {
        if (text[at] == '.') {
            ++at;
            std::string name = ReadName(text, at);
            if (name.empty()) return std::nullopt;
            steps.push_back({std::move(name)});
        } else if (text[at] == '[') {
            const size_t close = text.find(']', at);
            if (close == std::string_view::npos) return std::nullopt;
            const std::string digits(text.substr(at + 1, close - at - 1));
            int index = -1;
            // Signs are refused before parsing because "-0" would otherwise read as a valid index
            // 0.
            if (digits.empty() || digits[0] == '+' || digits[0] == '-' ||
                !ParseInt(digits, index) || index < 0)
                return std::nullopt;
            steps.push_back({"", index});
            at = close + 1;
        } else {
            return std::nullopt;
        }
    }
    return steps;
}

// All or nothing: the first bad line sets `error` and discards the commands read so far. Empty
// text is a valid script with no commands, and `error` is untouched on success.
std::optional<std::vector<ScriptCommand>> ParseAutomationScript(std::string_view text,
                                                                std::string& error) {
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    // A command that keeps the input for the rest of the run, and its line.
    std::string lastVerb;
    int lastLine = 0;
    size_t start = 0;
    // `start` may equal the size after a final newline; that reads one last empty line and leaves
    // through the break below.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines count too, so the numbers match what an editor shows.
        ++lineNumber;
        // Cuts at the first '#' wherever it stands, so no argument can contain one.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = SplitWords(line);
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        // Returns nullopt so that each check can report and leave in a single return statement.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // Tested after the blank-line check, so comments and empty lines may still follow such a
        // command.
        if (!lastVerb.empty())
            return fail("nothing may follow \"" + lastVerb + "\" (line " +
                        std::to_string(lastLine) +
                        "), which keeps the input for the rest of the run");
        ScriptCommand c;
        c.line = lineNumber;
        const std::string& verb = words[0];
        const size_t argc = words.size() - 1;
        if (verb == "wait-frames") {
            c.kind = ScriptCommand::Kind::WAIT_FRAMES;
            // The argument count is tested first, here and in the other branches, because words[1]
            // does not exist on a line with only the verb.
            if (argc != 1 || !ParseInt(words[1], c.frames) || c.frames < 0 ||
                c.frames > MAX_SCRIPT_WAIT_FRAMES)
                return fail("wait-frames takes a whole number of frames from 0 to " +
                            std::to_string(MAX_SCRIPT_WAIT_FRAMES));
        } else if (verb == "wait-seconds") {
            c.kind = ScriptCommand::Kind::WAIT_SECONDS;
            if (argc != 1 || !ParseNumberIn(words[1], 0.0, MAX_SCRIPT_WAIT_SECONDS, c.seconds))
                return fail("wait-seconds takes a number of seconds from 0 to " +
                            Number(MAX_SCRIPT_WAIT_SECONDS));
        } else if (verb == "tap") {
            c.kind = ScriptCommand::Kind::TAP;
            double x, y;
            if (argc != 2 || !ParseNumberIn(words[1], 0.0, 1.0, x) ||
                !ParseNumberIn(words[2], 0.0, 1.0, y))
                return fail("tap takes a viewport point: two numbers from 0 to 1");
            c.point = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "back") {
            c.kind = ScriptCommand::Kind::BACK;
            if (argc != 0) return fail("back takes nothing");
        } else if (verb == "press") {
            c.kind = ScriptCommand::Kind::PRESS;
            if (argc != 1) return fail("press takes one object path");
            // Not looked up here, because the object may only come into being while the script
            // runs.
            c.path = words[1];
        } else if (verb == "press-field") {
            c.kind = ScriptCommand::Kind::PRESS_FIELD;
            // Splits at the first dot: "Shop.rows[2].button" gives the component Shop and the
            // field rows[2].button.
            const size_t dot = argc == 1 ? words[1].find('.') : std::string::npos;
            if (dot == std::string::npos)
                return fail("press-field takes one Component.field");
            c.component = words[1].substr(0, dot);
            c.field = words[1].substr(dot + 1);
            size_t nameEnd = 0;
            auto path = ParseFieldPath(c.field);
            // ReadName stops at the first character that cannot be in a name, so equal sizes mean
            // the whole text is one. An empty component would pass that test as 0 == 0, hence the
            // separate check.
            if (ReadName(c.component, nameEnd).size() != c.component.size() ||
                c.component.empty() || !path)
                return fail("press-field takes Component.field, the field as name, [N] and .name "
                            "steps");
            // Known at once: a misspelt type or field fails before anything runs.
            const TypeInfo* type = TypeRegistry::Get().Find(c.component);
            // The registry is consulted during parsing, so component types must be registered
            // before a script that names them is parsed.
            if (!type) return fail("no component type \"" + c.component + "\"");
            if (!type->FindField(path->front().name))
                return fail(c.component + " has no field \"" + path->front().name + "\"");
            // c.field keeps the path as text for DescribeCommand, while the driver uses these
            // steps.
            c.fieldPath = std::move(*path);
        } else if (verb == "wait-until") {
            c.kind = ScriptCommand::Kind::WAIT_UNTIL;
            if (argc != 3 && argc != 4)
                return fail(
                    "wait-until takes an object path, Component.field, a value and an "
                    "optional timeout");
            c.path = words[1];
            const size_t dot = words[2].find('.');
            // Refuses a dot at either end, which would leave the component or the field empty.
            if (dot == std::string::npos || dot == 0 || dot + 1 == words[2].size())
                return fail("wait-until names the field as Component.field");
            c.component = words[2].substr(0, dot);
            c.field = words[2].substr(dot + 1);
            // The last argument turns off exceptions, so bad JSON comes back as a discarded value.
            // Thus 3 is a number and true a boolean, while open becomes the text "open"; waiting
            // for the text 3 takes quotes around it.
            c.value = nlohmann::json::parse(words[3], nullptr, false);
            if (c.value.is_discarded()) c.value = words[3];  // a bare word is a text
            // The timeout in game seconds when the line gives none.
            c.seconds = 30.0;
            if (argc == 4 && (!ParseNumberIn(words[4], 0.0, MAX_SCRIPT_WAIT_SECONDS, c.seconds) ||
                              c.seconds <= 0))
                return fail("wait-until's timeout is a number of seconds above 0, up to " +
                            Number(MAX_SCRIPT_WAIT_SECONDS));
        } else if (verb == "clock") {
            if (argc == 2 && words[1] == "set") {
                c.kind = ScriptCommand::Kind::CLOCK_SET;
                c.text = words[2];
                // Parsed here only to check it; the text is kept, and AutomationDriver::SetClock
                // parses it again when the command runs.
                if (!ParseDateTime(c.text)) return fail("clock set takes YYYY-MM-DDTHH:MM:SS");
            } else if (argc == 1 && (words[1][0] == '+' || words[1][0] == '-')) {
                // The sign is required, so "clock 60" gets the usage message. Looking at
                // words[1][0] needs no length check, as SplitWords never yields an empty word.
                c.kind = ScriptCommand::Kind::CLOCK_SHIFT;
                // Beyond the clock's whole range a shift only saturates: a typo, not a test.
                constexpr double RANGE = static_cast<double>(MAX_EPOCH_SECONDS - MIN_EPOCH_SECONDS);
                if (!ParseNumberIn(words[1], -RANGE, RANGE, c.seconds))
                    return fail("clock takes +SECONDS or -SECONDS, within the clock's range");
            } else {
                return fail("clock takes +SECONDS, -SECONDS or set DATETIME");
            }
        } else if (verb == "time-scale") {
            c.kind = ScriptCommand::Kind::TIME_SCALE;
            double s;
            if (argc != 1 || !ParseNumberIn(words[1], 0.0, MAX_SCRIPT_TIME_SCALE, s))
                return fail("time-scale takes a number from 0 to " + Number(MAX_SCRIPT_TIME_SCALE));
            c.scale = static_cast<float>(s);
        } else if (const ScriptCommandHandler* handler = FindScriptCommand(verb)) {
            // Reached only when no built-in verb matched, so an extension registered under a
            // built-in's name is never called from a script.
            c.kind = ScriptCommand::Kind::EXTENSION;
            c.verb = verb;
            c.args = nlohmann::json::object();
            const std::vector<std::string> rest(words.begin() + 1, words.end());
            // The handler fills c.args and returns a text only on failure; that text then gets the
            // line number like any other error.
            if (auto why = handler->parse(rest, c.args)) return fail(*why);
            if (handler->last) {
                // Only remembered here; the error comes if a later line holds another command.
                lastVerb = verb;
                lastLine = lineNumber;
            }
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        commands.push_back(std::move(c));
        // Ends the loop after a last line without a newline.
        if (end == text.size()) break;
    }
    return commands;
}

namespace {
// Viewport points are floats; the trace shows them as written, not widened to double noise.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }
}  // namespace

// Run writes this to the trace as each command starts. The keys "line" and "command" are set for
// every kind, and the rest depend on it.
nlohmann::json DescribeCommand(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    nlohmann::json j;
    j["line"] = c.line;
    switch (c.kind) {
        case K::WAIT_FRAMES:
            j["command"] = "wait-frames";
            j["frames"] = c.frames;
            break;
        case K::WAIT_SECONDS:
            j["command"] = "wait-seconds";
            j["seconds"] = c.seconds;
            break;
        case K::TAP:
            j["command"] = "tap";
            // The float nearest 0.1 widens to about 0.100000001; rounding to six decimals gives
            // back 0.1.
            j["x"] = Rounded(c.point.x);
            j["y"] = Rounded(c.point.y);
            break;
        case K::BACK:
            j["command"] = "back";
            break;
        case K::PRESS:
            j["command"] = "press";
            j["path"] = c.path;
            break;
        case K::PRESS_FIELD:
            j["command"] = "press-field";
            // Joins the two halves the parser split at the first dot, giving the argument as it
            // was written.
            j["field"] = c.component + "." + c.field;
            break;
        case K::WAIT_UNTIL:
            j["command"] = "wait-until";
            j["path"] = c.path;
            j["field"] = c.component + "." + c.field;
            j["value"] = c.value;
            break;
        case K::CLOCK_SHIFT:
            j["command"] = "clock";
            j["seconds"] = c.seconds;
            break;
        case K::CLOCK_SET:
            // Named apart from the shift above, since both are written with the verb clock in a
            // script.
            j["command"] = "clock-set";
            j["now"] = c.text;
            break;
        case K::TIME_SCALE:
            j["command"] = "time-scale";
            j["scale"] = c.scale;
            break;
        case K::EXTENSION:
            j["command"] = c.verb;
            // Arguments are copied to the top level, except any named line or command, which would
            // replace the two keys set above. Arguments that are not an object add nothing.
            if (c.args.is_object())
                for (const auto& [key, value] : c.args.items())
                    if (key != "line" && key != "command") j[key] = value;
            break;
    }
    return j;
}

}  // namespace engine

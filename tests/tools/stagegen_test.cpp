// The stage generator: the recipe's reader refuses malformed rows with their line, the layout
// keeps every stage inside its course and playable, the shipped recipe holds the designed
// difficulty curve and uses every kind, and the templates carry what the game gathers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "courses/course_table.h"
#include "stagegen/course_objects.h"
#include "stagegen/recipe.h"
#include "stagegen/stage_course.h"
#include "stagegen/stage_generator.h"
#include "stagegen/stage_layout.h"

namespace {

using courses::Difficulty;
using courses::Family;
using stagegen::Format;
using stagegen::GemPattern;
using stagegen::Hazard;
using stagegen::Recipe;
using stagegen::TrapKind;

// The function returns a value, so it can't use the ASSERT macros. A failed load is recorded with
// ADD_FAILURE, which carries the loader's message, and the test goes on with a default table.
// Callers therefore need no error handling of their own.
courses::CourseTable ShippedCourses() {
    std::string error;
    const auto table = courses::CourseTable::Load(TIDELINE_COURSE_TABLE, error);
    if (!table) ADD_FAILURE() << error;
    return table.value_or(courses::CourseTable{});
}

// Reports a failed load the same way as ShippedCourses: the test is marked failed at once and
// continues with a default Recipe.
Recipe ShippedRecipe() {
    std::string error;
    const auto recipe = Recipe::Load(TIDELINE_STAGE_RECIPE, error);
    if (!recipe) ADD_FAILURE() << error;
    return recipe.value_or(Recipe{});
}

// A recipe of 90 bare easy stages, with `rows` (by stage number) written in their place; a
// comment line first, so stage n stands on line n + 1.
std::string RecipeText(const std::map<int, std::string>& rows, int stages = 90) {
    std::string text = "# stage difficulty items\n";
    // Only keys from 1 to `stages` are looked up, so a row stored under any other number is
    // dropped without notice. A count other than 90 is allowed on purpose, to build recipes that
    // are too short or too long.
    for (int n = 1; n <= stages; ++n) {
        const auto row = rows.find(n);
        // A replacement row is written whole, with the stage number it carries itself; the map key
        // only decides where it stands. This lets a test put "8 easy" in the place of stage 7.
        text += (row != rows.end() ? row->second : std::to_string(n) + " easy") + "\n";
    }
    return text;
}

// One parse covers both sorts of item: stage 3 carries a trap of every kind, with uneven spacing
// and a trailing comment, and stage 4 carries the three gem patterns.
TEST(StageRecipe, ReadsEveryKindOfItem) {
    std::string error;
    const auto recipe = Recipe::Parse(
        RecipeText({{3,
                     "3 hard  jump 20% 4s ; dive 30 3.5s lead 6 ; chase jetski 40% 2s ;"
                     " float fin 50% 5s ; shark left 60% 1.4s ; shark_chase 70% 2.5s  # late"},
                    {4, "4 normal gems line 3%-12% ; gems deep 40-52 every 2 ; gems arc 50%"}}),
        error);
    ASSERT_TRUE(recipe) << error;
    // ASSERT rather than EXPECT, because the lines below index the stages directly. Stage n is
    // element n - 1, so stage 3 is `stages[2]`.
    ASSERT_EQ(recipe->stages.size(), 90u);
    const stagegen::StageRow& traps = recipe->stages[2];
    EXPECT_EQ(traps.line, 4);
    EXPECT_EQ(traps.difficulty, Difficulty::HARD);
    ASSERT_EQ(traps.traps.size(), 6u);
    // A place keeps the number as written: "40%" is value 40 with `share` true, not 0.4, while
    // "30" is value 30 in course units with `share` false. Jump, dive and the two shark kinds name
    // no hazard in the row, so the reader must fill it in from the kind; chase and float take
    // theirs from the word after the kind.
    const struct {
        TrapKind kind;
        Hazard hazard;
        bool left;
        double at;
        bool share;
        double duration;
        double lead;  // 0: none given
    } expected[] = {
        {TrapKind::JUMP, Hazard::ANCHOR, false, 20, true, 4.0, 0},
        {TrapKind::DIVE, Hazard::DIVER, false, 30, false, 3.5, 6},
        {TrapKind::CHASE, Hazard::JETSKI, false, 40, true, 2.0, 0},
        {TrapKind::FLOAT, Hazard::FIN, false, 50, true, 5.0, 0},
        {TrapKind::SHARK, Hazard::SHARK, true, 60, true, 1.4, 0},
        {TrapKind::SHARK_CHASE, Hazard::SHARK, false, 70, true, 2.5, 0},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const stagegen::TrapRow& t = traps.traps[i];
        EXPECT_EQ(t.kind, expected[i].kind) << i;
        EXPECT_EQ(t.hazard, expected[i].hazard) << i;
        EXPECT_EQ(t.left, expected[i].left) << i;
        EXPECT_EQ(t.at.value, expected[i].at) << i;
        EXPECT_EQ(t.at.share, expected[i].share) << i;
        EXPECT_EQ(t.duration, expected[i].duration) << i;
        // Zero can stand for a missing lead in the table because the reader accepts only positive
        // leads.
        EXPECT_EQ(t.lead.value_or(0.0), expected[i].lead) << i;
    }
    // The three gem items differ in how they give their place. The line is a span in shares, the
    // deep row a span in units with its own spacing, and the arc a single place, which must come
    // back with `from` and `to` equal.
    const stagegen::StageRow& gems = recipe->stages[3];
    ASSERT_EQ(gems.gems.size(), 3u);
    EXPECT_EQ(gems.gems[0].pattern, GemPattern::LINE);
    EXPECT_EQ(gems.gems[0].to.value, 12.0);
    EXPECT_EQ(gems.gems[1].pattern, GemPattern::DEEP);
    EXPECT_FALSE(gems.gems[1].from.share);
    EXPECT_EQ(gems.gems[1].every, 2.0);
    EXPECT_EQ(gems.gems[2].pattern, GemPattern::ARC);
    EXPECT_EQ(gems.gems[2].from.value, gems.gems[2].to.value);
}

TEST(StageRecipe, RefusesMalformedRowsNamingTheirLine) {
    // The error is compared in full, so the wording of each message is part of what is tested:
    // rewording one in the reader means changing it here too. Errors in an item quote the whole
    // item as well as the faulty word.
    const struct {
        std::string row;  // written as stage 7, on line 8
        std::string error;
    } cases[] = {
        {"7 medium", "line 8: unknown difficulty \"medium\" (easy, normal or hard)"},
        {"8 easy", "line 8: expected stage 7, found 8"},
        {"7.5 easy", "line 8: expected \"stage difficulty items\", the stage a whole number"},
        {"7 easy jump 40%",
         "line 8: stage 7, \"jump 40%\": expected a duration in seconds (\"3.5s\")"},
        {"7 easy jump 40% 3",
         "line 8: stage 7, \"jump 40% 3\": expected a duration in seconds (\"3.5s\")"},
        {"7 easy jump 40% 0s", "line 8: stage 7, \"jump 40% 0s\": the duration must be positive"},
        {"7 easy jump 140% 3s",
         "line 8: stage 7, \"jump 140% 3s\": the trap's place lies "
         "outside the course"},
        {"7 easy jump forty 3s",
         "line 8: stage 7, \"jump forty 3s\": expected the trap's place "
         "as a share (\"40%\") or in units"},
        {"7 easy jump 40% 3s soon", "line 8: stage 7, \"jump 40% 3s soon\": unexpected \"soon\""},
        {"7 easy jump 40% 3s lead",
         "line 8: stage 7, \"jump 40% 3s lead\": expected a positive number after \"lead\""},
        {"7 easy shark 40% 2s",
         "line 8: stage 7, \"shark 40% 2s\": shark needs its side, left or right, not \"40%\""},
        {"7 easy shark left 40% 2s lead 4",
         "line 8: stage 7, \"shark left 40% 2s lead 4\": a jumping shark's lead is fixed"},
        {"7 easy chase buoy 40% 2s",
         "line 8: stage 7, \"chase buoy 40% 2s\": chase needs boat or jetski, not \"buoy\""},
        {"7 easy float 40% 2s",
         "line 8: stage 7, \"float 40% 2s\": float needs buoy or fin, not \"40%\""},
        {"7 easy shark2 40% 2s",
         "line 8: stage 7, \"shark2 40% 2s\": shark2 plays nothing; use another trap"},
        {"7 easy whirlpool 40% 2s",
         "line 8: stage 7, \"whirlpool 40% 2s\": unknown item \"whirlpool\" (gems, jump, dive, "
         "chase, float, shark or shark_chase)"},
        {"7 easy gems spiral 10%-20%",
         "line 8: stage 7, \"gems spiral 10%-20%\": unknown gem "
         "pattern \"spiral\" (line, deep or arc)"},
        {"7 easy gems line 30%-10%",
         "line 8: stage 7, \"gems line 30%-10%\": the span must run forward"},
        {"7 easy gems line 10%-120",
         "line 8: stage 7, \"gems line 10%-120\": give both ends of a span as shares or both in "
         "units"},
        {"7 easy gems line 10%",
         "line 8: stage 7, \"gems line 10%\": expected a span of the course (\"10%-30%\")"},
        {"7 easy gems line 10%-20% every -2",
         "line 8: stage 7, \"gems line 10%-20% every -2\": "
         "expected a positive number after \"every\""},
    };
    // Each case gets a fresh error string, so a message left by one case can't satisfy the next.
    // EXPECT is used so that one failing case doesn't hide those after it.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Recipe::Parse(RecipeText({{7, c.row}}), error)) << c.row;
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(Recipe::Parse(RecipeText({}, 89), error));
    EXPECT_EQ(error, "the recipe has 89 stages, expected 90");
    EXPECT_FALSE(Recipe::Parse(RecipeText({}, 91), error));
    EXPECT_EQ(error, "line 92: there are only 90 stages");
}

// The cases show a pattern repeating every ten stages: the fifth is a duel in the pool and the
// tenth a six-swimmer ocean race, while stages 1, 11, 6 and 16 are solo, the first two in the pool
// and the last two in the ocean. Difficulty is passed in separately and may be anything at any
// place in the pattern.
TEST(StageCourse, FollowsTheFormatAndZoneOfTheStageNumber) {
    const courses::CourseTable table = ShippedCourses();
    const struct {
        int stage;
        Difficulty difficulty;
        Format format;
        Family family;
    } cases[] = {
        {1, Difficulty::EASY, Format::SOLO, Family::POOL},
        {5, Difficulty::EASY, Format::DUEL, Family::POOL},
        {6, Difficulty::NORMAL, Format::SOLO, Family::OCEAN},
        {10, Difficulty::HARD, Format::SIX_SWIMMER, Family::OCEAN_6PEOPLE},
        {11, Difficulty::EASY, Format::SOLO, Family::POOL},
        {15, Difficulty::NORMAL, Format::DUEL, Family::POOL},
        {16, Difficulty::HARD, Format::SOLO, Family::OCEAN},
        {20, Difficulty::EASY, Format::SIX_SWIMMER, Family::OCEAN_6PEOPLE},
        {85, Difficulty::HARD, Format::DUEL, Family::POOL},
        {90, Difficulty::HARD, Format::SIX_SWIMMER, Family::OCEAN_6PEOPLE},
    };
    for (const auto& c : cases) {
        const stagegen::StageCourse course = stagegen::CourseOf(c.stage, c.difficulty, table);
        EXPECT_EQ(course.format, c.format) << c.stage;
        EXPECT_EQ(course.family, c.family) << c.stage;
        // The length is looked up by family and difficulty, not written out, so this check
        // survives an edit of the course table. The layout tests below do count on the easy pool
        // course being 200 long.
        EXPECT_EQ(course.length, table.Length(c.family, c.difficulty)) << c.stage;
    }
}

// One row laid out on the stage it stands for; fails the test when it does not fit.
stagegen::StageLayout LayOutRow(const std::string& row, int stage) {
    std::string error;
    // `stage` must match the number at the start of `row`, or the reader refuses the recipe before
    // any layout is tried.
    const auto recipe = Recipe::Parse(RecipeText({{stage, row}}), error);
    EXPECT_TRUE(recipe) << error;
    // A function with a result can't use ASSERT, so the failure is recorded by EXPECT and an empty
    // layout goes back. Callers that index traps or gems should check the count first, as the
    // tests below do.
    if (!recipe) return {};
    const auto layout = stagegen::LayOut(recipe->stages[stage - 1], ShippedCourses(), error);
    EXPECT_TRUE(layout) << error;
    return layout.value_or(stagegen::StageLayout{});
}

TEST(StageLayout, RefusesWhatDoesNotFitTheCourse) {
    // Stage 2: a pool course of 200 on easy.
    const struct {
        // Items only: the loop adds "2 easy " in front. Likewise `error` leaves out the line and
        // stage before it and the course length after it.
        std::string items;
        std::string error;
    } cases[] = {
        {"jump 8 4s", "jump at 8: a trap needs 12 units from the start, for the start jump"},
        {"jump 92% 4s", "jump at 92%: its hazard meets the lane at 194, within 8 of the finish"},
        {"shark_chase 87% 3s",
         "shark_chase at 87%: its hazard meets the lane at 194, within 8 of the finish"},
        {"float buoy 50% 4s lead 95",
         "float at 50%: its hazard meets the lane at 195, within 8 of the finish"},
        {"shark left 14 1.4s",
         "shark at 14: a left jumping shark within 15 units of the start "
         "would jump through the stage board"},
        {"jump 40% 4s ; dive 41% 4s", "dive at 41%: its volume is closer than 4 to the jump at 80"},
        {"gems line 0%-10%", "gems line at 0%-10%: a gem at 0 lies outside the course"},
        {"gems arc 99%", "gems arc at 99%: a gem at 200 lies outside the course"},
        {"gems line 3%-98% every 3", "gems: 64 gems, more than 60"},
    };
    // How the numbers arise on a course of 200: a jump at 92% starts at 184 and its default lead
    // of 10 takes the hazard to 194, past the limit of 200 - 8 = 192. A chasing shark at 87%
    // starts at 174 and adds its default 20, again 194. A dive at 41% is at 82, only 2 from the
    // jump at 80. Gems from 6 to 196 every 3 make 63 whole steps, so 64 gems.
    for (const auto& c : cases) {
        std::string error;
        const auto recipe = Recipe::Parse(RecipeText({{2, "2 easy " + c.items}}), error);
        // These rows are well formed, so the reader must accept them. Asserting that here keeps a
        // grammar error from being taken for the layout error under test.
        ASSERT_TRUE(recipe) << error;
        EXPECT_FALSE(stagegen::LayOut(recipe->stages[1], ShippedCourses(), error)) << c.items;
        EXPECT_EQ(error, "line 3: stage 2, " + c.error + " (the course is 200 long)");
    }
    // A right shark may jump near the start: it waits on the far side from the board.
    LayOutRow("2 easy shark right 14 1.4s", 2);
}

TEST(StageLayout, EachEventMeetsTheLaneWhereTheRowSays) {
    // Stage 12: a pool course of 200 on easy; stage 15 a duel, 20 a six-swimmer race.
    const stagegen::StageLayout solo = LayOutRow(
        "12 easy jump 20% 4s ; dive 30% 4s ; chase boat 40% 4s lead 20 ; float buoy 50% 4s ;"
        " shark_chase 60% 3s ; shark left 70% 1.4s",
        12);
    ASSERT_EQ(solo.traps.size(), 6u);
    // `at` is the row's share of 200 and `meet` is `at` plus the lead. The chase's 20 is given in
    // the row; the others use defaults: 10 for the jump, 8 for the dive and the float, 20 for the
    // chasing shark and 3 for the jumping one. So the dive at 30% lies at 60 and meets the lane at
    // 68.
    const struct {
        double at;
        double meet;
    } expected[] = {{40, 50}, {60, 68}, {80, 100}, {100, 108}, {120, 140}, {140, 143}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const stagegen::TrapLayout& t = solo.traps[i];
        // Courses run from 0 towards negative x, while rows and `meet` count distance upwards from
        // the start. That is why x is compared with the sign turned, here and in the checks that
        // follow.
        EXPECT_EQ(t.volume.x, -expected[i].at) << i;
        EXPECT_EQ(t.meet, expected[i].meet) << i;
        // The jumping shark has no end point, so this check covers the other traps alone.
        if (t.end) {
            EXPECT_EQ(t.end->x, -t.meet) << i;
        }
    }
    // The anchor lands on the lane once the game has moved its landing 0.35 along z, and its
    // marker waits hidden until the throw; the buoy stops on the lane, its marker growing there.
    const stagegen::TrapLayout& jump = solo.traps[0];
    EXPECT_NEAR(jump.end->z + 0.35, 0.0, 1e-9);
    ASSERT_TRUE(jump.marker);
    EXPECT_FALSE(jump.marker->active);
    EXPECT_FALSE(jump.objectActive);
    const stagegen::TrapLayout& drift = solo.traps[3];
    EXPECT_EQ(drift.end->z, 0.0);
    ASSERT_TRUE(drift.marker);
    EXPECT_TRUE(drift.marker->active);
    // The diver and the boat cross the lane from one side to the other.
    for (size_t i : {1u, 2u}) EXPECT_LT(solo.traps[i].start->z * solo.traps[i].end->z, 0.0);
    // The chasing shark starts behind the swimmer and ends at the chase's end, nose along -x.
    const stagegen::TrapLayout& chase = solo.traps[4];
    // Swimming goes towards smaller x, so a larger x than the trap's volume means behind the
    // swimmer.
    EXPECT_GT(chase.start->x, chase.volume.x);
    // 60% of 200 is 120, and the default lead of 20 brings the end to 140.
    EXPECT_EQ(chase.end->x, -140.0);
    EXPECT_EQ(chase.objectRotation.y, 90.0);
    EXPECT_LT(chase.boxSize.x, 1.6 * 2);

    // The jumping shark waits where the game puts it, in world z: the stage is shifted by the
    // player's lane of the format.
    const struct {
        int stage;
        const char* row;
        double worldZ;
    } sharks[] = {
        {12, "12 easy shark left 70% 1.4s", -3.67},
        {12, "12 easy shark right 70% 1.4s", 3.67},
        {15, "15 easy shark left 70% 1.4s", -3.67 - 0.35},
        {20, "20 easy shark right 70% 1.4s", 6.57 - 2.9},
    };
    // The expected z is written as the game's position plus the lane's shift: -3.67 - 0.35 = -4.02
    // for the duel, and 6.57 - 2.9 = 3.67 for six swimmers. Because these are floating-point sums,
    // z is compared with a tolerance, while x and the rotation must match exactly.
    for (const auto& s : sharks) {
        const stagegen::StageLayout layout = LayOutRow(s.row, s.stage);
        ASSERT_EQ(layout.traps.size(), 1u);
        const stagegen::TrapLayout& t = layout.traps[0];
        EXPECT_NEAR(t.objectAt.z, s.worldZ, 1e-9) << s.row;
        // The 3 units are the jumping shark's fixed lead, the same as between 140 and 143 in the
        // table above.
        EXPECT_EQ(t.objectAt.x, t.volume.x - 3.0) << s.row;
        EXPECT_EQ(t.objectRotation.y, t.left ? 180.0 : 0.0) << s.row;
        // A jumping shark is placed by `objectAt` alone, so neither a start nor an end point may
        // be set.
        EXPECT_FALSE(t.start || t.end) << s.row;
    }
}

TEST(StageLayout, GemsKeepTheirPatternsHeight) {
    const stagegen::StageLayout layout =
        LayOutRow("12 easy gems line 10-22 ; gems deep 30-36 ; gems arc 50", 12);
    // The layout keeps all gems in one list. Grouping them by pattern preserves their order, which
    // the check on the last gem of the line relies on.
    std::map<GemPattern, std::vector<stagegen::GemSpot>> by;
    for (const stagegen::GemSpot& g : layout.gems) by[g.pattern].push_back(g);
    ASSERT_EQ(by[GemPattern::LINE].size(), 4u);  // 10, 14, 18, 22
    EXPECT_EQ(by[GemPattern::LINE].back().at.x, -22.0);
    ASSERT_EQ(by[GemPattern::DEEP].size(), 3u);  // 30, 33, 36
    ASSERT_EQ(by[GemPattern::ARC].size(), 5u);
    // Taken at the surface, only diving, only jumping: the swimmer's body spans its pivot
    // + 0.45 to + 0.95, the pivot at -1 swimming, -1.45 diving; a gem's box is 0.4 high.
    const auto reaches = [](double pivot, double gemY) {
        // Two vertical spans overlap when each begins below the other's end; merely touching
        // doesn't count. Swimming at -1, the body spans -0.55 to -0.05, so it reaches gem centres
        // between -0.75 and 0.15. Diving at -1.45 it spans -1.0 to -0.5 and reaches centres
        // between -1.2 and -0.3. A deep gem must therefore lie above -1.2 and no higher than
        // -0.75.
        return gemY - 0.2 < pivot + 0.95 && gemY + 0.2 > pivot + 0.45;
    };
    for (const auto& g : by[GemPattern::LINE]) EXPECT_TRUE(reaches(-1.0, g.at.y));
    for (const auto& g : by[GemPattern::DEEP]) {
        EXPECT_FALSE(reaches(-1.0, g.at.y));
        EXPECT_TRUE(reaches(-1.45, g.at.y));
    }
    double highest = 0.0;
    for (const auto& g : by[GemPattern::ARC]) {
        EXPECT_FALSE(reaches(-1.0, g.at.y));
        EXPECT_FALSE(reaches(-1.45, g.at.y));
        highest = std::max(highest, g.at.y);
    }
    EXPECT_LT(highest, 2.0 + 0.95);  // under the top of a jump
}

// The shipped recipe laid out, stage by stage.
std::vector<stagegen::StageLayout> ShippedLayouts() {
    const Recipe recipe = ShippedRecipe();
    const courses::CourseTable table = ShippedCourses();
    std::vector<stagegen::StageLayout> layouts;
    for (const stagegen::StageRow& row : recipe.stages) {
        std::string error;
        const auto layout = stagegen::LayOut(row, table, error);
        EXPECT_TRUE(layout) << error;
        // A stage that can't be laid out is left out, which moves every later one forward. Tests
        // that read an index as a stage number must first check that there are 90, or use
        // `course.stage` instead.
        if (layout) layouts.push_back(*layout);
    }
    return layouts;
}

TEST(ShippedStageRecipe, RisesInsideEveryFiveStageSection) {
    const std::vector<stagegen::StageLayout> layouts = ShippedLayouts();
    ASSERT_EQ(layouts.size(), 90u);
    for (size_t i = 0; i < layouts.size(); ++i) {
        const stagegen::CurveFigures f = stagegen::Figures(layouts[i]);
        EXPECT_GT(f.events, 0) << "stage " << i + 1;
        // Indexes 0, 5, 10 and so on are the first stages of their sections. They aren't compared
        // with the stage before, so a new section may start easier than the last one ended.
        if (i % 5 == 0) continue;
        const stagegen::CurveFigures before = stagegen::Figures(layouts[i - 1]);
        // Density and tempo may stay level from one stage to the next, but pressure has to rise
        // strictly. A change to one stage's row can therefore break the check on that stage or on
        // the one after it.
        EXPECT_GE(f.density, before.density) << "stage " << i + 1;
        EXPECT_GE(f.tempo, before.tempo) << "stage " << i + 1;
        EXPECT_GT(f.pressure, before.pressure) << "stage " << i + 1;
    }
    // Across the game the sections climb: the last one presses far harder than the first.
    EXPECT_GT(stagegen::Figures(layouts[89]).pressure, 3 * stagegen::Figures(layouts[4]).pressure);
}

TEST(ShippedStageRecipe, EasyFirstSharksOnlyWhenHard) {
    const std::vector<stagegen::StageLayout> layouts = ShippedLayouts();
    ASSERT_EQ(layouts.size(), 90u);
    EXPECT_EQ(stagegen::Figures(layouts[0]).events, 1);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(layouts[i].difficulty, Difficulty::EASY) << i + 1;
    for (const stagegen::StageLayout& layout : layouts) {
        const int stage = layout.course.stage;
        if (layout.difficulty == Difficulty::EASY) {
            EXPECT_LE(stagegen::Figures(layout).events, 3) << stage;
            for (const stagegen::TrapLayout& t : layout.traps)
                EXPECT_GE(t.duration, 3.5) << stage << ": easy events are slow";
        }
        for (const stagegen::TrapLayout& t : layout.traps) {
            // The test is on the hazard, not the trap kind, so it holds for both jumping and
            // chasing sharks. The fin is a hazard of its own and may appear at any difficulty.
            if (t.hazard == Hazard::SHARK) {
                EXPECT_EQ(layout.difficulty, Difficulty::HARD) << stage;
            }
        }
    }
    EXPECT_EQ(layouts[89].difficulty, Difficulty::HARD);
}

// What the bot's runs showed: a swimmer that stops at a shark's alert sign stands within a stroke
// of the trap, so a chasing shark that races on far past it (its default 20 units), or a second
// jumping shark on the same course, kills careful swimmers as surely as careless ones.
TEST(ShippedStageRecipe, SharksLeaveASwimmerWhoStopsAtTheAlertAWayOut) {
    for (const stagegen::StageLayout& layout : ShippedLayouts()) {
        // Counted afresh for each stage, since the limit is one jumping shark per course.
        int jumpingSharks = 0;
        for (const stagegen::TrapLayout& t : layout.traps) {
            if (t.kind == TrapKind::SHARK) ++jumpingSharks;
            // The difference is the trap's lead. As the default is 20, every chasing shark in the
            // shipped recipe has to give a lead of 6 or less in its row.
            if (t.kind == TrapKind::SHARK_CHASE)
                EXPECT_LE(t.meet - t.at, 6.0) << "stage " << layout.course.stage;
        }
        EXPECT_LE(jumpingSharks, 1) << "stage " << layout.course.stage;
    }
}

TEST(ShippedStageRecipe, UsesEveryTrapAndHazardKindAndEveryGemPattern) {
    std::set<TrapKind> kinds;
    std::set<int> obstacles;
    std::set<GemPattern> patterns;
    std::set<bool> sharkSides;
    for (const stagegen::StageLayout& layout : ShippedLayouts()) {
        for (const stagegen::TrapLayout& t : layout.traps) {
            kinds.insert(t.kind);
            // Hazards for which KindOf gives nothing add no obstacle type, so they can't disturb
            // the exact comparison below.
            if (const auto kind = stagegen::KindOf(t.hazard)) obstacles.insert(kind->obstacleType);
            if (t.kind == TrapKind::SHARK) sharkSides.insert(t.left);
        }
        for (const stagegen::GemSpot& g : layout.gems) patterns.insert(g.pattern);
    }
    // A set holds each value once, so reaching the full count means that every kind was used at
    // least once. A new trap kind makes this fail until the recipe uses it.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(stagegen::TRAP_KIND_COUNT));
    // Anchor, shark, buoy, swimmer (the diver) and boat.
    EXPECT_EQ(obstacles, (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(patterns.size(), 3u);
    EXPECT_EQ(sharkSides.size(), 2u);
}

// --- The templates ----------------------------------------------------------------------------

using Json = stagegen::Json;

stagegen::CourseObjects ShippedObjects() {
    std::string error;
    const auto objects = stagegen::CourseObjects::Load(TIDELINE_CONTENT_DIR, error);
    if (!objects) ADD_FAILURE() << error;
    return objects.value_or(stagegen::CourseObjects{});
}

// Returns the first component of the type, or null when there is none or the object has no
// components. The pointer leads into `object`, so the document must outlive it.
const Json* Component(const Json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Every object of a template by its path from the root, with its position in the root's frame
// (no generated object turns a parent, so positions add up).
void Walk(const Json& object, const std::string& path, stagegen::V3 parent,
          std::map<std::string, std::pair<const Json*, stagegen::V3>>& out) {
    // An object without a position of its own sits at its parent's origin.
    stagegen::V3 at = parent;
    if (object.contains("position"))
        at = at + stagegen::V3{object["position"][0].get<double>(),
                               object["position"][1].get<double>(),
                               object["position"][2].get<double>()};
    // The root is stored under the empty path. Siblings that share a name share a path, and the
    // later one replaces the earlier. The stored pointers lead into the parsed document, which
    // must stay alive as long as the map.
    out[path] = {&object, at};
    if (object.contains("children"))
        for (const Json& child : object["children"])
            Walk(child, (path.empty() ? "" : path + "/") + child["name"].get<std::string>(), at,
                 out);
}

TEST(StageTemplates, CarryTheirGroupsTrapsAndHazardsInsideTheCourse) {
    std::string error;
    const Recipe recipe = ShippedRecipe();
    const auto files = stagegen::GenerateStages(recipe, ShippedCourses(), ShippedObjects(), error);
    ASSERT_TRUE(files) << error;
    ASSERT_EQ(files->size(), 90u);
    const std::vector<stagegen::StageLayout> layouts = ShippedLayouts();
    for (size_t i = 0; i < files->size(); ++i) {
        const std::string& name = (*files)[i].name;
        // The files must come in stage order, because index i also picks the matching recipe row
        // and layout below.
        ASSERT_EQ(name, "Stage" + std::to_string(i + 1));
        const Json doc = Json::parse((*files)[i].text);
        std::map<std::string, std::pair<const Json*, stagegen::V3>> objects;
        Walk(doc, "", {}, objects);
        const Json* data = Component(doc, "StageData");
        ASSERT_TRUE(data) << name;
        EXPECT_EQ((*data)["fields"]["stageDiff"], static_cast<int>(recipe.stages[i].difficulty));
        // The group fields hold paths from the template's root, written just as Walk builds them,
        // so they can be used directly as keys of `objects`.
        const std::string gemGroup = (*data)["fields"]["gemParent"];
        const std::string trapGroup = (*data)["fields"]["trapParent"];
        // This must come before the lookups below: operator[] on a missing path would insert an
        // entry with a null pointer, which would then be dereferenced.
        ASSERT_TRUE(objects.count(gemGroup) && objects.count(trapGroup)) << name;

        // The bounds apply to every object in the template, including the points a hazard moves
        // between, not just to the traps and gems.
        const double length = layouts[i].course.length;
        for (const auto& [path, entry] : objects) {
            EXPECT_LE(entry.second.x, 0.0) << name << " " << path;
            EXPECT_GE(entry.second.x, -length) << name << " " << path;
        }
        const Json& gems = *objects[gemGroup].first;
        EXPECT_EQ(gems["children"].size(), layouts[i].gems.size()) << name;
        for (const Json& gem : gems["children"]) EXPECT_TRUE(Component(gem, "Gem")) << name;

        const Json& traps = *objects[trapGroup].first;
        ASSERT_EQ(traps["children"].size(), layouts[i].traps.size()) << name;
        for (const Json& trap : traps["children"]) {
            const std::string where = name + " " + trap["name"].get<std::string>();
            const Json* box = Component(trap, "BoxCollider");
            const Json* controller = Component(trap, "Traps");
            ASSERT_TRUE(box && controller) << where;
            EXPECT_EQ((*box)["fields"]["isTrigger"], true) << where;
            const Json& fields = (*controller)["fields"];
            EXPECT_NE(fields["trapType"], 6) << where;
            // Every reference names an object of the template.
            for (const char* field :
                 {"movingObject", "startPoint", "endPoint", "indicator", "anim"}) {
                // Not every trap has all of these fields, so only those present are checked.
                if (fields.contains(field)) {
                    EXPECT_TRUE(objects.count(fields[field].get<std::string>())) << where << field;
                }
            }
            for (const Json& trail : fields.value("trails", Json::array()))
                EXPECT_TRUE(Component(*objects[trail.get<std::string>()].first, "TrailRenderer"))
                    << where;
            // The moved object kills with its kind and tag, unless it is the harmless fin.
            const Json& moved = *objects[fields["movingObject"].get<std::string>()].first;
            const Json* danger = Component(moved, "Danger");
            // The fin is known by its object name. It must have no Danger component, and the rest
            // of the loop body, which reads that component, is skipped for it.
            if (moved["name"] == "SharkFin") {
                EXPECT_FALSE(danger) << where;
                continue;
            }
            ASSERT_TRUE(danger) << where;
            const int kind = (*danger)["fields"]["obstacleType"];
            // Type 3 is the buoy, the one hazard tagged "Obstacles"; every other type must carry
            // "Danger".
            EXPECT_EQ(moved["tag"], kind == 3 ? "Obstacles" : "Danger") << where;
        }
    }
}

// --- The checked-in stages --------------------------------------------------------------------

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, so files are compared byte for byte. A file that
// can't be opened gives an empty string, which is why the caller checks that it exists first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Run `make stages` after changing the recipe, the generator, courses.txt or a course object.
TEST(StageGenerator, CheckedInFilesAreTheGeneratorsOutput) {
    const fs::path checkedIn = fs::path(TIDELINE_TEST_DATA_DIR) / "../content/Prefabs/Stage";
    std::string error;
    const auto files =
        stagegen::GenerateStages(ShippedRecipe(), ShippedCourses(), ShippedObjects(), error);
    ASSERT_TRUE(files) << error;
    // Collects the names the generator makes, for the check in the other direction at the end.
    std::set<std::string> generated;
    for (const stagegen::GeneratedFile& file : *files) {
        generated.insert(file.name + ".json");
        const fs::path path = checkedIn / (file.name + ".json");
        ASSERT_TRUE(fs::exists(path)) << path << " is missing: run `make stages`";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full.
        EXPECT_TRUE(ReadFile(path) == file.text)
            << path << " differs from what the recipe makes: run `make stages`";
    }
    // Catches leftovers: a file such as Stage91.json that the recipe doesn't make fails the test
    // even when all generated files match. Nothing else may be kept in this directory.
    for (const fs::directory_entry& entry : fs::directory_iterator(checkedIn))
        EXPECT_TRUE(generated.count(entry.path().filename().string()))
            << entry.path() << " is not made by the recipe";
}

}  // namespace

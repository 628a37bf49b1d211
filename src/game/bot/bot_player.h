// The bot's decisions: from what it sees each frame, whether to tap now. It times its taps on
// the indicator as a player learns its rhythm and holds them back for the hazards it notices,
// with the noise and reactions of its skill (bot_skill.h).
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/math.h"
#include "engine/platform/random_source.h"
#include "game/bot/bot_skill.h"
#include "game/bot/bot_view.h"

namespace game {

class BotPlayer {
public:
    // Hazard rule: a noticed hazard holds the taps while it is ahead, at least LEVEL beyond
    // where the stroke under way stops and within the reach of the next strokes (this many
    // seconds of the swimmer's recent speed, at least one full stroke from rest, plus a
    // margin), inside the lane band and above DEEP, now or a second from now at its seen
    // velocity; at most MAX_HOLD seconds in a row, since the lane
    // holds nothing that stays. A landing marker counts while it grows (the throw it marks is
    // in the air); one that has stopped growing is only a mark on the water, as a drifting
    // buoy's is once it is laid.
    static constexpr float REACH_SECONDS = 1.5f;
    static constexpr float MIN_REACH = 4.5f;  // a stroke at combo 0 with the best grade
    static constexpr float REACH_MARGIN = 1.5f;
    static constexpr float MAX_REACH = 40.0f;
    static constexpr float LANE_HALF_WIDTH = 1.2f;
    // A hazard closer than this ahead of the pivot already overlaps the swimmer's body (0.9
    // either side of it) or will as soon as it reaches the lane: holding there waits for the
    // hit, so the bot swims on, out of its way, instead.
    static constexpr float LEVEL = 1.5f;
    // Below this height a hazard passes under a diving swimmer (whose body reaches down to
    // -1): a shark waiting deep under the lane, a sunk anchor. It counts again once it rises.
    static constexpr float DEEP = -1.7f;
    static constexpr float LOOK_SECONDS = 1.0f;
    static constexpr float STROKE_SECONDS = 1.0f;  // a stroke's move from its tap
    // The alert sign with a hazard the bot saw in its lane now behind it, at most this far:
    // the sign announces that one chasing from behind, and a hold would let it catch up.
    static constexpr float CHASER_BEHIND = 15.0f;
    static constexpr float CHASER_MEMORY = 5.0f;  // seconds since it was last in sight
    static constexpr float MAX_HOLD = 5.0f;
    // A tap this late after the aimed moment (a hold ended past it) waits for the next cycle.
    static constexpr float LATE_LIMIT = 0.1f;

    BotPlayer(const BotSkill& skill, uint64_t seed);

    // One frame: true to tap now. The tap is read in the next frame at the grade `view.tap`
    // shows (see tap_forecast.h).
    bool Decide(const BotView& view);

    const BotSkill& Skill() const { return skill_; }
    int Taps() const { return taps_; }
    // Frames in which a hazard or the alert held a tap back.
    int HeldFrames() const { return heldFrames_; }

private:
    // Where the indicator stands relative to its top, in seconds (negative before), from its
    // height; false while that cannot be told yet.
    bool Track(const BotView& view, float& phase, float& halfFrame);
    void PlanCycle();
    bool Hold(const BotView& view);
    bool ChaserBehind(const BotView& view) const;
    float Normal();

    BotSkill skill_;
    engine::Random random_;
    int taps_ = 0;
    int heldFrames_ = 0;

    // The square root of the grade moves linearly in time on both legs (an InQuad rise and an
    // OutQuad fall), so two samples give the rate and the distance to the top.
    float lastRoot_ = -1.0f;  // below 0: no sample since the indicator (re)appeared
    double lastTime_ = 0.0;
    bool rising_ = true;
    float rate_ = 0.0f;  // root units per second; 0: not known yet
    float lastStep_ = 1.0f / 30.0f;
    bool planned_ = false;
    float aim_ = 0.0f;  // seconds from the top
    bool skip_ = false;
    bool frozen_ = false;  // game time stood still since the last sample

    struct Seen {
        double since = 0.0;
        bool noticed = false;
        engine::Vec3 last{0.0f};
        engine::Vec3 velocity{0.0f};
        float size = 0.0f;
        bool growing = false;
        bool inLane = false;  // last seen inside the lane band
        bool marker = false;
        double lastSeen = 0.0;
    };
    std::map<uint64_t, Seen> seen_;
    double alertSince_ = -1.0;
    double holdSince_ = -1.0;
    double lastTapAt_ = -1.0e9;
    bool swimmerSeen_ = false;
    engine::Vec3 lastSwimmer_{0.0f};
    float speed_ = 0.0f;  // along the course (world -x), smoothed
};

}  // namespace game

// The bot's timing on the indicator and its rule for hazards.
#include "game/bot/bot_player.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// A fall of the indicator's root by more than this in one sample is a restart, not the top.
constexpr float RESTART_DROP = 0.3f;
// Weight of the newest sample in the smoothed speed (about half a second at 30 frames).
constexpr float SPEED_SMOOTHING = 0.07f;
}  // namespace

BotPlayer::BotPlayer(const BotSkill& skill, uint64_t seed) : skill_(skill), random_(seed) {}

float BotPlayer::Normal() {
    // Box-Muller on the engine's random source, so the noise is the same on every platform.
    const float u1 = std::max(random_.Value(), 1.0e-7f);
    const float u2 = random_.Value();
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831853f * u2);
}

void BotPlayer::PlanCycle() {
    const float noise = skill_.tapNoise * std::clamp(Normal(), -3.0f, 3.0f);
    aim_ = noise;
    skip_ = skill_.missChance > 0.0f && random_.Value() < skill_.missChance;
    planned_ = true;
}

bool BotPlayer::Track(const BotView& view, float& phase, float& halfFrame) {
    if (!view.tap.read) {
        lastRoot_ = -1.0f;
        rate_ = 0.0f;
        planned_ = false;
        return false;
    }
    const float root = std::sqrt(std::max(view.tap.grade, 0.0f));
    const float step = static_cast<float>(view.time - lastTime_);
    frozen_ = lastRoot_ >= 0.0f && step <= 0.0f;
    if (lastRoot_ < 0.0f || step <= 0.0f) {
        if (lastRoot_ < 0.0f) {
            rising_ = true;
            rate_ = 0.0f;
        }
        lastRoot_ = root;
        lastTime_ = view.time;
        if (!planned_) PlanCycle();
        return false;
    }
    const float change = root - lastRoot_;
    if (change > 0.0f) {
        if (!rising_) PlanCycle();  // a new rise after a fall: the next cycle
        rising_ = true;
        rate_ = change / step;
    } else if (change < 0.0f) {
        if (rising_ && -change > RESTART_DROP) {
            // Back at the bottom without our tap (a combo break restarted it): a new cycle.
            rising_ = true;
            rate_ = 0.0f;
            PlanCycle();
        } else {
            rising_ = false;
            rate_ = -change / step;
        }
    }
    lastRoot_ = root;
    lastTime_ = view.time;
    lastStep_ = step;
    if (rate_ <= 0.0f) return false;
    phase = (rising_ ? -1.0f : 1.0f) * (1.0f - root) / rate_;
    halfFrame = 0.5f * step;
    return true;
}

bool BotPlayer::Hold(const BotView& view) {
    // The swimmer's own pace, as the screen shows it moving.
    float pace = 0.0f;
    if (swimmerSeen_ && lastStep_ > 0.0f) {
        pace = std::max((lastSwimmer_.x - view.swimmer.x) / lastStep_, 0.0f);
        speed_ += SPEED_SMOOTHING * (pace - speed_);
    }
    // Where the stroke under way stops: it eases out over a second from the tap, so what is
    // left of it is half the present pace times the time left.
    const float strokeLeft =
        std::max(0.0f, STROKE_SECONDS - static_cast<float>(view.time - lastTapAt_));
    const float glide = 0.5f * pace * strokeLeft;
    swimmerSeen_ = view.swimmerFound;
    lastSwimmer_ = view.swimmer;
    const float reach =
        std::min(std::max(speed_ * REACH_SECONDS, MIN_REACH) + REACH_MARGIN, MAX_REACH);

    bool danger = false;
    // A hazard ahead that the alert sign may have announced is in sight: from now on the hazard
    // rule decides.
    bool announcedInSight = false;
    for (const Sighting& hazard : view.hazards) {
        auto [it, first] = seen_.try_emplace(hazard.id);
        Seen& seen = it->second;
        if (first) {
            seen.since = view.time;
            seen.noticed = skill_.noticeChance >= 1.0f || random_.Value() < skill_.noticeChance;
        } else if (lastStep_ > 0.0f) {
            seen.velocity = (hazard.position - seen.last) / lastStep_;
            seen.growing = hazard.size > seen.size;
        }
        seen.last = hazard.position;
        seen.lastSeen = view.time;
        seen.marker = hazard.marker;
        seen.size = hazard.size;
        const float now = std::abs(hazard.position.z - view.swimmer.z);
        const float soon =
            std::abs(hazard.position.z + seen.velocity.z * LOOK_SECONDS - view.swimmer.z);
        seen.inLane = std::min(now, soon) < LANE_HALF_WIDTH;
        if (hazard.marker && !seen.growing) continue;
        if (!seen.noticed || view.time - seen.since < skill_.reaction) continue;
        const float ahead = view.swimmer.x - hazard.position.x;  // the course runs along -x
        if (ahead < -LEVEL || ahead > reach) continue;
        if (!hazard.marker && hazard.position.y < DEEP &&
            hazard.position.y + seen.velocity.y * LOOK_SECONDS < DEEP)
            continue;
        announcedInSight = true;
        if (seen.inLane && ahead - glide >= LEVEL) danger = true;
    }

    if (view.alertShown) {
        if (alertSince_ < 0.0) alertSince_ = view.time;
        const double shown = view.time - alertSince_;
        if (shown >= skill_.reaction && shown < skill_.reaction + skill_.alertHold &&
            !announcedInSight && !ChaserBehind(view))
            danger = true;
    } else {
        alertSince_ = -1.0;
    }

    if (!danger) {
        holdSince_ = -1.0;
        return false;
    }
    if (holdSince_ < 0.0) holdSince_ = view.time;
    return view.time - holdSince_ < MAX_HOLD;
}

bool BotPlayer::ChaserBehind(const BotView& view) const {
    for (const auto& [id, seen] : seen_) {
        if (!seen.noticed || !seen.inLane || seen.marker) continue;
        // Gone out of sight a little while ago, under the swimmer or behind the camera.
        if (view.time - seen.lastSeen > CHASER_MEMORY) continue;
        const float behind = seen.last.x - view.swimmer.x;
        if (behind > -LEVEL && behind < CHASER_BEHIND) return true;
    }
    return false;
}

bool BotPlayer::Decide(const BotView& view) {
    float phase = 0.0f;
    float halfFrame = 0.0f;
    const bool timed = Track(view, phase, halfFrame);
    const bool hold = Hold(view);
    // Time stands still with the indicator up: the first-run hint, which waits for a tap.
    if (frozen_) {
        frozen_ = false;
        ++taps_;
        planned_ = false;
        lastRoot_ = -1.0f;
        return true;
    }
    if (!timed || skip_) return false;
    if (phase < aim_ - halfFrame) return false;
    if (phase > aim_ + std::max(halfFrame, LATE_LIMIT)) {
        skip_ = true;  // gone by: wait for the next rise
        return false;
    }
    if (hold) {
        ++heldFrames_;
        return false;
    }
    ++taps_;
    lastTapAt_ = view.time;
    planned_ = false;
    lastRoot_ = -1.0f;  // the tap restarts the indicator
    return true;
}

}  // namespace game

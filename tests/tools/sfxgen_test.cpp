// The synthesised sound effects: the names the game loads, clean edges, level, DC, determinism.
#include "sfxgen/sfx_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr int ONE_MS = RATE / 1000;
const float MINUS_ONE_DB = static_cast<float>(std::pow(10.0, -1.0 / 20.0));

class SfxLibrary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sounds_ = new std::map<std::string, engine::SoundData>;
        for (const std::string& name : sfxgen::SoundNames()) {
            (*sounds_)[name] = sfxgen::Synthesize(name);
        }
    }
    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }
    static const std::map<std::string, engine::SoundData>& Sounds() { return *sounds_; }

private:
    static inline std::map<std::string, engine::SoundData>* sounds_ = nullptr;
};

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (const float x : s) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Cosine similarity over the overlapping start of two sounds.
double Similarity(const std::vector<float>& a, const std::vector<float>& b) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST_F(SfxLibrary, OffersExactlyTheSoundsTheGameLoads) {
    const std::vector<std::string> expected = {
        "button", "danger",      "dive",        "get_gem",   "hit",    "lose",
        "swim",   "swim_fast",   "throw",       "win",       "bubble", "combo_break",
        "jump",   "jump_cheer0", "jump_cheer1", "jump_prep", "combo"};
    EXPECT_EQ(sfxgen::SoundNames(), expected);
    EXPECT_TRUE(sfxgen::Synthesize("no_such_sound").samples.empty());
}

TEST_F(SfxLibrary, EverySoundIsShortCleanAndLevelled) {
    for (const auto& [name, sound] : Sounds()) {
        SCOPED_TRACE(name);
        const std::vector<float>& s = sound.samples;
        ASSERT_EQ(sound.sampleRate, RATE);
        ASSERT_EQ(sound.channels, 1);
        ASSERT_FALSE(s.empty());
        EXPECT_GE(sound.DurationSeconds(), 0.05);
        EXPECT_LE(sound.DurationSeconds(), 2.5);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));

        const float peak = Peak(s, 0, s.size());
        EXPECT_LE(peak, MINUS_ONE_DB);
        EXPECT_GT(Rms(s), 0.01) << "close to silent";

        double sum = 0.0;
        for (const float x : s) sum += x;
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 1e-5) << "DC offset";

        // No click at either end: the edge samples are zero and the first and last
        // millisecond stay far below full level.
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        EXPECT_LT(Peak(s, 0, ONE_MS), 0.1f);
        EXPECT_LT(Peak(s, s.size() - ONE_MS, s.size()), 0.1f);
    }
}

TEST_F(SfxLibrary, SynthesisIsDeterministic) {
    for (const auto& [name, sound] : Sounds()) {
        SCOPED_TRACE(name);
        const engine::SoundData again = sfxgen::Synthesize(name);
        EXPECT_EQ(again.samples, sound.samples);
        EXPECT_EQ(engine::EncodeWav16(again), engine::EncodeWav16(sound));
    }
}

TEST_F(SfxLibrary, NoTwoSoundsAreAlike) {
    for (auto a = Sounds().begin(); a != Sounds().end(); ++a) {
        for (auto b = std::next(a); b != Sounds().end(); ++b) {
            EXPECT_LT(std::abs(Similarity(a->second.samples, b->second.samples)), 0.5)
                << a->first << " and " << b->first;
        }
    }
}

// RMS in dBFS of the loudest `seconds` of `s` (all of it when shorter), measured here
// independently of the generator's own levelling.
double LoudestWindowDb(const std::vector<float>& s, double seconds) {
    const std::size_t window = std::min(s.size(), static_cast<std::size_t>(seconds * RATE));
    double loudest = 0.0;
    const std::size_t step = ONE_MS;
    for (std::size_t from = 0; from + window <= s.size(); from += step) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + window; ++i) sum += static_cast<double>(s[i]) * s[i];
        loudest = std::max(loudest, sum);
    }
    return 10.0 * std::log10(loudest / static_cast<double>(window));
}

// Seconds from the start to the middle of the loudest 50 ms.
double LoudestMomentSeconds(const std::vector<float>& s) {
    const std::size_t window = 50 * ONE_MS;
    double loudest = -1.0;
    std::size_t at = 0;
    for (std::size_t from = 0; from + window <= s.size(); from += ONE_MS) {
        double sum = 0.0;
        for (std::size_t i = from; i < from + window; ++i) sum += static_cast<double>(s[i]) * s[i];
        if (sum > loudest) {
            loudest = sum;
            at = from + window / 2;
        }
    }
    return static_cast<double>(at) / RATE;
}

double RangeRmsDb(const std::vector<float>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * RATE);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * RATE));
    return 20.0 * std::log10(Rms({s.begin() + static_cast<std::ptrdiff_t>(a),
                                  s.begin() + static_cast<std::ptrdiff_t>(b)}));
}

// A sine's frequency from its sample-to-sample slope; for a mix it weighs the spectrum by power
// and so rises with brightness.
double BrightnessHz(const std::vector<float>& s, double from, double to) {
    const auto a = static_cast<std::size_t>(from * RATE);
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * RATE));
    double slope = 0.0, level = 0.0;
    for (std::size_t i = a + 1; i < b; ++i) {
        const double d = static_cast<double>(s[i]) - s[i - 1];
        slope += d * d;
        level += static_cast<double>(s[i]) * s[i];
    }
    return std::asin(std::min(1.0, 0.5 * std::sqrt(slope / level))) * RATE / std::numbers::pi;
}

TEST_F(SfxLibrary, EverySoundSitsAtItsRolesLevel) {
    // The mix by role: a tick below a stroke below the alerts and rewards below the fanfares,
    // and every clip within 1.5 dB of its role's level over its loudest 400 ms.
    using sfxgen::Role;
    const std::map<std::string, Role> roles = {
        {"button", Role::FEEDBACK},   {"bubble", Role::FEEDBACK},   {"combo_break", Role::FEEDBACK},
        {"swim", Role::STROKE},       {"swim_fast", Role::STROKE},  {"dive", Role::STROKE},
        {"jump_prep", Role::STROKE},  {"jump", Role::STROKE},       {"danger", Role::ALERT},
        {"hit", Role::ALERT},         {"throw", Role::ALERT},       {"get_gem", Role::REWARD},
        {"combo", Role::REWARD},      {"jump_cheer0", Role::REWARD}, {"jump_cheer1", Role::REWARD},
        {"win", Role::FANFARE},       {"lose", Role::FANFARE}};
    ASSERT_EQ(roles.size(), Sounds().size());
    EXPECT_LT(sfxgen::RoleTargetDb(Role::FEEDBACK), sfxgen::RoleTargetDb(Role::STROKE));
    EXPECT_LT(sfxgen::RoleTargetDb(Role::STROKE), sfxgen::RoleTargetDb(Role::ALERT));
    EXPECT_LE(sfxgen::RoleTargetDb(Role::ALERT), sfxgen::RoleTargetDb(Role::REWARD));
    EXPECT_LT(sfxgen::RoleTargetDb(Role::REWARD), sfxgen::RoleTargetDb(Role::FANFARE));
    EXPECT_FALSE(sfxgen::SoundRole("no_such_sound").has_value());
    for (const auto& [name, sound] : Sounds()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(roles.contains(name));
        const Role role = roles.at(name);
        EXPECT_EQ(sfxgen::SoundRole(name), role);
        // Through the 16-bit file the game loads, as a level meter would read it.
        const engine::SoundData decoded =
            engine::ParseWav(engine::EncodeWav16(sound)).value_or(engine::SoundData{});
        ASSERT_FALSE(decoded.samples.empty());
        EXPECT_NEAR(LoudestWindowDb(decoded.samples, 0.4), sfxgen::RoleTargetDb(role), 1.5);
    }
}

TEST_F(SfxLibrary, LookAlikeSoundsHaveTheirOwnShapes) {
    // The charge creeps in and is loudest at its end; the jump it releases starts at its
    // loudest; a thrown object swells as it passes, where a stroke peaks at once.
    const std::vector<float>& prep = Sounds().at("jump_prep").samples;
    const double prepLength = static_cast<double>(prep.size()) / RATE;
    EXPECT_GT(LoudestMomentSeconds(prep), 0.6 * prepLength);
    EXPECT_LT(RangeRmsDb(prep, 0.0, 0.15), RangeRmsDb(prep, prepLength - 0.25, prepLength) - 12.0);

    EXPECT_LT(LoudestMomentSeconds(Sounds().at("jump").samples), 0.08);

    const double throwPeak = LoudestMomentSeconds(Sounds().at("throw").samples);
    EXPECT_GT(throwPeak, 0.15);
    EXPECT_LT(throwPeak, 0.4);
    EXPECT_LT(LoudestMomentSeconds(Sounds().at("swim_fast").samples), 0.12);

    // The combo is struck like a bell: its first 30 ms are far brighter than the ringing body.
    const std::vector<float>& combo = Sounds().at("combo").samples;
    EXPECT_GT(BrightnessHz(combo, 0.0, 0.03), 1.8 * BrightnessHz(combo, 0.1, 0.3));
}

// Share of the signal's energy in the DFT bins within `halfWidth` Hz of each harmonic of
// `hz` up to 8 kHz (Parseval: a real signal's energy is 2/N times the sum over half the bins).
double HarmonicEnergyShare(const std::vector<float>& s, double hz, double halfWidth) {
    const double n = static_cast<double>(s.size());
    double total = 0.0;
    for (const float x : s) total += static_cast<double>(x) * x;
    double inHarmonics = 0.0;
    for (double harmonic = hz; harmonic < 8000.0; harmonic += hz) {
        const int lo = static_cast<int>(std::ceil((harmonic - halfWidth) * n / RATE));
        const int hi = static_cast<int>(std::floor((harmonic + halfWidth) * n / RATE));
        for (int bin = lo; bin <= hi; ++bin) {
            const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi * bin / n);
            std::complex<double> rotor = 1.0, sum = 0.0;
            for (const float x : s) {
                sum += static_cast<double>(x) * rotor;
                rotor *= step;
            }
            inHarmonics += 2.0 * std::norm(sum) / n;
        }
    }
    return inHarmonics / total;
}

TEST_F(SfxLibrary, ComboIsOneCleanPitchAtC5) {
    // The game repitches this note per combo step, so it must read as a single pitch: periodic
    // at C5 (the lag search spans 300..1000 Hz, which holds no octave of it) and with next to
    // all of its energy on the harmonics of C5, none on bell-like inharmonic partials.
    const std::vector<float>& s = Sounds().at("combo").samples;
    double bestCorrelation = -1.0;
    int bestLag = 0;
    for (int lag = RATE / 1000; lag <= RATE / 300; ++lag) {
        double ab = 0.0, aa = 0.0, bb = 0.0;
        for (std::size_t i = 0; i + static_cast<std::size_t>(lag) < s.size(); ++i) {
            const double x = s[i], y = s[i + static_cast<std::size_t>(lag)];
            ab += x * y;
            aa += x * x;
            bb += y * y;
        }
        const double correlation = ab / std::sqrt(aa * bb);
        if (correlation > bestCorrelation) {
            bestCorrelation = correlation;
            bestLag = lag;
        }
    }
    EXPECT_GT(bestCorrelation, 0.95);
    EXPECT_NEAR(static_cast<double>(RATE) / bestLag, 523.25, 523.25 * 0.01);
    EXPECT_GT(HarmonicEnergyShare(s, 523.25, 30.0), 0.97);
}

}  // namespace

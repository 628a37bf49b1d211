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
        EXPECT_GE(peak, 0.25f) << "left far below the level of the others";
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

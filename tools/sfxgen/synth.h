// The building blocks the sound effects are made of: oscillators, noise, envelopes, filters,
// the shared room reverb and the finishing pass every sound goes through.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sfxgen {

inline constexpr int SAMPLE_RATE = 44100;

using Buffer = std::vector<float>;

// Whole samples in `seconds` at SAMPLE_RATE (never negative).
int Samples(double seconds);
// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend between.
double NoteHz(double midiNote);
float DbToGain(double db);

// Small fixed-seed generator so every build writes the same bytes; <random> distributions are
// not the same across standard libraries.
// Draw once per statement (or in a braced list, which is evaluated in order): the arguments of
// one call are evaluated in whatever order the compiler picks, right to left by GCC on x86-64
// and left to right on ARM64, so a call that draws twice makes a different sound on each.
class Noise {
public:
    explicit Noise(std::uint64_t seed);
    // Uniform in [-1, 1).
    float White();
    // Roughly -3 dB per octave, about the same loudness as White().
    float Pink();
    // Uniform in [lo, hi).
    double Uniform(double lo, double hi);

private:
    std::uint64_t state_;
    float pink_[7] = {};
};

enum class Wave { SINE, TRIANGLE, SQUARE };

// Phase-continuous oscillator, so a frequency that changes every sample sweeps without clicks.
// Triangle and square are summed from their odd harmonics below Nyquist: band-limited by
// construction, with no aliasing on high sweeps.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}
    float Next(Wave wave, double hz);

private:
    double phase_;  // in cycles, 0..1
};

// Sum of sines at harmonic multiples of one phase, with gains per harmonic; the workhorse for
// voices whose spectrum is shaped harmonic by harmonic.
float HarmonicSum(double phaseRadians, const std::vector<float>& gains);

struct Adsr {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;  // level, 0..1
    double release = 0.1;

    // Level `t` seconds after the note starts, held for `noteLength` before the release.
    float At(double t, double noteLength) const;
    double Tail() const { return release; }
};

// exp(-t / tau), 0 before t = 0.
float ExpDecay(double t, double tau);

class OnePoleLowPass {
public:
    explicit OnePoleLowPass(double cutoffHz);
    void SetCutoff(double cutoffHz);
    float Process(float x);

private:
    float coefficient_ = 0.0f;
    float state_ = 0.0f;
};

class OnePoleHighPass {
public:
    explicit OnePoleHighPass(double cutoffHz) : lowPass_(cutoffHz) {}
    float Process(float x) { return x - lowPass_.Process(x); }

private:
    OnePoleLowPass lowPass_;
};

// Second-order filter from the well-known audio-EQ cookbook formulas; the band-pass has 0 dB
// gain at its centre. Set() may be called every sample for sweeps.
class Biquad {
public:
    enum class Type { LOW_PASS, HIGH_PASS, BAND_PASS };
    Biquad(Type type, double hz, double q);
    void Set(double hz, double q);
    float Process(float x);

private:
    Type type_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Feedback delay: dry plus repeats.
class Echo {
public:
    Echo(double delaySeconds, float feedback, float wet);
    float Process(float x);

private:
    Buffer line_;
    std::size_t index_ = 0;
    float feedback_;
    float wet_;
};

// The one small bright room every sound is placed in (parallel damped combs into all-passes);
// Process returns only the reverberant part.
class Room {
public:
    Room();
    float Process(float x);

private:
    struct Comb {
        Buffer line;
        std::size_t index = 0;
        float damped = 0.0f;
    };
    struct AllPass {
        Buffer line;
        std::size_t index = 0;
    };
    Buffer preDelay_;
    std::size_t preIndex_ = 0;
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

// What a sound is for in the mix; each role has one loudness the game's sounds are set to, so
// a tap tick never shouts over a win fanfare whatever its recipe's peak shape.
enum class Role { FEEDBACK, STROKE, ALERT, REWARD, FANFARE };

// The role's level in dBFS, as RMS over the clip's loudest window (LoudestRmsDb).
double RoleTargetDb(Role role);

// Loudness as the ear meets a short effect: the RMS level in dBFS over the loudest stretch of
// `windowSeconds` (the whole clip when it is shorter). Silence gives -inf.
double LoudestRmsDb(const Buffer& samples, double windowSeconds);

inline constexpr double LEVEL_WINDOW_SECONDS = 0.4;

struct Finish {
    Role role = Role::FEEDBACK;
    float reverb = 0.15f;   // wet level of the shared room
    double fadeIn = 0.005;  // seconds
    double fadeOut = 0.05;  // seconds
};

// Adds the room, removes DC (20 Hz high-pass, then the mean), fades both ends to exact zero and
// sets the loudness to the role's target; a peak that would then pass -1 dBFS is held there,
// leaving that sound below its target rather than clipped. The buffer must already include
// room for the reverb tail.
void Master(Buffer& samples, const Finish& finish);

// Adds `source(t)` for t in [0, length) seconds into `out` starting at `start` seconds, growing
// nothing: what falls past the end of `out` is dropped. The last few milliseconds of the layer
// are faded so a source cut off before it has died away does not click.
template <typename Source>
void Mix(Buffer& out, double start, double length, Source&& source) {
    const int first = Samples(start);
    const int count = Samples(length);
    const int tailFade = std::min(count / 4, Samples(0.004));
    for (int i = 0; i < count; ++i) {
        const int index = first + i;
        if (index >= static_cast<int>(out.size())) break;
        float value = source(static_cast<double>(i) / SAMPLE_RATE);
        const int left = count - 1 - i;
        if (left < tailFade) value *= static_cast<float>(left) / static_cast<float>(tailFade);
        if (index >= 0) out[static_cast<std::size_t>(index)] += value;
    }
}

}  // namespace sfxgen

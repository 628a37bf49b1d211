// The building blocks the sound effects are made of: oscillators, noise, envelopes, filters,
// the shared room reverb and the finishing pass every sound goes through.
#include "sfxgen/synth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sfxgen {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Harmonics are kept a little below Nyquist so the top one never folds back.
constexpr double HARMONIC_CEILING_HZ = 0.45 * SAMPLE_RATE;
constexpr int TRIANGLE_MAX_HARMONIC = 15;
constexpr int SQUARE_MAX_HARMONIC = 31;
constexpr double LOUDEST_PEAK_DB = -1.0;

// Odd-harmonic series sin(k x) for k = 1, 3, 5 ... with gain(k), by the Chebyshev recurrence
// sin((k + 2) x) = 2 cos(2 x) sin(k x) - sin((k - 2) x), one sin and one cos per sample.
template <typename Gain>
double OddHarmonics(double x, int maxHarmonic, Gain&& gain) {
    const double twoCos2x = 2.0 * std::cos(2.0 * x);
    double previous = -std::sin(x);  // sin(-x)
    double current = -previous;      // sin(x)
    double sum = 0.0;
    for (int k = 1; k <= maxHarmonic; k += 2) {
        sum += gain(k) * current;
        const double next = twoCos2x * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

int HighestHarmonic(double hz, int limit) {
    if (hz <= 0.0) return 1;
    return std::clamp(static_cast<int>(HARMONIC_CEILING_HZ / hz), 1, limit);
}

}  // namespace

int Samples(double seconds) {
    return std::max(0, static_cast<int>(std::lround(seconds * SAMPLE_RATE)));
}

double NoteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

float DbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

Noise::Noise(std::uint64_t seed) : state_(seed) {}

float Noise::White() {
    // splitmix64: tiny, and the same sequence everywhere.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 40) / 8388608.0 - 1.0);
}

float Noise::Pink() {
    // A sum of leaky integrators with staggered poles approximates the 1/f slope.
    const float white = White();
    pink_[0] = 0.99886f * pink_[0] + white * 0.0555179f;
    pink_[1] = 0.99332f * pink_[1] + white * 0.0750759f;
    pink_[2] = 0.96900f * pink_[2] + white * 0.1538520f;
    pink_[3] = 0.86650f * pink_[3] + white * 0.3104856f;
    pink_[4] = 0.55000f * pink_[4] + white * 0.5329522f;
    pink_[5] = -0.7616f * pink_[5] - white * 0.0168980f;
    const float sum = pink_[0] + pink_[1] + pink_[2] + pink_[3] + pink_[4] + pink_[5] + pink_[6] +
                      white * 0.5362f;
    pink_[6] = white * 0.115926f;
    return sum * 0.2f;
}

double Noise::Uniform(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(White()) + 1.0) * 0.5;
}

float Oscillator::Next(Wave wave, double hz) {
    const double x = TWO_PI * phase_;
    double value = 0.0;
    switch (wave) {
        case Wave::SINE:
            value = std::sin(x);
            break;
        case Wave::TRIANGLE: {
            const int top = HighestHarmonic(hz, TRIANGLE_MAX_HARMONIC);
            value = 8.0 / (std::numbers::pi * std::numbers::pi) * OddHarmonics(x, top, [](int k) {
                        return ((k / 2) % 2 ? -1.0 : 1.0) / (k * k);
                    });
            break;
        }
        case Wave::SQUARE: {
            // Lanczos sigma factors soften the edges, trading the Gibbs overshoot for a
            // slightly rounder tone that suits the soft palette.
            const int top = HighestHarmonic(hz, SQUARE_MAX_HARMONIC);
            value = 4.0 / std::numbers::pi * OddHarmonics(x, top, [top](int k) {
                        const double s = std::numbers::pi * k / (top + 2);
                        return std::sin(s) / s / k;
                    });
            break;
        }
    }
    phase_ += hz / SAMPLE_RATE;
    phase_ -= std::floor(phase_);
    return static_cast<float>(value);
}

float HarmonicSum(double phaseRadians, const std::vector<float>& gains) {
    const double twoCos = 2.0 * std::cos(phaseRadians);
    double previous = 0.0;                    // sin(0)
    double current = std::sin(phaseRadians);  // sin(x)
    double sum = 0.0;
    for (const float gain : gains) {
        sum += gain * current;
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    return static_cast<float>(sum);
}

float Adsr::At(double t, double noteLength) const {
    if (t < 0.0) return 0.0f;
    auto held = [this](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < noteLength) return static_cast<float>(held(t));
    if (release <= 0.0 || t >= noteLength + release) return 0.0f;
    // A squared ramp sounds closer to a natural decay than a straight line.
    const double left = 1.0 - (t - noteLength) / release;
    return static_cast<float>(held(noteLength) * left * left);
}

float ExpDecay(double t, double tau) {
    if (t < 0.0) return 0.0f;
    return static_cast<float>(std::exp(-t / tau));
}

OnePoleLowPass::OnePoleLowPass(double cutoffHz) { SetCutoff(cutoffHz); }

void OnePoleLowPass::SetCutoff(double cutoffHz) {
    coefficient_ = static_cast<float>(1.0 - std::exp(-TWO_PI * cutoffHz / SAMPLE_RATE));
}

float OnePoleLowPass::Process(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
}

Biquad::Biquad(Type type, double hz, double q) : type_(type) { Set(hz, q); }

void Biquad::Set(double hz, double q) {
    const double w0 = TWO_PI * std::clamp(hz, 10.0, HARMONIC_CEILING_HZ) / SAMPLE_RATE;
    const double cosW = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.1));
    const double a0 = 1.0 + alpha;
    switch (type_) {
        case Type::LOW_PASS:
            b0_ = (1.0 - cosW) / 2.0 / a0;
            b1_ = (1.0 - cosW) / a0;
            b2_ = b0_;
            break;
        case Type::HIGH_PASS:
            b0_ = (1.0 + cosW) / 2.0 / a0;
            b1_ = -(1.0 + cosW) / a0;
            b2_ = b0_;
            break;
        case Type::BAND_PASS:
            b0_ = alpha / a0;
            b1_ = 0.0;
            b2_ = -alpha / a0;
            break;
    }
    a1_ = -2.0 * cosW / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
    // Direct form I keeps its state as past inputs and outputs, so changing the coefficients
    // every sample does not make it jump.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Echo::Echo(double delaySeconds, float feedback, float wet)
    : line_(static_cast<std::size_t>(std::max(1, Samples(delaySeconds))), 0.0f),
      feedback_(feedback),
      wet_(wet) {}

float Echo::Process(float x) {
    const float delayed = line_[index_];
    line_[index_] = x + delayed * feedback_;
    index_ = (index_ + 1) % line_.size();
    return x + wet_ * delayed;
}

namespace {
// Mutually prime delays (samples at 44.1 kHz) so the comb echoes do not line up into a buzz.
constexpr int COMB_DELAYS[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int ALL_PASS_DELAYS[] = {556, 441, 341};
constexpr float COMB_FEEDBACK = 0.74f;  // about 0.6 s to fall by 60 dB
constexpr float COMB_DAMPING = 0.35f;   // darker tail than the direct sound
constexpr float ALL_PASS_GAIN = 0.5f;
constexpr double PRE_DELAY_SECONDS = 0.012;
}  // namespace

Room::Room() : preDelay_(static_cast<std::size_t>(Samples(PRE_DELAY_SECONDS)), 0.0f) {
    for (const int delay : COMB_DELAYS) {
        combs_.push_back({Buffer(static_cast<std::size_t>(delay), 0.0f)});
    }
    for (const int delay : ALL_PASS_DELAYS) {
        allPasses_.push_back({Buffer(static_cast<std::size_t>(delay), 0.0f)});
    }
}

float Room::Process(float x) {
    const float input = preDelay_[preIndex_];
    preDelay_[preIndex_] = x;
    preIndex_ = (preIndex_ + 1) % preDelay_.size();

    float sum = 0.0f;
    for (Comb& comb : combs_) {
        const float out = comb.line[comb.index];
        comb.damped = out * (1.0f - COMB_DAMPING) + comb.damped * COMB_DAMPING;
        comb.line[comb.index] = input + comb.damped * COMB_FEEDBACK;
        comb.index = (comb.index + 1) % comb.line.size();
        sum += out;
    }
    float y = sum / static_cast<float>(combs_.size());
    for (AllPass& pass : allPasses_) {
        const float buffered = pass.line[pass.index];
        const float out = buffered - ALL_PASS_GAIN * y;
        pass.line[pass.index] = y + ALL_PASS_GAIN * out;
        pass.index = (pass.index + 1) % pass.line.size();
        y = out;
    }
    return y;
}

void Master(Buffer& samples, const Finish& finish) {
    if (samples.empty()) return;
    if (finish.reverb > 0.0f) {
        Room room;
        for (float& s : samples) s += finish.reverb * room.Process(s);
    }

    Biquad dcBlock(Biquad::Type::HIGH_PASS, 20.0, std::numbers::sqrt2 / 2.0);
    for (float& s : samples) s = dcBlock.Process(s);

    // Raised-cosine fades; the first and the last sample land on exactly zero.
    const int count = static_cast<int>(samples.size());
    std::vector<double> window(samples.size(), 1.0);
    const int fadeIn = std::min(std::max(1, Samples(finish.fadeIn)), count);
    const int fadeOut = std::min(std::max(1, Samples(finish.fadeOut)), count);
    for (int i = 0; i < fadeIn; ++i) {
        window[static_cast<std::size_t>(i)] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / fadeIn);
    }
    for (int j = 0; j < fadeOut; ++j) {
        window[static_cast<std::size_t>(count - 1 - j)] *=
            0.5 - 0.5 * std::cos(std::numbers::pi * j / fadeOut);
    }
    // The offset is taken out with the window's own weighting, (x - c) * w with
    // c = sum(x w) / sum(w), so the faded result sums to zero: a plain mean taken before the
    // fades leaves the part the fades removed, which for a sound opening on a low thud is a
    // measurable offset.
    double weighted = 0.0;
    double weights = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        weighted += samples[i] * window[i];
        weights += window[i];
    }
    const double offset = weights > 0.0 ? weighted / weights : 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>((samples[i] - offset) * window[i]);
    }

    const double loudness = LoudestRmsDb(samples, LEVEL_WINDOW_SECONDS);
    if (!std::isfinite(loudness)) return;
    float gain = DbToGain(RoleTargetDb(finish.role) - loudness);
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    gain = std::min(gain, DbToGain(LOUDEST_PEAK_DB) / peak);
    for (float& s : samples) s *= gain;
}

double RoleTargetDb(Role role) {
    switch (role) {
        case Role::FEEDBACK: return -22.0;
        case Role::STROKE: return -21.0;
        case Role::ALERT: return -18.0;
        case Role::REWARD: return -17.0;
        case Role::FANFARE: return -15.0;
    }
    return -22.0;
}

double LoudestRmsDb(const Buffer& samples, double windowSeconds) {
    const std::size_t window =
        std::min(samples.size(), static_cast<std::size_t>(std::max(1, Samples(windowSeconds))));
    if (window == 0) return -std::numeric_limits<double>::infinity();
    // Running sum in double: the window slides one sample at a time over up to a few seconds.
    double sum = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
        if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    if (loudest <= 0.0) return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(loudest / static_cast<double>(window));
}

}  // namespace sfxgen

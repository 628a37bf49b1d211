// The game's sound effects as synthesis recipes, by the names the game asks for them.
#include "sfxgen/sfx_library.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sfxgen/synth.h"

namespace sfxgen {

namespace {

constexpr double PI = std::numbers::pi;

Buffer Blank(double seconds) { return Buffer(static_cast<std::size_t>(Samples(seconds)), 0.0f); }

// Exponential glide from `from` to `to` over `time` seconds, then holding `to`.
double Glide(double t, double from, double to, double time) {
    if (t >= time || time <= 0.0) return to;
    return from * std::pow(to / from, t / time);
}

double SmoothStep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

void AddNote(Buffer& out, double start, double length, double fromHz, double toHz, double glide,
             Wave wave, const Adsr& envelope, float gain) {
    Oscillator oscillator;
    Mix(out, start, length + envelope.Tail(), [&](double t) {
        return gain * envelope.At(t, length) * oscillator.Next(wave, Glide(t, fromHz, toHz, glide));
    });
}

struct Partial {
    double ratio;
    float gain;
    double decay;  // time constant, seconds
};

// Struck-bar tone: sine partials that each die away at their own rate.
void AddBell(Buffer& out, double start, double hz, const std::vector<Partial>& partials, float gain,
             double length) {
    for (const Partial& partial : partials) {
        Oscillator oscillator;
        Mix(out, start, length, [&](double t) {
            const double onset = std::min(1.0, t / 0.002);
            return gain * partial.gain * static_cast<float>(onset) * ExpDecay(t, partial.decay) *
                   oscillator.Next(Wave::SINE, hz * partial.ratio);
        });
    }
}

// A bubble rings as a short sine whose pitch climbs while it rises and shrinks.
void AddBubble(Buffer& out, double start, double hz, double rise, double length, float gain) {
    Oscillator oscillator;
    Mix(out, start, length, [&](double t) {
        const double u = t / length;
        const double envelope = std::min(1.0, t / 0.001) * std::exp(-u * 3.0) * (1.0 - u);
        return gain * static_cast<float>(envelope) *
               oscillator.Next(Wave::SINE, hz * (1.0 + rise * u));
    });
}

enum class Colour { WHITE, PINK };

// Noise through a band-pass whose centre follows `centre(t)`, shaped by `envelope(t)`.
template <typename Centre, typename Envelope>
void AddBandNoise(Buffer& out, Noise& noise, Colour colour, double start, double length, double q,
                  Centre&& centre, Envelope&& envelope, float gain) {
    Biquad filter(Biquad::Type::BAND_PASS, centre(0.0), q);
    Mix(out, start, length, [&](double t) {
        filter.Set(centre(t), q);
        const float source = colour == Colour::WHITE ? noise.White() : noise.Pink();
        return gain * static_cast<float>(envelope(t)) * filter.Process(source);
    });
}

struct Vowel {
    double f1, f2, f3;
};

constexpr Vowel VOWEL_EE = {280, 2250, 2900};
constexpr Vowel VOWEL_EH = {550, 1770, 2500};
constexpr Vowel VOWEL_AH = {750, 1200, 2500};
constexpr Vowel VOWEL_OO = {320, 800, 2300};
constexpr Vowel VOWEL_OH = {480, 900, 2400};

struct VoiceShape {
    double start;
    double length;
    double hz;
    double lift;    // pitch ratio reached at `liftAt` (a cheer goes up, then falls off)
    double liftAt;  // fraction of the length
    Vowel from;
    Vowel to;
    float gain;
};

// One cheering voice: a glottal-like harmonic series with its spectrum shaped by three formant
// resonances, so the vowel can glide; vibrato and slow jitter keep a crowd from sounding like
// an organ.
void AddVoice(Buffer& out, const VoiceShape& voice, Noise& noise) {
    constexpr int UPDATE_EVERY = 32;  // the spectrum changes slowly; no need to redo it per sample
    constexpr double TOP_HZ = 5000.0;
    const double vibratoHz = noise.Uniform(4.5, 6.5);
    const double vibratoDepth = noise.Uniform(0.006, 0.018);
    const double vibratoPhase = noise.Uniform(0.0, 2.0 * PI);
    OnePoleLowPass jitter(6.0);
    Biquad breath(Biquad::Type::BAND_PASS, voice.from.f2, 2.0);
    double phase = 0.0;
    std::vector<float> gains;
    int sampleIndex = 0;
    Mix(out, voice.start, voice.length, [&](double t) {
        const double u = t / voice.length;
        const double pitchShape =
            u < voice.liftAt ? 1.0 + (voice.lift - 1.0) * SmoothStep(u / voice.liftAt)
                             : voice.lift - (voice.lift - 0.85) * SmoothStep((u - voice.liftAt) /
                                                                             (1.0 - voice.liftAt));
        const double wobble = 1.0 +
                              vibratoDepth * std::sin(2.0 * PI * vibratoHz * t + vibratoPhase) +
                              0.25 * jitter.Process(noise.White());
        const double f0 = voice.hz * pitchShape * wobble;
        const double blend = SmoothStep(u * 1.6);
        const Vowel vowel = {voice.from.f1 + (voice.to.f1 - voice.from.f1) * blend,
                             voice.from.f2 + (voice.to.f2 - voice.from.f2) * blend,
                             voice.from.f3 + (voice.to.f3 - voice.from.f3) * blend};
        if (sampleIndex++ % UPDATE_EVERY == 0) {
            const int count = std::max(1, static_cast<int>(TOP_HZ / f0));
            gains.assign(static_cast<std::size_t>(count), 0.0f);
            for (int k = 1; k <= count; ++k) {
                const double f = k * f0;
                auto peak = [f](double centre, double width) {
                    const double d = (f - centre) / (0.5 * width);
                    return 1.0 / (1.0 + d * d);
                };
                const double shape = 0.03 + peak(vowel.f1, 160) + 0.6 * peak(vowel.f2, 220) +
                                     0.3 * peak(vowel.f3, 320);
                gains[static_cast<std::size_t>(k - 1)] = static_cast<float>(shape / k);
            }
            breath.Set(vowel.f2, 2.0);
        }
        phase += 2.0 * PI * f0 / SAMPLE_RATE;
        if (phase > 2.0 * PI) phase -= 2.0 * PI;
        const double envelope =
            SmoothStep(t / 0.07) * (u > 0.55 ? std::pow(1.0 - (u - 0.55) / 0.45, 2.0) : 1.0);
        const float voiced = HarmonicSum(phase, gains) + 0.15f * breath.Process(noise.White());
        return voice.gain * static_cast<float>(envelope) * voiced;
    });
}

// The bed under the voices: a broad noisy swell that glues them into one crowd.
void AddCrowdBed(Buffer& out, Noise& noise, double start, double length, float gain) {
    auto envelope = [length](double t) {
        const double u = t / length;
        return SmoothStep(u / 0.2) * std::pow(1.0 - u, 1.5);
    };
    AddBandNoise(
        out, noise, Colour::PINK, start, length, 0.7, [](double) { return 900.0; }, envelope, gain);
    AddBandNoise(
        out, noise, Colour::WHITE, start, length, 1.2, [](double) { return 2600.0; }, envelope,
        gain * 0.4f);
}

// ---- the sounds ----

Buffer Button(Finish& finish) {
    finish = {.reverb = 0.08f, .fadeIn = 0.005, .fadeOut = 0.02};
    Buffer out = Blank(0.15);
    Oscillator pop;
    Mix(out, 0.0, 0.1, [&](double t) {
        return ExpDecay(t, 0.016) * pop.Next(Wave::SINE, Glide(t, 1500.0, 750.0, 0.025));
    });
    Oscillator body;
    Mix(out, 0.0, 0.1,
        [&](double t) { return 0.2f * ExpDecay(t, 0.03) * body.Next(Wave::TRIANGLE, 750.0); });
    Noise noise(11);
    Biquad tick(Biquad::Type::HIGH_PASS, 4000.0, 0.7);
    Mix(out, 0.0, 0.02,
        [&](double t) { return 0.3f * ExpDecay(t, 0.003) * tick.Process(noise.White()); });
    return out;
}

Buffer Danger(Finish& finish) {
    finish = {.reverb = 0.12f};
    Buffer out = Blank(0.85);
    const Adsr envelope{.attack = 0.006, .decay = 0.04, .sustain = 0.7, .release = 0.05};
    const double pitches[] = {NoteHz(81), NoteHz(76), NoteHz(81), NoteHz(76)};  // A5, E5
    for (int i = 0; i < 4; ++i) {
        const double start = i * 0.16;
        AddNote(out, start, 0.12, pitches[i], pitches[i], 0.0, Wave::TRIANGLE, envelope, 0.6f);
        AddNote(out, start, 0.12, pitches[i], pitches[i], 0.0, Wave::SQUARE, envelope, 0.22f);
    }
    OnePoleLowPass soften(3500.0);
    for (float& s : out) s = soften.Process(s);
    return out;
}

Buffer Dive(Finish& finish) {
    finish = {.reverb = 0.2f};
    Buffer out = Blank(1.0);
    Noise noise(23);
    AddBandNoise(
        out, noise, Colour::WHITE, 0.0, 0.7, 1.2,
        [](double t) { return Glide(t, 3000.0, 250.0, 0.5); },
        [](double t) { return std::min(1.0, t / 0.004) * std::exp(-t / 0.16); }, 1.4f);
    OnePoleLowPass murk(1200.0);
    Mix(out, 0.0, 0.95,
        [&](double t) { return 0.5f * ExpDecay(t, 0.22) * murk.Process(noise.Pink()); });
    const Adsr plunge{.attack = 0.01, .decay = 0.2, .sustain = 0.2, .release = 0.15};
    AddNote(out, 0.02, 0.25, 500.0, 80.0, 0.35, Wave::SINE, plunge, 0.6f);
    for (int i = 0; i < 7; ++i) {
        const double start = 0.15 + 0.085 * i + noise.Uniform(0.0, 0.04);
        // Here and below: last argument drawn first, the order the sounds were tuned with.
        const double length = noise.Uniform(0.03, 0.06);
        const double rise = noise.Uniform(0.6, 1.0);
        const double hz = noise.Uniform(400.0, 900.0);
        AddBubble(out, start, hz, rise, length, 0.3f * (1.0f - 0.1f * i));
    }
    return out;
}

Buffer GetGem(Finish& finish) {
    finish = {.reverb = 0.22f};
    Buffer out = Blank(0.9);
    const std::vector<Partial> chime = {
        {1.0, 1.0f, 0.2}, {2.0, 0.35f, 0.1}, {3.0, 0.12f, 0.05}, {4.2, 0.06f, 0.03}};
    AddBell(out, 0.0, NoteHz(88), chime, 0.8f, 0.9);    // E6
    AddBell(out, 0.075, NoteHz(95), chime, 0.9f, 0.9);  // B6
    Noise noise(37);
    for (int i = 0; i < 6; ++i) {
        const double start = 0.08 + noise.Uniform(0.0, 0.32);
        AddBell(out, start, noise.Uniform(4000.0, 7000.0), {{1.0, 1.0f, 0.012}}, 0.08f, 0.08);
    }
    return out;
}

Buffer Hit(Finish& finish) {
    finish = {.reverb = 0.08f};
    Buffer out = Blank(0.4);
    Oscillator thud;
    Mix(out, 0.0, 0.35, [&](double t) {
        return ExpDecay(t, 0.09) * thud.Next(Wave::SINE, Glide(t, 140.0, 50.0, 0.12));
    });
    Noise noise(41);
    Biquad dull(Biquad::Type::LOW_PASS, 500.0, 0.7);
    Mix(out, 0.0, 0.25,
        [&](double t) { return 0.9f * ExpDecay(t, 0.05) * dull.Process(noise.Pink()); });
    // The crunch: band-limited noise gated by a fast random crackle and driven into tanh.
    Biquad grit(Biquad::Type::BAND_PASS, 1800.0, 0.9);
    Biquad tame(Biquad::Type::LOW_PASS, 5000.0, 0.7);  // keeps the crunch from turning to hiss
    float crackle = 0.0f;
    int hold = 0;
    Mix(out, 0.0, 0.12, [&](double t) {
        if (hold-- <= 0) {
            crackle = static_cast<float>(noise.Uniform(0.2, 1.0));
            hold = static_cast<int>(noise.Uniform(40.0, 160.0));
        }
        const float x = 3.0f * grit.Process(noise.White()) * crackle;
        return 0.45f * ExpDecay(t, 0.025) * tame.Process(std::tanh(x));
    });
    return out;
}

Buffer Lose(Finish& finish) {
    finish = {.reverb = 0.25f};
    Buffer out = Blank(1.75);
    const Adsr envelope{.attack = 0.02, .decay = 0.1, .sustain = 0.75, .release = 0.15};
    const struct {
        double start, length, note;
    } notes[] = {{0.0, 0.26, 67}, {0.3, 0.26, 66}, {0.6, 0.75, 65}};  // G4, F#4, F4
    for (const auto& n : notes) {
        const bool last = n.note == 65;
        for (const auto& [wave, gain] : {std::pair{Wave::TRIANGLE, 0.7f}, {Wave::SQUARE, 0.15f}}) {
            Oscillator oscillator;
            Mix(out, n.start, n.length + envelope.Tail(), [&, wave = wave, gain = gain](double t) {
                double note = n.note;
                if (last) {
                    // The held note sags and wavers.
                    note -= 0.6 * t / n.length;
                    note += 0.25 * SmoothStep((t - 0.1) / 0.2) * std::sin(2.0 * PI * 5.5 * t);
                }
                return gain * envelope.At(t, n.length) * oscillator.Next(wave, NoteHz(note));
            });
        }
    }
    OnePoleLowPass mute(1800.0);
    for (float& s : out) s = mute.Process(s);
    return out;
}

// The stroke splash, shared by the calm and the fast stroke.
struct SplashShape {
    double length;
    double lowHz, highHz, endHz;  // band centre at start, at its peak and at the end
    double rise;                  // seconds to full level
    double decay;                 // time constant after that
    float thump;                  // level of the low body knock
    double airHz;                 // top of the spray: lower is softer
    std::uint64_t seed;
};

Buffer Splash(const SplashShape& shape) {
    Buffer out = Blank(shape.length + 0.1);  // room for the reverb to die away
    Noise noise(shape.seed);
    const double sweep = shape.length * 0.7;
    auto centre = [&](double t) {
        const double u = std::min(1.0, t / sweep);
        return u < 0.35 ? Glide(u, shape.lowHz, shape.highHz, 0.35)
                        : Glide(u - 0.35, shape.highHz, shape.endHz, 0.65);
    };
    // The decay is still audible when the noise stops at `length`: the last fifth fades it out
    // so the spray does not end in a cut.
    auto envelope = [&](double t) {
        return SmoothStep(t / shape.rise) * SmoothStep((shape.length - t) / (0.2 * shape.length)) *
               (t < shape.rise ? 1.0 : std::exp(-(t - shape.rise) / shape.decay));
    };
    AddBandNoise(out, noise, Colour::PINK, 0.0, shape.length, 0.9, centre, envelope, 1.0f);
    AddBandNoise(
        out, noise, Colour::WHITE, 0.0, shape.length, 1.4,
        [&](double t) { return centre(t) * 2.2; }, envelope, 0.35f);
    if (shape.thump > 0.0f) {
        Oscillator knock;
        Mix(out, 0.0, 0.12, [&](double t) {
            return shape.thump * static_cast<float>(std::min(1.0, t / 0.003)) * ExpDecay(t, 0.03) *
                   knock.Next(Wave::SINE, Glide(t, 180.0, 90.0, 0.06));
        });
    }
    OnePoleLowPass air(shape.airHz);
    for (float& s : out) s = air.Process(s);
    for (int i = 0; i < 3; ++i) {
        const double hz = noise.Uniform(1200.0, 2000.0);
        const double start = shape.rise + noise.Uniform(0.0, shape.length * 0.4);
        AddBubble(out, start, hz, 0.8, 0.025, 0.08f);
    }
    return out;
}

Buffer Swim(Finish& finish) {
    finish = {.reverb = 0.12f};
    return Splash({.length = 0.5,
                   .lowHz = 500.0,
                   .highHz = 1300.0,
                   .endHz = 700.0,
                   .rise = 0.06,
                   .decay = 0.12,
                   .thump = 0.0f,
                   .airHz = 6000.0,
                   .seed = 53});
}

Buffer SwimFast(Finish& finish) {
    finish = {.reverb = 0.1f};
    return Splash({.length = 0.3,
                   .lowHz = 900.0,
                   .highHz = 2600.0,
                   .endHz = 1600.0,
                   .rise = 0.012,
                   .decay = 0.07,
                   .thump = 0.4f,
                   .airHz = 12000.0,
                   .seed = 59});
}

Buffer Throw(Finish& finish) {
    // Something heavy thrown past: the air it pushes swells and fades as it goes by, its pitch
    // bent up then down the way a passing object bends it, and it tumbles, which flutters the
    // swish. No bubbles and no spray band, so it never reads as a stroke.
    finish = {.reverb = 0.14f};
    Buffer out = Blank(0.7);
    Noise noise(61);
    constexpr double LENGTH = 0.55;
    constexpr double PASS = 0.26;  // the moment it is nearest
    auto pass = [](double t) {
        const double d = (t - PASS) / 0.11;
        return 1.0 / (1.0 + d * d);
    };
    double flutterPhase = 0.0;
    auto envelope = [&](double t) {
        flutterPhase += 2.0 * PI * (9.0 + 5.0 * pass(t)) / SAMPLE_RATE;
        const double flutter = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::sin(flutterPhase), 2.0);
        return SmoothStep(t / 0.05) * SmoothStep((LENGTH - t) / 0.12) * pass(t) * flutter;
    };
    auto centre = [&](double t) {
        const double doppler = 1.0 - 0.15 * std::tanh((t - PASS) / 0.05);
        return (500.0 + 1700.0 * pass(t)) * doppler;
    };
    AddBandNoise(out, noise, Colour::WHITE, 0.0, LENGTH, 3.5, centre, envelope, 1.0f);
    OnePoleLowPass body(700.0);
    Mix(out, 0.0, LENGTH, [&](double t) {
        const double d = (t - PASS) / 0.09;
        return 0.5f * static_cast<float>(SmoothStep(t / 0.05) / (1.0 + d * d)) *
               body.Process(noise.Pink());
    });
    return out;
}

Buffer Win(Finish& finish) {
    finish = {.reverb = 0.28f, .fadeIn = 0.005, .fadeOut = 0.06};
    Buffer out = Blank(1.95);
    const Adsr pluck{.attack = 0.005, .decay = 0.12, .sustain = 0.4, .release = 0.15};
    const double arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const double hz = NoteHz(arpeggio[i]);
        AddNote(out, 0.09 * i, 0.14, hz, hz, 0.0, Wave::TRIANGLE, pluck, 0.5f);
        AddNote(out, 0.09 * i, 0.14, 2.0 * hz, 2.0 * hz, 0.0, Wave::SINE, pluck, 0.12f);
    }
    const Adsr hold{.attack = 0.01, .decay = 0.2, .sustain = 0.55, .release = 0.45};
    const double chord[] = {72, 76, 79, 84, 88};  // and E6 on top
    for (const double note : chord) {
        Oscillator oscillator;
        Mix(out, 0.38, 0.75 + hold.Tail(), [&](double t) {
            const double warmth = 0.08 * std::sin(2.0 * PI * 5.0 * t + note);
            return 0.28f * hold.At(t, 0.75) *
                   oscillator.Next(Wave::TRIANGLE, NoteHz(note + warmth));
        });
    }
    Noise noise(67);
    for (int i = 0; i < 8; ++i) {
        const double hz = noise.Uniform(3500.0, 6500.0);
        const double start = 0.38 + noise.Uniform(0.0, 0.6);
        AddBell(out, start, hz, {{1.0, 1.0f, 0.015}}, 0.06f, 0.1);
    }
    Echo echo(0.11, 0.25f, 0.25f);
    for (float& s : out) s = echo.Process(s);
    return out;
}

Buffer Bubble(Finish& finish) {
    finish = {.reverb = 0.15f};
    Buffer out = Blank(0.55);
    Noise noise(71);
    const double starts[] = {0.0, 0.07, 0.16, 0.22, 0.33};
    for (const double start : starts) {
        const auto gain = static_cast<float>(noise.Uniform(0.6, 1.0));
        const double length = noise.Uniform(0.035, 0.06);
        const double rise = noise.Uniform(0.6, 1.4);
        const double hz = noise.Uniform(500.0, 1100.0);
        AddBubble(out, start + noise.Uniform(0.0, 0.015), hz, rise, length, gain);
    }
    return out;
}

Buffer ComboBreak(Finish& finish) {
    finish = {.reverb = 0.12f};
    Buffer out = Blank(0.6);
    const Adsr envelope{.attack = 0.008, .decay = 0.1, .sustain = 0.8, .release = 0.08};
    const double fall = 0.38;
    auto pitch = [fall](double t) {
        const double u = std::min(1.0, t / fall);
        const double wobble = 1.0 + 0.04 * std::sin(2.0 * PI * 9.0 * t);
        return 620.0 * std::pow(160.0 / 620.0, std::pow(u, 1.5)) * wobble;
    };
    Oscillator tone;
    Oscillator sub;
    OnePoleLowPass closing(4000.0);
    Mix(out, 0.0, 0.34 + envelope.Tail(), [&](double t) {
        closing.SetCutoff(Glide(t, 4000.0, 600.0, fall));
        const float x = 0.7f * tone.Next(Wave::TRIANGLE, pitch(t)) +
                        0.3f * sub.Next(Wave::SINE, 0.5 * pitch(t));
        return envelope.At(t, 0.34) * closing.Process(x);
    });
    return out;
}

Buffer Jump(Finish& finish) {
    // The release after the charge: it starts at its loudest with a kick off the water, one
    // quick spring up an octave and then only air falling away, where the charge builds.
    finish = {.reverb = 0.14f};
    Buffer out = Blank(0.6);
    Oscillator kick;
    Mix(out, 0.0, 0.1, [&](double t) {
        return 0.8f * static_cast<float>(std::min(1.0, t / 0.002)) * ExpDecay(t, 0.025) *
               kick.Next(Wave::SINE, Glide(t, 220.0, 110.0, 0.05));
    });
    Oscillator spring;
    Oscillator edge;
    Mix(out, 0.0, 0.32, [&](double t) {
        const double hz = Glide(t, 440.0, 1320.0, 0.06);
        const double envelope = std::min(1.0, t / 0.003) * ExpDecay(t, 0.07);
        return static_cast<float>(envelope) *
               (0.7f * spring.Next(Wave::SINE, hz) + 0.2f * edge.Next(Wave::TRIANGLE, hz));
    });
    Noise noise(83);
    AddBandNoise(
        out, noise, Colour::WHITE, 0.0, 0.45, 1.5,
        [](double t) { return Glide(t, 5000.0, 900.0, 0.4); },
        [](double t) { return std::min(1.0, t / 0.004) * std::exp(-t / 0.12); }, 0.5f);
    return out;
}

Buffer JumpCheer(Finish& finish, std::uint64_t seed, double lowHz, double highHz, double lift,
                 double liftAt, Vowel from, Vowel to, int claps) {
    finish = {.reverb = 0.3f, .fadeIn = 0.005, .fadeOut = 0.06};
    Buffer out = Blank(1.15);
    Noise noise(seed);
    for (int i = 0; i < 12; ++i) {
        const VoiceShape voice{.start = noise.Uniform(0.0, 0.12),
                               .length = noise.Uniform(0.5, 0.75),
                               .hz = noise.Uniform(lowHz, highHz),
                               .lift = lift * noise.Uniform(0.92, 1.08),
                               .liftAt = liftAt * noise.Uniform(0.85, 1.15),
                               .from = from,
                               .to = to,
                               .gain = static_cast<float>(noise.Uniform(0.5, 1.0))};
        AddVoice(out, voice, noise);
    }
    AddCrowdBed(out, noise, 0.02, 0.85, 0.5f);
    for (int i = 0; i < claps; ++i) {
        const double centre = noise.Uniform(1100.0, 1600.0);
        const auto gain = static_cast<float>(noise.Uniform(0.8, 1.6));
        const double start = noise.Uniform(0.05, 0.6);
        AddBandNoise(
            out, noise, Colour::WHITE, start, 0.05, 1.2, [centre](double) { return centre; },
            [](double t) { return std::min(1.0, t / 0.0005) * std::exp(-t / 0.008); }, gain);
    }
    return out;
}

Buffer JumpCheer0(Finish& finish) {
    // "Yeah!": mixed voices, from ee through eh to ah, a modest lift.
    return JumpCheer(finish, 73, 120.0, 330.0, 1.25, 0.3, VOWEL_EE, VOWEL_AH, 0);
}

Buffer JumpCheer1(Finish& finish) {
    // "Woo!": higher voices swooping up on oo-oh, with claps.
    return JumpCheer(finish, 79, 200.0, 420.0, 1.45, 0.55, VOWEL_OO, VOWEL_OH, 10);
}

Buffer JumpPrep(Finish& finish) {
    // The charge: it creeps in quietly and tightens, two voices beating faster as they climb,
    // a tremolo speeding up and a wind-up hiss rising under them, loudest at the very end where
    // the jump lets it go.
    finish = {.reverb = 0.12f, .fadeIn = 0.01, .fadeOut = 0.03};
    Buffer out = Blank(0.8);
    constexpr double LENGTH = 0.72;
    Oscillator tone;
    Oscillator beating;
    double tremoloPhase = 0.0;
    auto swell = [](double t) {
        const double u = std::min(1.0, t / LENGTH);
        return 0.06 + 0.94 * u * u * SmoothStep((LENGTH - t) / 0.025);
    };
    Mix(out, 0.0, LENGTH, [&](double t) {
        const double u = std::min(1.0, t / LENGTH);
        const double hz = Glide(t, 150.0, 600.0, LENGTH);
        tremoloPhase += 2.0 * PI * (5.0 + 25.0 * u * u) / SAMPLE_RATE;
        const double tremolo = 1.0 - 0.4 * (0.5 + 0.5 * std::sin(tremoloPhase));
        return static_cast<float>(swell(t) * tremolo) *
               (0.6f * tone.Next(Wave::TRIANGLE, hz) +
                0.4f * beating.Next(Wave::TRIANGLE, hz * (1.0 + 0.01 + 0.03 * u)));
    });
    Noise noise(89);
    AddBandNoise(
        out, noise, Colour::WHITE, 0.0, LENGTH, 2.0,
        [](double t) { return Glide(t, 600.0, 3000.0, LENGTH); }, swell, 0.35f);
    return out;
}

Buffer Combo(Finish& finish) {
    // Whole-number partials only: the game repitches this note per combo step, so it has to
    // read as one clean pitch (C5). The strike is the bell: upper harmonics that ring out in
    // the first tens of milliseconds give it a bright struck attack over the sine body.
    finish = {.reverb = 0.1f};
    Buffer out = Blank(0.6);
    AddBell(out, 0.0, NoteHz(72),
            {{1.0, 1.0f, 0.16},
             {2.0, 0.45f, 0.08},
             {3.0, 0.3f, 0.04},
             {4.0, 0.5f, 0.03},
             {6.0, 0.5f, 0.02},
             {8.0, 0.4f, 0.014},
             {11.0, 0.25f, 0.009}},
            1.0f, 0.6);
    return out;
}

struct Recipe {
    const char* name;
    Role role;
    Buffer (*make)(Finish&);
};

constexpr Recipe RECIPES[] = {
    {"button", Role::FEEDBACK, Button},
    {"danger", Role::ALERT, Danger},
    {"dive", Role::STROKE, Dive},
    {"get_gem", Role::REWARD, GetGem},
    {"hit", Role::ALERT, Hit},
    {"lose", Role::FANFARE, Lose},
    {"swim", Role::STROKE, Swim},
    {"swim_fast", Role::STROKE, SwimFast},
    {"throw", Role::ALERT, Throw},
    {"win", Role::FANFARE, Win},
    {"bubble", Role::FEEDBACK, Bubble},
    {"combo_break", Role::FEEDBACK, ComboBreak},
    {"jump", Role::STROKE, Jump},
    {"jump_cheer0", Role::REWARD, JumpCheer0},
    {"jump_cheer1", Role::REWARD, JumpCheer1},
    {"jump_prep", Role::STROKE, JumpPrep},
    {"combo", Role::REWARD, Combo},
};

}  // namespace

std::vector<std::string> SoundNames() {
    std::vector<std::string> names;
    for (const Recipe& recipe : RECIPES) names.emplace_back(recipe.name);
    return names;
}

std::optional<Role> SoundRole(const std::string& name) {
    for (const Recipe& recipe : RECIPES) {
        if (name == recipe.name) return recipe.role;
    }
    return std::nullopt;
}

engine::SoundData Synthesize(const std::string& name) {
    engine::SoundData sound;
    sound.sampleRate = SAMPLE_RATE;
    sound.channels = 1;
    for (const Recipe& recipe : RECIPES) {
        if (name != recipe.name) continue;
        Finish finish;
        sound.samples = recipe.make(finish);
        finish.role = recipe.role;
        Master(sound.samples, finish);
        break;
    }
    return sound;
}

}  // namespace sfxgen

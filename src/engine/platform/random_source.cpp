// xoshiro256** (Blackman and Vigna), splitmix64 seeding, and the range mappings.
#include "engine/platform/random_source.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// 24 bits is what a float mantissa holds, so every step of Value() is a distinct float.
constexpr std::uint32_t VALUE_STEPS = (1u << 24) - 1;

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // splitmix64 outputs are distinct for distinct counters, so the state is never all zero.
    for (auto& word : state_) word = SplitMix64(seed);
}

std::uint64_t Random::NextUint64() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span of two ints always fits in 32 unsigned bits.
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Lemire's multiply-and-reject: the high word of x * span is uniform in [0, span) once the
    // few low words below 2^32 mod span are thrown away.
    std::uint64_t product = static_cast<std::uint64_t>(NextUint32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUint32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    const auto offset = static_cast<std::int64_t>(product >> 32);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + offset);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (!std::isfinite(minInclusive) || !std::isfinite(maxInclusive) ||
        !(maxInclusive > minInclusive))
        return minInclusive;
    // In double the difference of two finite floats cannot overflow. An explicit fma keeps the
    // result bit-identical whether or not a compiler would fuse the multiply-add on its own
    // (they differ by target); the clamp covers the rounding back to float.
    const double low = minInclusive;
    const double span = static_cast<double>(maxInclusive) - low;
    const double value = std::fma(span, static_cast<double>(Value()), low);
    return std::clamp(static_cast<float>(value), minInclusive, maxInclusive);
}

float Random::Value() {
    const auto steps = static_cast<std::uint32_t>(NextUint64() >> 40);
    // A correctly rounded IEEE division, so the result is the same everywhere and 1 is reached.
    return static_cast<float>(steps) / static_cast<float>(VALUE_STEPS);
}

}  // namespace engine

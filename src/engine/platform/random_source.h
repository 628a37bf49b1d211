// The game's one seedable random source, with the same sequence on every compiler and library.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

// xoshiro256** seeded through splitmix64; range mapping is done here, not by <random>
// distributions, whose output differs between standard libraries.
class Random {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 0;

    Random() { Seed(DEFAULT_SEED); }
    explicit Random(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // The raw 64-bit output the other draws are built on.
    std::uint64_t NextUint64();

    // Uniform in [minInclusive, maxExclusive) without modulo bias; minInclusive when
    // maxExclusive <= minInclusive.
    int Range(int minInclusive, int maxExclusive);

    // Uniform in [minInclusive, maxInclusive], both ends reachable; minInclusive when
    // maxInclusive <= minInclusive or either bound is not finite.
    float Range(float minInclusive, float maxInclusive);

    // Uniform in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
    float Value();

private:
    std::uint32_t NextUint32() { return static_cast<std::uint32_t>(NextUint64() >> 32); }

    std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine

// A small seeded random source for placing scenery: the same seed gives the same numbers on every
// machine (the standard distributions do not promise that).
#pragma once

#include <cstdint>

namespace envgen {

class Scatter {
public:
    explicit Scatter(uint64_t seed) : state_(seed) {}

    // In [0, 1).
    double Next() {
        // splitmix64
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }
    // In [0, count).
    int Pick(int count) { return static_cast<int>(Next() * count) % count; }
    bool Chance(double p) { return Next() < p; }

private:
    uint64_t state_;
};

}  // namespace envgen

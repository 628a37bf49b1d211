// A fixed array of flags whose every write goes straight to the preferences store as
// "c<slot + 1>" = 1 or 0. Reading never touches the store: the owner loads it.
#pragma once

#include <array>
#include <string>

class BoolCollection {
public:
    static constexpr int SIZE = 500;

    bool Get(int i) const { return arr.at(i); }
    void Set(int i, bool value);
    static std::string KeyOf(int i) { return "c" + std::to_string(i + 1); }

    std::array<bool, SIZE> arr{};
};

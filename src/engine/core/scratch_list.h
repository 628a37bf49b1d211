// A kept buffer for the lists a pass gathers and then walks while the code it calls may gather
// lists of its own (hooks that activate, destroy or message other objects). Each pass takes a
// ScratchList on the shared stack: it appends after what lies there and drops its part when it
// goes, so nested passes share one buffer, and once the buffer has grown to the deepest nesting
// no pass allocates.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <class T>
class ScratchList {
public:
    explicit ScratchList(std::vector<T>& stack) : stack_(stack), base_(stack.size()) {}
    ~ScratchList() {
        stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(base_), stack_.end());
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    // Only while no nested list is open on the same stack.
    void push_back(const T& value) { stack_.push_back(value); }
    template <class It>
    void Append(It first, It last) {
        stack_.insert(stack_.end(), first, last);
    }

    // By index: a nested list may move the storage.
    size_t size() const { return stack_.size() - base_; }
    bool empty() const { return size() == 0; }
    T& operator[](size_t i) { return stack_[base_ + i]; }
    const T& operator[](size_t i) const { return stack_[base_ + i]; }

private:
    std::vector<T>& stack_;
    size_t base_;
};

}  // namespace engine

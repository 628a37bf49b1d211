// A move-only callable holder that keeps callables of up to `Capacity` bytes inside itself, for
// callbacks made in per-frame code: std::function keeps only two pointers' worth in place, so a
// lambda capturing a handle and a couple of values would cost an allocation each time.
// Larger callables (and those that may throw while moving) go to the heap, as std::function's
// do. Moving never allocates.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
    static_assert(Capacity >= sizeof(void*), "room for at least the pointer to a large callable");

public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& f) {
        using Fn = std::decay_t<F>;
        // An empty std::function or a null function pointer makes an empty holder, as it would
        // make an empty std::function.
        if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> ||
                      IsStdFunction<Fn>::value) {
            if (!f) return;
        }
        if constexpr (FITS<Fn>) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &INLINE_OPS<Fn>;
        } else {
            ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
            ops_ = &HEAP_OPS<Fn>;
        }
    }

    InlineFunction(InlineFunction&& other) noexcept { Take(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* self, Args&&... args);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* self) noexcept;
    };

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class Fn>
    static constexpr bool FITS =
        sizeof(Fn) <= Capacity &&
        alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;

    template <class Fn>
    static constexpr Ops INLINE_OPS{
        [](void* self, Args&&... args) -> R {
            return std::invoke(*static_cast<Fn*>(self), std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* self) noexcept { static_cast<Fn*>(self)->~Fn(); },
    };

    template <class Fn>
    static constexpr Ops HEAP_OPS{
        [](void* self, Args&&... args) -> R {
            return std::invoke(**static_cast<Fn**>(self), std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept { ::new (to) Fn*(*static_cast<Fn**>(from)); },
        [](void* self) noexcept { delete *static_cast<Fn**>(self); },
    };

    void Take(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }

    // The callable leaves the holder before it is destroyed, so a destructor that reaches this
    // holder again finds it empty and may fill it.
    void Reset() noexcept {
        if (!ops_) return;
        const Ops* ops = std::exchange(ops_, nullptr);
        alignas(std::max_align_t) unsigned char leaving[Capacity];
        ops->move(leaving, storage_);
        ops->destroy(leaving);
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine

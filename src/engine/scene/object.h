// Base of everything in a scene that a handle can point at, and the handles themselves.
//
// Every object takes a slot in one table; a handle is (slot, generation). Destroying an object
// bumps its slot's generation, so every handle to it reads as empty from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0: no object
    uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // The live object behind `id`, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);
    // Objects made so far in this process, destroyed ones included: a stretch of frames that
    // leaves it unchanged made no object or component.
    static uint64_t MadeSoFar();

private:
    ObjectId id_;
};

// A weak handle that reads as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectId id_;
};

}  // namespace engine

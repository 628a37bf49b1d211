// The replaced global allocation functions of the bench binary: malloc underneath, one count
// of the calling thread's on the way, which every benchmark pays.
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

// One plain counter per thread needs no lock or atomic, and no constructor that could itself call
// operator new.
thread_local uint64_t allocations = 0;

// Counts the request even if it fails. A size of 0 asks for 1 byte, since malloc(0) may return
// null, which the throwing forms below would take for exhausted memory.
void* Allocate(std::size_t size) {
    ++allocations;
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++allocations;
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    // For example, 20 bytes at alignment 16 give 35 / 16 = 2 blocks, so 32 bytes. A size of 0
    // rounds to 0 and asks for one whole alignment block instead.
    return std::aligned_alloc(alignment, rounded ? rounded : alignment);
}

}  // namespace

namespace bench {
uint64_t Allocations() { return allocations; }
}  // namespace bench

// Callers of the plain forms do not test for null, so a failure has to become an exception; the
// nothrow forms hand the null back.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// The aligned forms are chosen for types whose alignment exceeds what plain new guarantees.
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, align);
}

// Each form ends in free, which takes memory from both malloc and aligned_alloc and ignores null,
// so size and alignment can be dropped. Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

// Where routine frames live: a pool that keeps freed frames for the next routine of about the
// same size, so starting the routines a race starts again and again (a pickup's, an effect's)
// allocates nothing once warm. Under AddressSanitizer frames come from the heap, so a frame
// used after its routine ended is still caught.
#include <memory_resource>

#include "engine/routine/routine.h"

namespace engine {

namespace {

#if !defined(__SANITIZE_ADDRESS__)
std::pmr::memory_resource& FramePool() {
    // Left to the end of the process: a routine may outlive every static that would own it.
    // Synchronised, as a frame may be freed on another thread than the one that made it.
    static auto* pool = new std::pmr::synchronized_pool_resource();
    return *pool;
}
#endif

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(size);
#else
    return FramePool().allocate(size);
#endif
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(frame, size);
#else
    FramePool().deallocate(frame, size);
#endif
}

}  // namespace engine

/*
 * Replaces the global operator new and delete with versions built on malloc, aligned_alloc and
 * free, and counts each allocation attempt in one atomic. The allocating forms end in Allocate or
 * AllocateAligned, and the deleting forms in free, so memory from one form can be released through
 * another. Frees are not subtracted: the count is a running total, not the number of live blocks.
 */
#include "diag/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every form of operator new and delete is replaced, so that libraries using the nothrow or
// aligned forms never mix our malloc/free with the runtime's own allocator.
namespace {
// Library threads (the GL driver's, the sound mixer's) allocate too.
std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) {
    // Relaxed is enough: the counter orders no other memory, it only must not lose increments.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new would take for a failure, so an empty request
    // asks for one byte.
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20
    // bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}
}  // namespace

std::size_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
// Goes through the single-object form, so it is counted once and throws the same way.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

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

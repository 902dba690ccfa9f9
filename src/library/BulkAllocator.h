#pragma once

// An allocator for the few large buffers a load fills at once (the index as read, the names of
// a whole library). On the virtual machines this runs on, the first touch of each fresh 4 KiB
// page costs tens of microseconds, which makes filling a new buffer of a few megabytes cost far
// more than the work done in it. Large blocks are therefore asked for as huge pages (2 MiB,
// where the kernel allows them), so a buffer is faulted in a few large pieces. Small blocks go
// to the ordinary allocator.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace BulkMemory {

constexpr std::size_t kThreshold = std::size_t(1) << 20;

void* allocate(std::size_t bytes);
void release(void* p, std::size_t bytes) noexcept;

} // namespace BulkMemory

template <class T> struct BulkAllocator {
    using value_type = T;

    BulkAllocator() = default;
    template <class U> BulkAllocator(const BulkAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < BulkMemory::kThreshold)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(BulkMemory::allocate(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < BulkMemory::kThreshold)
            std::allocator<T>().deallocate(p, n);
        else
            BulkMemory::release(p, bytes);
    }
    // Growing a buffer that a read is about to fill leaves the new bytes as they are: zeroing
    // them first would touch every page twice.
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const BulkAllocator<U>&) const noexcept { return true; }
};

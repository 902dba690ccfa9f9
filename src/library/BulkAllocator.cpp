#include "library/BulkAllocator.h"

#include <cstdint>
#include <sys/mman.h>

namespace BulkMemory {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundUp(std::size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

} // namespace

// One huge page more is mapped than needed, so the block can start on a huge-page boundary;
// the unused head and tail are given back at once.
void* allocate(std::size_t bytes) {
    const std::size_t size = roundUp(bytes);
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE); // only advice: without it the block still works
#endif
    return block;
}

void release(void* p, std::size_t bytes) noexcept {
    ::munmap(p, roundUp(bytes));
}

} // namespace BulkMemory

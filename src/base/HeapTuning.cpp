// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/HeapTuning.h"

#include <cstdlib> // says whether the C library is glibc

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#endif

namespace HeapTuning {

void preferHugePages()
{
#if defined(__linux__) && defined(__GLIBC__)
    constexpr std::uintptr_t HugePage = std::uintptr_t(2) << 20;
    // Room for the rows of 100,000 replays: the heap grows past the reserve without huge pages.
    constexpr int Reserve = 256 << 20;
    if (!mallopt(M_TOP_PAD, Reserve))
        return;
    // The reserve stays mapped while the list is rebuilt, so its huge pages are kept too.
    mallopt(M_TRIM_THRESHOLD, Reserve);
    // Buffers of a list (row tables, texts of a whole cache) stay in the reserved heap rather
    // than in mappings of their own that are faulted in anew each time.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    // A list built in slices takes the pooled workers' arena rather than one more of its own,
    // whose pages stay taken; one arena for every thread made them wait for each other.
    mallopt(M_ARENA_MAX, 2);

    // Allocate until the heap grows: with the padding it grows by the whole reserve at once.
    // Called through a volatile pointer so that the compiler keeps blocks nobody reads.
    void *(*volatile allocate)(std::size_t) = std::malloc;
    auto *const start = static_cast<char *>(sbrk(0));
    std::array<void *, 64> blocks{};
    for (void *&block : blocks) {
        block = allocate(64 * 1024);
        if (static_cast<char *>(sbrk(0)) != start)
            break;
    }
    for (void *block : blocks)
        std::free(block);
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(HugePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#endif
}

} // namespace HeapTuning

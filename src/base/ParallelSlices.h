// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThread>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

// Work over a long list split into one slice per core: the calling thread takes the first slice
// and new threads the others, so a list build uses the machine's cores even when it already runs
// on a pooled worker whose pool is busy. A list of fewer than twice MinimumPerSlice stays one
// slice, on the calling thread: below that, the other thread's fresh heap pages cost more than
// its half of the work saves.
namespace ParallelSlices {

constexpr int MinimumPerSlice = 25000;

inline int sliceCount(int count)
{
    return std::clamp(count / MinimumPerSlice, 1, std::max(1, QThread::idealThreadCount()));
}

// work(slice, begin, end) for each slice of [0, count), slice 0 on the calling thread; it must
// touch only its own slice's items.
template <typename Work> void run(int count, Work work)
{
    const int slices = sliceCount(count);
    const int perSlice = (count + slices - 1) / slices;
    std::vector<std::thread> others;
    others.reserve(std::size_t(slices - 1));
    for (int slice = 1; slice < slices; ++slice) {
        const int begin = slice * perSlice;
        const int end = std::min(count, begin + perSlice);
        try {
            others.emplace_back([&work, slice, begin, end] { work(slice, begin, end); });
        } catch (const std::system_error &) {
            // No thread to be had: the slice is done here, only later.
            work(slice, begin, end);
        }
    }
    work(0, 0, std::min(count, perSlice));
    for (std::thread &other : others)
        other.join();
}

} // namespace ParallelSlices

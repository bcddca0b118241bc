// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the process heap is set up before the first list is built.
namespace HeapTuning {

// A list of tens of thousands of replays is built from hundreds of thousands of small pieces, and
// on a system that gives huge pages only on request, most of the time that costs goes on faulting
// in fresh 4 KiB pages one by one. This reserves heap address space in one step and asks for huge
// pages there; pages are still only taken as they are used. Does nothing where the C library or
// the system has no such setting.
void preferHugePages();

} // namespace HeapTuning

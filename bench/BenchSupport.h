// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTextStream>

#include <functional>

// What the benchmarks share: their output, shell commands, timing and the generated folders.
namespace Bench {

// Standard output; flush before anything else may write to it.
QTextStream &out();

// Runs a bash command line, its standard output discarded; true when it ended with status 0.
bool run(const QString &command);

// The shortest of several runs of work, in milliseconds.
double bestOf(int runs, const std::function<void()> &work);

// A game folder of count replays of one kind, made by the demo folder generator unless it made
// one with these options there before.
bool ensureFolder(const QString &generator, const QString &folder, int count, int minKb, int maxKb,
                  bool races = false);

} // namespace Bench

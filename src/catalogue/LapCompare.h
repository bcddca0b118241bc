// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <vector>

class UserInterface;
struct SprRow;

// Whether the single-player selection can be compared: at least two rows of one car and track.
// Tells the user through ui when not.
bool lapCompare(UserInterface &ui, const std::vector<SprRow> &rows, const QList<int> &selectedRows);

#pragma once

#include <QList>

#include <vector>

class UserInterface;
struct SprRow;

// The hidden "Lap Compare": checks that the single-player selection holds at least two rows of
// one car and track, telling the user through ui when not. It shows nothing further.
bool lapCompare(UserInterface &ui, const std::vector<SprRow> &rows, const QList<int> &selectedRows);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

struct MprRow;
struct RafRow;
struct SprRow;

// Finding rows by words: a row matches when each word of the query is found in one of its shown
// texts, letter case and accents aside ("cerovsky" finds "Čeřovský"). Folding a text is slow
// next to finding a word in it, so each row keeps its texts folded from its build (searchText)
// and a keystroke only folds the query.
namespace RowSearch {

// The text in lower case without accents: compatibility-decomposed, combining marks dropped,
// case-folded.
QString folded(QStringView text);
// The folded words of a query, split at blanks; none for a blank query.
QStringList queryWords(QStringView query);
// Whether every word occurs in the folded text; true for no words.
bool matches(const QString &searchText, const QStringList &words);

// The folded shown texts of a single-player row (file first, then the driver cells, car, track,
// version and the note), one per line so that no word is found across two of them.
QString sprText(const SprRow &row, const QString &note);
// The folded texts of a race: its own, then each driver of its result lines (user name and player
// name, colour codes stripped).
QString mprText(const MprRow &row, const QList<QStringView> &resultLines);
// The folded shown texts of a RAF lap: file first, then player, car, track, version, the reason
// it is damaged and the note.
QString rafText(const RafRow &row, const QString &note);
// The search text with another file name in place of the first line's.
QString withFile(const QString &searchText, const QString &file);

// The indexes of the rows whose search text matches the query, in order.
template <typename Row>
std::vector<int> matchingRows(const std::vector<Row> &rows, QStringView query)
{
    const QStringList words = queryWords(query);
    std::vector<int> found;
    found.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (matches(rows[i].searchText, words))
            found.push_back(int(i));
    }
    return found;
}

} // namespace RowSearch

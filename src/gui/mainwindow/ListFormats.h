#pragma once

#include "base/DisplayTexts.h"
#include "catalogue/CellStyle.h"
#include "replay/ReplayFile.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

// How the lists show dates and the content styles of their cells.
namespace ListFormats {

// Empty for an unknown date.
QString dateText(const QDate &date);
// The background of a styled cell; nothing for a normal one, which keeps the row colours.
QVariant background(CellStyle style);
QVariant font(CellStyle style);
// The tooltip of a replay file cut short, on its File cell beside the grid image
// Pictures::CutShort: the file and what it lacks. Nothing for a whole file.
QVariant cutShortTip(const ReplayFile::HeaderExtent &extent, const QString &fileText);

// The footers both replay lists show: how many replays, their total size, the latest date.
template <typename Row> QString replayCountFooter(const std::vector<Row> &rows)
{
    return QStringLiteral("Replays: %1").arg(rows.size());
}

template <typename Row> QString totalSizeFooter(const std::vector<Row> &rows)
{
    qint64 total = 0;
    for (const Row &r : rows)
        total += r.filesize;
    return DisplayTexts::FormatFileSize64(total);
}

template <typename Row> QString latestDateFooter(const std::vector<Row> &rows)
{
    QDate latest;
    for (const Row &r : rows) {
        if (r.date.isValid() && (!latest.isValid() || r.date > latest))
            latest = r.date;
    }
    return QStringLiteral("Latest: ") + dateText(latest);
}

} // namespace ListFormats

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ReferenceData;

// The hotlap answers of LFSWorld as the ranks grid shows them, and the car and track choices
// the hotlap chart is asked for with.
namespace HotlapAnswers {

struct View
{
    enum class Status
    {
        Rows,     // rows holds the view, possibly none
        NoRecord, // "hl: no hotlaps found": the racer has none, the view is emptied
        NotData,  // a line is not in the answer's format, or the answer is one of the
                  // service's error texts ("ch: invalid car", "hl: no racer"): nothing of it
                  // is shown
        Blank,    // nothing but blank lines: no answer at all, nothing of it is shown
        TooLarge, // more lines than any real answer (LFSWorldTables::MaximumRecords)
    };
    Status status = Status::Rows;
    QList<QStringList> rows; // one text per column
    int badLine = 0;         // from 1, with NotData
    QString badText;
};

// The answer's lines without line ends; a blank line (such as the last one's end) is no line.
QStringList answerLines(const QByteArray &bytes);

// "Position", "Racer", "Lap Time", "Difference". A line needs a lap time (LFSWorldTables::isTime)
// in its fourth field; the racer's name is every field from the sixth on.
View readChart(const QStringList &lines);
// "ID", "Car", "Track", "Lap Time". A line needs a numeric identifier and a lap time in its
// seventh field.
View readMyHotlaps(const QStringList &lines, ReferenceData &reference, const QString &carInfoPath,
                   const QString &trackInfoPath);

// The filter lists: every car's full name in file order, and the full name of every track
// configuration that has an LFSWorld code ("LFSWCode"), in file order.
QStringList carChoices(ReferenceData &reference, const QString &carInfoPath);
QStringList trackChoices(ReferenceData &reference, const QString &trackInfoPath);
// The codes a chart is asked for with: those of the first section whose full name is the chosen
// one exactly, else the chosen text itself. Empty when the section has no code.
QString chartCarCode(ReferenceData &reference, const QString &carInfoPath, const QString &car);
QString chartTrackCode(ReferenceData &reference, const QString &trackInfoPath,
                       const QString &track);

} // namespace HotlapAnswers

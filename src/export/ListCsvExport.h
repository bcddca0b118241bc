// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprRow.h"
#include "catalogue/SprRow.h"
#include "export/ExportTable.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The CSV writer of the replay lists: a fixed set of columns of the single-player list into one
// file, or per multiplayer replay one file for the race and one for its results. The caller
// passes the rows to write, in the order the list shows them. Every value is quoted (a quote
// inside one doubled), time columns get a leading blank, lines end with CR LF, text is UTF-8.
// The same columns make the tables of the command line's HTML and XML exports.
class ListCsvExport final
{
public:
    struct Failure
    {
        QString path;
        QString reason;
        // "Could not write <path>: <reason>"
        QString text() const;
    };

    static QByteArray sprText(const QList<const SprRow *> &rows);
    static QByteArray mprText(const MprRow &race, const DriverNameOptions &names);
    static QByteArray resultsText(const MprRow &race, const DriverNameOptions &names);

    // folder + (separator when missing) + the replay's file with the extension ".csv".
    static QString mprFileName(const QString &folder, const QString &replayFile);
    // The race file's name without extension + "_results.csv".
    static QString resultsFileName(const QString &mprCsvPath);

    // Writes the header and one line per row; no rows gives the header alone.
    bool exportSPRList(const QList<const SprRow *> &rows, const QString &target);
    // Per race its file, then its results file when it has results; stops at the first failure.
    // No file of one export overwrites another: a name an earlier file of the same writer took
    // (letter case aside, as the game's file systems see it) gets " (2)", " (3)"... before its
    // extension, and renamed() says so.
    bool exportMPRList(const QList<const MprRow *> &races, const QString &folder,
                       const DriverNameOptions &names);
    // Only the results files of the races that have results.
    bool exportResultsFiles(const QList<const MprRow *> &races, const QString &folder,
                            const DriverNameOptions &names);

    const Failure &failure() const { return m_failure; }
    // The files written so far, in order.
    const QStringList &written() const { return m_written; }
    // One line per file written under another name than planned, e.g.
    // "race.MPR: race.csv is another file of this export; written as race (2).csv".
    const QStringList &renamed() const { return m_renamed; }

    // The same columns as tables, for HTML and XML; the results table has a group row per race.
    static ExportTable sprTable(const QList<const SprRow *> &rows);
    static ExportTable mprTable(const QList<const MprRow *> &races, const DriverNameOptions &names);
    static ExportTable resultsTable(const QList<const MprRow *> &races,
                                    const DriverNameOptions &names);

private:
    // The planned path, or the first free one named apart from it (see exportMPRList).
    QString claim(const QString &planned, const QString &replayFile);
    bool save(const QString &path, const QByteArray &text);

    Failure m_failure;
    QStringList m_written;
    QStringList m_renamed;
    QSet<QString> m_claimed; // case-folded paths of this export's files
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/IniStore.h"
#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprListBuilder.h"
#include "catalogue/RafRow.h"
#include "catalogue/SprListBuilder.h"
#include "replay/ReplayCache.h"

#include <QSet>
#include <QString>
#include <QStringList>

class CatalogueBuild;
class CliContext;
class ReplayCacheStore;

// What the list and usage commands share: the data folder's settings and statistics, the game
// folder, and the scans and list builds of the program's first scan.
class CliCatalogue final
{
public:
    explicit CliCatalogue(CliContext &context);

    // Reads [--game-folder DIR] [--no-cache] and the settings; reports what is wrong and
    // returns the exit status, CliExit::Ok when the lists can be built.
    int prepare(const QStringList &options);
    // "CAR TRACK [--game-folder DIR] [--no-cache]" of the named command: prepares as above and
    // gives the car and track (codes or full names) in full.
    int prepareCarAndTrack(const QStringList &arguments, const QString &command, QString *car,
                           QString *track);

    SprList buildSprList();
    MprList buildMprList();
    // The RAF laps of data/raf, through their cache when the single-player cache is on.
    std::vector<RafRow> buildRafList();
    // The lists are built without the texts the search finds (for a list printed whole).
    void leaveOutSearchTexts() { m_options.searchTexts = false; }

    DriverNameOptions names() const { return m_options.names; }
    // The game folder the lists are built from, ending with a separator.
    QString gameFolder() const { return m_options.gameFolder; }
    // How many of the best laps of each car and track Tidy Up keeps, by the settings.
    int tidyKeepBest() const { return m_tidyKeepBest; }
    // The notes table existed but could not be read: the list carries no note marks.
    bool notesUnread() const { return m_notesUnread; }

private:
    // Scans the replays of the build's kind, through the cache tables of kinds when the build
    // is cached, and tells what the scan left out or could not store.
    void scan(CatalogueBuild &build, ReplayCacheStore &caches,
              std::initializer_list<CacheKind> kinds);
    // The notes and favourites of the data folder; none when there is no notes file.
    ReplayMarks marks();
    void reportSkipped(const QStringList &shownNames);
    // Cache files moved aside, as they were kept.
    void reportMovedAside(const QStringList &keptAs);

    CliContext &m_context;
    QString m_dataFolder;
    ListBuildOptions m_options;
    bool m_useCache = true;
    bool m_useMprCache = true;
    bool m_notesUnread = false;
    int m_tidyKeepBest = 3;
    IniStore m_wr;
    IniStore m_pb;
};

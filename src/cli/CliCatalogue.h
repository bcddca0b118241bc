#pragma once

#include "base/IniStore.h"
#include "catalogue/ListBuildOptions.h"
#include "catalogue/MprListBuilder.h"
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

    SprList buildSprList();
    MprList buildMprList();

    DriverNameOptions names() const { return m_options.names; }
    // The game folder the lists are built from, ending with a separator.
    QString gameFolder() const { return m_options.gameFolder; }
    // The notes table existed but could not be read: the list carries no note marks.
    bool notesUnread() const { return m_notesUnread; }

private:
    // Scans the replays of the build's kind, through the cache tables of kinds when the build
    // is cached, and tells what the scan left out or could not store.
    void scan(CatalogueBuild &build, ReplayCacheStore &caches,
              std::initializer_list<CacheKind> kinds);
    QSet<QString> fingerprintsWithNotes();
    void reportSkipped(const QStringList &shownNames);
    // Cache files moved aside, as they were kept.
    void reportMovedAside(const QStringList &keptAs);

    CliContext &m_context;
    QString m_dataFolder;
    ListBuildOptions m_options;
    bool m_useCache = true;
    bool m_useMprCache = true;
    bool m_notesUnread = false;
    IniStore m_wr;
    IniStore m_pb;
};

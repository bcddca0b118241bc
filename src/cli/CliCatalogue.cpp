// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCatalogue.h"

#include "app/CatalogueBuild.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/CliUserInterface.h"
#include "ops/NotesTable.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

// The catalogue keeps only a reference to the context, so the context must outlive it; every build
// below also needs prepare to have returned CliExit::Ok first.
CliCatalogue::CliCatalogue(CliContext &context) : m_context(context)
{
}

int CliCatalogue::prepareCarAndTrack(const QStringList &arguments, const QString &command,
                                     QString *car, QString *track)
{
    // Both leading arguments must be there and must not be options. Otherwise "--no-cache XFG"
    // would be taken as a car and a track. For "XFG BL1 --no-cache", the car is XFG, the track is
    // BL1, and prepare gets ["--no-cache"].
    if (arguments.size() < 2 || arguments.at(0).startsWith(QLatin1String("--")) ||
        arguments.at(1).startsWith(QLatin1String("--"))) {
        m_context.error(QStringLiteral("expected \"CAR TRACK\"; see tarvane-cli ") + command +
                        QStringLiteral(" --help"));
        return CliExit::Usage;
    }
    // Only the arguments after the car and track go to prepare; a usage or folder failure there is
    // returned unchanged, and car and track are then left untouched.
    const int status = prepare(arguments.mid(2));
    if (status != CliExit::Ok)
        return status;
    // Each text is matched case-insensitively against the reference file's sections; text that
    // names no section is kept as it was given.
    ReferenceData &reference = m_context.reference();
    *car = fullNameOf(reference, m_context.carInfoPath(), arguments.at(0));
    *track = fullNameOf(reference, m_context.trackInfoPath(), arguments.at(1));
    return CliExit::Ok;
}

int CliCatalogue::prepare(const QStringList &options)
{
    QString gameFolder;
    bool noCache = false;
    // Each option is used up here. --game-folder also takes the next argument, and a later one
    // wins over an earlier one. A --game-folder with no value, or with an empty one, falls to the
    // else branch and is reported as an unexpected argument.
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString &option = options.at(i);
        if (option == QLatin1String("--no-cache")) {
            noCache = true;
        } else if (option == QLatin1String("--game-folder") && i + 1 < options.size() &&
                   !options.at(i + 1).isEmpty()) {
            gameFolder = options.at(++i);
        } else {
            m_context.error(QStringLiteral("unexpected argument \"") + option +
                            QStringLiteral("\"; see tarvane-cli --help"));
            return CliExit::Usage;
        }
    }

    // The settings file, wr.ini, pb.ini and the DB/ cache folder are all found by appending to
    // this folder.
    m_dataFolder = m_context.dataFolder();

    IniStore settingsStore;
    Settings settings(settingsStore, m_dataFolder + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(m_context.programDataFolder()));
    // loadSettings reports an unreadable file and clears a store older than the current version
    // before the settings are read, so the defaults fill in.
    m_context.loadSettings(settings, settingsStore);

    const QString folder = gameFolderOf(gameFolder, settings, m_context);
    // gameFolderOf has already printed the reason, so this is a failure status, not a usage one.
    if (folder.isEmpty())
        return CliExit::Failure;
    m_options = ListBuildOptions::fromSettings(settings, folder, m_context.carInfoPath(),
                                               m_context.trackInfoPath());
    // --no-cache turns off both caches whatever the settings say; without it, each cache follows
    // its own setting.
    m_useCache = !noCache && settings.application.cacheSPRFiles;
    m_tidyKeepBest = settings.application.tidyKeepBest;
    m_useMprCache = !noCache && settings.application.cacheMPRFiles;

    // The world-record and personal-best tables are loaded once here and used by every later
    // single-player list build.
    m_wr.setFileName(m_dataFolder + QStringLiteral("wr.ini"));
    m_pb.setFileName(m_dataFolder + QStringLiteral("pb.ini"));
    m_wr.load();
    m_pb.load();
    return CliExit::Ok;
}

ReplayMarks CliCatalogue::marks()
{
    // No notes file: no notes, and nothing is created for a listing.
    const QString path = m_dataFolder + QStringLiteral("DB/") + NotesTable::FileName;
    // An existing notes file that cannot be opened is not the same as a missing one: only the
    // former sets m_notesUnread.
    if (!QFileInfo::exists(path))
        return {};
    NotesTable notes(path);
    if (!openNotesTable(notes, m_context)) {
        m_notesUnread = true;
        return {};
    }
    return notes.marks();
}

void CliCatalogue::reportMovedAside(const QStringList &keptAs)
{
    for (const QString &moved : keptAs)
        m_context.error(QStringLiteral("unreadable cache moved aside: ") + moved);
}

void CliCatalogue::reportSkipped(const QStringList &shownNames)
{
    for (const QString &name : shownNames)
        m_context.error(ReplayFolder::skippedFileText(name));
}

void CliCatalogue::scan(CatalogueBuild &build, ReplayCacheStore &caches,
                        std::initializer_list<CacheKind> kinds)
{
    // An uncached build skips the DB folder, the list-ahead and the opening of the tables; it only
    // collects and stores.
    if (build.scope().sprCache || build.scope().mprCache) {
        QDir().mkpath(m_dataFolder + QStringLiteral("DB/"));
        // Listing and stat-ing thousands of replays overlaps with loading their cache rows.
        build.listAhead();
        // Tables that could not be read at open are moved aside and reported here, before the
        // scan.
        reportMovedAside(caches.open(kinds));
    }
    build.collect();
    // Only SPR and MPR builds come here; a build without the spr scope stores multiplayer records.
    if (build.scope().spr)
        build.storeSpr();
    else
        build.storeMpr();
    // Cache files moved aside during the scan or while storing are reported after the store, in
    // addition to those from the open.
    reportMovedAside(caches.takeMovedAside());
    reportSkipped(build.skippedFiles());
    if (!build.cacheFailure().isEmpty())
        m_context.error(QStringLiteral("the replay cache could not be saved: ") +
                        build.cacheFailure());
    // The records are in memory: the list is built without the cache rows.
    caches.close();
}

// The store is always created, but the build gets it only when the single-player cache is on, and
// gets the null cache otherwise. scan opens the store only for a cached scope, and closes it
// either way.
SprList CliCatalogue::buildSprList()
{
    CliUserInterface ui(m_context);
    ReplayFingerprint md5(ui);
    NullReplayCache none;
    ReplayCacheStore caches(m_dataFolder + QStringLiteral("DB/"));
    CatalogueBuild::Scope scope;
    scope.spr = true;
    scope.sprCache = m_useCache;
    CatalogueBuild build(m_context.reference(), md5,
                         m_useCache ? static_cast<ReplayCache &>(caches) : none, m_options, scope);
    scan(build, caches, {CacheKind::SinglePlayer});
    // The notes are read after the scan, from the same data folder; the wr and pb tables are those
    // loaded by prepare.
    return build.buildSprList(m_wr, m_pb, marks());
}

MprList CliCatalogue::buildMprList()
{
    CliUserInterface ui(m_context);
    ReplayFingerprint md5(ui);
    NullReplayCache none;
    ReplayCacheStore caches(m_dataFolder + QStringLiteral("DB/"));
    CatalogueBuild::Scope scope;
    scope.mpr = true;
    scope.mprCache = m_useMprCache;
    CatalogueBuild build(m_context.reference(), md5,
                         m_useMprCache ? static_cast<ReplayCache &>(caches) : none, m_options,
                         scope);
    // A multiplayer scan opens two tables, one for the replays and one for their results.
    scan(build, caches, {CacheKind::Multiplayer, CacheKind::MultiplayerResults});
    return build.buildMprList(marks());
}

// The RAF cache follows the single-player cache setting. It is not given as the build's
// ReplayCache; it is handed over through useRafCache, and the build gets the null cache.
std::vector<RafRow> CliCatalogue::buildRafList()
{
    CliUserInterface ui(m_context);
    ReplayFingerprint md5(ui);
    NullReplayCache none;
    RafCache cache(m_dataFolder + QStringLiteral("DB/"));
    CatalogueBuild::Scope scope;
    scope.raf = true;
    CatalogueBuild build(m_context.reference(), md5, none, m_options, scope);
    if (m_useCache) {
        QDir().mkpath(m_dataFolder + QStringLiteral("DB/"));
        build.listAhead();
        QString aside;
        // An unreadable RAF table comes back as a single kept-as name rather than a list.
        cache.table().open(&aside);
        if (!aside.isEmpty())
            reportMovedAside({aside});
        build.useRafCache(&cache.table());
    }
    build.collect();
    // storeRaf returns its own failure text, unlike the SPR and MPR stores, which use
    // cacheFailure.
    const QString failure = build.storeRaf();
    reportMovedAside(cache.table().takeMovedAside());
    reportSkipped(build.rafSkippedFiles());
    if (!failure.isEmpty())
        m_context.error(QStringLiteral("the RAF cache could not be saved: ") + failure);
    // As in scan, the table is closed before the list is built from the records in memory.
    cache.table().close();
    return build.buildRafList(marks());
}

#include "cli/CliCatalogue.h"

#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "cli/CliUserInterface.h"
#include "ops/NotesTable.h"
#include "replay/KxLFS.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFingerprint.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

CliCatalogue::CliCatalogue(CliContext &context) : m_context(context)
{
}

int CliCatalogue::prepare(const QStringList &options)
{
    QString gameFolder;
    bool noCache = false;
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

    m_dataFolder = m_context.dataFolder();

    IniStore settingsStore;
    Settings settings(settingsStore, m_dataFolder + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(m_context.programDataFolder()));
    m_context.loadSettings(settings, settingsStore);

    const QString folder = gameFolderOf(gameFolder, settings, m_context);
    if (folder.isEmpty())
        return CliExit::Failure;
    m_options = ListBuildOptions::fromSettings(settings, folder, m_context.carInfoPath(),
                                               m_context.trackInfoPath());
    m_useCache = !noCache && settings.application.cacheSPRFiles;
    m_useMprCache = !noCache && settings.application.cacheMPRFiles;

    m_wr.setFileName(m_dataFolder + QStringLiteral("wr.ini"));
    m_pb.setFileName(m_dataFolder + QStringLiteral("pb.ini"));
    m_wr.load();
    m_pb.load();
    return CliExit::Ok;
}

QSet<QString> CliCatalogue::fingerprintsWithNotes()
{
    // No notes file: no notes, and nothing is created for a listing.
    const QString path = m_dataFolder + QStringLiteral("DB/") + NotesTable::FileName;
    if (!QFileInfo::exists(path))
        return {};
    NotesTable notes(path);
    if (!openNotesTable(notes, m_context)) {
        m_notesUnread = true;
        return {};
    }
    return notes.fingerprintsWithNotes();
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

SprList CliCatalogue::buildSprList()
{
    CliUserInterface ui(m_context);
    ReplayFingerprint md5(ui);
    QStringList records;
    if (m_useCache) {
        const QString dbFolder = m_dataFolder + QStringLiteral("DB/");
        QDir().mkpath(dbFolder);
        ReplayCacheStore caches(dbFolder);
        KxLFS reader(m_context.reference(), md5, caches, m_options.trackInfoPath);
        // Listing and stat-ing thousands of replays overlaps with loading their cache rows.
        reader.listSPRFolderAhead(m_options.gameFolder);
        reportMovedAside(caches.open({CacheKind::SinglePlayer}));
        reader.scanSPRFolder(m_options.gameFolder, nullptr, true, records);
        reportMovedAside(caches.takeMovedAside());
        reportSkipped(reader.skippedFiles());
        if (!reader.cacheFailure().isEmpty())
            m_context.error(QStringLiteral("the replay cache could not be saved: ") +
                            reader.cacheFailure());
        caches.close();
    } else {
        NullReplayCache none;
        KxLFS reader(m_context.reference(), md5, none, m_options.trackInfoPath);
        reader.scanSPRFolder(m_options.gameFolder, nullptr, false, records);
        reportSkipped(reader.skippedFiles());
    }
    SprListBuilder builder(m_context.reference(), m_options);
    return builder.buildSPRList(records, m_wr, m_pb, fingerprintsWithNotes());
}

MprList CliCatalogue::buildMprList()
{
    CliUserInterface ui(m_context);
    ReplayFingerprint md5(ui);
    const QString dbFolder = m_dataFolder + QStringLiteral("DB/");
    NullReplayCache none;
    ReplayCacheStore caches(dbFolder);
    KxLFS reader(m_context.reference(), md5,
                 m_useMprCache ? static_cast<ReplayCache &>(caches)
                               : static_cast<ReplayCache &>(none),
                 m_options.trackInfoPath);
    if (m_useMprCache) {
        // Listing and stat-ing the races overlaps with loading their cache rows.
        reader.listMPRFolderAhead(m_options.gameFolder);
        QDir().mkpath(dbFolder);
        reportMovedAside(caches.open({CacheKind::Multiplayer, CacheKind::MultiplayerResults}));
    }
    reader.scanMPRFolder(m_options.gameFolder, nullptr, m_useMprCache);
    reportMovedAside(caches.takeMovedAside());
    reportSkipped(reader.skippedFiles());
    if (!reader.cacheFailure().isEmpty())
        m_context.error(QStringLiteral("the replay cache could not be saved: ") +
                        reader.cacheFailure());
    MprListBuilder builder(m_context.reference(), m_options, nullptr, nullptr,
                           [&reader](const QString &path) { return reader.readMPRResults(path); });
    return builder.buildMPRList(reader.mprRecordList());
}

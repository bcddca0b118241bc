// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppRootRun.h"
#include "ReplayBuilder.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <zip.h>

namespace {

// Application root over a game folder of three single-player replays, a.spr, b.spr and c.spr, each
// the same one-lap Blackwood replay in the XF GTI, so any selection of them can be archived.
struct ArchiveRun : AppRootRun
{
    ArchiveRun()
        : AppRootRun([](const QString &game) {
              for (const char *name : {"a", "b", "c"}) {
                  ReplayBuilder::spr()
                      .version("0.7F")
                      .track("Blackwood")
                      .car("XF GTI")
                      .bestLap(1)
                      .write(game + QStringLiteral("data/spr/%1.spr").arg(QLatin1String(name)));
              }
          })
    {
        // select looks rows up in the lists, so the lists are built here before any test selects.
        buildLists();
    }
    // The rows go in the order the files are given, and that order becomes the fake view's
    // single-player selection; archivesTheSelectionInOrder expects the zip entries in that same
    // order.
    void select(const QStringList &files)
    {
        QList<int> rows;
        for (const QString &file : files)
            rows << sprRowOf(file);
        view.selections.insert(int(ListId::SinglePlayer), rows);
    }
    // The trigger returns true in every test here, even when nothing is selected, the dialog is
    // cancelled or the archive fails; the outcome is read from the fake UI and the disk.
    bool archive() { return appRoot->commands().trigger(CommandId::ActReplayCreateArchive); }
};

// Gives the entry names in the archive's stored order, or an empty list when the file can't be
// opened, so a missing archive fails the comparison rather than the run.
QStringList entries(const QString &path)
{
    QStringList names;
    int error = 0;
    // QFile::encodeName gives the path in the local 8-bit encoding that libzip's C interface
    // takes.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
    // zip_discard closes the archive without writing anything back.
    zip_discard(zip);
    return names;
}

} // namespace

class TestArchiveCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void archivesTheSelectionInOrder();
    void nothingSelectedOrCancelled();
    void failureIsToldAndTheWindowComesBack();
};

void TestArchiveCommand::archivesTheSelectionInOrder()
{
    ArchiveRun run;
    run.appRoot->settings().application.zipCompressionLevel = 0;
    // c.spr is selected before a.spr, so name order and selection order differ and the entry order
    // shows which one the command follows.
    run.select({QStringLiteral("c.spr"), QStringLiteral("a.spr")});
    const QString target = run.dir.filePath(QStringLiteral("out.zip"));
    // The fake UI answers the next save dialog with this path.
    run.ui.scriptedFileNames.enqueue(target);
    QVERIFY(run.archive());
    QVERIFY(run.ui.messages.isEmpty());
    QCOMPARE(entries(target), (QStringList{"c.spr", "a.spr"}));
    // Busy depth back at 0, with progress and panel hidden, means the command undid every UI
    // change it made.
    QCOMPARE(run.ui.busyDepth, 0);
    QVERIFY(!run.ui.progressVisible);
    QVERIFY(!run.ui.panelVisible);
    QVERIFY(run.ui.progressTexts.contains(QStringLiteral("Creating archive. Please wait...")));
    // What was written where.
    QCOMPARE(run.ui.statusText(StatusPanel::Hint),
             QStringLiteral("Archive of 2 replays created: ") + QDir::toNativeSeparators(target));
}

void TestArchiveCommand::nothingSelectedOrCancelled()
{
    ArchiveRun run;
    const int busyBefore = run.ui.busyEntries;
    QVERIFY(run.archive());
    QCOMPARE(run.ui.messageTexts(), QStringList{"Please select 1 or more replays to archive."});
    run.select({QStringLiteral("a.spr")});
    // An empty name answers the dialog as a cancel; the message count staying at 1 and busyEntries
    // unchanged show that a cancel says nothing and never goes busy.
    run.ui.scriptedFileNames.enqueue(QString()); // the dialog cancelled
    QVERIFY(run.archive());
    QCOMPARE(run.ui.messages.size(), 1);
    QCOMPARE(run.ui.busyEntries, busyBefore);
}

void TestArchiveCommand::failureIsToldAndTheWindowComesBack()
{
    ArchiveRun run;
    run.select({QStringLiteral("a.spr"), QStringLiteral("b.spr")});
    // b.spr stays selected but its file is gone, so reading the second replay fails part way
    // through.
    QVERIFY(QFile::remove(run.game + QStringLiteral("data/spr/b.spr")));
    const QString target = run.dir.filePath(QStringLiteral("out.zip"));
    // The target already exists; after the failure it must still hold these bytes, so a failed
    // archive leaves an existing file untouched.
    writeFile(target, "kept");
    run.ui.scriptedFileNames.enqueue(target);
    QVERIFY(run.archive());
    QCOMPARE(run.ui.messages.size(), 1);
    QVERIFY(run.ui.messages.first().text.contains(QStringLiteral("b.spr: ")));
    QCOMPARE(readAll(target), QByteArray("kept"));
    QCOMPARE(run.ui.busyDepth, 0);
    QVERIFY(!run.ui.progressVisible);
    QVERIFY(!run.ui.panelVisible);
    // No hint is set, so a failure never reports an archive as created.
    QVERIFY(run.ui.statusText(StatusPanel::Hint).isEmpty());
}

QTEST_GUILESS_MAIN(TestArchiveCommand)
#include "tst_archivecommand.moc"

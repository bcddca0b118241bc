// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/CatalogueBuild.h"
#include "base/IniStore.h"
#include "replay/FileAccess.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayCacheStore.h"
#include "replay/ReplayFingerprint.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <utility>

namespace {

// A lap or a race won by `name`, as <game>/data/spr/<name>.spr or data/mpr/<name>.mpr.
void writeReplay(const QString &game, bool race, const QString &name)
{
    if (!race) {
        // A single-player replay with one best lap, driven by `name`.
        ReplayBuilder::spr()
            .version("0.7F")
            .track("Blackwood")
            .car("XF GTI")
            .username(name.toLatin1())
            .bestLap(1)
            .split(1, 1, 30, 0, 0)
            .write(game + QStringLiteral("data/spr/") + name + QStringLiteral(".spr"));
        return;
    }
    // A race with one entry, `name` in the XFG, five laps completed and an overall time built from
    // 300000 milliseconds.
    ReplayBuilder::MprEntry entry;
    entry.username = name.toLatin1();
    entry.car = "XFG";
    entry.lapsCompleted = 5;
    entry.overallTime = ReplayBuilder::msTime(300000);
    ReplayBuilder::mpr().version("0.7F").track("Aston").addEntry(entry).write(
        game + QStringLiteral("data/mpr/") + name + QStringLiteral(".mpr"));
}

// A game folder and the caches of a data folder, with the builds over them.
struct Catalogue
{
    // Members are built in declaration order: game needs dir, and md5 needs ui, so these lines
    // can't be reordered.
    QTemporaryDir dir;
    const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
    FakeUserInterface ui;
    ReferenceData reference;
    ReplayFingerprint md5{ui};
    // The caches live in the temporary directory's root; the path ends in a slash because the
    // store is given a folder prefix.
    ReplayCacheStore caches{dir.path() + QLatin1Char('/')};
    // An empty store, passed as both stored-times arguments when building the single-player list.
    const IniStore noTimes;

    // spr and mpr choose which replay kinds are scanned; useCache switches both caches at once, so
    // false makes the build read every file.
    CatalogueBuild build(bool spr, bool mpr, bool useCache = true)
    {
        ListBuildOptions options;
        options.gameFolder = game;
        CatalogueBuild::Scope scope;
        scope.spr = spr;
        scope.mpr = mpr;
        scope.sprCache = scope.mprCache = useCache;
        return CatalogueBuild(reference, md5, caches, options, scope);
    }
};

} // namespace

class TestCatalogueBuild final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each case runs once for laps and once for races.
    void listingTakenAheadIsUsed_data()
    {
        QTest::addColumn<bool>("races");
        QTest::newRow("laps") << false;
        QTest::newRow("races") << true;
    }
    // The command line lists a folder while its caches open: the scan answers from that listing,
    // so a replay written after it is neither listed nor opened.
    void listingTakenAheadIsUsed()
    {
        QFETCH(bool, races);
        Catalogue catalogue;
        writeReplay(catalogue.game, races, QStringLiteral("ann"));
        writeReplay(catalogue.game, races, QStringLiteral("bob"));
        catalogue.caches.open();
        {
            // The warm build stores ann and bob in the cache; its block ends before the caches
            // close.
            CatalogueBuild warm = catalogue.build(!races, races);
            warm.collect();
            if (races)
                warm.storeMpr();
            else
                warm.storeSpr();
        }
        // The caches are closed while listAhead runs, as when a folder is listed before its caches
        // open.
        catalogue.caches.close();

        CatalogueBuild build = catalogue.build(!races, races);
        // listAhead takes its listing on the global thread pool; waitForDone makes sure it is
        // finished before cy is written.
        build.listAhead();
        QThreadPool::globalInstance()->waitForDone(); // the listing is taken
        writeReplay(catalogue.game, races, QStringLiteral("cy"));
        catalogue.caches.open();
        const quint64 opensBefore = FileAccess::openCount();
        build.collect();
        // No open at all: ann and bob come from the cache, and cy is not in the listing taken
        // ahead.
        QCOMPARE(FileAccess::openCount(), opensBefore);
        // Two records, not three: the later file cy is left out.
        QCOMPARE((races ? build.mprRecords() : build.sprRecords()).size(), 2);
    }

    // A rebuild over warm caches opens no replay, the race results included, and its lists are
    // those a build that reads every file makes.
    void warmBuildOpensNoReplay()
    {
        Catalogue catalogue;
        writeReplay(catalogue.game, false, QStringLiteral("ann"));
        writeReplay(catalogue.game, false, QStringLiteral("bob"));
        writeReplay(catalogue.game, true, QStringLiteral("cy"));
        // A race with no entries, so a replay without results is in the lists too.
        ReplayBuilder::mpr().version("0.7F").track("Aston").write(
            catalogue.game + QStringLiteral("data/mpr/none.mpr"));
        catalogue.caches.open();
        // Each call collects once, then stores and builds each kind of list, the single-player one
        // with no stored times.
        const auto lists = [&catalogue](bool useCache) {
            CatalogueBuild build = catalogue.build(true, true, useCache);
            build.collect();
            build.storeSpr();
            const SprList spr = build.buildSprList(catalogue.noTimes, catalogue.noTimes, {});
            build.storeMpr();
            return std::make_pair(spr, build.buildMprList());
        };
        // The first call reads every replay and fills the caches; only the second is measured.
        lists(true); // fills the caches

        const quint64 opensBefore = FileAccess::openCount();
        const auto [spr, mpr] = lists(true);
        QCOMPARE(FileAccess::openCount(), opensBefore);

        // With useCache false every file is read again, giving the lists to compare against.
        const auto [freshSpr, freshMpr] = lists(false);
        QCOMPARE(spr.rows.size(), freshSpr.rows.size());
        for (size_t i = 0; i < spr.rows.size(); ++i) {
            QCOMPARE(spr.rows[i].file, freshSpr.rows[i].file);
            QCOMPARE(spr.rows[i].blt, freshSpr.rows[i].blt);
        }
        // Two race rows: cy.mpr and none.mpr.
        QCOMPARE(mpr.rows.size(), size_t(2));
        QCOMPARE(mpr.rows.size(), freshMpr.rows.size());
        for (size_t i = 0; i < mpr.rows.size(); ++i) {
            QCOMPARE(mpr.rows[i].file, freshMpr.rows[i].file);
            QCOMPARE(mpr.rows[i].user, freshMpr.rows[i].user);
            QCOMPARE(mpr.rows[i].results.size(), freshMpr.rows[i].results.size());
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogueBuild)
#include "tst_cataloguebuild.moc"

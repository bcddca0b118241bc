// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoopbackHttpServer.h"
#include "ReplayBuilder.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "base/IniStore.h"
#include "gui/dialogs/LapCompareWindow.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SprTableModel.h"

#include <QAction>
#include <QApplication>
#include <QBarSeries>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A lap of the XF GTI at Blackwood with its three splits, in milliseconds.
ReplayBuilder lap(int split1, int split2, int lapMs)
{
    // The times are cumulative from the start of the lap: lap(31000, 68000, 95000) has sectors of
    // 31, 37 and 27 seconds.
    ReplayBuilder builder = ReplayBuilder::spr();
    builder.version("0.7F").track("Blackwood").config(1).car("XF GTI").bestLap(1).numSplits(3);
    int number = 1;
    for (int ms : {split1, split2, lapMs})
        builder.split(number++, ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10, ms % 10);
    return builder;
}

// Answers the next modal save window with a file in dir.
void saveAs(const QString &path)
{
    // Queued before the button click, so it runs inside the file dialog's modal loop; QTRY_VERIFY
    // waits there until the dialog is the active modal widget.
    QTimer::singleShot(0, [path] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(path);
        // Calling accept through the meta-object ends the dialog's loop, so the export goes on
        // with the selected path.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Reads each cell's text, row by row; every cell must hold an item.
QList<QStringList> tableTexts(const QTableWidget *table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        rows << cells;
    }
    return rows;
}

} // namespace

// "Lap Compare" from the list: offered for two selected laps, the window with the references,
// its update after new world records, and its exports.
class TestLapCompareWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void compareFromTheList();
};

void TestLapCompareWindow::compareFromTheList()
{
    LoopbackHttpServer service;
    QVERIFY(service.listen());
    // Every request gets this one line. The world record row expected below shows 30100, 66480 and
    // 92900 ms as sectors of 0:30.100, 0:36.380 (66480 − 30100) and 0:26.420, with a lap of
    // 1:32.900 driven by champ.
    service.defaultAnswer.body = "2397 000 XFG 30100 66480 0 92900 1 champ\n";

    QTemporaryDir dir;
    const QString game = createGameFolder(dir.filePath(QStringLiteral("game")));
    lap(31000, 68000, 95000).write(game + QStringLiteral("data/spr/a.spr"));
    lap(30500, 68500, 94800).write(game + QStringLiteral("data/spr/b.spr"));
    lap(32000, 67000, 96000).write(game + QStringLiteral("data/spr/c.spr"));

    const QString appData = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("IKE"), 0);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("IDKeyVC"), 0);
    ini.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"), QStringLiteral("key"));
    // The list scans the game folder made here, and world records come from the loopback server.
    ini.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"), service.url());
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
    QVERIFY(ini.save());

    MainWindow mainWindow;
    AppRoot appRoot(mainWindow.userInterface(), mainWindow.viewState(),
                    {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
    appRoot.startUp();
    mainWindow.attach(appRoot.windowServices(), appRoot.toolbarDecision());
    // The start-up scan timer is stopped and its handler called fifty times by hand, so the test
    // drives the scan instead of waiting for elapsed time.
    appRoot.timerInitScan().stop();
    for (int tick = 0; tick < 50; ++tick)
        appRoot.timerInitScanTimer();
    appRoot.windowServices().lists.waitForScan();

    ListPanel *list = mainWindow.listPanel(ListId::SinglePlayer);
    // All three laps load. The expected best comes from b's sectors (30.5, and 94.8 − 68.5 = 26.3)
    // and c's second sector (67 − 32 = 35).
    QCOMPARE(list->model()->rowCount(), 3);
    // The list's own theoretical best: 30.5 + 35 + 26.3 seconds.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(list->model()->index(row, SprTableModel::TheoreticalBest).data().toString(),
                 QStringLiteral("1:31.800"));

    QAction *compare = mainWindow.action(CommandId::ActToolsLapCompare);
    list->selectRows({0});
    // With one lap selected, Lap Compare stays disabled; three selected laps enable it.
    QVERIFY(!compare->isEnabled());
    list->selectRows({0, 1, 2});
    QVERIFY(compare->isEnabled());
    compare->trigger();
    auto *window = mainWindow.findChild<LapCompareWindow *>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    auto *table = window->findChild<QTableWidget *>();
    QList<QStringList> rows = tableTexts(table);
    // Three laps plus the theoretical best make four rows, with the best last.
    QCOMPARE(rows.size(), 4);
    // The last cell is the row's lap minus b's 1:34.800, the fastest of the three: 1:31.800 −
    // 1:34.800 = −0:03.000.
    QCOMPARE(rows.last(), (QStringList{"Theoretical Best", "-", "0:30.500", "0:35.000", "0:26.300",
                                       "1:31.800", "-0:03.000"}));
    auto *bars = qobject_cast<QBarSeries *>(
        window->findChild<QChartView *>()->chart()->series().constFirst());
    // At this point the chart's first series has three bar sets; the world record adds one more.
    QCOMPARE(bars->count(), 3);

    // New world records reach the open window, with the splits kept beside wr.ini.
    QSignalSpy finished(&appRoot.lfsWorld(), &LFSWorldService::requestFinished);
    mainWindow.action(CommandId::ActLFSWUpdateWR)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QVERIFY(QFile::exists(appData + QStringLiteral("/.vnk/Tarvane/wrsplits.ini")));
    rows = tableTexts(table);
    // The world record row goes in before the theoretical best, making five rows; its last cell is
    // 1:32.900 − 1:34.800 = −0:01.900.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(3), (QStringList{"World Record", "champ", "0:30.100", "0:36.380", "0:26.420",
                                      "1:32.900", "-0:01.900"}));
    bars = qobject_cast<QBarSeries *>(
        window->findChild<QChartView *>()->chart()->series().constFirst());
    QCOMPARE(bars->count(), 4);

    // The exports land whole under the chosen names.
    const auto button = [window](const QString &caption) {
        // Returns the first push button whose caption matches exactly, mnemonic ampersand
        // included, or null when none does.
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->text() == caption)
                return b;
        return static_cast<QPushButton *>(nullptr);
    };
    const QString csv = dir.filePath(QStringLiteral("compare.csv"));
    // saveAs is queued before each click, so the save dialog that the click opens is answered with
    // the chosen path.
    saveAs(csv);
    button(QStringLiteral("Export &CSV..."))->click();
    QFile csvFile(csv);
    QVERIFY(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csvText = csvFile.readAll();
    QVERIFY2(csvText.contains("World Record") && csvText.contains("1:31.800"), csvText.data());
    const QString png = dir.filePath(QStringLiteral("compare.png"));
    saveAs(png);
    button(QStringLiteral("Export &PNG..."))->click();
    QFile pngFile(png);
    QVERIFY(pngFile.open(QIODevice::ReadOnly));
    // The first eight bytes must be the PNG file signature.
    QVERIFY(pngFile.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));

    window->close();
    appRoot.shutDown();
}

QTEST_MAIN(TestLapCompareWindow)
#include "tst_lapcomparewindow.moc"

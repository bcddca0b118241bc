// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathFileBuilder.h"
#include "TestFiles.h"
#include "gui/dialogs/CarInfoDialog.h"
#include "gui/dialogs/TrackInfoDialog.h"
#include "ops/ReferenceSheet.h"
#include "replay/ReferenceData.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char TrackInfo[] = "[SO1]\nFullName=South City Classic\nTrackCode=SO1\nLengthKM=2.03\n";
const char CarInfo[] = "[XFG]\nFullName=XF GTI\nCarCode=XFG\nDescription=Small.\n";

} // namespace

// The car and track windows: what they show of a sheet, and the pictures they draw.
class TestReferenceDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void carWindowShowsTheSheet();
    void trackWindowDrawsThePathFile();
    void trackWindowSaysWhyItHasNoMap_data();
    void trackWindowSaysWhyItHasNoMap();
};

void TestReferenceDialogs::carWindowShowsTheSheet()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data/"));
    const QString game = dir.filePath(QStringLiteral("game/"));
    QVERIFY(writeFile(data + QStringLiteral("carinfo.ini"), CarInfo));
    ReferenceData reference;
    const QString carInfo = data + QStringLiteral("carinfo.ini");

    // Without a picture file the window still opens, its picture empty.
    ReferenceSheet sheet = ReferenceSheet::car(reference, carInfo, game, QStringLiteral("XFG"));
    {
        CarInfoDialog mainWindow(sheet);
        QCOMPARE(mainWindow.windowTitle(), QStringLiteral("Car Information"));
        QCOMPARE(mainWindow.title()->text(), QStringLiteral("XF GTI"));
        QCOMPARE(mainWindow.valueOf(QStringLiteral("Car Code")), QStringLiteral("XFG"));
        QCOMPARE(mainWindow.valueOf(QStringLiteral("Torque")), QStringLiteral("Unknown"));
        QCOMPARE(mainWindow.description()->toPlainText(), QStringLiteral("Small."));
        QVERIFY(mainWindow.okButton()->isDefault());
        QVERIFY(mainWindow.picture()->pixmap().isNull());
        mainWindow.show();
        QTest::keyClick(&mainWindow, Qt::Key_Escape);
        QVERIFY(!mainWindow.isVisible());
    }

    // A wide picture fills the width and keeps its proportions.
    QImage wide(256, 128, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QDir().mkpath(game + QStringLiteral("data/pic"));
    QVERIFY(wide.save(game + QStringLiteral("data/pic/x_XFG.jpg"), "JPG"));
    sheet = ReferenceSheet::car(reference, carInfo, game, QStringLiteral("XFG"));
    CarInfoDialog mainWindow(sheet);
    QCOMPARE(mainWindow.picture()->pixmap().size(), QSize(128, 64));
}

void TestReferenceDialogs::trackWindowDrawsThePathFile()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data/"));
    const QString game = dir.filePath(QStringLiteral("game/"));
    QVERIFY(writeFile(data + QStringLiteral("trackinfo.ini"), TrackInfo));
    // A loop twice as wide as high, its finish line in the middle of the bottom straight.
    QVERIFY(writeFile(game + QStringLiteral("data/smx/SO1.pth"),
                      PathFileBuilder::roundedRectangle(600, 300, 80, 5, 8).finishNode(0).data()));
    ReferenceData reference;
    const ReferenceSheet sheet = ReferenceSheet::track(
        reference, data + QStringLiteral("trackinfo.ini"), data, game, QStringLiteral("SO1"));
    TrackInfoDialog mainWindow(sheet);
    QCOMPARE(mainWindow.windowTitle(), QStringLiteral("Track Information"));
    QCOMPARE(mainWindow.valueOf(QStringLiteral("Length (km)")), QStringLiteral("2.03"));
    QCOMPARE(mainWindow.description()->toPlainText(), QStringLiteral("No description available"));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    if (!qEnvironmentVariableIsEmpty("TARVANE_SAVE_PICTURES"))
        mainWindow.grab().save(qEnvironmentVariable("TARVANE_SAVE_PICTURES") + "/track-window.png");

    // The road runs round the edge of the picture; inside the loop and outside it nothing is
    // drawn; the finish line crosses the bottom straight in the middle. Places are given on
    // the 128-pixel square and scaled to the map's size.
    const auto verifyMap = [](const QImage &map) {
        QCOMPARE(map.width(), map.height());
        const auto at = [&map](int x, int y) {
            return map.pixel(x * map.width() / 128, y * map.height() / 128);
        };
        const auto drawn = [&at](int x, int y) { return qAlpha(at(x, y)) > 0; };
        QVERIFY(drawn(32, 95));  // bottom straight
        QVERIFY(drawn(32, 33));  // top straight
        QVERIFY(drawn(5, 64));   // left bend
        QVERIFY(!drawn(64, 64)); // inside
        QVERIFY(!drawn(64, 10)); // above the loop
        const QRgb finish = at(64, 94);
        QVERIFY2(qRed(finish) > 150 && qGreen(finish) < 100,
                 qPrintable(QString::number(finish, 16)));
        const QRgb beside = at(32, 94);
        QVERIFY2(qRed(beside) < 150 || qGreen(beside) > 150,
                 qPrintable(QString::number(beside, 16)));
    };
    // Large from the start (on the small test screen, too), and larger with the window.
    const QImage opening = mainWindow.picture()->pixmap().toImage();
    QVERIFY2(opening.width() >= 3 * ReferenceSheet::PictureSide,
             qPrintable(QString::number(opening.width())));
    verifyMap(opening);
    mainWindow.resize(mainWindow.size() + QSize(300, 300));
    QTRY_COMPARE(mainWindow.picture()->pixmap().width(), opening.width() + 300);
    verifyMap(mainWindow.picture()->pixmap().toImage());
}

void TestReferenceDialogs::trackWindowSaysWhyItHasNoMap_data()
{
    QTest::addColumn<QByteArray>("pathFile"); // empty: none in the game folder
    QTest::addColumn<QString>("text");
    QTest::newRow("no path file") << QByteArray()
                                  << "No map: the game folder holds no path file of this track.";
    QTest::newRow("unreadable path file")
        << QByteArray("not a path file") << "No map: the path file %1 could not be drawn";
}

void TestReferenceDialogs::trackWindowSaysWhyItHasNoMap()
{
    QFETCH(QByteArray, pathFile);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data/"));
    const QString game = dir.filePath(QStringLiteral("game/"));
    QVERIFY(writeFile(data + QStringLiteral("trackinfo.ini"), TrackInfo));
    const QString path = game + QStringLiteral("data/smx/SO1.pth");
    QVERIFY(QDir().mkpath(game + QStringLiteral("data/smx")));
    if (!pathFile.isEmpty())
        QVERIFY(writeFile(path, pathFile));
    ReferenceData reference;
    const ReferenceSheet sheet = ReferenceSheet::track(
        reference, data + QStringLiteral("trackinfo.ini"), data, game, QStringLiteral("SO1"));
    TrackInfoDialog mainWindow(sheet);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QVERIFY(mainWindow.picture()->pixmap().isNull());
    QVERIFY2(mainWindow.picture()->text().startsWith(text.arg(QDir::toNativeSeparators(path))),
             qPrintable(mainWindow.picture()->text()));
}

QTEST_MAIN(TestReferenceDialogs)
#include "tst_referencedialogs.moc"

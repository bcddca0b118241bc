#include "PathFileBuilder.h"
#include "TestFiles.h"
#include "gui/dialogs/TFrmCarInfo.h"
#include "gui/dialogs/TFrmTrackInfo.h"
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
        TFrmCarInfo frm(sheet);
        QCOMPARE(frm.windowTitle(), QStringLiteral("Car Information"));
        QCOMPARE(frm.title()->text(), QStringLiteral("XF GTI"));
        QCOMPARE(frm.valueOf(QStringLiteral("Car Code")), QStringLiteral("XFG"));
        QCOMPARE(frm.valueOf(QStringLiteral("Torque")), QStringLiteral("Unknown"));
        QCOMPARE(frm.description()->toPlainText(), QStringLiteral("Small."));
        QVERIFY(frm.okButton()->isDefault());
        QVERIFY(frm.picture()->pixmap().isNull());
        frm.show();
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
    }

    // A wide picture fills the width and keeps its proportions.
    QImage wide(256, 128, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QDir().mkpath(game + QStringLiteral("data/pic"));
    QVERIFY(wide.save(game + QStringLiteral("data/pic/x_XFG.jpg"), "JPG"));
    sheet = ReferenceSheet::car(reference, carInfo, game, QStringLiteral("XFG"));
    TFrmCarInfo frm(sheet);
    QCOMPARE(frm.picture()->pixmap().size(), QSize(128, 64));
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
    TFrmTrackInfo frm(sheet);
    QCOMPARE(frm.windowTitle(), QStringLiteral("Track Information"));
    QCOMPARE(frm.valueOf(QStringLiteral("Length (km)")), QStringLiteral("2.03"));
    QCOMPARE(frm.description()->toPlainText(), QStringLiteral("No description available"));
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    if (!qEnvironmentVariableIsEmpty("TARVANE_SAVE_PICTURES"))
        frm.grab().save(qEnvironmentVariable("TARVANE_SAVE_PICTURES") + "/track-window.png");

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
    const QImage opening = frm.picture()->pixmap().toImage();
    QVERIFY2(opening.width() >= 3 * ReferenceSheet::PictureSide,
             qPrintable(QString::number(opening.width())));
    verifyMap(opening);
    frm.resize(frm.size() + QSize(300, 300));
    QTRY_COMPARE(frm.picture()->pixmap().width(), opening.width() + 300);
    verifyMap(frm.picture()->pixmap().toImage());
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
    TFrmTrackInfo frm(sheet);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QVERIFY(frm.picture()->pixmap().isNull());
    QVERIFY2(frm.picture()->text().startsWith(text.arg(QDir::toNativeSeparators(path))),
             qPrintable(frm.picture()->text()));
}

QTEST_MAIN(TestReferenceDialogs)
#include "tst_referencedialogs.moc"

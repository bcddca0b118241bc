#include "gui/mainwindow/Pictures.h"
#include "gui/mainwindow/SvgPicture.h"

#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

class TestPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyPictureDraws_data();
    void everyPictureDraws();
    void shapesLandWhereTheViewBoxPutsThem();
    void unsupportedDrawingIsRefused_data();
    void unsupportedDrawingIsRefused();
};

namespace {

QImage render(const SvgPicture &picture, int size = 32)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(painter, QRectF(0, 0, size, size));
    return image;
}

bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

void TestPictures::everyPictureDraws_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QImage>("image");

    // Without a desktop theme (offscreen) every icon comes from the bundled drawings.
    const Pictures pictures; // loads the resources
    QDirIterator bundled(QStringLiteral(":/icons"), {QStringLiteral("*.svg")});
    QVERIFY(bundled.hasNext());
    while (bundled.hasNext()) {
        const SvgPicture picture = SvgPicture::fromFile(bundled.next());
        QTest::newRow(qPrintable(bundled.fileName())) << picture.error() << render(picture);
    }

    const auto addIcon = [](const char *name, const QIcon &icon) {
        QTest::newRow(name) << (icon.isNull() ? QStringLiteral("no icon") : QString())
                            << icon.pixmap(QSize(32, 32)).toImage();
    };
    using I = Pictures::Icon;
    for (const auto &[name, icon] : {std::pair{"SinglePlayer", I::SinglePlayer},
                                     {"Multiplayer", I::Multiplayer},
                                     {"Ranks", I::Ranks},
                                     {"ReplayList", I::ReplayList},
                                     {"CarTrends", I::CarTrends},
                                     {"TrackTrends", I::TrackTrends},
                                     {"ResultList", I::ResultList},
                                     {"Bars", I::Bars},
                                     {"Columns", I::Columns},
                                     {"PagePrevious", I::PagePrevious},
                                     {"PageNext", I::PageNext},
                                     {"NavFirst", I::NavFirst},
                                     {"NavPrevious", I::NavPrevious},
                                     {"NavNext", I::NavNext},
                                     {"NavLast", I::NavLast}})
        addIcon(name, pictures.icon(icon));

    // The commands the bars show with a picture.
    using C = CommandId;
    for (const auto &[name, command] :
         {std::pair{"ActFileLaunchLFS", C::ActFileLaunchLFS},
          {"ActFileExit", C::ActFileExit},
          {"ActPrefs", C::ActPrefs},
          {"ActChartExportHTML", C::ActChartExportHTML},
          {"ActGridExport", C::ActGridExport},
          {"ActGridExportCSV", C::ActGridExportCSV},
          {"ActGridExportHTML", C::ActGridExportHTML},
          {"ActGridExportXML", C::ActGridExportXML},
          {"ActReplayInfoExportHTML", C::ActReplayInfoExportHTML},
          {"ActReplayRebuildList", C::ActReplayRebuildList},
          {"ActReplayRebuildSPRList", C::ActReplayRebuildSPRList},
          {"ActReplayRebuildMPRList", C::ActReplayRebuildMPRList},
          {"ActReplayCacheSPRFiles", C::ActReplayCacheSPRFiles},
          {"ActReplayCacheMPRFiles", C::ActReplayCacheMPRFiles},
          {"ActReplayNotes", C::ActReplayNotes},
          {"ActRemoveReplayNotes", C::ActRemoveReplayNotes},
          {"ActReplayWatch", C::ActReplayWatch},
          {"ActReplayDownloadWRReplay", C::ActReplayDownloadWRReplay},
          {"ActReplayCarInfo", C::ActReplayCarInfo},
          {"ActReplayTrackInfo", C::ActReplayTrackInfo},
          {"ActReplayRename", C::ActReplayRename},
          {"ActReplayDelete", C::ActReplayDelete},
          {"ActReplayCreateArchive", C::ActReplayCreateArchive},
          {"ActReplayHighlightLaptimeDifferences", C::ActReplayHighlightLaptimeDifferences},
          {"ActReplayHighlightObsolete", C::ActReplayHighlightObsolete},
          {"ActReplayDeleteObsolete", C::ActReplayDeleteObsolete},
          {"ActLFSWUpdateWR", C::ActLFSWUpdateWR},
          {"ActLFSWUpdatePB", C::ActLFSWUpdatePB},
          {"ActLFSWUpdateHL", C::ActLFSWUpdateHL},
          {"ActRanksFilterGo", C::ActRanksFilterGo},
          {"ActDownloadMyHL", C::ActDownloadMyHL},
          {"ActReplayInfoCopyCell", C::ActReplayInfoCopyCell},
          {"ActToolsLapCompare", C::ActToolsLapCompare},
          {"ActHelp", C::ActHelp},
          {"ActHelpAbout", C::ActHelpAbout},
          {"ActHelpChkUpdate", C::ActHelpChkUpdate},
          {"ActLinksVNK", C::ActLinksVNK},
          {"ActLinksKXRC", C::ActLinksKXRC},
          {"ActLinksLFS", C::ActLinksLFS},
          {"ActLinksLFSWorld", C::ActLinksLFSWorld},
          {"ActLinksLFSForums", C::ActLinksLFSForums},
          {"ActLinksLFSManual", C::ActLinksLFSManual},
          {"ActLinksLFSShop", C::ActLinksLFSShop}})
        addIcon(name, pictures.commandIcon(command));

    for (const auto &[name, image] : {std::pair{"AwardFirst", Pictures::AwardFirst},
                                      {"AwardSecond", Pictures::AwardSecond},
                                      {"AwardThird", Pictures::AwardThird},
                                      {"PlacesLost", Pictures::PlacesLost},
                                      {"PlacesGained", Pictures::PlacesGained},
                                      {"WorldRecord", Pictures::WorldRecord},
                                      {"Note", Pictures::Note}}) {
        const QPixmap pixmap = pictures.gridImage(image);
        QTest::newRow(name) << (pixmap.isNull() ? QStringLiteral("no image") : QString())
                            << pixmap.toImage();
    }
}

void TestPictures::everyPictureDraws()
{
    QFETCH(QString, error);
    QFETCH(QImage, image);
    QCOMPARE(error, QString());
    QVERIFY(hasInk(image));
}

void TestPictures::shapesLandWhereTheViewBoxPutsThem()
{
    // A square with a hole, written with relative commands, in the right half of an 8 by 4 box.
    const SvgPicture picture = SvgPicture::fromData(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 4">
             <g fill="#ff0000">
               <path d="M4 0 h4 v4 h-4 Z m1 1 h2 v2 h-2 Z" fill-rule="evenodd"/>
             </g>
           </svg>)");
    QCOMPARE(picture.error(), QString());
    const QImage image = render(picture, 32);      // 4 pixels per unit across, 8 down
    QCOMPARE(qAlpha(image.pixel(8, 16)), 0);       // left half: nothing
    QCOMPARE(image.pixel(18, 2), qRgb(255, 0, 0)); // the frame, filled as its group says
    QCOMPARE(qAlpha(image.pixel(24, 16)), 0);      // the hole
    QCOMPARE(image.pixel(30, 30), qRgb(255, 0, 0));
}

void TestPictures::unsupportedDrawingIsRefused_data()
{
    QTest::addColumn<QByteArray>("svg");
    const auto in = [](const char *body) {
        return QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)") +
               body + "</svg>";
    };
    QTest::newRow("arc") << in(R"(<path d="M1 1 A 5 5 0 0 1 9 9"/>)");
    QTest::newRow("gradient") << in(R"svg(<rect width="4" height="4" fill="url(#g)"/>)svg");
    QTest::newRow("text") << in("<text>1</text>");
    QTest::newRow("odd points") << in(R"(<polygon points="1,1 2,2 3"/>)");
    QTest::newRow("path numbers short") << in(R"(<path d="M1 1 C2 2 3 3"/>)");
    QTest::newRow("no view box") << QByteArray(R"(<svg><rect width="4" height="4"/></svg>)");
    QTest::newRow("cut off") << QByteArray(R"(<svg viewBox="0 0 16 16"><rect width="4")");
    QTest::newRow("empty") << QByteArray();
}

void TestPictures::unsupportedDrawingIsRefused()
{
    QFETCH(QByteArray, svg);
    const SvgPicture picture = SvgPicture::fromData(svg);
    QVERIFY(!picture.isValid());
    QVERIFY(!picture.error().isEmpty());
    QVERIFY(!hasInk(render(picture)));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"

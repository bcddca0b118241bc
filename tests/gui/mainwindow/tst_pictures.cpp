// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/Pictures.h"

#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

class TestPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyBundledFileRenders_data();
    void everyBundledFileRenders();
    void everyPictureDraws_data();
    void everyPictureDraws();
    void disabledIconsAreFainter();
};

namespace {

// Scans every pixel and returns the highest alpha found, from 0 for a fully transparent image up
// to 255.
int strongestAlpha(const QImage &image)
{
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            strongest = qMax(strongest, qAlpha(image.pixel(x, y)));
    }
    return strongest;
}

// An image counts as drawn when at least one pixel is not fully transparent.
bool hasInk(const QImage &image)
{
    return strongestAlpha(image) > 0;
}

} // namespace

void TestPictures::everyBundledFileRenders_data()
{
    QTest::addColumn<QString>("path");
    // The Pictures object is built first so the bundled resources are there before the folder is
    // listed.
    const Pictures pictures; // loads the resources
    QDirIterator bundled(QStringLiteral(":/icons"), {QStringLiteral("*.svg")});
    // Fails the data function when no SVG is found, so an empty resource folder cannot pass as
    // zero rows.
    QVERIFY(bundled.hasNext());
    while (bundled.hasNext()) {
        const QString path = bundled.next();
        QTest::newRow(qPrintable(bundled.fileName())) << path;
    }
}

void TestPictures::everyBundledFileRenders()
{
    QFETCH(QString, path);
    // The renderer skips what it cannot draw with only a warning; a picture must not lose parts.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    // Icons are drawn into square boxes, and the renderer stretches a view box to fit.
    QCOMPARE(renderer.viewBoxF().width(), renderer.viewBoxF().height());

    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    // A valid file that draws nothing would still be caught here.
    QVERIFY(hasInk(image));
}

void TestPictures::everyPictureDraws_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QImage>("image");

    // Without a desktop theme (offscreen) every icon comes from the bundled drawings.
    const Pictures pictures;
    const auto addIcon = [](const char *name, const QIcon &icon) {
        // A null icon is recorded as an error string, not a failure here, so every row still runs
        // and the one at fault is named; its empty pixmap would also have no ink.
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
                                     {"PersonalRecords", I::PersonalRecords},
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
          {"ActReplayProgress", C::ActReplayProgress},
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

    // Grid images are pixmaps, not icons, so a null pixmap is reported as "no image".
    for (const auto &[name, image] : {std::pair{"AwardFirst", Pictures::AwardFirst},
                                      {"AwardSecond", Pictures::AwardSecond},
                                      {"AwardThird", Pictures::AwardThird},
                                      {"PlacesLost", Pictures::PlacesLost},
                                      {"PlacesGained", Pictures::PlacesGained},
                                      {"WorldRecord", Pictures::WorldRecord},
                                      {"Note", Pictures::Note},
                                      {"CutShort", Pictures::CutShort}}) {
        const QPixmap pixmap = pictures.gridImage(image);
        QTest::newRow(name) << (pixmap.isNull() ? QStringLiteral("no image") : QString())
                            << pixmap.toImage();
    }
}

void TestPictures::everyPictureDraws()
{
    QFETCH(QString, error);
    QFETCH(QImage, image);
    // Checked before the ink, so a missing picture reports "no icon" or "no image" rather than
    // just an empty image.
    QCOMPARE(error, QString());
    QVERIFY(hasInk(image));
}

void TestPictures::disabledIconsAreFainter()
{
    // The same icon is drawn at 32×32 in its normal and disabled modes, and the strongest alpha of
    // each is compared.
    const QIcon icon = Pictures().commandIcon(CommandId::ActReplayDelete);
    const int normal = strongestAlpha(icon.pixmap(QSize(32, 32)).toImage());
    const int disabled = strongestAlpha(icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage());
    // The disabled form must still be visible, not blank.
    QVERIFY(disabled > 0);
    // On failure the message gives both alphas, disabled first, such as "255 vs 255" when the
    // disabled form is not fainter.
    QVERIFY2(disabled < normal, qPrintable(QStringLiteral("%1 vs %2").arg(disabled).arg(normal)));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"

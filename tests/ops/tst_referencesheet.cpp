// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathFileBuilder.h"
#include "TestFiles.h"
#include "ops/ReferenceSheet.h"
#include "replay/ReferenceData.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const char CarInfo[] = "[XFG]\nFullName=XF GTI\nCarCode=XFG\nDriveTrain=Front-wheel drive\n"
                       "Power=86 kW\nDescription=Small and light.\n"
                       "[FBM]\nFullName=Formula BMW\nEngine=\n";
const char TrackInfo[] = "[BL1]\nFullName=Blackwood GP Track\nTrackCode=BL1\nLengthKM=3.30\n"
                         "[BL1R]\nFullName=Blackwood GP Track Reversed\nTrackCode=BL1R\n"
                         "Location=English countryside\nDescription=Reversed.\n"
                         "[SO1]\nFullName=South City Classic\n";

// Flattens a sheet into one list in display order (the title, then each value as label=value, then
// the description), so a single comparison checks both the content and the order of the rows.
QStringList texts(const ReferenceSheet &sheet)
{
    QStringList result{sheet.title};
    for (const auto &[label, value] : sheet.values)
        result << label + QLatin1Char('=') + value;
    result << sheet.description;
    return result;
}

} // namespace

class TestReferenceSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Writes both ini files once for the whole case. Every test that reads m_data depends on this
    // running first.
    void initTestCase();
    void carValues_data();
    void carValues();
    void trackValues();
    void missingFileOrCode();
    void pictures();
    void pathFileSearch_data();
    void pathFileSearch();
    void trackOutlineFromThePathFile();

private:
    // The temporary folder lives as long as the test object. m_data and m_game are folders inside
    // it, and they end with a slash so file names can be appended directly. Nothing is ever
    // written under m_game, so tests that use it see a game install with no pictures and no path
    // files.
    QTemporaryDir m_dir;
    QString m_data;
    QString m_game;
    // Default-constructed and passed unchanged to every sheet builder.
    ReferenceData m_reference;
};

void TestReferenceSheet::initTestCase()
{
    m_data = m_dir.filePath(QStringLiteral("data/"));
    m_game = m_dir.filePath(QStringLiteral("game/"));
    QVERIFY(writeFile(m_data + QStringLiteral("carinfo.ini"), CarInfo));
    QVERIFY(writeFile(m_data + QStringLiteral("trackinfo.ini"), TrackInfo));
}

void TestReferenceSheet::carValues_data()
{
    // Each row lists every line the car sheet should show. The sheet always has the same nine
    // labels in the same order. A key that is absent from the section shows as Unknown. The labels
    // are the ini keys with spaces added, for example CarCode appears as Car Code.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    // The filler the sheet shows for any key its section lacks.
    const QString u = QStringLiteral("Unknown");
    QTest::newRow("some keys")
        << "XFG"
        << QStringList{"XF GTI",          "Car Code=XFG",         "Drive Train=Front-wheel drive",
                       "Engine=" + u,     "Power=86 kW",          "Torque=" + u,
                       "Total Mass=" + u, "Power To Weight=" + u, "Weight Distribution=" + u,
                       "Small and light."};
    // A key that is there but empty is shown as it is.
    QTest::newRow("empty value") << "FBM"
                                 << QStringList{"Formula BMW",
                                                "Car Code=" + u,
                                                "Drive Train=" + u,
                                                "Engine=",
                                                "Power=" + u,
                                                "Torque=" + u,
                                                "Total Mass=" + u,
                                                "Power To Weight=" + u,
                                                "Weight Distribution=" + u,
                                                "No description available"};
    // A code with no section still builds a sheet with status Ok. The title becomes Unknown and
    // the description falls back to the default text, so missing data is shown rather than
    // reported as an error.
    QTest::newRow("no section") << "ZZZ"
                                << QStringList{u,
                                               "Car Code=" + u,
                                               "Drive Train=" + u,
                                               "Engine=" + u,
                                               "Power=" + u,
                                               "Torque=" + u,
                                               "Total Mass=" + u,
                                               "Power To Weight=" + u,
                                               "Weight Distribution=" + u,
                                               "No description available"};
}

void TestReferenceSheet::carValues()
{
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    const ReferenceSheet sheet =
        ReferenceSheet::car(m_reference, m_data + QStringLiteral("carinfo.ini"), m_game, code);
    // This holds for all three rows, including the code that has no section.
    QCOMPARE(int(sheet.status), int(ReferenceSheet::Status::Ok));
    QCOMPARE(texts(sheet), expected);
}

void TestReferenceSheet::trackValues()
{
    // track takes the info file, the program's data folder (where the maps are) and the game
    // folder (where the path files are).
    const ReferenceSheet sheet = ReferenceSheet::track(
        m_reference, m_data + QStringLiteral("trackinfo.ini"), m_data, m_game, "BL1");
    // BL1 has only LengthKM. The miles value stays Unknown, so the sheet shows what the file holds
    // and does not convert one length into the other.
    QCOMPARE(texts(sheet),
             (QStringList{"Blackwood GP Track", "Track Code=BL1", "Length (miles)=Unknown",
                          "Length (km)=3.30", "Location=Unknown", "No description available"}));
}

void TestReferenceSheet::missingFileOrCode()
{
    using S = ReferenceSheet::Status;
    // This path points into a folder that is never created, so both builders report FileMissing
    // before they look at the code.
    const QString none = m_dir.filePath(QStringLiteral("elsewhere/carinfo.ini"));
    QCOMPARE(int(ReferenceSheet::car(m_reference, none, m_game, "XFG").status),
             int(S::FileMissing));
    QCOMPARE(int(ReferenceSheet::track(m_reference, none, m_data, m_game, "BL1").status),
             int(S::FileMissing));
    // With an existing file, an empty code gives UnknownCode. A code that is simply absent from
    // the file (ZZZ in carValues) still gives Ok.
    QCOMPARE(int(ReferenceSheet::car(m_reference, m_data + QStringLiteral("carinfo.ini"), m_game,
                                     QString())
                     .status),
             int(S::UnknownCode));
}

void TestReferenceSheet::pictures()
{
    // The car's picture comes from the game; a track's map from the program's data, by the
    // first three characters of the code, so a reversed layout shows its layout's map.
    QCOMPARE(ReferenceSheet::carPicturePath("/g/", "XFG"), QStringLiteral("/g/data/pic/x_XFG.jpg"));
    QCOMPARE(ReferenceSheet::trackMapPath("/d/", "BL1R"), QStringLiteral("/d/track_maps/BL1.png"));
    // The map uses only the first three characters, upper-cased: so2x becomes SO2.
    QCOMPARE(ReferenceSheet::trackMapPath("/d/", "so2x"), QStringLiteral("/d/track_maps/SO2.png"));

    // A folder of its own, so the picture and path file written below never reach m_game or
    // m_data, which the other tests share.
    QTemporaryDir dir;
    const QString game = dir.filePath(QStringLiteral("game/"));
    const QString data = dir.filePath(QStringLiteral("data/"));
    QVERIFY(writeFile(data + QStringLiteral("carinfo.ini"), CarInfo));
    QVERIFY(writeFile(data + QStringLiteral("trackinfo.ini"), TrackInfo));
    const QString carInfo = data + QStringLiteral("carinfo.ini");
    const QString trackInfo = data + QStringLiteral("trackinfo.ini");
    // With no files on disk, picturePath is empty rather than the computed path, so a path is set
    // only when the file exists.
    QCOMPARE(ReferenceSheet::car(m_reference, carInfo, game, "XFG").picturePath, QString());
    QCOMPARE(ReferenceSheet::track(m_reference, trackInfo, data, game, "BL1R").picturePath,
             QString());
    QVERIFY(writeFile(game + QStringLiteral("data/pic/x_XFG.jpg"), "jpg"));
    QVERIFY(writeFile(data + QStringLiteral("track_maps/BL1.png"), "png"));
    // A BL1 path file is added as well, so the check below shows that the map picture is chosen
    // over it.
    QVERIFY(writeFile(game + QStringLiteral("data/smx/BL1.pth"),
                      PathFileBuilder::roundedRectangle(100, 50, 10, 5, 4).data()));
    QCOMPARE(ReferenceSheet::car(m_reference, carInfo, game, "XFG").picturePath,
             game + QStringLiteral("data/pic/x_XFG.jpg"));
    // A map picture wins over the path file.
    const ReferenceSheet track = ReferenceSheet::track(m_reference, trackInfo, data, game, "BL1R");
    QCOMPARE(track.picturePath, data + QStringLiteral("track_maps/BL1.png"));
    // With a map present, no outline is drawn from the path file.
    QVERIFY(track.outline.isEmpty());
}

void TestReferenceSheet::pathFileSearch_data()
{
    // The paths in files are relative to the game folder. An empty found means no file should
    // match.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("found");
    // The rows set the search order: data/smx first, then data/pth, then any other folder under
    // data. The extension matches in any letter case. A reversed code such as BL1R falls back to
    // its first three characters when it has no file of its own. Files outside data and files with
    // another extension never match.
    QTest::newRow("smx") << QStringList{"data/smx/BL1.pth", "data/smx/BL2.pth"} << "BL1"
                         << "data/smx/BL1.pth";
    QTest::newRow("upper-case extension") << QStringList{"data/smx/BL1.PTH"} << "BL1"
                                          << "data/smx/BL1.PTH";
    QTest::newRow("elsewhere under data") << QStringList{"data/pth/KY3.pth"} << "KY3"
                                          << "data/pth/KY3.pth";
    QTest::newRow("smx first") << QStringList{"data/a/BL1.pth", "data/smx/BL1.pth"} << "BL1"
                               << "data/smx/BL1.pth";
    QTest::newRow("smx before pth") << QStringList{"data/pth/BL1.pth", "data/smx/BL1.pth"} << "BL1"
                                    << "data/smx/BL1.pth";
    QTest::newRow("pth before elsewhere")
        << QStringList{"data/a/BL1.pth", "data/pth/BL1.pth", "data/skins/BL1.pth", "data/z/BL1.pth"}
        << "BL1"
        << "data/pth/BL1.pth";
    QTest::newRow("reversed has its own")
        << QStringList{"data/smx/BL1.pth", "data/smx/BL1R.pth"} << "BL1R"
        << "data/smx/BL1R.pth";
    QTest::newRow("reversed uses its layout's") << QStringList{"data/smx/BL1.pth"} << "BL1R"
                                                << "data/smx/BL1.pth";
    QTest::newRow("other layout only") << QStringList{"data/smx/BL2.pth"} << "BL1"
                                       << "";
    QTest::newRow("not a path file") << QStringList{"data/smx/BL1.pth.bak"} << "BL1"
                                     << "";
    QTest::newRow("outside data") << QStringList{"BL1.pth"} << "BL1"
                                  << "";
}

void TestReferenceSheet::pathFileSearch()
{
    QFETCH(QStringList, files);
    QFETCH(QString, code);
    QFETCH(QString, found);
    QTemporaryDir dir;
    // The slash lets each relative name from the row be appended as it is.
    const QString game = dir.path() + QLatin1Char('/');
    for (const QString &file : files)
        QVERIFY(writeFile(game + file, "x"));
    // An empty expectation is compared as it is, because findPathFile returns an empty string when
    // nothing matches. Otherwise the full path is expected.
    QCOMPARE(ReferenceSheet::findPathFile(game, code), found.isEmpty() ? found : game + found);
}

void TestReferenceSheet::trackOutlineFromThePathFile()
{
    QTemporaryDir dir;
    const QString game = dir.filePath(QStringLiteral("game/"));
    // The track info comes from the shared m_data, but the game folder is this test's own, so the
    // SO1 path file stays local.
    const QString trackInfo = m_data + QStringLiteral("trackinfo.ini");
    const QString file = game + QStringLiteral("data/smx/SO1.pth");
    // The node count of this loop is the road size expected from every file built from it below.
    const PathFileBuilder loop = PathFileBuilder::roundedRectangle(300, 300, 150, 5, 6);
    QVERIFY(writeFile(file, loop.data()));
    ReferenceSheet sheet = ReferenceSheet::track(m_reference, trackInfo, m_data, game, "SO1");
    // pathFile records which file the outline came from. An empty pathFileError means the file was
    // read without error.
    QCOMPARE(sheet.pathFile, file);
    QCOMPARE(sheet.pathFileError, QString());
    QCOMPARE(sheet.outline.road.size(), size_t(loop.nodes().size()));

    // The current layout, as a current install has it: the road, the outer limits, the pit
    // lane and the split lines.
    PathFileBuilder current = PathFileBuilder(loop).layout(PathFileBuilder::Layout::Srpath);
    PathFileBuilder::Node pit;
    pit.x = 160;
    pit.y = 0;
    current.addPitNode(0, pit).addPitNode(0, pit).splitNode(1, 10).splitNode(2, 20);
    QVERIFY(writeFile(file, current.data()));
    sheet = ReferenceSheet::track(m_reference, trackInfo, m_data, game, "SO1");
    QCOMPARE(sheet.pathFileError, QString());
    QCOMPARE(sheet.outline.road.size(), size_t(loop.nodes().size()));
    // There is one outer-limit point per road node, the same count as the road.
    QCOMPARE(sheet.outline.outerLimits.size(), size_t(loop.nodes().size()));
    QCOMPARE(sheet.outline.pitLanes.size(), size_t(1));
    QCOMPARE(sheet.outline.splitLines.size(), size_t(2));

    // A cut file draws nothing and says why.
    QVERIFY(writeFile(file, PathFileBuilder(loop).truncate(100).data()));
    sheet = ReferenceSheet::track(m_reference, trackInfo, m_data, game, "SO1");
    QVERIFY(sheet.outline.isEmpty());
    QCOMPARE(sheet.pathFileError, QStringLiteral("the file is cut short"));
}

// Supplies main() without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReferenceSheet)
#include "tst_referencesheet.moc"

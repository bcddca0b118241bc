// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathFileBuilder.h"
#include "ProcessRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

// The track-map command, run as a process with a data folder of its own.
class TestCliTrackMap final : public QObject
{
    Q_OBJECT

private:
    // The runner for the command under test. run() copies it for each call, so per-run settings
    // never build up on this member.
    ProcessRunner m_cli = ProcessRunner::cli();
    // One temporary folder for the whole class. It holds the game folder, the default config home
    // and the broken input files that refusals_data writes. It is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // Filled by createGameFolder. Paths are appended to it with no separator, as in m_game +
    // "data/smx/AS1.pth", so the value must end in one.
    QString m_game;

    // An empty config selects the shared "config" folder under m_dir. theConfiguredGameFolder
    // passes its own folder so that the command reads a settings file written for that test.
    ProcessRun run(const QStringList &arguments, const QString &config = QString())
    {
        // The config home is set on a temporary copy, so it applies to this run only.
        return ProcessRunner(m_cli)
            .withConfigHome(config.isEmpty() ? m_dir.filePath(QStringLiteral("config")) : config)
            .run(arguments);
    }

    // A loop 600 m by 300 m with its finish line in the middle of the bottom straight, in
    // the current layout with two splits and a pit lane, or in the older one.
    static QByteArray loop(bool current)
    {
        PathFileBuilder builder = PathFileBuilder::roundedRectangle(600, 300, 80, 5, 8);
        // Node 0 is the finish. writesThePicture looks for the finish colour in every output, so
        // both layouts must produce it.
        builder.finishNode(0);
        if (current) {
            // Only the current layout gets splits, at nodes 100 and 200. This is why rows for BL1,
            // the older layout, expect the split colour to be absent.
            builder.layout(PathFileBuilder::Layout::Srpath).splitNode(1, 100).splitNode(2, 200);
            // Pit nodes run from x = -100 to 100 in steps of 5, which is 41 nodes, all at y = -110
            // and heading along +x.
            for (int x = -100; x <= 100; x += 5) {
                PathFileBuilder::Node pit;
                pit.x = x;
                pit.y = -110;
                pit.dirX = 1;
                pit.dirY = 0;
                builder.addPitNode(0, pit);
            }
        }
        // refusals_data keeps only the first 100 bytes of this output to build a file that ends
        // early.
        return builder.data();
    }

    // Scans rows top to bottom and returns at the first pixel the predicate accepts. An empty
    // image yields false. A 512 by 512 picture costs up to 262144 calls.
    static bool hasColour(const QImage &image, const std::function<bool(QRgb)> &is)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (is(image.pixel(x, y)))
                    return true;
            }
        }
        return false;
    }

private slots:
    // Runs once before any test slot. It writes AS1 in the current layout and BL1 in the older one
    // under data/smx. The track codes used by later rows resolve to these two files.
    void initTestCase()
    {
        // The failure message names the environment variable that must point at the command
        // program.
        QVERIFY2(QFileInfo(m_cli.program()).isExecutable(), "TARVANE_CLI must name tarvane-cli");
        QVERIFY(m_dir.isValid());
        m_game = createGameFolder(m_dir.filePath(QStringLiteral("game")));
        QVERIFY(writeFile(m_game + QStringLiteral("data/smx/AS1.pth"), loop(true)));
        QVERIFY(writeFile(m_game + QStringLiteral("data/smx/BL1.pth"), loop(false)));
    }

    // input is what follows "track-map". out is a file name in a fresh folder. side is the
    // expected edge in pixels, checked as the PNG size or the SVG viewBox. splits says whether the
    // split colour must appear.
    void writesThePicture_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("splits");
        const QString game = m_game;
        // Appended to the rows that give a track code instead of a path, so the lookup uses the
        // test's game folder and not a configured one.
        const QStringList folder{"--game-folder", game};
        QTest::newRow("current layout, png")
            << QStringList{game + "data/smx/AS1.pth"} << "as1.png" << 512 << true;
        QTest::newRow("older layout, png")
            << QStringList{game + "data/smx/BL1.pth"} << "bl1.png" << 512 << false;
        QTest::newRow("png of 64 pixels")
            << QStringList{game + "data/smx/AS1.pth", "--size", "64"} << "small.png" << 64 << true;
        // A bare code with no size option gives the default of 512.
        QTest::newRow("code") << (QStringList{"AS1"} + folder) << "code.png" << 512 << true;
        // The code is lower case and ends in "r", and the extension is upper case. The row still
        // expects success, so both are accepted. Because the check below for ".svg" is
        // case-sensitive, ".PNG" goes through the PNG checks.
        QTest::newRow("reversed code, any case")
            << (QStringList{"as1r"} + folder) << "reversed.PNG" << 512 << true;
        QTest::newRow("svg") << QStringList{game + "data/smx/AS1.pth"} << "as1.svg" << 512 << true;
        // The older layout at 200 pixels must give viewBox="0 0 200 200" and no split colour.
        QTest::newRow("svg of 200")
            << (QStringList{"BL1", "--size", "200"} + folder) << "bl1.svg" << 200 << false;
    }

    void writesThePicture()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, out);
        QFETCH(int, side);
        QFETCH(bool, splits);
        // Each row gets its own output folder, so the listing check later sees only this run's
        // files.
        QTemporaryDir outDir;
        const QString target = outDir.filePath(out);
        // An older picture under the name is replaced.
        QVERIFY(writeFile(target, "old"));
        // The command line is "track-map", then the input, then --out and the target.
        const ProcessRun r = run(QStringList{"track-map"} + input + QStringList{"--out", target});
        // On failure, stderr is shown as the message.
        QVERIFY2(r.exitCode == 0, r.err.constData());
        // A successful run must write nothing at all to stderr.
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(QDir(outDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{out}); // nothing left beside it

        const QByteArray bytes = readAll(target);
        // The suffix test is case-sensitive. Only lower-case ".svg" names take this branch.
        if (out.endsWith(QLatin1String(".svg"))) {
            QVERIFY(bytes.startsWith("<?xml"));
            // %1 appears twice and arg fills both. For side 200 the text must contain viewBox="0 0
            // 200 200".
            QVERIFY(bytes.contains(QStringLiteral("viewBox=\"0 0 %1 %1\"").arg(side).toUtf8()));
            QVERIFY(bytes.contains("#dc1414")); // the finish line
            // The split colour must be present exactly when the row expects splits, so its absence
            // is tested as well.
            QCOMPARE(bytes.contains("#1e6edc"), splits);
            // trimmed() means a trailing newline after the closing tag does not matter.
            QVERIFY(bytes.trimmed().endsWith("</svg>"));
            return;
        }
        QImage image;
        QVERIFY(image.loadFromData(bytes, "PNG"));
        // The picture is square, side by side pixels, and --size changes both dimensions.
        QCOMPARE(image.size(), QSize(side, side));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // the corners stay free
        // Requires at least one fully opaque pixel with red under 100. This proves the picture
        // holds more than a transparent background and the red finish.
        QVERIFY(hasColour(image, [](QRgb p) { return qAlpha(p) == 255 && qRed(p) < 100; }));
        // The finish colour is matched by loose thresholds, not by an exact value.
        QVERIFY(hasColour(image, [](QRgb p) {
            return qRed(p) > 180 && qGreen(p) < 60 && qBlue(p) < 60; // the finish line
        }));
        // Compared with splits, so a PNG of the older layout must contain no pixel in this blue
        // range.
        QCOMPARE(
            hasColour(image,
                      [](QRgb p) { return qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 150; }),
            splits);
    }

    // Passes no --game-folder and relies only on the settings file written into a separate config
    // home.
    void theConfiguredGameFolder()
    {
        // Without --game-folder a code is looked up in the program's game folder.
        const QString config = m_dir.filePath(QStringLiteral("configured"));
        // Writes a settings file under the config home, with Version=2 and a root path set to
        // m_game. Only this run is given that config home. The "no game folder" refusal uses the
        // default one, where this test writes no such file.
        QVERIFY(
            writeFile(config + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"),
                      "[Data]\nVersion=2\n[Application]\nLFSRootPath=" + m_game.toUtf8() + "\n"));
        QTemporaryDir outDir;
        const QString target = outDir.filePath(QStringLiteral("bl1.png"));
        // No --size is given, so the result must come out at the default 512.
        const ProcessRun r = run({"track-map", "BL1", "--out", target}, config);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(QImage(target).size() == QSize(512, 512));
    }

    // Exit code 1 marks a problem with an input file or folder, and the message starts with the
    // path. Exit code 2 marks misuse of the command line, and the message only has to name the
    // option or problem.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString game = m_game;
        // A file holding text that is not a path file.
        const QString bad = m_dir.filePath(QStringLiteral("x.pth"));
        QVERIFY(writeFile(bad, "LFSSPR not a path"));
        const QString cut = m_dir.filePath(QStringLiteral("cut.pth"));
        // The first 100 bytes of a valid current-layout file, so the data ends early.
        QVERIFY(writeFile(cut, loop(true).left(100)));
        // This file is never created.
        const QString missing = m_dir.filePath(QStringLiteral("none.pth"));
        QTest::newRow("not a path file") << QStringList{bad} << 1 << bad + ": not a path file";
        QTest::newRow("cut short") << QStringList{cut} << 1 << cut + ": the file is cut short";
        QTest::newRow("missing file") << QStringList{missing} << 1 << missing + ": no such file";
        // Names a folder where a file is expected.
        QTest::newRow("a folder") << QStringList{game + "data"} << 1
                                  << game + "data: not a regular file";
        // XX9 has no file under data/smx. The message names the data folder that was searched.
        QTest::newRow("unknown code") << QStringList{"XX9", "--game-folder", game} << 1
                                      << "no path file for track XX9 in " + game + "data";
        // A code with neither --game-folder nor a configured game folder cannot be resolved.
        QTest::newRow("no game folder") << QStringList{"BL1"} << 1 << "no game folder";
        QTest::newRow("game folder missing")
            << QStringList{"BL1", "--game-folder", game + "nothing"} << 1
            << game + "nothing: no such folder";
        // These rows give an invalid file yet expect exit 2 about --size. So options are checked
        // before the input is read; otherwise the result would be exit 1, "not a path file". 64 is
        // accepted elsewhere, but 4 is not.
        QTest::newRow("size too small") << QStringList{bad, "--size", "4"} << 2 << "--size";
        QTest::newRow("size not a number") << QStringList{bad, "--size", "big"} << 2 << "--size";
        QTest::newRow("unknown option") << QStringList{bad, "--fast"} << 2 << "--fast";
        // Only one input is taken. A second positional argument is a usage error.
        QTest::newRow("two files") << QStringList{bad, bad} << 2 << "unexpected argument";
    }

    // Each refusal runs with an existing target, so the test can prove nothing is written or
    // replaced.
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir outDir;
        const QString target = outDir.filePath(QStringLiteral("map.png"));
        // This "old" content must survive every refused run.
        QVERIFY(writeFile(target, "old"));
        const ProcessRun r =
            run(QStringList{"track-map"} + arguments + QStringList{"--out", target});
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        QCOMPARE(readAll(target), QByteArray("old")); // a failed run leaves the file alone
        // Exactly one entry, the seeded file, so no temporary or partial output is left beside it.
        QCOMPARE(QDir(outDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    }

    // A message starting with "--" is a usage error and must exit 2. All others must exit 1 (see
    // the comparison in outputTheCommandCannotWrite).
    void outputTheCommandCannotWrite_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("message");
        // A name without an extension is refused, since the picture format follows from the
        // suffix.
        QTest::newRow("no extension") << "map"
                                      << "--out must name a .png or .svg file";
        QTest::newRow("other picture") << "map.jpg"
                                       << "--out must name a .png or .svg file";
        // The test creates a folder at this path before the run.
        QTest::newRow("a folder") << "folder.png"
                                  << ": not a regular file";
        // The test creates a FIFO at this path with mkfifo before the run.
        QTest::newRow("a FIFO") << "fifo.svg"
                                << ": not a regular file";
        // The parent folder "none" never exists, and the command must not create it.
        QTest::newRow("in a missing folder") << "none/map.png"
                                             << ": cannot write";
    }

    void outputTheCommandCannotWrite()
    {
        QFETCH(QString, out);
        QFETCH(QString, message);
        QTemporaryDir outDir;
        const QString target = outDir.filePath(out);
        // The row's name decides what is put at the target beforehand: a folder, a FIFO, or
        // nothing.
        if (out.startsWith(QLatin1String("folder")))
            QVERIFY(QDir().mkpath(target));
        if (out.startsWith(QLatin1String("fifo")))
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        // QDir::System is needed so that the FIFO appears in the listing. The snapshot covers
        // whatever the row placed there.
        const QStringList entries =
            QDir(outDir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        // The input is the valid AS1 file, so the only fault is in the output target.
        const ProcessRun r =
            run({"track-map", m_game + QStringLiteral("data/smx/AS1.pth"), "--out", target});
        // For example, "--out must name a .png or .svg file" expects 2, and ": cannot write"
        // expects 1.
        QCOMPARE(r.exitCode, message.startsWith(QLatin1String("--")) ? 2 : 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
        // Whatever was there stays as it was, and nothing is added.
        QCOMPARE(
            QDir(outDir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            entries);
        // When something stood at the target, a folder or a FIFO, it must still not be a regular
        // file. Rows with an empty listing have nothing at the target to check.
        if (!entries.isEmpty())
            QVERIFY(!QFileInfo(target).isFile());
    }
};

QTEST_GUILESS_MAIN(TestCliTrackMap)
#include "tst_clitrackmap.moc"

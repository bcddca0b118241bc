// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The folders of src/ may include only the folders src/layers.txt allows them. The build links
// by the same table; this check catches the #include that the linker would not (a header-only
// use, or an inline function) and names the line.
namespace {

using LayerTable = QHash<QString, QStringList>; // folder -> folders it may include

// Every line that is not blank and not a # comment becomes one entry: its first word is the
// folder, and the rest are the folders it may include. For example, "replay    base" gives replay
// -> [base], and "base" alone gives base -> []. If a folder appears twice, QHash::insert keeps
// only its later line.
LayerTable parseTable(const QString &text)
{
    LayerTable table;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // The line is trimmed first and split on runs of whitespace, so columns aligned with
        // several spaces give no empty words and no empty leading word.
        QStringList words = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString folder = words.takeFirst();
        table.insert(folder, words);
    }
    return table;
}

// "<file>:<line>: ..." for every include of a project header that the table does not allow,
// and for every source file in a folder the table does not name.
QStringList violations(const QString &srcRoot, const LayerTable &table)
{
    // Only quoted includes are matched, so angle-bracket headers such as <QString> are never
    // checked. Spaces are allowed before and after the # and after "include", so "  #  include" is
    // caught too.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QStringList found;
    const QDir root(srcRoot);
    QDirIterator it(srcRoot, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // QFileInfo("replay/Reader.cpp").path() gives "replay". A file lying directly in srcRoot
        // gives ".", which is then reported unless the table has a "." entry.
        const QString relative = root.relativeFilePath(path);
        const QString folder = QFileInfo(relative).path();
        // A file in an unknown folder gets one message, and its includes are not read.
        if (!table.contains(folder)) {
            found << QStringLiteral("src/%1: folder %2 is not a layer").arg(relative, folder);
            continue;
        }
        // Splitting on \n alone keeps any CR at the end of a line. The regex is not anchored at
        // the end, so this does no harm, and i + 1 is the 1-based line number.
        const QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = include.match(lines.at(i));
            if (!match.hasMatch())
                continue;
            const QString header = match.captured(1);
            // A header with no folder, such as "Reader.moc", has path "." and always passes. A
            // folder may always include its own headers. Otherwise the header's folder must be
            // listed directly on this folder's line, because allowances are not followed
            // transitively.
            const QString headerFolder = QFileInfo(header).path();
            if (headerFolder == QLatin1String(".") || headerFolder == folder ||
                table.value(folder).contains(headerFolder))
                continue;
            // arg(relative) fills %1, arg(i + 1) fills %2, and arg(folder, header) fills %3 and
            // %4.
            found << QStringLiteral("src/%1:%2: %3 may not include %4")
                         .arg(relative)
                         .arg(i + 1)
                         .arg(folder, header);
        }
    }
    // QDirIterator gives no defined order, so the messages are sorted to make output stable and
    // comparable with QCOMPARE.
    found.sort();
    return found;
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void sourceTreeKeepsItsLayers();
    void tableIsOrderedLowestFirst();
    void reportsForbiddenIncludes_data();
    void reportsForbiddenIncludes();
};

void TestLayers::sourceTreeKeepsItsLayers()
{
    const QString src = QStringLiteral(TARVANE_SOURCE_DIR "/src");
    const LayerTable table =
        parseTable(QString::fromUtf8(readAll(src + QStringLiteral("/layers.txt"))));
    // An empty text parses to an empty table. This check fails on that before any folder is
    // judged.
    QVERIFY(table.contains(QStringLiteral("base")));
    const QStringList found = violations(src, table);
    // On failure, the message lists every violation, one per line.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

// A folder may only name folders listed above it, so the table cannot hold a cycle.
void TestLayers::tableIsOrderedLowestFirst()
{
    const QString text =
        QString::fromUtf8(readAll(QStringLiteral(TARVANE_SOURCE_DIR "/src/layers.txt")));
    // seen holds the folders of earlier lines only. A folder is added after its own line is
    // checked, so it cannot name itself or any folder that comes later.
    QStringList seen;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        QStringList words = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        const QString folder = words.takeFirst();
        // std::as_const stops the range-for from detaching the non-const list.
        for (const QString &below : std::as_const(words))
            QVERIFY2(seen.contains(below), qPrintable(folder + QStringLiteral(" uses ") + below +
                                                      QStringLiteral(", which is not below it")));
        seen << folder;
    }
}

void TestLayers::reportsForbiddenIncludes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    // The file's own folder, a listed lower folder, an angle-bracket include and a folder-less moc
    // include all pass, so no message is expected.
    QTest::newRow("downward and own folder") << "replay/Reader.cpp"
                                             << QByteArray("#include \"replay/Reader.h\"\n"
                                                           "#include \"base/Log.h\"\n"
                                                           "#include <QString>\n"
                                                           "#include \"Reader.moc\"\n")
                                             << QStringList();
    QTest::newRow("upward") << "replay/Reader.cpp"
                            << QByteArray("#include \"base/Log.h\"\n\n#include \"app/Root.h\"\n")
                            << QStringList{"src/replay/Reader.cpp:3: replay may not include "
                                           "app/Root.h"};
    QTest::newRow("sideways, indented directive")
        << "lfsworld/Fetch.h" << QByteArray("  #  include \"catalogue/List.h\"\n")
        << QStringList{"src/lfsworld/Fetch.h:1: lfsworld may not include catalogue/List.h"};
    // stray is missing from the table, so only the folder message appears, even though base itself
    // would be allowed.
    QTest::newRow("folder outside the table")
        << "stray/Thing.cpp" << QByteArray("#include \"base/Log.h\"\n")
        << QStringList{"src/stray/Thing.cpp: folder stray is not a layer"};
}

void TestLayers::reportsForbiddenIncludes()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The leading comment line and the aligned columns check that parseTable skips the one and
    // splits the other.
    const LayerTable table =
        parseTable(QStringLiteral("# comment\n"
                                  "base\n"
                                  "replay    base\n"
                                  "lfsworld  base replay\n"
                                  "catalogue base replay lfsworld\n"
                                  "app       base replay lfsworld catalogue\n"));
    writeFile(dir.path() + QStringLiteral("/") + file, content);
    // Log.h lies in the base folder of the table, so it adds no message of its own.
    writeFile(dir.path() + QStringLiteral("/base/Log.h"), "#pragma once\n");
    QCOMPARE(violations(dir.path(), table), expected);
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/GridExportOptions.h"

#include <QDir>
#include <QtTest>

using Target = GridExportOptions::Target;
using Type = GridExportOptions::Type;
using Item = GridExportOptions::Item;

Q_DECLARE_METATYPE(GridExportOptions::Target)

namespace {

// "enabled/checked" of the three options, e.g. "ec e- -c".
QString optionState(const GridExportOptions &options)
{
    // The three options are always reported in this order, as a pair of letters each.
    QStringList parts;
    for (Item item : {Item::OnlySelected, Item::IncludeCollapsed, Item::OpenAfterExport}) {
        const auto &option = options.option(item);
        parts << QString(option.enabled ? QLatin1Char('e') : QLatin1Char('-')) +
                     (option.checked ? QLatin1Char('c') : QLatin1Char('-'));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestGridExportOptions final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setUp_data();
    void setUp();
    void multiplayerKeepsOnlySelected();
    void singlePlayerSelectionCanBeCleared();
    void xmlCannotBeOpened();
    void typeChangeKeepsTheFolder();
    void outputFiles_data();
    void outputFiles();
    void hotlapChartOffersNoCsv();
};

// The state string reads "enabled, checked" per option. With no selection, OnlySelected is "--";
// grouping enables IncludeCollapsed but leaves it unchecked.
void TestGridExportOptions::setUp_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("state");

    QTest::newRow("single player, three selected")
        << Target::SinglePlayer << 3 << false << "ec -- ec";
    QTest::newRow("single player, none selected, grouped")
        << Target::SinglePlayer << 0 << true << "-- e- ec";
    QTest::newRow("multiplayer") << Target::Multiplayer << 1 << false << "ec -- ec";
    QTest::newRow("personal records, two selected, grouped")
        << Target::PersonalRecords << 2 << true << "ec e- ec";
    QTest::newRow("hotlap chart, none selected") << Target::HotlapChart << 0 << false << "-- -- ec";
    // With no target view every option is enabled, but none of them is checked.
    QTest::newRow("no target view") << Target::None << 2 << true << "e- e- e-";
}

void TestGridExportOptions::setUp()
{
    QFETCH(Target, target);
    QFETCH(int, selected);
    QFETCH(bool, grouped);
    QFETCH(QString, state);
    const GridExportOptions options(target, selected, grouped);
    QCOMPARE(optionState(options), state);
    // New options start as HTML, cannot yet export, and do not expand groups.
    QCOMPARE(options.type(), Type::Html);
    QVERIFY(!options.canExport());
    QVERIFY(!options.expandGroups());
}

void TestGridExportOptions::multiplayerKeepsOnlySelected()
{
    GridExportOptions options(Target::Multiplayer, 2, true);
    // For multiplayer, clearing OnlySelected is ignored, and the option stays checked.
    options.setChecked(Item::OnlySelected, false);
    QVERIFY(options.option(Item::OnlySelected).checked);
    options.setChecked(Item::IncludeCollapsed, true);
    options.setChecked(Item::OpenAfterExport, false);
    QCOMPARE(optionState(options), QStringLiteral("ec ec e-"));
    QVERIFY(options.onlySelected());
    // expandGroups follows the IncludeCollapsed option checked just above.
    QVERIFY(options.expandGroups());
}

void TestGridExportOptions::singlePlayerSelectionCanBeCleared()
{
    GridExportOptions options(Target::SinglePlayer, 3, false);
    QVERIFY(options.onlySelected());
    options.setChecked(Item::OnlySelected, false);
    QVERIFY(!options.onlySelected());
    // A disabled option stays as it is.
    options.setChecked(Item::IncludeCollapsed, true);
    QVERIFY(!options.expandGroups());
}

void TestGridExportOptions::xmlCannotBeOpened()
{
    GridExportOptions options(Target::SinglePlayer, 0, false);
    // XML disables and blocks OpenAfterExport, but keeps it checked ("-c"), so switching to CSV
    // brings it back.
    options.setType(Type::Xml);
    QCOMPARE(optionState(options), QStringLiteral("-- -- -c"));
    QVERIFY(!options.openAfterExport());
    options.setType(Type::Csv);
    QVERIFY(options.openAfterExport());
}

void TestGridExportOptions::typeChangeKeepsTheFolder()
{
    GridExportOptions options(Target::SinglePlayer, 0, false);
    options.setFolder(QStringLiteral("/home/user/out/"));
    options.setType(Type::Csv);
    QCOMPARE(options.folder(), QStringLiteral("/home/user/out/"));
    QVERIFY(options.canExport());
    // A folder of spaces alone counts as no folder.
    options.setFolder(QStringLiteral("   "));
    QVERIFY(!options.canExport());
}

void TestGridExportOptions::outputFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    const QString sep = QDir::separator();

    // The file is always Tarvane_Export with the type's extension. The folder is trimmed, and a
    // missing separator is added in the native form.
    QTest::newRow("html") << "/out/" << int(Type::Html) << "/out/Tarvane_Export.html";
    QTest::newRow("xml, folder trimmed")
        << " /out/ " << int(Type::Xml) << "/out/Tarvane_Export.xml";
    QTest::newRow("csv, separator added")
        << "/out" << int(Type::Csv) << QString(QStringLiteral("/out") + sep + "Tarvane_Export.csv");
}

void TestGridExportOptions::outputFiles()
{
    QFETCH(QString, folder);
    QFETCH(int, type);
    QFETCH(QString, file);
    GridExportOptions options(Target::SinglePlayer, 0, false);
    options.setFolder(folder);
    options.setType(Type(type));
    QCOMPARE(options.outputFile(), file);
}

void TestGridExportOptions::hotlapChartOffersNoCsv()
{
    GridExportOptions options(Target::HotlapChart, 1, false);
    QCOMPARE(options.types(), (QList<Type>{Type::Html, Type::Xml}));
    // CSV is not among this target's types, so the request is ignored and the type stays HTML.
    options.setType(Type::Csv);
    QCOMPARE(options.type(), Type::Html);
}

QTEST_GUILESS_MAIN(TestGridExportOptions)
#include "tst_gridexportoptions.moc"

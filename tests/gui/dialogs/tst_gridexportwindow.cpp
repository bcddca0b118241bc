// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/GridExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using Item = GridExportOptions::Item;
using Target = GridExportOptions::Target;

class TestGridExportWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void optionsFollowTheRules();
    void browseEnablesExportAndTypeKeepsFolder();
    void exportClosesOnlyWhenWritten_data();
    void exportClosesOnlyWhenWritten();
};

void TestGridExportWindow::optionsFollowTheRules()
{
    // With these options, OnlySelected starts checked and locked, and IncludeCollapsed is
    // disabled.
    GridExportOptions options(Target::Multiplayer, 2, false);
    // The dialog takes the options, a writer that returns whether the file was written, and a
    // folder picker that gets the start folder and returns the choice, where an empty string means
    // cancelled.
    GridExportDialog window(
        options, [](const GridExportOptions &) { return true; },
        [](const QString &) { return QString(); });
    QCOMPARE(window.windowTitle(), QStringLiteral("Export"));
    QCheckBox *only = window.option(Item::OnlySelected);
    QVERIFY(only->isChecked());
    // A click does not uncheck it: with these options the box stays on.
    QTest::mouseClick(only, Qt::LeftButton);
    QVERIFY(only->isChecked());
    QVERIFY(!window.option(Item::IncludeCollapsed)->isEnabled());

    QCOMPARE(window.typeBox()->currentText(), QStringLiteral("HTML"));
    QCheckBox *open = window.option(Item::OpenAfterExport);
    QVERIFY(open->isEnabled() && open->isChecked());
    // Choosing XML disables OpenAfterExport. The next check reads the caller's options object, so
    // the dialog's change reaches it.
    window.typeBox()->setCurrentText(QStringLiteral("XML"));
    QVERIFY(!open->isEnabled());
    QVERIFY(!options.openAfterExport());
    // CSV enables the option again.
    window.typeBox()->setCurrentText(QStringLiteral("CSV"));
    QVERIFY(open->isEnabled());
}

void TestGridExportWindow::browseEnablesExportAndTypeKeepsFolder()
{
    GridExportOptions options(Target::SinglePlayer, 0, false);
    // Records every start folder handed to the picker, in call order.
    QStringList starts;
    // Captured by reference, so clearing it later makes the next pick act as a cancel.
    QString answer = QStringLiteral("/home/user/out");
    GridExportDialog window(
        options, [](const GridExportOptions &) { return true; },
        [&starts, &answer](const QString &start) {
            starts << start;
            return answer;
        });
    // With no folder chosen yet, Export is disabled.
    QVERIFY(!window.exportButton()->isEnabled());
    QVERIFY(!window.option(Item::OnlySelected)->isEnabled());
    QTest::mouseClick(window.browseButton(), Qt::LeftButton);
    // The field shows the picked folder with a native separator appended.
    const QString folder = QStringLiteral("/home/user/out") + QDir::separator();
    QCOMPARE(window.folderEdit()->text(), folder);
    QVERIFY(window.exportButton()->isEnabled());
    window.typeBox()->setCurrentText(QStringLiteral("XML"));
    QCOMPARE(window.folderEdit()->text(), folder);
    // The dialog starts at the folder chosen; a cancelled one changes nothing.
    answer.clear();
    QTest::mouseClick(window.browseButton(), Qt::LeftButton);
    // The first pick starts from an empty folder, the second from the field's text, separator
    // included.
    QCOMPARE(starts, (QStringList{QString(), folder}));
    QCOMPARE(window.folderEdit()->text(), folder);
}

void TestGridExportWindow::exportClosesOnlyWhenWritten_data()
{
    QTest::addColumn<bool>("written");
    QTest::newRow("written") << true;
    QTest::newRow("failed") << false;
}

void TestGridExportWindow::exportClosesOnlyWhenWritten()
{
    QFETCH(bool, written);
    GridExportOptions options(Target::SinglePlayer, 3, false);
    QStringList files;
    GridExportDialog window(
        options,
        [&files, written](const GridExportOptions &chosen) {
            // Records the file the dialog asked to write, then reports the outcome set by the data
            // row.
            files << chosen.outputFile();
            return written;
        },
        [](const QString &) { return QStringLiteral("/tmp/x/"); });
    // The window is shown so that focus and visibility can be checked.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.focusWidget(), window.folderEdit());
    QTest::mouseClick(window.browseButton(), Qt::LeftButton);
    window.typeBox()->setCurrentText(QStringLiteral("CSV"));
    QTest::mouseClick(window.exportButton(), Qt::LeftButton);
    // The file is the folder followed by a fixed base name and the extension of the chosen type;
    // no second separator is added, because the picked folder already ends in one.
    QCOMPARE(files, QStringList{QStringLiteral("/tmp/x/Tarvane_Export.csv")});
    QCOMPARE(window.isVisible(), !written);
    // A failed write leaves the dialog open, and it keeps a dialog's initial result, which equals
    // Rejected.
    QCOMPARE(window.result(), written ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// Widgets need a full application object, which QTEST_MAIN creates.
QTEST_MAIN(TestGridExportWindow)
#include "tst_gridexportwindow.moc"

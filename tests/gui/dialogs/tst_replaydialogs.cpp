// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/RenameReplayDialog.h"
#include "gui/dialogs/ReplayNotesDialog.h"
#include "ops/NotesTable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The notes and rename windows: their enabling rules and what each button hands back.
class TestReplayDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Each slot ending in _data fills a table of named rows, and QTest runs the slot of the same
    // name without the suffix once per row, reading the row with QFETCH.
    void notesSaveFollowsTheText();
    void notesSaveFailureKeepsWindowOpen();
    void notesEditorHoldsAtMostANote();
    void renameSelectsTheNamePart_data();
    void renameSelectsTheNamePart();
    void renameButtons_data();
    void renameButtons();
    void renameTakesTheListedNameAndRefusesControlCharacters();
};

void TestReplayDialogs::notesSaveFollowsTheText()
{
    // Collects every text the save callback receives, so the test can check both that save ran
    // exactly once and what text it was handed.
    QStringList saved;
    // The callback reports success by returning true; the failure test below returns false instead
    // and the window stays open.
    ReplayNotesDialog mainWindow(QStringLiteral("old note"), [&saved](const QString &text) {
        saved << text;
        return true;
    });
    mainWindow.show();
    // A non-empty starting note enables Save as soon as the window is shown.
    QVERIFY(mainWindow.saveButton()->isEnabled());
    // Blanks, a line break and a tab count as no text at all, so Save turns off.
    mainWindow.memo()->setPlainText(QStringLiteral(" \n\t "));
    QVERIFY(!mainWindow.saveButton()->isEnabled());
    // Leading and trailing blank lines and spaces are expected to be cut while the empty line
    // inside stays, so the callback gets "first\n\nsecond".
    mainWindow.memo()->setPlainText(QStringLiteral("\n  first\n\nsecond \n"));
    QVERIFY(mainWindow.saveButton()->isEnabled());
    QTest::mouseClick(mainWindow.saveButton(), Qt::LeftButton);
    QCOMPARE(saved, QStringList{"first\n\nsecond"});
    // QDialog::result() returns an int, hence the cast of the enum value.
    QCOMPARE(mainWindow.result(), int(QDialog::Accepted));
}

void TestReplayDialogs::notesSaveFailureKeepsWindowOpen()
{
    // An empty starting note, and a callback that always reports failure.
    ReplayNotesDialog mainWindow(QString(), [](const QString &) { return false; });
    mainWindow.show();
    // With no text, Save starts disabled.
    QVERIFY(!mainWindow.saveButton()->isEnabled());
    mainWindow.memo()->setPlainText(QStringLiteral("note"));
    QTest::mouseClick(mainWindow.saveButton(), Qt::LeftButton);
    // A failed save neither accepts nor closes the window.
    QVERIFY(mainWindow.isVisible());
    // Cancel still closes it, and the result is Rejected.
    QTest::mouseClick(mainWindow.cancelButton(), Qt::LeftButton);
    QCOMPARE(mainWindow.result(), int(QDialog::Rejected));
}

void TestReplayDialogs::notesEditorHoldsAtMostANote()
{
    ReplayNotesDialog mainWindow(QString(), [](const QString &) { return true; });
    // The text is set without showing the window; ten characters over the limit must come back cut
    // to exactly NotesTable::MaximumLength.
    mainWindow.memo()->setPlainText(QString(NotesTable::MaximumLength + 10, QLatin1Char('x')));
    QCOMPARE(mainWindow.memo()->toPlainText().size(), NotesTable::MaximumLength);
}

void TestReplayDialogs::renameSelectsTheNamePart_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("selected");
    // Only the last dot starts the extension: "lap 1.2.mpr" selects "lap 1.2", and a name with no
    // dot is selected whole.
    QTest::newRow("replay") << "best_BL1_XFG.spr"
                            << "best_BL1_XFG";
    QTest::newRow("dots in the name") << "lap 1.2.mpr"
                                      << "lap 1.2";
    QTest::newRow("no extension") << "replay"
                                  << "replay";
}

void TestReplayDialogs::renameSelectsTheNamePart()
{
    QFETCH(QString, fileName);
    QFETCH(QString, selected);
    // The 0 is the index that index() hands back unchanged; renameButtons checks this with 2.
    RenameReplayDialog mainWindow(fileName, 0,
                                  [](const QString &, const QString &) { return true; });
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // The new-name edit starts with the whole old name, its name part selected.
    QCOMPARE(mainWindow.newNameEdit()->selectedText(), selected);
    QCOMPARE(mainWindow.oldNameEdit()->text(), fileName);
    QVERIFY(mainWindow.oldNameEdit()->isReadOnly());
    // Typing keeps the extension.
    QTest::keyClicks(mainWindow.newNameEdit(), QStringLiteral("new"));
    // fileName.mid(selected.size()) is the unselected tail: ".spr" for "best_BL1_XFG.spr", so the
    // result is "new.spr"; with no extension the tail is empty and the result is just "new".
    QCOMPARE(mainWindow.newNameEdit()->text(),
             QStringLiteral("new") + fileName.mid(selected.size()));
}

void TestReplayDialogs::renameButtons_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("button");
    // renameWorks is what the rename callback returns; outcome is the expected Outcome as an int;
    // renamedTo is the new name the callback must receive, empty when it must not be called at
    // all.
    QTest::addColumn<bool>("renameWorks");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("renamedTo");
    using O = RenameReplayDialog::Outcome;
    // Blanks around the typed name are cut before the callback sees it: " b.spr " arrives as
    // "b.spr".
    QTest::newRow("rename") << " b.spr "
                            << "BtnRename" << true << int(O::Renamed) << "b.spr";
    // A failing callback is still called once, but the outcome is NotRenamed.
    QTest::newRow("rename fails") << "b.spr"
                                  << "BtnRename" << false << int(O::NotRenamed) << "b.spr";
    QTest::newRow("skip") << "b.spr"
                          << "BtnSkip" << true << int(O::NotRenamed) << "";
    QTest::newRow("abort") << "b.spr"
                           << "BtnAbort" << true << int(O::Aborted) << "";
    // Escape ends the dialog like Skip: NotRenamed and no call, whereas Abort gives its own
    // outcome.
    QTest::newRow("escape") << "b.spr"
                            << "Escape" << true << int(O::NotRenamed) << "";
}

void TestReplayDialogs::renameButtons()
{
    QFETCH(QString, newName);
    QFETCH(QString, button);
    QFETCH(bool, renameWorks);
    QFETCH(int, outcome);
    QFETCH(QString, renamedTo);
    QStringList calls;
    // Index 2 must come back from index() whichever way the dialog ends.
    RenameReplayDialog mainWindow(QStringLiteral("a.spr"), 2,
                                  [&](const QString &oldName, const QString &name) {
                                      calls << oldName + QStringLiteral(" -> ") + name;
                                      return renameWorks;
                                  });
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // The edit starts with the old name, so there is no change yet and Rename is off.
    QVERIFY(!mainWindow.renameButton()->isEnabled());
    // A name that differs from "a.spr" only by surrounding blanks counts as unchanged.
    mainWindow.newNameEdit()->setText(QStringLiteral("  a.spr "));
    QVERIFY(!mainWindow.renameButton()->isEnabled());
    mainWindow.newNameEdit()->setText(newName);
    QVERIFY(mainWindow.renameButton()->isEnabled());
    // "Escape" is not a button's object name; it is sent as a key to the edit instead of a click.
    if (button == QLatin1String("Escape"))
        QTest::keyClick(mainWindow.newNameEdit(), Qt::Key_Escape);
    else
        QTest::mouseClick(mainWindow.findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(!mainWindow.isVisible());
    QCOMPARE(int(mainWindow.outcome()), outcome);
    QCOMPARE(mainWindow.index(), 2);
    // calls holds a single "old -> new" entry exactly when the row expects the callback to run.
    QCOMPARE(calls, renamedTo.isEmpty() ? QStringList()
                                        : QStringList{QStringLiteral("a.spr -> ") + renamedTo});
    // newName() holds the trimmed name only after a successful rename; in every other outcome it
    // is empty.
    QCOMPARE(mainWindow.newName(),
             outcome == int(RenameReplayDialog::Outcome::Renamed) ? renamedTo : QString());
}

void TestReplayDialogs::renameTakesTheListedNameAndRefusesControlCharacters()
{
    QStringList calls;
    // The listed old name begins with a blank.
    RenameReplayDialog mainWindow(QStringLiteral(" a.spr"), 0,
                                  [&calls](const QString &oldName, const QString &name) {
                                      calls << oldName + QStringLiteral(" -> ") + name;
                                      return true;
                                  });
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // The problem label has no accessor, so it is found by its object name.
    const auto *problem = mainWindow.findChild<QLabel *>(QStringLiteral("LblProblem"));
    QVERIFY(problem);
    // Hidden at the start, since the prefilled name is unchanged and valid.
    QVERIFY(problem->isHidden());
    // A pasted line break inside the name: refused, and the window says why.
    mainWindow.newNameEdit()->setText(QStringLiteral("best\nlap.spr"));
    // The same text change both disables Rename and shows the label.
    QVERIFY(!mainWindow.renameButton()->isEnabled());
    QVERIFY(!problem->isHidden());
    QVERIFY(problem->text().contains(QStringLiteral("control characters")));
    // Only the blank differs from the listed name, and that is the change.
    mainWindow.newNameEdit()->setText(QStringLiteral("a.spr"));
    // A valid name hides the label again.
    QVERIFY(problem->isHidden());
    QVERIFY(mainWindow.renameButton()->isEnabled());
    QTest::mouseClick(mainWindow.renameButton(), Qt::LeftButton);
    // The old name reaches the callback as listed, blank included, while the new one has none: "
    // a.spr -> a.spr".
    QCOMPARE(calls, QStringList{" a.spr -> a.spr"});
    QCOMPARE(int(mainWindow.outcome()), int(RenameReplayDialog::Outcome::Renamed));
}

QTEST_MAIN(TestReplayDialogs)
#include "tst_replaydialogs.moc"

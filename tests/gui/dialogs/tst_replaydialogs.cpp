#include "gui/dialogs/TFrmRenameReplay.h"
#include "gui/dialogs/TFrmReplayNotes.h"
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
    QStringList saved;
    TFrmReplayNotes frm(QStringLiteral("old note"), [&saved](const QString &text) {
        saved << text;
        return true;
    });
    frm.show();
    QVERIFY(frm.saveButton()->isEnabled());
    frm.memo()->setPlainText(QStringLiteral(" \n\t "));
    QVERIFY(!frm.saveButton()->isEnabled());
    frm.memo()->setPlainText(QStringLiteral("\n  first\n\nsecond \n"));
    QVERIFY(frm.saveButton()->isEnabled());
    QTest::mouseClick(frm.saveButton(), Qt::LeftButton);
    QCOMPARE(saved, QStringList{"first\n\nsecond"});
    QCOMPARE(frm.result(), int(QDialog::Accepted));
}

void TestReplayDialogs::notesSaveFailureKeepsWindowOpen()
{
    TFrmReplayNotes frm(QString(), [](const QString &) { return false; });
    frm.show();
    QVERIFY(!frm.saveButton()->isEnabled());
    frm.memo()->setPlainText(QStringLiteral("note"));
    QTest::mouseClick(frm.saveButton(), Qt::LeftButton);
    QVERIFY(frm.isVisible());
    QTest::mouseClick(frm.cancelButton(), Qt::LeftButton);
    QCOMPARE(frm.result(), int(QDialog::Rejected));
}

void TestReplayDialogs::notesEditorHoldsAtMostANote()
{
    TFrmReplayNotes frm(QString(), [](const QString &) { return true; });
    frm.memo()->setPlainText(QString(NotesTable::MaximumLength + 10, QLatin1Char('x')));
    QCOMPARE(frm.memo()->toPlainText().size(), NotesTable::MaximumLength);
}

void TestReplayDialogs::renameSelectsTheNamePart_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("selected");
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
    TFrmRenameReplay frm(fileName, 0, [](const QString &, const QString &) { return true; });
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QCOMPARE(frm.newNameEdit()->selectedText(), selected);
    QCOMPARE(frm.oldNameEdit()->text(), fileName);
    QVERIFY(frm.oldNameEdit()->isReadOnly());
    // Typing keeps the extension.
    QTest::keyClicks(frm.newNameEdit(), QStringLiteral("new"));
    QCOMPARE(frm.newNameEdit()->text(), QStringLiteral("new") + fileName.mid(selected.size()));
}

void TestReplayDialogs::renameButtons_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("renameWorks");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("renamedTo");
    using O = TFrmRenameReplay::Outcome;
    QTest::newRow("rename") << " b.spr "
                            << "BtnRename" << true << int(O::Renamed) << "b.spr";
    QTest::newRow("rename fails") << "b.spr"
                                  << "BtnRename" << false << int(O::NotRenamed) << "b.spr";
    QTest::newRow("skip") << "b.spr"
                          << "BtnSkip" << true << int(O::NotRenamed) << "";
    QTest::newRow("abort") << "b.spr"
                           << "BtnAbort" << true << int(O::Aborted) << "";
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
    TFrmRenameReplay frm(QStringLiteral("a.spr"), 2,
                         [&](const QString &oldName, const QString &name) {
                             calls << oldName + QStringLiteral(" -> ") + name;
                             return renameWorks;
                         });
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QVERIFY(!frm.renameButton()->isEnabled());
    frm.newNameEdit()->setText(QStringLiteral("  a.spr "));
    QVERIFY(!frm.renameButton()->isEnabled());
    frm.newNameEdit()->setText(newName);
    QVERIFY(frm.renameButton()->isEnabled());
    if (button == QLatin1String("Escape"))
        QTest::keyClick(frm.newNameEdit(), Qt::Key_Escape);
    else
        QTest::mouseClick(frm.findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(!frm.isVisible());
    QCOMPARE(int(frm.outcome()), outcome);
    QCOMPARE(frm.index(), 2);
    QCOMPARE(calls, renamedTo.isEmpty() ? QStringList()
                                        : QStringList{QStringLiteral("a.spr -> ") + renamedTo});
    QCOMPARE(frm.newName(),
             outcome == int(TFrmRenameReplay::Outcome::Renamed) ? renamedTo : QString());
}

void TestReplayDialogs::renameTakesTheListedNameAndRefusesControlCharacters()
{
    QStringList calls;
    TFrmRenameReplay frm(QStringLiteral(" a.spr"), 0,
                         [&calls](const QString &oldName, const QString &name) {
                             calls << oldName + QStringLiteral(" -> ") + name;
                             return true;
                         });
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    const auto *problem = frm.findChild<QLabel *>(QStringLiteral("LblProblem"));
    QVERIFY(problem);
    QVERIFY(problem->isHidden());
    // A pasted line break inside the name: refused, and the window says why.
    frm.newNameEdit()->setText(QStringLiteral("best\nlap.spr"));
    QVERIFY(!frm.renameButton()->isEnabled());
    QVERIFY(!problem->isHidden());
    QVERIFY(problem->text().contains(QStringLiteral("control characters")));
    // Only the blank differs from the listed name, and that is the change.
    frm.newNameEdit()->setText(QStringLiteral("a.spr"));
    QVERIFY(problem->isHidden());
    QVERIFY(frm.renameButton()->isEnabled());
    QTest::mouseClick(frm.renameButton(), Qt::LeftButton);
    QCOMPARE(calls, QStringList{" a.spr -> a.spr"});
    QCOMPARE(int(frm.outcome()), int(TFrmRenameReplay::Outcome::Renamed));
}

QTEST_MAIN(TestReplayDialogs)
#include "tst_replaydialogs.moc"

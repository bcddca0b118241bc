// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/TaskDialogBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

class TestTaskDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandButtonsAnswerTheirIndex_data();
    void commandButtonsAnswerTheirIndex();
    void detailsOpenBehindTheirButton();
    void withoutCommandsOnlyOk();
};

namespace {
// Both tests build their box from this value. The first string must come back as the window title,
// the fourth as the details button's caption and the fifth as the details text. The last list
// gives the command captions in their order.
TaskDialog question()
{
    return {QStringLiteral("Tarvane - Toolbar Update"),
            QStringLiteral("Toolbars need updating"),
            QStringLiteral("Update these now?"),
            QStringLiteral("Show toolbars to be updated"),
            QStringLiteral("The following toolbars will be updated:\n\n- Main Toolbar"),
            {QStringLiteral("Yes, update the toolbars"), QStringLiteral("No, not at this time")}};
}
} // namespace

void TestTaskDialog::commandButtonsAnswerTheirIndex_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("first") << 0;
    QTest::newRow("second") << 1;
}

// Runs once per data row. Before any click the choice is -1 and the first command is the default
// button; clicking button 0 or 1 must record exactly that index as the choice and accept the
// dialog.
void TestTaskDialog::commandButtonsAnswerTheirIndex()
{
    QFETCH(int, button);
    TaskDialogBox box(MessageKind::Confirmation, question());
    QCOMPARE(box.windowTitle(), QStringLiteral("Tarvane - Toolbar Update"));
    const QList<QAbstractButton *> buttons = box.commandButtons();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Yes, update the toolbars"));
    QVERIFY(static_cast<QPushButton *>(buttons.at(0))->isDefault());
    QCOMPARE(box.choice(), -1);
    buttons.at(button)->click();
    QCOMPARE(box.choice(), button);
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void TestTaskDialog::detailsOpenBehindTheirButton()
{
    TaskDialogBox box(MessageKind::Confirmation, question());
    // The box is shown and exposed first because isVisible() stays false for any child of a hidden
    // window, so the details check after the click would fail on an unshown box.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.detailsButton()->text(), QStringLiteral("Show toolbars to be updated"));
    QVERIFY(box.details()->isHidden());
    box.detailsButton()->click();
    QVERIFY(box.details()->isVisible());
    // The details text is compared with the field of a fresh question() value, which holds the
    // same strings as the one the box was built from.
    QCOMPARE(box.details()->toPlainText(), question().details);
    // Closing the window is no command.
    box.reject();
    QCOMPARE(box.choice(), -1);
}

void TestTaskDialog::withoutCommandsOnlyOk()
{
    // The details caption, the details text and the command list are all left empty, so the box
    // has nothing but the OK button and no details button at all.
    TaskDialogBox box(MessageKind::Information, {QStringLiteral("Tarvane Toolbar Update"),
                                                 QStringLiteral("Toolbars need updating"),
                                                 QStringLiteral("Reset."),
                                                 {},
                                                 {},
                                                 {}});
    QVERIFY(box.commandButtons().isEmpty());
    QVERIFY(!box.detailsButton());
    const QList<QPushButton *> buttons = box.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    // The ampersand is stripped because the button text may carry a mnemonic marker, as in "&OK".
    QCOMPARE(buttons.first()->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
    // Only a lower bound: the heading, the text and the title-like line give three labels, and the
    // box may add more.
    QVERIFY(box.findChildren<QLabel *>().size() >= 3);
}

QTEST_MAIN(TestTaskDialog)
#include "tst_taskdialog.moc"

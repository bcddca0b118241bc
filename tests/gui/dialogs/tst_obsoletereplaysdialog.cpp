// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ObsoleteReplaysDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestObsoleteReplaysDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsChoicesWithStoredMinimumPicked();
    void okWaitsForAPick();
    void escapeCancels();
};

void TestObsoleteReplaysDialog::showsChoicesWithStoredMinimumPicked()
{
    // The choices, followed by the stored minimum, which starts out picked.
    ObsoleteReplaysDialog dialog(
        {QStringLiteral("0.7F"), QStringLiteral("0.6B"), QStringLiteral("0.5Z28")},
        QStringLiteral("0.6B"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Obsolete Replays"));
    // The minimum size equals the maximum, so the dialog stays at 372 × 158 and cannot be resized.
    QCOMPARE(dialog.size(), QSize(372, 158));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(dialog.findChild<QLabel *>()->text() ==
            QStringLiteral("Select a replay version as the minimum for detecting as obsolete"));
    QComboBox *versions = dialog.versions();
    QCOMPARE(versions->objectName(), QStringLiteral("CboReplayVersions"));
    QVERIFY(!versions->isEditable());
    QCOMPARE(versions->maxVisibleItems(), 16);
    QCOMPARE(versions->count(), 3);
    // The choices keep the order they were given in.
    QCOMPARE(versions->itemText(0), QStringLiteral("0.7F"));
    QCOMPARE(dialog.pickedVersion(), QStringLiteral("0.6B"));
    QVERIFY(dialog.okButton()->isEnabled());
    QVERIFY(dialog.okButton()->isDefault());
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
}

void TestObsoleteReplaysDialog::okWaitsForAPick()
{
    // With no stored minimum nothing is picked, and OK stays disabled until a pick is made.
    ObsoleteReplaysDialog dialog({QStringLiteral("0.7F"), QStringLiteral("0.6B")}, QString());
    QVERIFY(dialog.pickedVersion().isEmpty());
    QVERIFY(!dialog.okButton()->isEnabled());
    // Index 1 is "0.6B", which pickedVersion reports after OK.
    dialog.versions()->setCurrentIndex(1);
    QVERIFY(dialog.okButton()->isEnabled());
    dialog.okButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.pickedVersion(), QStringLiteral("0.6B"));
}

void TestObsoleteReplaysDialog::escapeCancels()
{
    ObsoleteReplaysDialog dialog({QStringLiteral("0.7F")}, QStringLiteral("0.7F"));
    dialog.show();
    // The dialog is waited on until exposed, so the key event reaches it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestObsoleteReplaysDialog)
#include "tst_obsoletereplaysdialog.moc"

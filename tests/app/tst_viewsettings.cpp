// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsServiceRig.h"
#include "app/ViewSettingsController.h"
#include "settings/RememberedViews.h"

#include <QSignalSpy>
#include <QTest>

using C = CommandId;

namespace {

// Gives commands, settings, a fake user interface and the service to the controller under test.
struct Rig : StatisticsServiceRig
{
    std::unique_ptr<ViewSettingsController> controller;

    Rig()
    {
        startService();
        // The controller is built only after startService, because it takes the service by
        // reference.
        controller = std::make_unique<ViewSettingsController>(commands, settings, ui, *service);
    }
};

} // namespace

class TestViewSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The window writes no setting: every command over one stores it here and says what to show.
    void commandsStoreTheirSettingAndSignal()
    {
        Rig rig;
        // The spies are set up before any trigger, so each one counts only the emissions caused by
        // this test.
        QSignalSpy options(rig.controller.get(), &ViewSettingsController::viewOptionChanged);
        QSignalSpy looks(rig.controller.get(), &ViewSettingsController::lookAndFeelChanged);
        QSignalSpy colours(rig.controller.get(), &ViewSettingsController::chartColoursChanged);

        // Starts true, so a single trigger turning it false shows the command flips the stored
        // value.
        QVERIFY(rig.settings.grid.showLines);
        QVERIFY(rig.commands.trigger(C::ActGridShowLines));
        QVERIFY(!rig.settings.grid.showLines);
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.first().at(0).value<ViewOptions::Option>(),
                 ViewOptions::Option::ShowLines);
        // The second argument carries the new value, so the window needs no read of the settings.
        QCOMPARE(options.first().at(1).toBool(), false);

        QVERIFY(rig.commands.trigger(C::ActLookAndFeelOffice2003));
        // The appearance is stored as a number; this command stores 4.
        QCOMPARE(rig.settings.application.lookAndFeel, 4);
        QCOMPARE(looks.size(), 1);
        QCOMPARE(looks.first().at(0).value<LookAndFeel::Appearance>(),
                 LookAndFeel::Appearance::Office2003);

        // Reads the current value rather than assuming a default, so the check holds whichever way
        // the setting starts.
        const bool vary = rig.settings.chartTrends.varyValueColours;
        QVERIFY(rig.commands.trigger(C::ActChartVaryValueColours));
        QCOMPARE(rig.settings.chartTrends.varyValueColours, !vary);
        QCOMPARE(colours.size(), 1);
        QCOMPARE(colours.first().at(0).toBool(), !vary);
    }

    // An empty pick keeps the stored filter: the lists are refilled before a choice is made.
    void ranksFilterKeepsWhatWasNotPicked()
    {
        Rig rig;
        rig.settings.ranks.carFilter = QStringLiteral("XF GTI");
        rig.settings.ranks.trackFilter = QStringLiteral("Blackwood GP Track");
        // An empty car pick leaves the stored car filter alone while the track pick still replaces
        // its filter.
        rig.controller->ranksFilterPicked(QString(), QStringLiteral("Aston Cadet"));
        QCOMPARE(rig.settings.ranks.carFilter, QStringLiteral("XF GTI"));
        QCOMPARE(rig.settings.ranks.trackFilter, QStringLiteral("Aston Cadet"));
    }

    // Every grid's level is remembered; only the visible tab's level change rules the menus.
    void levelChangeRulesOnlyTheActiveTab()
    {
        Rig rig;
        // Turned off first, so a later enable can only have come from the level change.
        rig.commands.setMenuEnabled(MenuId::MenuChart, false);
        rig.controller->levelChanged(MainTab::SinglePlayer, 1, QStringLiteral("Car Trends"), false);
        // Remembered even for an inactive tab; 3 is the fallback, and the stored 1 wins over it.
        QCOMPARE(RememberedViews::levelToRestore(rig.settings, MainTab::SinglePlayer, 3), 1);
        // An inactive tab's change leaves the menus as they were.
        QVERIFY(!rig.commands.isMenuEnabled(MenuId::MenuChart));
        rig.controller->levelChanged(MainTab::SinglePlayer, 1, QStringLiteral("Car Trends"), true);
        QVERIFY(rig.commands.isMenuEnabled(MenuId::MenuChart));
    }
};

QTEST_GUILESS_MAIN(TestViewSettings)
#include "tst_viewsettings.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "TestFiles.h"
#include "app/HelpLinksController.h"
#include "commands/CommandTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

using C = CommandId;

// A program data folder holding links.ini with these lines, and the help file when asked.
struct ProgramData
{
    // Removed with the struct, taking the written files with it.
    QTemporaryDir dir;
    // The folder path ends in '/', so file names are appended directly.
    QString folder;

    // The links file gets a "[Links]" section heading before the given lines. Only with help set
    // is a help page written.
    explicit ProgramData(const QByteArray &links, bool help = false)
        : folder(dir.path() + QStringLiteral("/data/"))
    {
        writeFile(folder + QStringLiteral("links.ini"), "[Links]\n" + links);
        if (help)
            writeFile(folder + QStringLiteral("help/index.html"), "<!DOCTYPE html>");
    }
};

// One address per key. The data table of eachLinkOpensItsAddress pairs each key with its command,
// for example Maker with ActLinksVNK and RacingClub with ActLinksKXRC.
const QByteArray AllLinks = "Maker=https://www.maker.test/\n"
                            "RacingClub=https://club.test/\n"
                            "Game=https://game.test/\n"
                            "LFSWorld=https://world.test/\n"
                            "Forums=https://game.test/forum\n"
                            "Manual=https://manual.test/\n"
                            "Shop=https://game.test/shop\n";

} // namespace

class TestHelpLinksController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachLinkOpensItsAddress_data();
    void eachLinkOpensItsAddress();
    void makerEntriesNeedAnAddress();
    void linkWithoutAddressIsNotOffered();
    void otherSchemesAreRefused();
    void help_data();
    void help();
    void noBrowserIsSaid_data();
    void noBrowserIsSaid();
};

// Each link command with the address it must open.
void TestHelpLinksController::eachLinkOpensItsAddress_data()
{
    QTest::addColumn<CommandId>("id");
    QTest::addColumn<QString>("address");
    QTest::newRow("maker") << C::ActLinksVNK << "https://www.maker.test/";
    QTest::newRow("racing club") << C::ActLinksKXRC << "https://club.test/";
    QTest::newRow("game") << C::ActLinksLFS << "https://game.test/";
    QTest::newRow("LFSWorld") << C::ActLinksLFSWorld << "https://world.test/";
    QTest::newRow("forums") << C::ActLinksLFSForums << "https://game.test/forum";
    QTest::newRow("manual") << C::ActLinksLFSManual << "https://manual.test/";
    QTest::newRow("shop") << C::ActLinksLFSShop << "https://game.test/shop";
}

// With every address given, each link command is shown, enabled, and opens exactly its address
// without any message.
void TestHelpLinksController::eachLinkOpensItsAddress()
{
    QFETCH(CommandId, id);
    QFETCH(QString, address);
    ProgramData data(AllLinks);
    CommandTable commands;
    FakeUserInterface ui;
    // The controller reads the links file from the folder when constructed, and installs its
    // commands in the table passed to it.
    HelpLinksController controller(commands, ui, data.folder);
    QVERIFY(commands.isVisible(id));
    QVERIFY(commands.isEnabled(id));
    QVERIFY(commands.trigger(id));
    QCOMPARE(ui.opened, QStringList{address});
    QVERIFY(ui.messages.isEmpty());
}

// With an empty Maker and no RacingClub, both maker entries are hidden, disabled and refuse to
// trigger, and the caption is empty. With every address given, both are offered.
void TestHelpLinksController::makerEntriesNeedAnAddress()
{
    {
        ProgramData data("Maker=\nGame=https://game.test/\n");
        CommandTable commands;
        FakeUserInterface ui;
        HelpLinksController controller(commands, ui, data.folder);
        for (CommandId maker : {C::ActLinksVNK, C::ActLinksKXRC}) {
            QVERIFY(!commands.isVisible(maker));
            QVERIFY(!commands.isEnabled(maker));
            QVERIFY(!commands.trigger(maker));
        }
        QVERIFY(commands.isVisible(C::ActLinksLFS));
        QCOMPARE(controller.makerCaption(), QString());
        QVERIFY(ui.opened.isEmpty());
    }
    ProgramData data(AllLinks);
    CommandTable commands;
    FakeUserInterface ui;
    HelpLinksController controller(commands, ui, data.folder);
    for (CommandId maker : {C::ActLinksVNK, C::ActLinksKXRC}) {
        QVERIFY(commands.isVisible(maker));
        QVERIFY(commands.isEnabled(maker));
    }
    // The entry is captioned with the domain it leads to.
    QCOMPARE(controller.makerCaption(), QStringLiteral("www.maker.test"));
}

// An empty address (Shop) and a missing key (LFSWorld) both leave the entry visible but disabled,
// and calling launchLink directly opens nothing and says nothing.
void TestHelpLinksController::linkWithoutAddressIsNotOffered()
{
    ProgramData data("Game=https://game.test/\nShop=\n");
    CommandTable commands;
    FakeUserInterface ui;
    HelpLinksController controller(commands, ui, data.folder);
    for (CommandId id : {C::ActLinksLFSShop, C::ActLinksLFSWorld}) {
        // Shown, so the menu keeps its shape, but not offered.
        QVERIFY(commands.isVisible(id));
        QVERIFY(!commands.isEnabled(id));
        QVERIFY(!commands.trigger(id));
        // Reached without the table, it still does nothing.
        controller.launchLink(id);
    }
    QVERIFY(ui.opened.isEmpty());
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(commands.isEnabled(C::ActLinksLFS));
}

// An address whose scheme is not web is refused with one error naming the address and the links
// file, while other entries keep working.
void TestHelpLinksController::otherSchemesAreRefused()
{
    ProgramData data("Game=file:///usr/bin/xterm\nLFSWorld=https://world.test/\n");
    CommandTable commands;
    FakeUserInterface ui;
    HelpLinksController controller(commands, ui, data.folder);
    // The entry is enabled, so the trigger runs; the refusal comes from the handler.
    QVERIFY(commands.trigger(C::ActLinksLFS));
    QVERIFY(ui.opened.isEmpty());
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MessageKind::Error);
    QVERIFY(ui.messages[0].text.contains(QStringLiteral("file:///usr/bin/xterm")));
    // The path of the links file is given as folder plus name, without separator conversion.
    QVERIFY(ui.messages[0].text.contains(data.folder + QStringLiteral("links.ini")));
    // The others still work.
    QVERIFY(commands.trigger(C::ActLinksLFSWorld));
    QCOMPARE(ui.opened, QStringList{QStringLiteral("https://world.test/")});
}

void TestHelpLinksController::help_data()
{
    QTest::addColumn<bool>("shipped");
    QTest::newRow("help shipped") << true;
    QTest::newRow("help missing") << false;
}

// Help is enabled even with an empty links file. A shipped page is opened as a local file URL;
// without it, one message suggests reinstalling.
void TestHelpLinksController::help()
{
    QFETCH(bool, shipped);
    // No links at all leaves the help alone.
    ProgramData data("", shipped);
    CommandTable commands;
    FakeUserInterface ui;
    HelpLinksController controller(commands, ui, data.folder);
    QVERIFY(commands.isEnabled(C::ActHelp));
    QVERIFY(commands.trigger(C::ActHelp));
    if (shipped) {
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(ui.opened.size(), 1);
        // opened holds a URL, so it is turned back into a local path to compare.
        QCOMPARE(QUrl(ui.opened[0]).toLocalFile(), data.folder + QStringLiteral("help/index.html"));
    } else {
        QVERIFY(ui.opened.isEmpty());
        QCOMPARE(ui.messageTexts(),
                 QStringList{QStringLiteral("The help file could not be found.\n"
                                            "Reinstalling the application may help.")});
    }
}

// named is what the warning must contain, after conversion to native separators.
void TestHelpLinksController::noBrowserIsSaid_data()
{
    QTest::addColumn<CommandId>("id");
    QTest::addColumn<QString>("named"); // what the message gives the user to open by hand
    // For help only the relative part of the page path is checked.
    QTest::newRow("help") << C::ActHelp << "help/index.html";
    QTest::newRow("link") << C::ActLinksLFSForums << "https://game.test/forum";
}

// Without a browser the desktop takes nothing: the user learns so, with what to open.
void TestHelpLinksController::noBrowserIsSaid()
{
    // With desktopOpens false, opening is still tried once, and one warning follows, naming what
    // to open.
    QFETCH(CommandId, id);
    QFETCH(QString, named);
    ProgramData data(AllLinks, true);
    CommandTable commands;
    FakeUserInterface ui;
    ui.desktopOpens = false;
    HelpLinksController controller(commands, ui, data.folder);
    QVERIFY(commands.trigger(id));
    QCOMPARE(ui.opened.size(), 1);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MessageKind::Warning);
    QVERIFY2(ui.messages[0].text.contains(QDir::toNativeSeparators(named)),
             qPrintable(ui.messages[0].text));
}

QTEST_GUILESS_MAIN(TestHelpLinksController)
#include "tst_helplinkscontroller.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "TestFiles.h"
#include "base/IniStore.h"
#include "ops/HelpLinks.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace HelpLinks;

namespace {

// One address per key, each telling its key apart, so a crossed tag shows.
const QByteArray AllLinks = "[Links]\n"
                            "Maker=https://maker.test/\n"
                            "RacingClub=https://club.test/\n"
                            "Game=https://game.test/\n"
                            "LFSWorld=https://world.test/\n"
                            "Forums=https://game.test/forum\n"
                            "Manual=https://manual.test/\n"
                            "Shop=https://game.test/shop\n";

// Parses INI bytes and builds the addresses under a fixed file name, which comes back through
// fileName() and in the error message for a refused link. The result of loadFromData is not
// checked, so empty bytes give a table with no links.
LinkAddresses linksFrom(const QByteArray &data)
{
    IniStore ini;
    ini.loadFromData(data);
    return LinkAddresses::fromIni(ini, QStringLiteral("/opt/tarvane/data/links.ini"));
}

} // namespace

class TestHelpLinks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpOpensAsFileUrl_data();
    void helpOpensAsFileUrl();
    void missingHelpIsReported_data();
    void missingHelpIsReported();
    void addressByTag_data();
    void addressByTag();
    void shippedLinks();
    void shippedHelpStandsAlone();
    void webAddresses_data();
    void webAddresses();
    void linksLaunched_data();
    void linksLaunched();
};

void TestHelpLinks::helpOpensAsFileUrl_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "program/data";
    // Characters that a path keeps and a URL must escape.
    QTest::newRow("space, hash and percent") << "my programs #2/100% data";
}

void TestHelpLinks::helpOpensAsFileUrl()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    // The data folder ends in a slash, and helpFilePath appends "help/index.html" directly to it.
    const QString dataFolder = dir.filePath(folder) + QLatin1Char('/');
    const QString help = helpFilePath(dataFolder);
    QCOMPARE(help, dataFolder + QStringLiteral("help/index.html"));
    // The file must exist before openHelp will open it; missingHelpIsReported covers the case
    // where it does not.
    QVERIFY(writeFile(help, "<!DOCTYPE html><title>Help</title>"));

    FakeUserInterface ui;
    openHelp(ui, help);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ui.opened.size(), 1);
    // Strict parsing only passes when every special character was escaped. An unescaped "#" in "my
    // programs #2/100% data" would start a fragment and cut the rest off the path, so the round
    // trip through toLocalFile back to the same path shows that the escaping was done.
    const QUrl url(ui.opened.constFirst(), QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("file"));
    QCOMPARE(url.toLocalFile(), help);
}

void TestHelpLinks::missingHelpIsReported_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("no file") << false;
    // A folder standing where the file should be must count as missing, just like no file at all.
    QTest::newRow("a folder of that name") << true;
}

void TestHelpLinks::missingHelpIsReported()
{
    QFETCH(bool, folderInItsPlace);
    QTemporaryDir dir;
    // Nothing is written, so the path points at a help/index.html that does not exist.
    const QString help = helpFilePath(dir.path() + QLatin1Char('/'));
    if (folderInItsPlace)
        QVERIFY(QDir().mkpath(help));

    FakeUserInterface ui;
    // Nothing may be opened; the user gets exactly one error, with a fixed text and only an Ok
    // button.
    openHelp(ui, help);
    QVERIFY(ui.opened.isEmpty());
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].kind, MessageKind::Error);
    QCOMPARE(ui.messages[0].text, QStringLiteral("The help file could not be found.\n"
                                                 "Reinstalling the application may help."));
    QCOMPARE(ui.messages[0].buttons, MessageButtons({MessageButton::Ok}));
}

// Tags 1 to 7 map, in order, to Maker, RacingClub, Game, LFSWorld, Forums, Manual and Shop. Tags 0
// and 8 lie outside that range and give an empty address and host. Only tags 1 and 2 are maker
// links.
void TestHelpLinks::addressByTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("maker");
    QTest::newRow("1 maker") << 1 << "https://maker.test/"
                             << "maker.test" << true;
    QTest::newRow("2 racing club") << 2 << "https://club.test/"
                                   << "club.test" << true;
    QTest::newRow("3 game") << 3 << "https://game.test/"
                            << "game.test" << false;
    QTest::newRow("4 LFSWorld") << 4 << "https://world.test/"
                                << "world.test" << false;
    QTest::newRow("5 forums") << 5 << "https://game.test/forum"
                              << "game.test" << false;
    QTest::newRow("6 manual") << 6 << "https://manual.test/"
                              << "manual.test" << false;
    QTest::newRow("7 shop") << 7 << "https://game.test/shop"
                            << "game.test" << false;
    QTest::newRow("0 no link") << 0 << ""
                               << "" << false;
    QTest::newRow("8 no link") << 8 << ""
                               << "" << false;
}

void TestHelpLinks::addressByTag()
{
    QFETCH(int, tag);
    QFETCH(QString, address);
    QFETCH(QString, host);
    QFETCH(bool, maker);
    const LinkAddresses links = linksFrom(AllLinks);
    QCOMPARE(links.address(tag), address);
    QCOMPARE(links.host(tag), host);
    QCOMPARE(isMakerLink(tag), maker);
    QCOMPARE(links.fileName(), QStringLiteral("/opt/tarvane/data/links.ini"));
}

void TestHelpLinks::shippedLinks()
{
    // The file shipped in the source tree's data folder is read, not a copy made for the test.
    const QString path = QStringLiteral(TARVANE_SOURCE_DIR "/data/") + LinksFileName;
    const LinkAddresses links = LinkAddresses::load(path);
    QCOMPARE(links.fileName(), path);
    // The maker's entries wait for a home page of the project's own.
    QCOMPARE(links.address(1), QString());
    QCOMPARE(links.address(2), QString());
    QCOMPARE(links.address(3), QStringLiteral("https://www.lfs.net/"));
    QCOMPARE(links.address(4), QStringLiteral("https://www.lfsworld.net/"));
    QCOMPARE(links.address(5), QStringLiteral("https://www.lfs.net/forum"));
    QCOMPARE(links.address(6), QStringLiteral("https://en.lfsmanual.net/"));
    QCOMPARE(links.address(7), QStringLiteral("https://www.lfs.net/shop"));
    // Tags 3 to 7 must pass isWebAddress, or launchLink would refuse to open them, as the "another
    // scheme" row of linksLaunched shows.
    for (int tag = 3; tag <= 7; ++tag)
        QVERIFY2(isWebAddress(links.address(tag)), qPrintable(links.address(tag)));

    // No file, no links.
    QTemporaryDir dir;
    // A missing file is not an error for load: every tag just gets an empty address.
    const LinkAddresses none = LinkAddresses::load(dir.filePath(QStringLiteral("links.ini")));
    for (int tag = 1; tag <= 7; ++tag)
        QCOMPARE(none.address(tag), QString());
}

void TestHelpLinks::shippedHelpStandsAlone()
{
    const QString html =
        QString::fromUtf8(readAll(helpFilePath(QStringLiteral(TARVANE_SOURCE_DIR "/data/"))));
    // The start and end checks guard against a file that was cut short.
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(html.contains(QStringLiteral("</html>")));
    // Opens from the disk as it is: no scripts, nothing fetched from elsewhere.
    for (const char *outside : {"<script", "src=", "<link", "url(", "@import"})
        QVERIFY2(!html.contains(QLatin1String(outside), Qt::CaseInsensitive), outside);
    // Every link is a jump within the page to a place that is there.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    int links = 0;
    // For a link such as href="#install", mid(1) drops the "#", so the page must contain
    // id="install".
    for (const QRegularExpressionMatch &m : href.globalMatch(html)) {
        const QString target = m.captured(1);
        QVERIFY2(target.startsWith(QLatin1Char('#')), qPrintable(target));
        QVERIFY2(html.contains(QStringLiteral("id=\"%1\"").arg(target.mid(1))), qPrintable(target));
        ++links;
    }
    // Without this count, a page whose links did not match the pattern would pass the loop without
    // checking anything.
    QVERIFY(links > 0);
}

// Only http and https addresses with a host are accepted, and the scheme is matched without regard
// to case. Every other scheme, an address without a scheme, a space in the host and an empty
// string are all refused.
void TestHelpLinks::webAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("https") << "https://www.lfs.net/" << true;
    QTest::newRow("http with path") << "http://www.lfs.net/forum" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://WWW.LFS.NET/" << true;
    QTest::newRow("no scheme") << "www.lfs.net" << false;
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("mail") << "mailto:someone@lfs.net" << false;
    QTest::newRow("ftp") << "ftp://ftp.lfs.net/" << false;
    QTest::newRow("space in host") << "https://www lfs.net/" << false;
    QTest::newRow("empty") << "" << false;
}

void TestHelpLinks::webAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(isWebAddress(address), web);
}

void TestHelpLinks::linksLaunched_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("opened");  // empty: nothing
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("web address") << QByteArray("[Links]\nGame=https://game.test/\n")
                                 << "https://game.test/"
                                 << "";
    // Spaces around the value are trimmed before the address is checked and opened.
    QTest::newRow("spaces around it")
        << QByteArray("[Links]\nGame=  https://game.test/  \n") << "https://game.test/"
        << "";
    // An empty address and an empty file both do nothing, and neither shows a message.
    QTest::newRow("empty address") << QByteArray("[Links]\nGame=\n") << ""
                                   << "";
    QTest::newRow("no file contents") << QByteArray() << ""
                                      << "";
    // The refusal message names both the address and the file it is set in, which is the file name
    // linksFrom gives.
    QTest::newRow("another scheme")
        << QByteArray("[Links]\nGame=file:///usr/bin/xterm\n") << ""
        << "This link's address is not a web address:\nfile:///usr/bin/xterm\n\n"
           "Only http and https addresses are opened. The address is set in:\n"
           "/opt/tarvane/data/links.ini";
}

void TestHelpLinks::linksLaunched()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, opened);
    QFETCH(QString, message);
    FakeUserInterface ui;
    // Tag 3 is the Game key, the only key that the rows set.
    launchLink(ui, linksFrom(ini), 3);
    QCOMPARE(ui.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // messageTexts carries only the texts, so the kind of the message is checked separately below.
    QCOMPARE(ui.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(ui.messages[0].kind, MessageKind::Error);
}

QTEST_GUILESS_MAIN(TestHelpLinks)
#include "tst_helplinks.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessRun.h"
#include "app/AppRoot.h"
#include "base/IniStore.h"
#include "gui/mainwindow/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolBar>

#include <functional>

namespace {

// Reads a file from the source tree; an unreadable file gives an empty string, which the tests
// reject.
QString sourceFile(const QString &name)
{
    QFile file(QStringLiteral(TARVANE_SOURCE_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString plainText(const QString &html)
{
    // simplified() turns every run of white space into one space, so a menu path broken over lines
    // still reads "A > B".
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// A caption as the user reads it: mnemonics gone, "&&" as "&".
QString shownCaption(const QString &text)
{
    QString caption = text;
    // "&&" is parked as \x01 so that removing the single '&' mnemonics leaves it, then restored:
    // "Save && &Quit" becomes "Save & Quit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

// What a document may name in a menu or bar: the visible entries, a submenu's entries under it.
struct Entry
{
    QString caption;
    QKeySequence shortcut;
    QList<Entry> children;
};

QList<Entry> entriesOf(const QList<QAction *> &actions)
{
    QList<Entry> entries;
    for (const QAction *action : actions) {
        // Separators, hidden actions and actions without text are skipped, so a document can name
        // only what a user sees.
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        Entry entry{shownCaption(action->text()), action->shortcut(), {}};
        // A submenu's entries become the children, collected the same way at every depth.
        if (action->menu())
            entry.children = entriesOf(action->menu()->actions());
        entries.append(entry);
    }
    return entries;
}

// The entry the text begins with, the longest caption first; a caption's "..." may be left out.
const Entry *entryAt(const QList<Entry> &entries, QStringView text, qsizetype *length)
{
    // With entries "Open" and "Open Folder...", the text "Open Folder now" matches the second with
    // length 11, the longest caption winning.
    const Entry *found = nullptr;
    *length = 0;
    for (const Entry &entry : entries) {
        QString caption = entry.caption;
        // First the caption as it is, then, only when it ends in "...", the caption without them.
        for (int form = 0; form < 2; ++form) {
            // Only a strictly longer match replaces the one found, so among equal lengths the
            // first entry stays.
            if (text.startsWith(caption) && caption.size() > *length) {
                found = &entry;
                *length = caption.size();
            }
            if (!caption.endsWith(QStringLiteral("...")))
                break;
            caption.chop(3);
        }
    }
    return found;
}

// Follows "A > B > C" from the entries; the entry reached, or null.
const Entry *follow(const QList<Entry> &entries, const QString &path)
{
    const QList<Entry> *level = &entries;
    const Entry *entry = nullptr;
    for (const QString &step : path.split(QStringLiteral(" > "))) {
        qsizetype length = 0;
        entry = entryAt(*level, step.trimmed(), &length);
        // A step must match a caption whole: "Open" found in the step "Open X" has length 4, not
        // 6, and fails.
        if (!entry || length != step.trimmed().size())
            return nullptr;
        level = &entry->children;
    }
    return entry;
}

// The menu of that caption, at any depth.
const Entry *findMenu(const QList<Entry> &entries, const QString &caption)
{
    for (const Entry &entry : entries) {
        // Only entries with children are menus; leaves are passed over.
        if (entry.children.isEmpty())
            continue;
        if (entry.caption == caption)
            return &entry;
        // Searches depth first and returns the first menu of that caption.
        if (const Entry *inner = findMenu(entry.children, caption))
            return inner;
    }
    return nullptr;
}

// Splits "A, B (C, D), E" at the commas outside parentheses.
QStringList splitNames(const QString &text)
{
    QStringList names;
    QString name;
    int depth = 0;
    for (const QChar c : text) {
        // Depth counts open parentheses, so a comma inside them stays in the name: "A, B (C, D),
        // E" gives "A", "B (C, D)" and "E".
        depth += c == QLatin1Char('(') ? 1 : (c == QLatin1Char(')') ? -1 : 0);
        if (c == QLatin1Char(',') && depth == 0) {
            names.append(name.trimmed());
            name.clear();
        } else {
            name += c;
        }
    }
    // An empty piece after the last comma is dropped; an empty piece between two commas is kept.
    if (!name.trimmed().isEmpty())
        names.append(name.trimmed());
    return names;
}

QString section(const QString &html, const QString &id)
{
    // The section runs from the h2 with that id up to the next "<h2", or to the end when there is
    // none.
    const qsizetype start = html.indexOf(QStringLiteral("<h2 id=\"%1\">").arg(id));
    if (start < 0)
        return {};
    const qsizetype end = html.indexOf(QStringLiteral("<h2"), start + 1);
    return html.mid(start, end < 0 ? -1 : end - start);
}

QList<QStringList> tableRows(const QString &html)
{
    // Lazy matching with DotMatchesEverythingOption ends each row at its own </tr>, even across
    // lines.
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QList<QStringList> rows;
    for (const QRegularExpressionMatch &r : row.globalMatch(html)) {
        QStringList cells;
        for (const QRegularExpressionMatch &c : cell.globalMatch(r.captured(1)))
            cells.append(plainText(c.captured(1)));
        // Rows without td cells, such as a header of th cells, are left out.
        if (!cells.isEmpty())
            rows.append(cells);
    }
    return rows;
}

} // namespace

// The README and the help name only what the program has: each menu path leads to a shown
// entry, each command of the help's table sits in the menu or bar it is listed under with the
// shortcut given, and each command-line command is one tarvane-cli knows.
class TestDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void menuPathsLeadToEntries_data();
    void menuPathsLeadToEntries();
    void helpCommandsSitWhereListed();
    void commandLineCommandsExist_data();
    void commandLineCommandsExist();

private:
    QTemporaryDir m_dir;
    // Created in initTestCase and deleted in cleanupTestCase, the root before the window it was
    // built from.
    MainWindow *m_mainWindow = nullptr;
    AppRoot *m_appRoot = nullptr;
    // The menu bar's visible entries, each submenu's entries under it.
    QList<Entry> m_menus;
    QHash<QString, QList<Entry>> m_bars; // by the bar's name in the help, "Main toolbar"
};

void TestDocuments::initTestCase()
{
    const QString appData = m_dir.filePath(QStringLiteral("config"));
    // The settings file is written before start-up reads it.
    QVERIFY(QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane")));
    IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("GridVersion"), 20);
    QVERIFY(ini.save());
    // The program data folder of the build: the shipped links give the Links entries.
    m_mainWindow = new MainWindow;
    m_appRoot =
        new AppRoot(m_mainWindow->userInterface(), m_mainWindow->viewState(),
                    {{QStringLiteral("tarvane")}, QStringLiteral(TARVANE_BINARY_DIR), appData});
    m_appRoot->startUp();
    // Only the menus and bars are needed, so the first scan is stopped and never run.
    m_appRoot->timerInitScan().stop();
    m_mainWindow->attach(m_appRoot->windowServices(), {});

    m_menus = entriesOf(m_mainWindow->menuBar()->actions());
    QVERIFY(!m_menus.isEmpty());
    for (QToolBar *bar : m_mainWindow->findChildren<QToolBar *>()) {
        // "Tarvane - Main Toolbar" is the help's "Main toolbar".
        const QString name = bar->windowTitle().section(QStringLiteral(" - "), -1).toLower();
        m_bars.insert(name, entriesOf(bar->actions()));
    }
    // The help's table names the main toolbar, so it must be found.
    QVERIFY(m_bars.contains(QStringLiteral("main toolbar")));
}

void TestDocuments::cleanupTestCase()
{
    m_appRoot->shutDown();
    delete m_appRoot;
    delete m_mainWindow;
}

void TestDocuments::menuPathsLeadToEntries_data()
{
    QTest::addColumn<QString>("text");
    // The README is only simplified; the help is turned from HTML into plain text first.
    QTest::newRow("README") << sourceFile(QStringLiteral("README.md")).simplified();
    QTest::newRow("help") << plainText(sourceFile(QStringLiteral("data/help/index.html")));
}

void TestDocuments::menuPathsLeadToEntries()
{
    QFETCH(QString, text);
    // An empty text means the file could not be read.
    QVERIFY(!text.isEmpty());
    QStringList tops;
    for (const Entry &menu : std::as_const(m_menus))
        tops.append(QRegularExpression::escape(menu.caption));
    // A path starts at a top menu caption, as a whole word, followed by " > "; the captions are
    // escaped so any special characters match literally.
    const QRegularExpression start(QStringLiteral("\\b(%1) > ").arg(tops.join(QLatin1Char('|'))));
    int paths = 0;
    for (const QRegularExpressionMatch &match : start.globalMatch(text)) {
        const QList<Entry> *level = &m_menus;
        qsizetype at = match.capturedStart();
        for (;;) {
            qsizetype length = 0;
            // The longest entry of this level the text starts with, from the current position on.
            const Entry *entry = entryAt(*level, QStringView(text).mid(at), &length);
            QVERIFY2(entry,
                     qPrintable(QStringLiteral("no such entry: \"%1\" in \"%2\"")
                                    .arg(text.mid(at, 40), text.mid(match.capturedStart(), 60))));
            at += length;
            // The path goes on only while " > " follows and the entry has a submenu; a leaf ends
            // it even when " > " follows.
            if (!QStringView(text).mid(at).startsWith(QStringLiteral(" > ")) ||
                entry->children.isEmpty())
                break;
            at += 3;
            level = &entry->children;
        }
        ++paths;
    }
    // At least one path must be found, so a pattern that matches nothing cannot pass.
    QVERIFY(paths > 0);

    // The other way of naming an entry: the Grid menu's "Reset Columns".
    QStringList menus;
    // Held in a std::function so the lambda can call itself for each submenu.
    const std::function<void(const QList<Entry> &)> collect = [&](const QList<Entry> &entries) {
        for (const Entry &entry : entries) {
            if (!entry.children.isEmpty()) {
                menus.append(QRegularExpression::escape(entry.caption));
                collect(entry.children);
            }
        }
    };
    collect(m_menus);
    const QRegularExpression owned(
        QStringLiteral("\\b(%1) menu's \"([^\"]+)\"").arg(menus.join(QLatin1Char('|'))));
    for (const QRegularExpressionMatch &match : owned.globalMatch(text)) {
        const Entry *menu = findMenu(m_menus, match.captured(1));
        QVERIFY2(menu, qPrintable(QStringLiteral("no menu ") + match.captured(1)));
        // The quoted entry goes through follow, so it may itself be a path with " > " and must
        // match each caption whole.
        QVERIFY2(follow(menu->children, match.captured(2)),
                 qPrintable(QStringLiteral("the %1 menu has no entry %2")
                                .arg(match.captured(1), match.captured(2))));
    }
}

void TestDocuments::helpCommandsSitWhereListed()
{
    const QList<QStringList> rows = tableRows(
        section(sourceFile(QStringLiteral("data/help/index.html")), QStringLiteral("menus")));
    // More than ten rows shows the table was found and parsed.
    QVERIFY(rows.size() > 10);
    QString place;
    for (const QStringList &row : rows) {
        // Each row has three cells: the place, the names, and a third cell this test does not
        // read.
        QCOMPARE(row.size(), 3);
        // An empty first cell keeps the place of the row above.
        if (!row.at(0).isEmpty())
            place = row.at(0);
        const QList<Entry> *entries = &m_menus;
        QString prefix;
        // A place named like a toolbar uses that bar's entries; otherwise it is a menu path,
        // checked to exist and put in front of each name.
        if (m_bars.contains(place.toLower())) {
            entries = &m_bars[place.toLower()];
        } else {
            prefix = place + QStringLiteral(" > ");
            QVERIFY2(follow(m_menus, place), qPrintable(QStringLiteral("no menu ") + place));
        }
        for (const QString &name : splitNames(row.at(1))) {
            // A trailing "(key)" is the shortcut, unless it belongs to the caption.
            const Entry *entry = follow(*entries, prefix + name);
            // The whole name is tried first, so a caption ending in parentheses passes; only when
            // that fails is "Refresh (F5)" read as the entry "Refresh" and the shortcut F5.
            static const QRegularExpression key(QStringLiteral("^(.*) \\(([^()]+)\\)$"));
            if (const QRegularExpressionMatch m = key.match(name); !entry && m.hasMatch()) {
                entry = follow(*entries, prefix + m.captured(1));
                QVERIFY2(entry, qPrintable(QStringLiteral("%1 has no entry %2").arg(place, name)));
                QCOMPARE(entry->shortcut, QKeySequence(m.captured(2)));
                continue;
            }
            QVERIFY2(entry, qPrintable(QStringLiteral("%1 has no entry %2").arg(place, name)));
        }
    }
}

void TestDocuments::commandLineCommandsExist_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("README") << sourceFile(QStringLiteral("README.md"))
                            << QStringLiteral("tarvane-cli ([a-z][a-z-]*)");
    // The help's table gives each command first in its row.
    QTest::newRow("help") << section(sourceFile(QStringLiteral("data/help/index.html")),
                                     QStringLiteral("cli"))
                          << QStringLiteral("(?:tarvane-cli |<tr><td><code>)([a-z][a-z-]*)");
}

void TestDocuments::commandLineCommandsExist()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    // tarvane-cli --help must succeed; its commands are listed between "Commands:" and "Options:".
    const ProcessRun run = ProcessRunner::cli().run({QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    const QString help = QString::fromUtf8(run.out);
    const QString commandList =
        help.section(QStringLiteral("Commands:"), 1).section(QStringLiteral("Options:"), 0, 0);
    QSet<QString> known;
    // A command line starts with exactly two spaces and a lower-case name; MultilineOption makes ^
    // match at each line start.
    static const QRegularExpression command(QStringLiteral("^  ([a-z][a-z-]*)"),
                                            QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : command.globalMatch(commandList))
        known.insert(m.captured(1));
    // "record" must be among them, showing the list was parsed at all.
    QVERIFY(known.contains(QStringLiteral("record")));

    QSet<QString> named;
    // Group 1 of the row's pattern is the command name.
    for (const QRegularExpressionMatch &m : QRegularExpression(pattern).globalMatch(text))
        named.insert(m.captured(1));
    // At least one command must be named, so a pattern that matches nothing fails.
    QVERIFY(!named.isEmpty());
    for (const QString &name : std::as_const(named))
        QVERIFY2(known.contains(name), qPrintable(QStringLiteral("no command ") + name));
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"

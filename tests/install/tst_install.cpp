#include "ProcessRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Installing and listing may take a while on a loaded machine.
ProcessRun run(const QString &program, const QStringList &arguments, const QString &configHome = {})
{
    ProcessRunner runner(program);
    runner.withTimeLimit(240000);
    if (!configHome.isEmpty())
        runner.withConfigHome(configHome);
    return runner.run(arguments);
}

} // namespace

// Installs this build into a temporary prefix, as a user or a package would, and runs it there.
class TestInstall final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void installedCliReadsTheDemoFolder();
    void desktopEntryNamesInstalledFiles();
    void desktopEntryValidates();
    void programsAnswerWithoutDisplay_data();
    void programsAnswerWithoutDisplay();

private:
    QTemporaryDir m_work;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_work.isValid());
    m_prefix = m_work.filePath(QStringLiteral("prefix"));
    const ProcessRun install = run(QStringLiteral(TARVANE_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(TARVANE_BINARY_DIR),
                                    QStringLiteral("--prefix"), m_prefix});
    QVERIFY2(install.exitCode == 0, install.err.constData());
}

void TestInstall::installedCliReadsTheDemoFolder()
{
    // Nothing of the build tree beside the installed program: its reference data must be the
    // installed one.
    QVERIFY(!QFileInfo::exists(m_prefix + QStringLiteral("/bin/data")));
    const QString game = m_work.filePath(QStringLiteral("game"));
    const ProcessRun demo = run(QStringLiteral(TARVANE_BINARY_DIR "/tarvane-demo-folder"), {game});
    QVERIFY2(demo.exitCode == 0, demo.err.constData());

    const QStringList listing = {QStringLiteral("list"), QStringLiteral("spr"),
                                 QStringLiteral("--game-folder"), game};
    const ProcessRun installed = run(m_prefix + QStringLiteral("/bin/tarvane-cli"), listing,
                                     m_work.filePath(QStringLiteral("config-installed")));
    QVERIFY2(installed.exitCode == 0, installed.err.constData());
    const ProcessRun built = run(QStringLiteral(TARVANE_BINARY_DIR "/tarvane-cli"), listing,
                                 m_work.filePath(QStringLiteral("config-built")));
    QVERIFY2(built.exitCode == 0, built.err.constData());
    QCOMPARE(installed.out, built.out);
    // Full track names come from the reference data; without it only codes would show.
    QVERIFY2(installed.out.contains("Blackwood"), installed.out.left(2000).constData());
}

void TestInstall::desktopEntryNamesInstalledFiles()
{
#ifndef TARVANE_WITH_GUI
    QSKIP("built without the desktop program");
#endif
    const QString entry = m_prefix + QStringLiteral("/share/applications/tarvane.desktop");
    const QByteArray text = readAll(entry);
    QVERIFY(!text.isEmpty());
    // The menu starts what Exec names from the PATH, and finds the icon by its name.
    QVERIFY(text.contains("\nExec=tarvane\n"));
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/bin/tarvane")).isExecutable());
    QVERIFY(text.contains("\nIcon=tarvane\n"));
    QVERIFY(QFileInfo::exists(m_prefix +
                              QStringLiteral("/share/icons/hicolor/scalable/apps/tarvane.svg")));
}

void TestInstall::desktopEntryValidates()
{
#ifndef TARVANE_WITH_GUI
    QSKIP("built without the desktop program");
#endif
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (scripts/bootstrap installs it)");
    const ProcessRun check =
        run(validator, {m_prefix + QStringLiteral("/share/applications/tarvane.desktop")});
    QVERIFY2(check.exitCode == 0 && check.out.isEmpty(), (check.out + check.err).constData());
}

void TestInstall::programsAnswerWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("wholeOutput");
    QTest::newRow("tarvane-cli --version")
        << "tarvane-cli"
        << "--version" << QByteArray("tarvane-cli " TARVANE_VERSION "\n") << true;
#ifdef TARVANE_WITH_GUI
    QTest::newRow("tarvane --version")
        << "tarvane"
        << "--version" << QByteArray("tarvane " TARVANE_VERSION "\n") << true;
    QTest::newRow("tarvane --help") << "tarvane"
                                    << "--help" << QByteArray("Usage: tarvane ") << false;
#endif
}

// The manual pages are made from these answers while building, where there is no display.
void TestInstall::programsAnswerWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(QByteArray, expected);
    QFETCH(bool, wholeOutput);
    ProcessRunner runner(m_prefix + QStringLiteral("/bin/") + program);
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        runner.withoutVariable(QLatin1String(name));
    const ProcessRun answer =
        runner.withConfigHome(m_work.filePath(QStringLiteral("config-answers"))).run({argument});
    QVERIFY2(answer.exitCode == 0, answer.err.constData());
    QVERIFY2(answer.err.isEmpty(), answer.err.constData());
    if (wholeOutput)
        QCOMPARE(answer.out, expected);
    else
        QVERIFY2(answer.out.startsWith(expected), answer.out.constData());
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"

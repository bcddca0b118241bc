// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DebugLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Covers how DebugLog builds one log line, when the command line turns debugging on, and how a
// write reaches the file once logging is enabled.
class TestDebugLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineFormat();
    void debugSwitch_data();
    void debugSwitch();
    void entriesOfARunFollowEachOtherInTheLog();
    void disabledWritesNothing();
};

void TestDebugLog::lineFormat()
{
    // The date and time parts are checked against the default QLocale's short date and long time
    // forms, so the test holds on any machine locale; only the opening bracket and the text after
    // the closing bracket are fixed.
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString line = DebugLog::formatLine(time, QStringLiteral("DMod> : REPLAY"),
                                              QStringLiteral("Building SPR list"));
    QVERIFY2(line.startsWith(QLatin1Char('[')), qPrintable(line));
    QVERIFY(line.contains(QLocale().toString(time.date(), QLocale::ShortFormat)));
    QVERIFY(line.contains(QLocale().toString(time.time(), QLocale::LongFormat)));
    // The category's ">" is doubled so the separator before the message stays unambiguous.
    QVERIFY2(line.endsWith(QStringLiteral("]DMod>> : REPLAY>Building SPR list")), qPrintable(line));
}

void TestDebugLog::debugSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("debug");
    // The first entry is the program itself, so only a later argument equal to "--debug" counts;
    // case and length must match exactly, as the capitals, extra characters and program-name rows
    // show.
    QTest::newRow("none") << QStringList{"tarvane"} << false;
    QTest::newRow("exact") << QStringList{"tarvane", "--debug"} << true;
    QTest::newRow("later argument") << QStringList{"tarvane", "-x", "--debug"} << true;
    QTest::newRow("capitals") << QStringList{"tarvane", "--DEBUG"} << false;
    QTest::newRow("extra characters") << QStringList{"tarvane", "--debugx"} << false;
    QTest::newRow("program named --debug") << QStringList{"--debug"} << false;
}

void TestDebugLog::debugSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, debug);
    QCOMPARE(DebugLog::debugRequested(arguments), debug);
}

void TestDebugLog::entriesOfARunFollowEachOtherInTheLog()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("debug.log"));
    DebugLog log;
    const QDateTime fixed(QDate(2026, 1, 2), QTime(3, 4, 5));
    // A fixed clock gives both entries the same timestamp, so the expected bytes can be rebuilt
    // with formatLine.
    log.setClock([fixed] { return fixed; });
    log.setEnabled(true);
    log.setFileName(path);
    log.write(QStringLiteral("DMod: INIT"), QStringLiteral("first"));
    log.write(QStringLiteral("DMod : DEINIT"), QStringLiteral("second"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expected bytes are each line in the local 8-bit encoding followed by CR LF, with the
    // second entry straight after the first.
    const QByteArray expected =
        DebugLog::formatLine(fixed, QStringLiteral("DMod: INIT"), QStringLiteral("first"))
            .toLocal8Bit() +
        "\r\n" +
        DebugLog::formatLine(fixed, QStringLiteral("DMod : DEINIT"), QStringLiteral("second"))
            .toLocal8Bit() +
        "\r\n";
    QCOMPARE(file.readAll(), expected);
}

void TestDebugLog::disabledWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("debug.log"));
    DebugLog log;
    log.setFileName(path);
    // No setEnabled(true) is called, so write must not even create the file.
    log.write(QStringLiteral("DMod: INIT"), QStringLiteral("ignored"));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestDebugLog)
#include "tst_debuglog.moc"

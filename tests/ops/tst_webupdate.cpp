// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "ops/WebUpdate.h"

#include <QTemporaryDir>
#include <QTest>

using namespace WebUpdate;

// Table-driven checks of the free functions in the WebUpdate namespace. Each _data slot adds named
// rows, and its partner slot fetches one row at a time and compares the function's result with the
// row's expected column.
class TestWebUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newerRelease_data();
    void newerRelease();
    void fileSizeTexts_data();
    void fileSizeTexts();
    void usableAnswer_data();
    void usableAnswer();
    void digest_data();
    void digest();
    void plainFileNames_data();
    void plainFileNames();
    void numberedFileNames_data();
    void numberedFileNames();
    void requestAddress_data();
    void requestAddress();
    void answerFolderFallsBackToProgramFolder();
};

// Rows expect a dotted version to be compared part by part as whole numbers, with absent parts
// counting as zero. A release or own version that is not digit runs separated by dots must give
// false, never "newer".
void TestWebUpdate::newerRelease_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("release");
    QTest::addColumn<bool>("newer");
    // The first three parts are equal, so 4 against 10 decides; 10 is larger as a number even
    // though it sorts before 4 as text.
    QTest::newRow("later last part, longer digits") << "1.2.3.4"
                                                    << "1.2.3.10" << true;
    // The dot-less digit strings (1234 against 13) would call this one older.
    QTest::newRow("later minor, fewer parts") << "1.2.3.4"
                                              << "1.3" << true;
    // The second part, 3 against 2, decides before the longer version's later nines are reached.
    QTest::newRow("earlier minor, more parts") << "1.3"
                                               << "1.2.9.9" << false;
    QTest::newRow("same") << "0.1.0"
                          << "0.1.0" << false;
    QTest::newRow("missing parts are zero") << "0.1"
                                            << "0.1.0.0" << false;
    QTest::newRow("one more zero part") << "0.1.0"
                                        << "0.1.0.1" << true;
    // 09 and 10 compare as 9 and 10, so a leading zero neither breaks the reading nor changes the
    // value.
    QTest::newRow("leading zeros") << "1.09"
                                   << "1.10" << true;
    QTest::newRow("older") << "2.0"
                           << "1.99.99" << false;
    // Both second parts exceed the largest 64-bit unsigned value (about 1.8e19). The row expects
    // the 21-digit part to beat the 20-digit one with no wrap-around.
    QTest::newRow("parts beyond 64 bits") << "1.99999999999999999999"
                                          << "1.100000000000000000000" << true;
    // A letter, an empty part between dots or an empty string all leave the release unreadable,
    // and the rows expect false for each.
    QTest::newRow("release with a letter") << "1.0"
                                           << "1.1b" << false;
    QTest::newRow("release with an empty part") << "1.0"
                                                << "1..2" << false;
    QTest::newRow("empty release") << "1.0"
                                   << "" << false;
    // An own version that is not numeric also gives false, even against a well-formed release.
    QTest::newRow("own version not a version") << "dev"
                                               << "1.0" << false;
}

void TestWebUpdate::newerRelease()
{
    QFETCH(QString, own);
    QFETCH(QString, release);
    QFETCH(bool, newer);
    // The order matters: own is the version compared against, release the one that must be
    // greater.
    QCOMPARE(isNewerRelease(own, release), newer);
}

// Bytes switch to Kb at 1024 itself. Kb only becomes Mb, and Mb only becomes Gb, above exactly
// 1024 of the smaller unit, so 1048576 shows as 1024.00Kb. Every value in a unit shows two
// decimals.
void TestWebUpdate::fileSizeTexts_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 bytes";
    QTest::newRow("below a kilobyte") << qint64(1023) << "1023 bytes";
    QTest::newRow("one kilobyte") << qint64(1024) << "1.00Kb";
    QTest::newRow("one and a half") << qint64(1536) << "1.50Kb";
    QTest::newRow("one megabyte stays in Kb") << qint64(1048576) << "1024.00Kb";
    QTest::newRow("just above a megabyte") << qint64(1048577) << "1.00Mb";
    QTest::newRow("one gigabyte stays in Mb") << qint64(1073741824) << "1024.00Mb";
    // 3 * 1073741824 = 3221225472 exceeds a 32-bit int, so the first operand is made qint64.
    // Halved this gives 1610612736 bytes, which is 1.50Gb.
    QTest::newRow("gigabytes") << qint64(3) * 1073741824 / 2 << "1.50Gb";
}

void TestWebUpdate::fileSizeTexts()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(fileSizeText(bytes), text);
}

// Rows start from a complete answer and drop or spoil one key at a time, so each false row
// isolates one requirement. These are a non-blank digest, a name not empty once separators go, a
// positive numeric size, a release that reads as a version above zero, and the exact section
// header.
void TestWebUpdate::usableAnswer_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("usable");
    const QByteArray head = "[VNK_WEB_UPDATE]\n";
    const QByteArray name = "FileName=tarvane-0.2.0.tar.gz\n";
    const QByteArray size = "FileSize=2048\n";
    const QByteArray digest = "MD5Hash=0123456789abcdef0123456789abcdef\n";
    const QByteArray release = "CurrentRelease=0.2.0\n";
    QTest::newRow("complete") << head + name + size + digest + release << true;
    QTest::newRow("no digest") << head + name + size + release << false;
    // Blanks alone count as no digest, so the value is trimmed before it is judged.
    QTest::newRow("blank digest") << head + name + size + "MD5Hash=  \n" + release << false;
    QTest::newRow("no name") << head + size + digest + release << false;
    // "/\:" is made only of separator characters, so nothing usable remains of the name.
    QTest::newRow("name of separators only")
        << head + "FileName=/\\:\n" + size + digest + release << false;
    QTest::newRow("no size") << head + name + digest + release << false;
    QTest::newRow("size zero") << head + name + "FileSize=0\n" + digest + release << false;
    QTest::newRow("size not a number")
        << head + name + "FileSize=big\n" + digest + release << false;
    // 0.0 is a well-formed version but still refused, so a zero release counts as none.
    QTest::newRow("release zero") << head + name + size + digest + "CurrentRelease=0.0\n" << false;
    QTest::newRow("release not a version") << head + name + size + digest + "CurrentRelease=new\n"
                                           << false;
    // The same keys under a different section header are not found.
    QTest::newRow("another section") << "[Update]\n" + name + size + digest + release << false;
    // A reply that is not INI at all must load without trouble and simply give an unusable answer.
    QTest::newRow("not INI at all") << QByteArray("<html>502 Bad Gateway</html>") << false;
}

void TestWebUpdate::usableAnswer()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, usable);
    IniStore store;
    // Whatever loadFromData makes of the bytes, only isUsable on the parsed answer decides the
    // row.
    store.loadFromData(ini);
    QCOMPARE(Answer::fromIni(store).isUsable(), usable);
}

// Rows expect blanks around the announced digest to be ignored but letter case to matter, so an
// upper-case digest does not match a lower-case one. An absent value on either side gives false.
void TestWebUpdate::digest_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("actual");
    QTest::addColumn<bool>("matches");
    const QString computed = QStringLiteral("9e107d9d372bb6826bd81d3542a419d6");
    QTest::newRow("same") << computed << computed << true;
    QTest::newRow("blanks around the announced one") << " " + computed + "\t" << computed << true;
    QTest::newRow("another letter case") << computed.toUpper() << computed << false;
    QTest::newRow("announced none") << QString() << computed << false;
    QTest::newRow("file not hashed") << computed << QString() << false;
    QTest::newRow("different") << QStringLiteral("e4d909c290d0fb1ca068ffaddf22cbd0") << computed
                               << false;
}

void TestWebUpdate::digest()
{
    QFETCH(QString, expected);
    QFETCH(QString, actual);
    QFETCH(bool, matches);
    // expected is the announced digest and actual the computed one; the row with blanks puts them
    // on the announced side.
    QCOMPARE(digestMatches(expected, actual), matches);
}

// Rows expect separators, the drive colon, wildcard, quote and control characters to be deleted
// rather than replaced. Outer blanks are trimmed, and leading dots go together with any blanks
// between them.
void TestWebUpdate::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("plain");
    QTest::newRow("plain") << " tarvane-0.2.0.tar.gz "
                           << "tarvane-0.2.0.tar.gz";
    // Removing the slashes gives five dots followed by bashrc, and removing the leading dots then
    // leaves bashrc.
    QTest::newRow("climbs out") << "../../.bashrc"
                                << "bashrc";
    QTest::newRow("absolute") << "/usr/bin/tarvane"
                              << "usrbintarvane";
    // The colon and backslashes are dropped, and the letters they separated are joined.
    QTest::newRow("Windows path") << "C:\\Setup\\tarvane.exe"
                                  << "CSetuptarvane.exe";
    QTest::newRow("wildcards and quotes") << "a*b?c\"d<e>f|g"
                                          << "abcdefg";
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") << "abc";
    // A name made only of dots becomes empty.
    QTest::newRow("dots only") << ".."
                               << "";
    // A C1 control between dots is both a blank and a control: it must not shield a dot.
    QTest::newRow("dot, next line, dot") << QStringLiteral(".\u0085.up.exe") << "up.exe";
    // The blanks between the leading dots are stripped along with the dots, so ". . .x" ends as x.
    QTest::newRow("dots and blanks") << QStringLiteral(". . .x") << "x";
}

void TestWebUpdate::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, plain);
    QCOMPARE(plainFileName(name), plain);
}

void TestWebUpdate::numberedFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("copy");
    QTest::addColumn<QString>("numbered");
    QTest::newRow("first copy keeps its name") << "setup.exe" << 1 << "setup.exe";
    QTest::newRow("before the suffix") << "setup.exe" << 2 << "setup (2).exe";
    // Only .tar.gz moves behind the number, so the version dots stay in the stem.
    QTest::newRow("dots of the version stay")
        << "tarvane-0.2.0.tar.gz" << 3 << "tarvane-0.2.0 (3).tar.gz";
    QTest::newRow("tar in capitals") << "T.TAR.XZ" << 2 << "T (2).TAR.XZ";
    QTest::newRow("no suffix") << "tarvane" << 2 << "tarvane (2)";
    QTest::newRow("only a leading dot") << ".tarvane" << 2 << ".tarvane (2)";
}

void TestWebUpdate::numberedFileNames()
{
    QFETCH(QString, name);
    QFETCH(int, copy);
    // QTEST takes the expected value from the current row's "numbered" column, as a QFETCH
    // followed by QCOMPARE would.
    QTEST(numberedFileName(name, copy), "numbered");
}

void TestWebUpdate::requestAddress_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("url");
    QTest::newRow("host only: HTTPS") << "updates.example.org"
                                      << "https://updates.example.org/getfile.php?f_id=11";
    QTest::newRow("plain HTTP when asked") << "http://127.0.0.1:8080/"
                                           << "http://127.0.0.1:8080/getfile.php?f_id=11";
    // Blanks around the input and the doubled trailing slash both vanish, so only one slash
    // precedes the appended path.
    QTest::newRow("with a path") << " https://example.org/tarvane// "
                                 << "https://example.org/tarvane/getfile.php?f_id=11";
    QTest::newRow("none") << "  "
                          << "";
}

void TestWebUpdate::requestAddress()
{
    QFETCH(QString, service);
    QFETCH(QString, url);
    // The base is joined with ReleasePath, which the expected URLs show as getfile.php?f_id=11.
    QCOMPARE(requestUrl(service, ReleasePath).toString(), url);
}

// answerFolder gives back the first folder when it exists, otherwise the program folder, and each
// result ends in one slash. Root is passed over for the program folder even though it exists.
void TestWebUpdate::answerFolderFallsBackToProgramFolder()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QCOMPARE(answerFolder(temporary.path(), QStringLiteral("/opt/tarvane/bin")),
             temporary.path() + '/');
    // This path inside the temporary folder is never created, so the program folder is chosen and
    // gets its slash added.
    QCOMPARE(answerFolder(temporary.filePath(QStringLiteral("gone")),
                          QStringLiteral("/opt/tarvane/bin")),
             QStringLiteral("/opt/tarvane/bin/"));
    // The program folder already ends in a slash here, and no second slash is added.
    QCOMPARE(answerFolder(QStringLiteral("/"), QStringLiteral("/opt/tarvane/bin/")),
             QStringLiteral("/opt/tarvane/bin/"));
}

QTEST_GUILESS_MAIN(TestWebUpdate)
#include "tst_webupdate.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/GameText.h"
#include "replay/ValueTexts.h"

#include <QTest>

// Checks GameText::decode against byte strings as they are stored, and checks how
// ValueTexts::stripColourCodes treats the decoded text.
class TestGameText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decodesAsTheGameWrites_data();
    void decodesAsTheGameWrites();
    void escapedCaretIsNoColourCode();
};

// Rows expect a caret with certain letters to switch the code page for the bytes that follow and
// to vanish from the text, and other letters to turn into a symbol. Colour digits and unknown
// escapes stay as written. A byte the current page cannot map becomes U+FFFD.
void TestGameText::decodesAsTheGameWrites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("^1Fast^7Driver") << QStringLiteral("^1Fast^7Driver");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("1252 by default") << QByteArray("\x80 M\xfcller") << QStringLiteral("€ Müller");
    // "Иван Čeřovský": Cyrillic in 1251, then Czech in 1250; the switches are not shown.
    QTest::newRow("two pages") << QByteArray("^C\xc8\xe2\xe0\xed ^E\xc8\x65\xf8ovsk\xfd")
                               << QStringLiteral("Иван Čeřovský");
    QTest::newRow("Greek") << QByteArray("^G\xc1\xe8\xde\xed\xe1") << QStringLiteral("Αθήνα");
    // ^L returns to the default page, so the same byte reads first as a Cyrillic letter and then
    // as a Latin one.
    QTest::newRow("back to Latin") << QByteArray("^C\xc4^L\xc4") << QStringLiteral("ДÄ");
    // 0x83 0x5E in Shift-JIS is one character whose second byte is a caret: no escape.
    QTest::newRow("Japanese trail byte is no escape")
        << QByteArray("^J\x83\x5e\x83\x43") << QStringLiteral("タイ");
    QTest::newRow("Simplified Chinese")
        << QByteArray("^S\xc4\xe3\xba\xc3") << QStringLiteral("你好");
    QTest::newRow("Korean") << QByteArray("^K\xc7\xd1") << QStringLiteral("한");
    QTest::newRow("Traditional Chinese") << QByteArray("^H\xa4\xa4") << QStringLiteral("中");
    // Each caret-and-letter pair becomes one symbol: ^v gives |, ^a gives *, and so on through ^h
    // giving #.
    QTest::newRow("symbols") << QByteArray("a^vb^ac^cd^de^sf^qg^th^li^rj^hk")
                             << QStringLiteral("a|b*c:d\\e/f?g\"h<i>j#k");
    // An unknown letter after a caret and a caret at the very end are both kept as they are.
    QTest::newRow("unknown escape stays") << QByteArray("a^zb^") << QStringLiteral("a^zb^");
    // The Korean page hands both bytes to the converter as one unit, and they come back as a
    // single U+FFFD. ^L still switches back in time for the x.
    QTest::newRow("Korean bad pair, taken whole by the converter")
        << QByteArray("^K\xa2\xe8^Lx") << QStringLiteral("\uFFFDx");
    QTest::newRow("undefined byte") << QByteArray("a\x81z") << QStringLiteral("a\uFFFDz");
    // A double-byte lead with nothing after it becomes U+FFFD rather than being dropped.
    QTest::newRow("lone lead byte at the end")
        << QByteArray("^Jx\x83") << QStringLiteral("x\uFFFD");
    // Colour codes pass through unchanged while the Cyrillic page stays in force on both sides of
    // them.
    QTest::newRow("colour codes in Cyrillic")
        << QByteArray("^C^1\xc8^7\xe2") << QStringLiteral("^1И^7в");
}

void TestGameText::decodesAsTheGameWrites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(GameText::decode(bytes), text);
}

// A doubled caret is an escaped caret. decode leaves it as written, and stripColourCodes removes
// ^3 but turns ^^1 into a literal ^1 rather than colour 1.
void TestGameText::escapedCaretIsNoColourCode()
{
    const QString decoded = GameText::decode(QByteArrayView("^^1x ^3y"));
    QCOMPARE(decoded, QStringLiteral("^^1x ^3y"));
    QCOMPARE(ValueTexts::stripColourCodes(decoded), QStringLiteral("^1x y"));
}

QTEST_GUILESS_MAIN(TestGameText)
#include "tst_gametext.moc"

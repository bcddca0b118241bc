// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/FileAccess.h"

#include <QTest>

// File names are carried as text without losing a byte, and shown without the bytes that are
// no text.
class TestFileNames final : public QObject
{
    Q_OBJECT

private slots:
    // Rows pair raw name bytes with the expected display text. Valid UTF-8 shows as decoded, while
    // each byte outside a valid sequence, and each control character, shows as one U+FFFD. For
    // example, the three-byte surrogate form gives three.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("race.spr") << QStringLiteral("race.spr");
        QTest::newRow("UTF-8") << QByteArray("J\xC3\xB6rg \xE2\x82\xAC \xF0\x9F\x8F\x81.spr")
                               << QStringLiteral("J\u00F6rg \u20AC \U0001F3C1.spr");
        QTest::newRow("UTF-8 without surrogate pairs")
            << QByteArray("J\xC3\xB6rg \xE2\x82\xAC.spr") << QStringLiteral("J\u00F6rg \u20AC.spr");
        // A lone Latin-1 byte is invalid UTF-8, so it is kept for encoding but shown as a
        // replacement character.
        QTest::newRow("Latin-1") << QByteArray("caf\xE9.spr") << QStringLiteral("caf\uFFFD.spr");
        QTest::newRow("cut sequence at the end")
            << QByteArray("a\xE2\x82") << QStringLiteral("a\uFFFD\uFFFD");
        // Overlong forms, encoded surrogates and code points past U+10FFFF are refused byte by
        // byte rather than read as the character they would spell.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\uFFFD\uFFFD");
        QTest::newRow("encoded surrogate")
            << QByteArray("\xED\xA0\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
        QTest::newRow("past Unicode")
            << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
        QTest::newRow("line break") << QByteArray("two\nlines") << QStringLiteral("two\uFFFDlines");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = FileAccess::decodeName(bytes);
        // encodeName must give back the exact original bytes, even for rows whose display needed
        // replacement characters.
        QCOMPARE(FileAccess::encodeName(name), bytes);
        QCOMPARE(FileAccess::displayName(name), shown);
        // Valid UTF-8 reads as Qt reads it.
        if (!shown.contains(QChar::ReplacementCharacter))
            QCOMPARE(name, QString::fromUtf8(bytes));
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"

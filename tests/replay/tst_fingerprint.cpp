// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeUserInterface.h"
#include "replay/FileAccess.h"
#include "replay/ReplayFingerprint.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Hashes files with ReplayFingerprint in two forms. getHashOfFile reports a failure through the
// user interface it was given, while the static hashOfFile hands the same text back through a
// pointer. Both return an empty string on failure.
class TestFingerprint final : public QObject
{
    Q_OBJECT

private:
    // Every file of these tests lives here, and QTemporaryDir removes the folder and its contents
    // when the test object goes.
    QTemporaryDir m_dir;

    // Returns the path, or an empty string when the file cannot be opened or not every byte is
    // written. Callers check this with QVERIFY.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return {};
        return path;
    }

private slots:
    // Digests computed with another MD5 implementation.
    void digests_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << "d41d8cd98f00b204e9800998ecf8427e";
        QByteArray counting(1024, '\0');
        for (int i = 0; i < counting.size(); ++i)
            counting[i] = char(i % 256);
        QTest::newRow("1024 bytes") << counting << "b2ea9f7fcea831a4a63b213f41a8855b";
        // One byte past a large block.
        QByteArray large(1024 * 1024 + 1, '\0');
        // The pattern repeats every 251 bytes, and 251 shares no factor with the 64-byte MD5
        // block, so neighbouring blocks differ.
        for (int i = 0; i < large.size(); ++i)
            large[i] = char((i * 7 + 3) % 251);
        QTest::newRow("1 MiB and 1 byte") << large << "cd3d8833b67a2fda2b485107cae3c025";
    }
    void digests()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, digest);
        const QString path = writeFile(QStringLiteral("data.bin"), content);
        QVERIFY(!path.isEmpty());

        FakeUserInterface ui;
        ReplayFingerprint md5(ui);
        QCOMPARE(md5.getHashOfFile(path), digest);
        // A successful hash must show no message at all.
        QVERIFY(ui.messages.isEmpty());

        // The sentinel shows that hashOfFile leaves the failure text alone on success rather than
        // clearing it.
        QString failure = QStringLiteral("untouched");
        QCOMPARE(ReplayFingerprint::hashOfFile(path, &failure), digest);
        QCOMPARE(failure, QStringLiteral("untouched"));
    }

    // Rows name paths that cannot be hashed as regular files: an absent path, a folder and a FIFO.
    void unreadable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.spr"));
        QTest::newRow("folder") << m_dir.path();
        // Nothing ever writes to it: an open that waited for a writer would never return.
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.spr"));
        // The existence check lets the row be built again without mkfifo failing on a path already
        // taken.
        QVERIFY(QFile::exists(fifo) || ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QTest::newRow("FIFO") << fifo;
    }
    void unreadable()
    {
        QFETCH(QString, path);
        // The text must be exactly the opening line with the path, a newline, "Error: " and a
        // positive number. The path is escaped so that its characters match literally.
        const QRegularExpression expected(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(QStringLiteral("Error opening file: ") + path +
                                       QStringLiteral("\nError: ")) +
            QStringLiteral("[1-9][0-9]*")));

        FakeUserInterface ui;
        ReplayFingerprint md5(ui);
        QCOMPARE(md5.getHashOfFile(path), QString());
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.at(0).kind, MessageKind::Error);
        // Only an OK button is offered, so the failure is a notice rather than a question.
        QCOMPARE(ui.messages.at(0).buttons, MessageButtons{MessageButton::Ok});
        QVERIFY2(expected.match(ui.messages.at(0).text).hasMatch(),
                 qPrintable(ui.messages.at(0).text));

        // The thread-safe form hands the same text back instead of showing it.
        QString failure;
        QCOMPARE(ReplayFingerprint::hashOfFile(path, &failure), QString());
        QCOMPARE(failure, ui.messages.at(0).text);
    }

    // What a reader meets when a FIFO took a replay's place after it was checked.
    void fifoReadsAsNoRegularFile()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("swapped.spr"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The read of a FIFO that has no writer must return with regular false, error 0 and no
        // bytes, rather than waiting.
        const FileAccess::FileContent content = FileAccess::read(fifo, 192, true);
        QVERIFY(!content.regular);
        QCOMPARE(content.error, 0);
        QVERIFY(content.head.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFingerprint)
#include "tst_fingerprint.moc"

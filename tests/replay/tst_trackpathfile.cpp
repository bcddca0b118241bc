// SPDX-License-Identifier: GPL-3.0-or-later
#include "BlockingFifo.h"
#include "PathFileBuilder.h"
#include "TestFiles.h"
#include "replay/TrackPathFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// A node whose every field differs, so that a field read from the wrong place shows.
PathFileBuilder::Node sampleNode()
{
    // Every value here is exact in its type: the halves and quarters are exact in binary, and the
    // floats are the same literals isSampleNode compares against. So a plain == check holds only
    // if the reader puts each field at the width the builder wrote it.
    PathFileBuilder::Node a;
    a.x = -12.5;
    a.y = 300.25;
    a.z = 4;
    a.dirX = 0.6f;
    a.dirY = -0.8f;
    a.outerLeft = 11;
    a.outerRight = 12;
    a.roadLeft = 6.5f;
    a.roadRight = 7.5f;
    return a;
}

// Compares every field with exact equality. One swapped, skipped or misread field makes the whole
// check false, and the caller's QVERIFY fails without saying which field was wrong.
bool isSampleNode(const TrackPathNode &n)
{
    return n.x == -12.5 && n.y == 300.25 && n.z == 4.0 && n.dirX == 0.6f && n.dirY == -0.8f &&
           n.outerLeft == 11.0f && n.outerRight == 12.0f && n.roadLeft == 6.5f &&
           n.roadRight == 7.5f;
}

} // namespace

class TestTrackPathFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsNodesAndFinishLine();
    void readsTheCurrentLayout();
    void refusesDamage_data();
    void refusesDamage();
    void readsOnlyWhatTheHeaderCounts();
    void fifoInPlaceIsRefusedWithoutWaiting();
};

// Writes a two-node file in the builder's default layout and reads it back from disk. Node b sets
// only x, so its other fields keep the builder's defaults.
void TestTrackPathFile::readsNodesAndFinishLine()
{
    PathFileBuilder::Node a = sampleNode();
    PathFileBuilder::Node b;
    b.x = 1000.0;
    QTemporaryDir dir;
    // write() hands back the path it wrote to, or an empty string on failure, which the next line
    // checks before any read.
    const QString path = PathFileBuilder().addNode(a).addNode(b).finishNode(1).write(
        dir.filePath(QStringLiteral("BL1.pth")));
    QVERIFY(!path.isEmpty());

    // This goes through read() on a real file, not through parse() on bytes in memory.
    const TrackPathFile file = TrackPathFile::read(path);
    QVERIFY(file.isValid());
    QCOMPARE(file.finishNode, 1);
    QCOMPARE(file.nodes.size(), size_t(2));
    QVERIFY(isSampleNode(file.nodes[0]));
    QCOMPARE(file.nodes[1].x, 1000.0);
}

void TestTrackPathFile::readsTheCurrentLayout()
{
    // Every byte where the game's manual puts it: the counts, the node numbers, and each node
    // after its flags byte, main path first, then pit lane 0 and pit lane 1.
    PathFileBuilder::Node a = sampleNode();
    // The flags byte gets a non-zero value so that the byte coming before each node's fields
    // cannot pass for zero padding.
    a.flags = 1 | 8;
    PathFileBuilder::Node b;
    b.x = 1000.0;
    PathFileBuilder::Node pit;
    pit.x = 20;
    pit.y = -30.5;
    pit.roadLeft = 2;
    pit.flags = 2;
    PathFileBuilder::Node lastPit;
    lastPit.y = 77;
    // The main path holds three nodes, pit lane 0 two and pit lane 1 one, six nodes in all. Split
    // numbers 1 and 3 fill splitNodes[0] and [2]. Split 3 holds 0x80000000 cast to int, and the
    // check below expects it as -1, the same as the unset split 2.
    const PathFileBuilder builder = PathFileBuilder()
                                        .layout(PathFileBuilder::Layout::Srpath)
                                        .addNode(a)
                                        .addNode(b)
                                        .addNode(b)
                                        .addPitNode(0, pit)
                                        .addPitNode(0, b)
                                        .addPitNode(1, lastPit)
                                        .finishNode(2)
                                        .splitNode(1, 1)
                                        .splitNode(3, int(0x80000000u));
    const QByteArray bytes = builder.data();
    // 56 header bytes plus 44 bytes for each of the six nodes gives 56 + 264 = 320 bytes.
    QCOMPARE(bytes.size(), 56 + 44 * 6);
    // The builder's Srpath header starts with exactly these eight bytes, including the embedded
    // zero. That is why the QByteArray is built with an explicit length instead of from a C
    // string.
    QCOMPARE(bytes.left(8), QByteArray("SRPATH\0\xfc", 8));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AS1.pth"));
    QVERIFY(writeFile(path, bytes));

    const TrackPathFile file = TrackPathFile::read(path);
    QVERIFY(file.isValid());
    QCOMPARE(int(file.layout), int(TrackPathFile::Layout::Srpath));
    QCOMPARE(file.finishNode, 2);
    // Split 2 was never set (all ones); a number past any int is no node either.
    QCOMPARE(file.splitNodes, (std::array<int, 3>{1, -1, -1}));
    QCOMPARE(file.nodes.size(), size_t(3));
    QVERIFY(isSampleNode(file.nodes[0]));
    QCOMPARE(file.nodes[2].x, 1000.0);
    // Pit lanes come back as separate vectors and never join the main path. Lane 0 reuses node b,
    // so its second x matches the main path's last node.
    QCOMPARE(file.pitLanes[0].size(), size_t(2));
    QCOMPARE(file.pitLanes[0][0].x, 20.0);
    QCOMPARE(file.pitLanes[0][0].y, -30.5);
    QCOMPARE(file.pitLanes[0][0].roadLeft, 2.0f);
    QCOMPARE(file.pitLanes[0][1].x, 1000.0);
    QCOMPARE(file.pitLanes[1].size(), size_t(1));
    QCOMPARE(file.pitLanes[1][0].y, 77.0);
}

// Each row pairs a byte image with the status that refusesDamage expects from both parse() and
// read().
void TestTrackPathFile::refusesDamage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    using S = TrackPathFile::Status;
    // The rounded rectangle gives four nodes, as the next line checks, and the rows below all
    // damage copies of this builder.
    const PathFileBuilder three = PathFileBuilder::roundedRectangle(100, 50, 10, 100, 5);
    QCOMPARE(three.nodes().size(), 4);
    // In the default layout the header is 16 bytes and each node 40 bytes, so four nodes give 16 +
    // 160 = 176 bytes.
    const int full = 16 + 40 * 4;
    // An empty input is expected to be WrongMagic, not Truncated, so the magic has to be checked
    // before any length.
    QTest::newRow("empty") << QByteArray() << int(S::WrongMagic);
    QTest::newRow("magic") << PathFileBuilder(three).magic("LFSPTX").data() << int(S::WrongMagic);
    QTest::newRow("replay magic") << PathFileBuilder(three).magic("LFSSPR").data()
                                  << int(S::WrongMagic);
    // Any version or revision other than the one the builder writes by default is refused as
    // UnknownVersion, not read as if it were the known one.
    QTest::newRow("version 1") << PathFileBuilder(three).version(1).data()
                               << int(S::UnknownVersion);
    QTest::newRow("revision 1") << PathFileBuilder(three).revision(1).data()
                                << int(S::UnknownVersion);
    QTest::newRow("negative count")
        << PathFileBuilder(three).nodeCount(-1).data() << int(S::BadNodeCount);
    // Even though the file is far shorter than this count, the expected status is BadNodeCount.
    // The count must be bounded against MaximumNodes before the file length is compared.
    QTest::newRow("absurd count")
        << PathFileBuilder(three).nodeCount(TrackPathFile::MaximumNodes + 1).data()
        << int(S::BadNodeCount);
    // Cutting to 12 bytes leaves the 16-byte header incomplete.
    QTest::newRow("header cut") << PathFileBuilder(three).truncate(12).data() << int(S::Truncated);
    // 176 - 1 = 175 bytes: the header and three whole nodes are intact, and one byte of the fourth
    // node is missing.
    QTest::newRow("last node cut by a byte")
        << PathFileBuilder(three).truncate(full - 1).data() << int(S::Truncated);
    // The header claims five nodes but only four follow, so the reader must not trust the count
    // over the data.
    QTest::newRow("count above the nodes")
        << PathFileBuilder(three).nodeCount(5).data() << int(S::Truncated);
    QTest::newRow("whole") << three.data() << int(S::Ok);

    // The current layout: 56 bytes of header, then 44 bytes a node over all three counts.
    PathFileBuilder current = PathFileBuilder(three).layout(PathFileBuilder::Layout::Srpath);
    PathFileBuilder::Node pit;
    // Adding one pit node to each lane makes 4 + 1 + 1 = 6 nodes of 44 bytes after the 56-byte
    // header.
    current.addPitNode(0, pit).addPitNode(1, pit);
    const int currentSize = 56 + 44 * 6;
    QCOMPARE(current.data().size(), currentSize);
    QTest::newRow("current") << current.data() << int(S::Ok);
    // Unlike the default layout, the current layout accepts revision 0 as well as the builder's
    // own revision.
    QTest::newRow("current, revision 0")
        << PathFileBuilder(current).revision(0).data() << int(S::Ok);
    // Extra bytes after every counted node are ignored, not counted as an error.
    QTest::newRow("current, bytes after the nodes")
        << current.data() + QByteArray(44, 'x') << int(S::Ok);
    // A header with all three counts at zero is a valid, empty path.
    QTest::newRow("current, no nodes")
        << PathFileBuilder().layout(PathFileBuilder::Layout::Srpath).data() << int(S::Ok);
    QTest::newRow("current, magic")
        << PathFileBuilder(current).magic("SRPATX").data() << int(S::WrongMagic);
    QTest::newRow("current, version 1")
        << PathFileBuilder(current).version(1).data() << int(S::UnknownVersion);
    QTest::newRow("current, revision 253")
        << PathFileBuilder(current).revision(253).data() << int(S::UnknownVersion);
    // 55 bytes is one byte short of the current header.
    QTest::newRow("current, header cut")
        << PathFileBuilder(current).truncate(55).data() << int(S::Truncated);
    QTest::newRow("current, last pit node cut by a byte")
        << PathFileBuilder(current).truncate(currentSize - 1).data() << int(S::Truncated);
    QTest::newRow("current, main count above the nodes")
        << PathFileBuilder(current).nodeCount(5).data() << int(S::Truncated);
    // Pit lane 1 holds one node but claims two, so each pit count must be checked against the
    // bytes that are left, not only the main count.
    QTest::newRow("current, pit count above the nodes")
        << PathFileBuilder(current).pitNodeCount(1, 2).data() << int(S::Truncated);
    // Every count at its largest: their sum passes 16 bits, and the file is far shorter.
    QTest::newRow("current, every count at its largest") << PathFileBuilder(current)
                                                                .nodeCount(0xFFFF)
                                                                .pitNodeCount(0, 0xFFFF)
                                                                .pitNodeCount(1, 0xFFFF)
                                                                .data()
                                                         << int(S::Truncated);
}

// Each row is run twice, once through parse() on the bytes and once through read() on a temporary
// file with those bytes, and both must give the same status. errorText() must be empty exactly
// when the status is Ok. A refused file must hand back no nodes at all, not a partial list.
void TestTrackPathFile::refusesDamage()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QCOMPARE(int(TrackPathFile::parse(bytes).status), status);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pth"));
    QVERIFY(writeFile(path, bytes));
    const TrackPathFile read = TrackPathFile::read(path);
    QCOMPARE(int(read.status), status);
    QCOMPARE(read.errorText().isEmpty(), status == int(TrackPathFile::Status::Ok));
    if (!read.isValid())
        QVERIFY(read.nodes.empty());
}

void TestTrackPathFile::readsOnlyWhatTheHeaderCounts()
{
    // Bytes after the counted nodes are not part of the path; a missing file is a reason too.
    QByteArray bytes = PathFileBuilder::roundedRectangle(100, 50, 10, 100, 5).nodeCount(2).data();
    // The header counts two of the four nodes written. The last two nodes plus seven junk bytes
    // are trailing data, so only two nodes come back.
    const TrackPathFile file = TrackPathFile::parse(bytes + QByteArray(7, 'x'));
    QVERIFY(file.isValid());
    QCOMPARE(file.nodes.size(), size_t(2));
    // A path that cannot be opened is reported as CannotOpen, not as an empty or damaged file.
    QCOMPARE(int(TrackPathFile::read(QStringLiteral("/nonexistent/BL1.pth")).status),
             int(TrackPathFile::Status::CannotOpen));
}

// A FIFO is created where the track file should be. Opening a FIFO for reading blocks until a
// writer appears, so read() has to reject it as not a regular file without waiting on it.
// readerWaited() reports whether the read blocked.
void TestTrackPathFile::fifoInPlaceIsRefusedWithoutWaiting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BL1.pth"));
    BlockingFifo fifo(path);
    // If the FIFO could not be made, the test stops here, since the rest would only test a missing
    // file.
    QVERIFY(fifo.made());
    const TrackPathFile file = TrackPathFile::read(path);
    QVERIFY2(!fifo.readerWaited(), "reading a FIFO waited for a writer");
    QCOMPARE(int(file.status), int(TrackPathFile::Status::NotRegular));
    // The exact error text is compared, so changing its wording means updating this test.
    QCOMPARE(file.errorText(), QStringLiteral("not a regular file"));
}

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestTrackPathFile)
#include "tst_trackpathfile.moc"

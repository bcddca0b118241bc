// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the LFSWorld statistics interface on 127.0.0.1, for demos and manual tests:
// point "LFSWorld"/"ServiceURL" at http://127.0.0.1:PORT and the LFSWorld commands work offline.
// It answers like the service: the 1.3 text layouts, its one-line error texts, and the tarpit
// text when statistics requests follow each other within five seconds. With demo data it also
// serves world-record and hotlap replays (header-only single-player replays of the record). It
// also answers the update check: point "Update"/"ServiceURL" at the same address.
#include "DemoRecordTimes.h"
#include "ReplayBuilder.h"
#include "base/IniStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>
#include <optional>

namespace {

// Captured answers of the service's version 1.5 layout, as received.
const char WorldRecords15[] = "2397 000 XFG 30100 66480 0 92900 1 manolixsvouros 1751243059\n";
const char HotlapChart15[] = "114191 30340 67070 0 93870 513 exapetaloudos1997\n"
                             "108816 30560 67410 0 94420 4609 BOOMER!\n"
                             "111177 30670 67820 0 94900 513 stadio18\n";
const char MyHotlaps15[] = "120027 400 XFR 15920 0 0 45310 1 1671559157\n"
                           "119729 011 LX6 21610 54020 0 77070 1 1784346521\n"
                           "119734 011 XFG 25330 64090 0 91810 1 1784087904\n"
                           "124264 020 XRG 36020 0 0 68740 0 1760495334\n"
                           "119797 110 FBM 14170 0 0 49310 129 1724378672\n"
                           "119969 230 UF1 72500 130690 151480 206220 1 1671558253\n"
                           "120116 510 XFG 36190 86260 0 152980 1 1671715105\n"
                           "120131 530 UF1 12940 0 0 30380 513 1731723271\n"
                           "120142 540 RB4 16010 39490 0 58510 1 1780807741\n"
                           "120161 700 XRT 30460 56090 0 90460 1 1742678989\n"
                           "120183 720 XRR 15430 0 0 31640 1 1763331996\n"
                           "121068 7100 XFR 20710 40380 0 64530 513 1729802110\n";

const QByteArray Tarpit = "can't reload this page that quickly after another";
const QByteArray IdentificationRequired =
    "Identification is required - http://www.lfsforum.net/showthread.php?t=14480";
constexpr qint64 TarpitMs = 5000;
constexpr qsizetype MaximumRequest = 16 * 1024;

// Version 1.3 lacks 1.5's timestamp (wr, hl) and hotlap identifier (ch).
QByteArray toVersion13(const char *answer, bool dropFirst)
{
    // Lines are rebuilt one at a time and each gets its own trailing newline, so blank pieces from
    // the final newline are skipped instead of becoming empty output lines.
    QByteArray out;
    for (const QByteArray &line : QByteArray(answer).split('\n')) {
        if (line.isEmpty())
            continue;
        QList<QByteArray> fields = line.split(' ');
        // dropFirst removes the leading field and otherwise the trailing one. For a line "id track
        // car s1 s2 s3 time flags name stamp" the default keeps everything up to the name, so
        // field 6 is still the lap time that replayOf reads.
        if (dropFirst)
            fields.removeFirst();
        else
            fields.removeLast();
        out += fields.join(' ') + '\n';
    }
    return out;
}

// Made-up records for every car on every track of the reference data, so a demo catalogue has
// something to compare with. Times depend only on the codes.
struct DemoRecords
{
    QByteArray worldRecords;
    QByteArray personalBests;
    // Filled only from tracks that have an LFSWCode. The ch action checks requested tracks against
    // this list when demo data is loaded.
    QStringList trackIds; // the LFSWorld codes a chart exists for
    // Listed once each even though the car loop runs again for every track.
    QStringList carCodes;
};

DemoRecords makeDemoRecords(const QString &dataFolder)
{
    IniStore tracks(dataFolder + QStringLiteral("/trackinfo.ini"));
    IniStore cars(dataFolder + QStringLiteral("/carinfo.ini"));
    tracks.load();
    cars.load();
    DemoRecords records;
    // Identifiers are pre-incremented when used, so the first demo record gets 3001 and every
    // later one is one higher.
    int id = 3000;
    for (const QString &track : tracks.sections()) {
        const QByteArray code = tracks.readString(track, QStringLiteral("LFSWCode")).toLatin1();
        // Tracks without a code are left out of both the records and trackIds, so ch rejects them.
        if (code.isEmpty())
            continue;
        records.trackIds.append(QString::fromLatin1(code));
        for (const QString &car : cars.sections()) {
            const QByteArray carCode = car.toLatin1();
            // The hash is computed from the same track and car codes each run, so personal bests
            // appear for the same pairs every time.
            const quint32 hash = DemoRecordTimes::stableHash(code + ' ' + carCode);
            const int time = DemoRecordTimes::worldRecordMs(code, carCode);
            // The splits are a third and two thirds of the lap. A 90000 ms record gives splits of
            // 30000 and 60000; the third split is written as 0.
            const int split1 = time / 3;
            const int split2 = time * 2 / 3;
            if (!records.carCodes.contains(car))
                records.carCodes.append(car);
            // The layout matches the version 1.3 world record lines, so replay() can append these
            // to the converted captured ones and look up fields the same way.
            records.worldRecords += QByteArray::number(++id) + ' ' + code + ' ' + carCode + ' ' +
                                    QByteArray::number(split1) + ' ' + QByteArray::number(split2) +
                                    " 0 " + QByteArray::number(time) + " 1 demo_champion\n";
            // Only pairs whose hash is divisible by three get a personal best. It is 800 ms plus
            // up to 8999 ms slower than the record, followed by a number from 5 to 204.
            if (hash % 3 == 0)
                records.personalBests += code + ' ' + carCode + ' ' +
                                         QByteArray::number(time + 800 + int(hash % 9000)) + ' ' +
                                         QByteArray::number(5 + hash % 200) + '\n';
        }
    }
    return records;
}

// The update service: one made-up release file, announced with its size and digest.
struct UpdateStandIn
{
    static constexpr const char *InformationPath = "/chkupdates.php";
    static constexpr const char *ReleasePath = "/getfile.php";

    QByteArray release;
    QByteArray file;

    // The release file is the same line repeated 8000 times, so its size is 8000 times that line's
    // length. The information answer reports that size.
    explicit UpdateStandIn(const QString &version) : release(version.toLatin1())
    {
        // Large enough for the progress bar to move.
        file =
            QByteArray("Tarvane " + release + " stand-in release: not a program.\n").repeated(8000);
    }

    // The next version after the program's own, so the demo finds an update.
    static QString nextVersion()
    {
        QStringList parts = QStringLiteral(TARVANE_VERSION).split(QLatin1Char('.'));
        // Only the last dot-separated part is raised: "1.2.3" becomes "1.2.4". A last part that is
        // not a number counts as 0 and becomes "1".
        parts.last() = QString::number(parts.last().toInt() + 1);
        return parts.join(QLatin1Char('.'));
    }

    bool handles(const QUrl &url) const
    {
        return url.path() == QLatin1String(InformationPath) ||
               url.path() == QLatin1String(ReleasePath);
    }

    // Any path other than the release path gets the information text. Its size and MD5 digest come
    // from the same file bytes that the release path returns, so a downloader's check of them
    // succeeds.
    QByteArray answer(const QUrl &url) const
    {
        if (url.path() == QLatin1String(ReleasePath))
            return file;
        return "[VNK_WEB_UPDATE]\nFileName=tarvane-" + release +
               "-standin.bin\nFileSize=" + QByteArray::number(file.size()) +
               "\nMD5Hash=" + QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex() +
               "\nCurrentRelease=" + release + "\n";
    }
};

// The replay header's venue names of the track codes' first two letters.
const std::pair<const char *, const char *> Venues[] = {
    {"BL", "Blackwood"}, {"SO", "South City"}, {"FE", "Fern Bay"},
    {"AU", "AUTOCROSS"}, {"KY", "Kyoto Ring"}, {"WE", "Westhill"},
    {"AS", "Aston"},     {"RO", "Rockingham"}, {"LA", "Layout Square"},
};

// A single-player replay of one record line ("id track car s1 s2 s3 time ..."), named after
// the reference data of dataFolder; empty when the track or car is unknown there.
QByteArray replayOf(const QString &dataFolder, const QList<QByteArray> &fields,
                    const QByteArray &driver)
{
    IniStore tracks(dataFolder + QStringLiteral("/trackinfo.ini"));
    IniStore cars(dataFolder + QStringLiteral("/carinfo.ini"));
    tracks.load();
    cars.load();
    // fields are in version 1.3 order: 1 is the track code, 2 the car, 6 the lap time in
    // milliseconds.
    const QString lfswCode = QString::fromLatin1(fields.value(1));
    const QString carName =
        cars.readString(QString::fromLatin1(fields.value(2)).toUpper(), QStringLiteral("FullName"));
    const int ms = fields.value(6).toInt();
    // Every trackinfo section whose LFSWCode matches is tried. The first section that starts with
    // a known venue prefix, with a known car, produces the replay.
    for (const QString &section : tracks.sections()) {
        if (tracks.readString(section, QStringLiteral("LFSWCode")) != lfswCode)
            continue;
        for (const auto &[code, venue] : Venues) {
            if (!section.startsWith(QLatin1String(code)) || carName.isEmpty())
                continue;
            // The section name after the two-letter venue is the configuration, with a trailing R
            // for reversed. A section named "BL2R" would give config 2, reversed 1.
            QString rest = section.mid(2);
            const bool reversed = rest.endsWith(QLatin1Char('R'));
            if (reversed)
                rest.chop(1);
            ReplayBuilder spr = ReplayBuilder::spr();
            spr.version("0.7F")
                .track(venue)
                .config(rest.toInt())
                .reversed(reversed ? 1 : 0)
                .hlvc(1)
                .username(driver)
                .car(carName.toLatin1())
                .numCars(1)
                .bestLap(1)
                .numSplits(1)
                .split(1, ms / 60000, (ms / 1000) % 60, (ms % 1000) / 10, ms % 10)
                .playerName(driver);
            return spr.data();
        }
    }
    return {};
}

class FakeService
{
public:
    // Empty unless --demo-data is given; replay() then returns nothing and the statistics answers
    // use only the captured data.
    std::optional<DemoRecords> demo;
    std::optional<UpdateStandIn> update;
    // Read by replayOf on every replay request, so the reference files are loaded again each time.
    QString dataFolder;

    // "/get_spr.php?file=ID", "&w=1" for a world record: the record's replay, or nothing.
    QByteArray replay(const QUrl &url) const
    {
        const QUrlQuery query(url);
        const QByteArray id = query.queryItemValue(QStringLiteral("file")).toLatin1();
        const bool worldRecord = query.queryItemValue(QStringLiteral("w")) == QLatin1String("1");
        if (!demo || id.isEmpty())
            return {};
        // Captured world records go first, so their identifiers are found before the demo ones.
        // Hotlap replays come only from the captured list and carry a fixed driver name.
        const QByteArray lines = worldRecord
                                     ? toVersion13(WorldRecords15, false) + demo->worldRecords
                                     : toVersion13(MyHotlaps15, false);
        for (const QByteArray &line : lines.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            // The identifier is compared as bytes against the first field. A blank line gives one
            // empty field, which never equals the non-empty id.
            if (fields.first() == id)
                return replayOf(dataFolder, fields,
                                worldRecord ? fields.value(8) : QByteArray("demo_racer"));
        }
        return {};
    }

    QByteArray answer(const QUrl &url)
    {
        // Update paths are checked first and are never tarpitted or asked for identification.
        if (update && update->handles(url))
            return update->answer(url);
        if (url.path() != QLatin1String("/pubstat/get_stat2.php"))
            return {};
        const QUrlQuery query(url);
        // A missing idk is answered before the tarpit check, so it does not restart the
        // five-second window.
        if (query.queryItemValue(QStringLiteral("idk")).isEmpty())
            return IdentificationRequired;
        // The timer restarts only on requests that get past this check. With requests at 0 s, 3 s
        // and 6 s, the second gets the tarpit text and the third is answered, since 6 s is 5 s or
        // more after the first.
        if (m_lastRequest.isValid() && m_lastRequest.elapsed() < TarpitMs)
            return Tarpit;
        // Started before the action is looked at, so even unknown actions count toward the tarpit.
        m_lastRequest.start();
        const QString action = query.queryItemValue(QStringLiteral("action"));
        const bool hasRacer = !query.queryItemValue(QStringLiteral("racer")).isEmpty();
        if (action == QLatin1String("wr"))
            return toVersion13(WorldRecords15, false) + (demo ? demo->worldRecords : QByteArray());
        if (action == QLatin1String("pb"))
            return demo && hasRacer ? demo->personalBests : QByteArray("pb: racer has no pbs");
        if (action == QLatin1String("hl"))
            return hasRacer ? toVersion13(MyHotlaps15, false) : QByteArray("hl: no racer");
        if (action == QLatin1String("ch")) {
            // Like the service, only the codes it knows; with demo data those of the reference.
            const QString track = query.queryItemValue(QStringLiteral("track"));
            const QString car = query.queryItemValue(QStringLiteral("car"));
            // Without demo data any non-empty track and car are accepted and all of them get the
            // same captured chart.
            if (track.isEmpty() || (demo && !demo->trackIds.contains(track)))
                return "ch: invalid track";
            if (car.isEmpty() || (demo && !demo->carCodes.contains(car)))
                return "ch: invalid car";
            // The chart drops the leading hotlap identifier instead of the trailing field.
            return toVersion13(HotlapChart15, true);
        }
        return "no output";
    }

    void serve(QTcpSocket *socket)
    {
        // Data is buffered per socket until the blank line that ends the headers. Any request body
        // is ignored.
        const qsizetype end = m_buffers[socket].indexOf("\r\n\r\n");
        if (end < 0) {
            // Without a complete header, the request is refused once more than 16 KiB has been
            // buffered. Below that, the code waits for more data.
            if (m_buffers[socket].size() > MaximumRequest)
                reply(socket, "413 Payload Too Large", {});
            return;
        }
        const QList<QByteArray> requestLine =
            m_buffers[socket].left(m_buffers[socket].indexOf("\r\n")).split(' ');
        // The request line must have exactly three space-separated parts, so a target that
        // contains a raw space is refused.
        if (requestLine.size() != 3 || requestLine.at(0) != "GET") {
            reply(socket, "400 Bad Request", {});
            return;
        }
        // The target is resolved against the local address so that QUrl parses its path and query.
        const QUrl url(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(requestLine.at(1)));
        const bool replayAsked = url.path() == QLatin1String("/get_spr.php");
        const QByteArray body = replayAsked ? replay(url) : answer(url);
        QUrlQuery shown(url);
        // The identification key is replaced before printing, so the log never shows its value.
        // The replacement moves idk to the end of the printed query.
        if (shown.hasQueryItem(QStringLiteral("idk"))) {
            shown.removeAllQueryItems(QStringLiteral("idk"));
            shown.addQueryItem(QStringLiteral("idk"), QStringLiteral("********"));
        }
        const QString query = shown.toString(QUrl::FullyEncoded);
        std::printf("GET %s%s%s -> %d bytes\n", qPrintable(url.path()), query.isEmpty() ? "" : "?",
                    qPrintable(query), int(body.size()));
        std::fflush(stdout);
        // Statistics answers are always 200, even error texts such as the tarpit, as with the
        // service. A replay is 200 only when one was built, and other paths are 404.
        const bool known = replayAsked ? !body.isEmpty()
                                       : url.path() == QLatin1String("/pubstat/get_stat2.php") ||
                                             (update && update->handles(url));
        reply(socket, known ? "200 OK" : "404 Not Found", body);
    }

    void reply(QTcpSocket *socket, const QByteArray &status, const QByteArray &body)
    {
        // The buffer is dropped before writing, so nothing left from this request is parsed again.
        m_buffers.remove(socket);
        socket->write("HTTP/1.1 " + status +
                      "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // One request per connection; the Connection: close header tells the client not to reuse
        // it.
        socket->disconnectFromHost();
    }

    // Public because the socket handlers in main append to it and remove entries when a socket
    // disconnects.
    QHash<QTcpSocket *, QByteArray> m_buffers;

private:
    // Shared by all connections, so the tarpit applies across clients, not per socket.
    QElapsedTimer m_lastRequest;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Answers LFSWorld statistics requests on 127.0.0.1 with captured "
                       "answers. Set ServiceURL to http://127.0.0.1:PORT."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("port"), QStringLiteral("Port; 0 picks one."));
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Stop after N seconds (default 3600)."),
                                     QStringLiteral("N"), QStringLiteral("3600"));
    const QCommandLineOption demoData(
        QStringLiteral("demo-data"),
        QStringLiteral("Also answer made-up world records and personal bests for every car and "
                       "track of the reference data in FOLDER, and serve record and hotlap "
                       "replays."),
        QStringLiteral("FOLDER"));
    const QCommandLineOption updateRelease(
        QStringLiteral("update-release"),
        QStringLiteral("The release the update check announces (default: the next version "
                       "after this program's)."),
        QStringLiteral("VERSION"), UpdateStandIn::nextVersion());
    parser.addOption(seconds);
    parser.addOption(demoData);
    parser.addOption(updateRelease);
    parser.process(app);

    bool portOk = false;
    // A missing argument gives an empty string, whose conversion fails and is reported through the
    // usage check.
    const int port = parser.positionalArguments().value(0).toInt(&portOk);
    bool secondsOk = false;
    const int lifetime = parser.value(seconds).toInt(&secondsOk);
    if (parser.positionalArguments().size() != 1 || !portOk || port < 0 || port > 65535 ||
        !secondsOk || lifetime < 1 || lifetime > 2000000) {
        std::fprintf(stderr, "usage: tarvane-fake-lfsworld PORT [--seconds N]\n");
        return 2;
    }

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, quint16(port))) {
        std::fprintf(stderr, "tarvane-fake-lfsworld: cannot listen on 127.0.0.1:%d: %s\n", port,
                     qPrintable(server.errorString()));
        return 1;
    }
    FakeService service;
    service.update.emplace(parser.value(updateRelease));
    if (parser.isSet(demoData)) {
        service.dataFolder = parser.value(demoData);
        service.demo = makeDemoRecords(service.dataFolder);
    }
    // The handlers capture service and server by reference. Both live in main until app.exec()
    // returns, which outlives every connection.
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            // Using the socket as context means the handler goes away with the socket. Each read
            // adds to that socket's buffer and tries to answer.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [&service, socket] {
                service.m_buffers[socket] += socket->readAll();
                service.serve(socket);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [&service, socket] {
                service.m_buffers.remove(socket);
                // Removing the buffer here handles clients that disconnect before sending a
                // complete request.
                socket->deleteLater();
            });
        }
    });
    QTimer::singleShot(lifetime * 1000, &app, &QCoreApplication::quit);
    // serverPort() reports the port actually bound, which is the one the system chose when 0 was
    // given.
    std::printf("Fake LFSWorld on http://127.0.0.1:%d for %d s\n", int(server.serverPort()),
                lifetime);
    std::fflush(stdout);
    return app.exec();
}

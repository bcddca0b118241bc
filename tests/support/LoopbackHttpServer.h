// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QQueue>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

// A small HTTP server on 127.0.0.1 for tests: answers each GET with the next queued answer (or
// the default one) and records what was asked.
class LoopbackHttpServer final
{
public:
    struct Request
    {
        QString path;
        QString query; // as sent, percent-encoding kept
        QByteArray userAgent;

        QString queryValue(const QString &key) const
        {
            return QUrlQuery(query).queryItemValue(key, QUrl::FullyDecoded);
        }
    };

    enum class Mode
    {
        Answer,
        Close,     // drop the connection without a word
        Truncated, // announce more bytes than are sent, then close
        Stall,     // never answer
        NoLength,  // no Content-Length: the body runs until the connection closes
        CutChunks, // the body as one chunk, then close without the last (empty) chunk
    };

    struct Answer
    {
        QByteArray body;
        int status = 200;
        Mode mode = Mode::Answer;
        QByteArray headers; // extra header lines, each ending in CR LF
    };

    QList<Request> requests;
    QQueue<Answer> answers;
    Answer defaultAnswer;

    LoopbackHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    static Answer body(const QByteArray &text) { return {text, 200, Mode::Answer, {}}; }
    static Answer status(int code) { return {"failure page", code, Mode::Answer, {}}; }
    static Answer mode(Mode mode) { return {"partial", 200, mode, {}}; }
    static Answer unannounced(const QByteArray &text) { return {text, 200, Mode::NoLength, {}}; }
    static Answer redirect(const QByteArray &location)
    {
        return {{}, 302, Mode::Answer, "Location: " + location + "\r\n"};
    }
    static Answer compressed(const QByteArray &bytes)
    {
        return {bytes, 200, Mode::Answer, "Content-Encoding: gzip\r\n"};
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        Request request;
        const QByteArray target = requestLine.value(1);
        const qsizetype mark = target.indexOf('?');
        request.path = QString::fromLatin1(mark < 0 ? target : target.left(mark));
        request.query = mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1));
        for (const QByteArray &line : lines)
            if (line.toLower().startsWith("user-agent:"))
                request.userAgent = line.mid(11).trimmed();
        requests.append(request);
        buffer.clear();

        const Answer answer = answers.isEmpty() ? defaultAnswer : answers.dequeue();
        switch (answer.mode) {
        case Mode::Stall:
            return;
        case Mode::Close:
            socket->abort();
            return;
        case Mode::Truncated:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" +
                          answer.body);
            socket->flush();
            socket->disconnectFromHost();
            return;
        case Mode::CutChunks:
            socket->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: "
                          "close\r\n\r\n" +
                          QByteArray::number(answer.body.size(), 16) + "\r\n" + answer.body +
                          "\r\n");
            socket->flush();
            socket->disconnectFromHost();
            return;
        case Mode::NoLength:
        case Mode::Answer:
            break;
        }
        const QByteArray length =
            answer.mode == Mode::NoLength
                ? QByteArray()
                : "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                      " Canned\r\nContent-Type: text/plain\r\nConnection: close\r\n" +
                      answer.headers + length + "\r\n" + answer.body);
        socket->disconnectFromHost();
    }

    // Before the server: its sockets, deleted with it, still reach the buffers.
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QTcpServer m_server;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkReply;
class QSaveFile;

// The program's one HTTP downloader: an asynchronous GET whose body replaces the output file
// only when the whole transfer succeeded (written beside it and moved into place), so a failed
// transfer never leaves half an answer where the handlers read. Events arrive on the thread
// that owns the object. Error texts never hold the address, which may carry the ident key.
class HTTPDownload final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{60000};
    // Far above any statistics answer or replay; a larger body is refused.
    static constexpr qint64 MaximumSize = 64 * 1024 * 1024;
    // What the reply may hold unread; the body goes to the file as it arrives.
    static constexpr qint64 ReadBufferSize = 256 * 1024;

    explicit HTTPDownload(QObject *parent = nullptr);
    ~HTTPDownload() override;

    void setUrl(const QUrl &url) { m_url = url; }
    QUrl url() const { return m_url; }
    void setOutputFile(const QString &path) { m_outputFile = path; }
    QString outputFile() const { return m_outputFile; }
    void setUserAgent(const QString &userAgent) { m_userAgent = userAgent; }
    QString userAgent() const { return m_userAgent; }
    // The free slot the request kind travels in.
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    // Bounds both the whole transfer and each wait for data.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // A body larger than this is refused as soon as it is announced or exceeded.
    void setMaximumSize(qint64 bytes) { m_maximumSize = qMax<qint64>(bytes, 0); }
    qint64 maximumSize() const { return m_maximumSize; }

    // Stops a running transfer first. Every start ends in exactly one error or doneFile event.
    void start();
    // Abandons a running transfer without an event; the output file stays as it was.
    void stop();
    bool isRunning() const { return !m_reply.isNull(); }
    // The last transfer failed because its body passed maximumSize().
    bool answerTooLarge() const { return m_answerTooLarge; }

Q_SIGNALS:
    void resolvingName();
    void connectingToServer();
    void connectedToServer();
    void error(const QString &text);
    // The bytes of the body written so far.
    void progress(qint64 received);
    void doneFile(const QString &fileName, const QString &url, qint64 size);

private:
    void readBody();
    void checkAnnouncedSize();
    QString tooLargeText() const;
    void finished();
    void abortWith(const QString &text);
    void failLater(const QString &text);
    void release();

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    QTimer m_deadline;
    QUrl m_url;
    QString m_outputFile;
    QString m_userAgent;
    QString m_abortReason;
    int m_tag = 0;
    qint64 m_size = 0;
    qint64 m_maximumSize = MaximumSize;
    bool m_answerTooLarge = false;
    quint64 m_generation = 0;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "lfsworld/HTTPDownload.h"

#include "base/DisplayTexts.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

// Maps the common network errors to a sentence; any other code is reported by its number alone, so
// the text never carries the address.
QString networkErrorText(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError code = reply.error();
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("the server refused the connection");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("the host name was not found");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("the connection timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("the secure connection failed");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("the server redirected the request too often or insecurely");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("the server's answer is not valid HTTP");
    case QNetworkReply::UnknownContentError: {
        // Raised when the body cannot be unpacked, or unpacks to far more than was sent.
        const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
        // A declared encoding such as "gzip" means unpacking failed; no encoding or "identity"
        // means the plain body itself could not be read.
        if (!encoding.isEmpty() && encoding != "identity")
            return QStringLiteral("the server's compressed answer could not be unpacked");
        return QStringLiteral("the server's answer could not be read");
    }
    default:
        break;
    }
    return QStringLiteral("network error %1").arg(int(code));
}

// A redirection the client did not follow: to another scheme, or from HTTPS to HTTP.
QString refusedRedirectText(const QNetworkReply &reply)
{
    // Qt reports an unfollowed target in this attribute; when it is absent, the raw Location
    // header is parsed instead.
    QUrl target = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (target.isEmpty())
        target = QUrl(QString::fromLatin1(reply.rawHeader("Location").trimmed()));
    // Only the scheme is quoted: it is plain letters, and the rest is the server's text.
    const QString scheme = target.scheme().toLower();
    // A relative or empty target such as "/next" has no scheme and ends here.
    if (scheme.isEmpty())
        return QStringLiteral("the server redirected the request without a usable address");
    return QStringLiteral("the server redirected the request to a %1:// address, which was refused")
        .arg(scheme);
}

} // namespace

HTTPDownload::HTTPDownload(QObject *parent) : QObject(parent)
{
    // The single-shot deadline bounds the whole transfer from start(); on expiry abortWith()
    // records the reason, and finished() reports it.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { abortWith(QStringLiteral("the transfer timed out")); });
}

HTTPDownload::~HTTPDownload()
{
    stop();
}

void HTTPDownload::start()
{
    // stop() raises the generation first, so an error still queued by failLater() for an earlier
    // start is dropped.
    stop();
    m_size = 0;
    m_abortReason.clear();
    m_answerTooLarge = false;

    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failLater(QStringLiteral("the address is not an HTTP address"));
        return;
    }
    // QSaveFile writes to a temporary file; the output file is replaced only by commit() in
    // finished(), and release() discards the temporary file.
    m_file = std::make_unique<QSaveFile>(m_outputFile);
    if (m_outputFile.isEmpty() || !m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        failLater(QStringLiteral("cannot write ") + m_outputFile);
        return;
    }

    QNetworkRequest request(m_url);
    if (!m_userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    // Qt's transfer timeout restarts whenever data arrives, so it bounds each wait, while
    // m_deadline bounds the whole transfer.
    request.setTransferTimeout(int(m_timeout.count()));
    // Redirects are followed only when they are no less safe, so an HTTPS-to-HTTP redirect stays a
    // 3xx answer that finished() reports through refusedRedirectText().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    Q_EMIT resolvingName();
    m_reply = m_manager.get(request);
    // Caps what Qt holds unread; readBody() moves it to the file on each readyRead.
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HTTPDownload::checkAnnouncedSize);
    connect(m_reply, &QNetworkReply::socketStartedConnecting, this,
            &HTTPDownload::connectingToServer);
    connect(m_reply, &QNetworkReply::requestSent, this, &HTTPDownload::connectedToServer);
    connect(m_reply, &QNetworkReply::readyRead, this, &HTTPDownload::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &HTTPDownload::finished);
    m_deadline.start(m_timeout);
}

void HTTPDownload::stop()
{
    ++m_generation;
    m_deadline.stop();
    // The reply is disconnected before abort(), so its finished signal never reaches finished()
    // and no event follows a stop.
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    release();
}

void HTTPDownload::release()
{
    // Dropping the temporary file leaves the output file with its previous content.
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
}

QString HTTPDownload::tooLargeText() const
{
    return QStringLiteral("the answer is larger than ") +
           DisplayTexts::formatFileSize64(m_maximumSize);
}

// With the default 64 MiB limit, a plain Content-Length of 70 MiB aborts the transfer before any
// of the body is read.
void HTTPDownload::checkAnnouncedSize()
{
    if (!m_reply)
        return;
    bool known = false;
    const qint64 announced =
        m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    // A compressed length says nothing about the body; readBody() counts that one.
    if (known && announced > m_maximumSize && (encoding.isEmpty() || encoding == "identity")) {
        m_answerTooLarge = true;
        abortWith(tooLargeText());
    }
}

void HTTPDownload::readBody()
{
    if (!m_reply || !m_file)
        return;
    // One byte past the limit is enough to know the answer is too large. The room left is
    // never negative, and one more than it is read only when less than what is waiting, so a
    // limit as large as the type can hold does not overflow.
    const qint64 room = m_maximumSize - m_size;
    const qint64 available = m_reply->bytesAvailable();
    // Limit 100 with 90 written and 50 waiting: room is 10, 11 bytes are read, 11 > 10 aborts, and
    // nothing of the chunk is written.
    const QByteArray chunk = m_reply->read(available > room ? room + 1 : available);
    if (chunk.size() > room) {
        m_answerTooLarge = true;
        abortWith(tooLargeText());
        return;
    }
    // After a short write the transfer aborts, and finished() discards the part already written
    // through release().
    if (m_file->write(chunk) != chunk.size()) {
        abortWith(QStringLiteral("cannot write ") + m_outputFile);
        return;
    }
    m_size += chunk.size();
    if (!chunk.isEmpty())
        Q_EMIT progress(m_size);
}

void HTTPDownload::abortWith(const QString &text)
{
    // Has no effect once no transfer runs, so a late deadline or size check cannot touch a
    // finished transfer.
    if (!m_reply)
        return;
    m_abortReason = text;
    // finished() follows at once and reports the reason.
    m_reply->abort();
}

void HTTPDownload::failLater(const QString &text)
{
    // Events never arrive inside start(), whatever went wrong; a later start or stop drops it.
    const quint64 generation = m_generation;
    // The generation is captured by value and compared when the timer fires.
    QTimer::singleShot(0, this, [this, text, generation] {
        if (generation == m_generation)
            Q_EMIT error(text);
    });
}

void HTTPDownload::finished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_deadline.stop();
    // The last buffered bytes are read only when nothing has failed yet.
    if (m_abortReason.isEmpty() && reply->error() == QNetworkReply::NoError)
        readBody();
    // m_reply is cleared before any event, so a handler may call start() again without stop()
    // aborting this reply.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    // The first failure found wins, in this order: own abort reason, refused redirect, non-2xx
    // status, cancellation, other network error, missing status, then the file commit; a 404 is
    // reported by its status even when Qt also sets an error.
    QString failure = m_abortReason;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (failure.isEmpty() && status.isValid() && status.toInt() >= 300 && status.toInt() <= 399)
        failure = refusedRedirectText(*reply);
    if (failure.isEmpty() && status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        failure = QStringLiteral("the server answered with HTTP status %1").arg(status.toInt());
    // Without an own reason, a cancellation here comes from Qt's transfer timeout, since stop()
    // disconnects the reply before aborting it.
    if (failure.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
        failure = QStringLiteral("the transfer timed out");
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = networkErrorText(*reply);
    if (failure.isEmpty() && !status.isValid())
        failure = QStringLiteral("the server sent no HTTP answer");
    // The last chunks may still sit in the buffer; commit() would keep a part-written file.
    if (failure.isEmpty() && (!m_file->flush() || !m_file->commit()))
        failure = QStringLiteral("cannot write %1: %2").arg(m_outputFile, m_file->errorString());

    if (!failure.isEmpty()) {
        // release() discards the temporary file, so the output file keeps its previous content.
        release();
        Q_EMIT error(failure);
        return;
    }
    // The file is already committed; resetting only frees the object.
    m_file.reset();
    Q_EMIT doneFile(m_outputFile, m_url.toString(), m_size);
}

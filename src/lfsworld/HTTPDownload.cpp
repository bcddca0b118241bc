#include "lfsworld/HTTPDownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

QString networkErrorText(QNetworkReply::NetworkError code)
{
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
    default:
        break;
    }
    return QStringLiteral("network error %1").arg(int(code));
}

} // namespace

HTTPDownload::HTTPDownload(QObject *parent) : QObject(parent)
{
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
    stop();
    m_size = 0;
    m_abortReason.clear();

    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failLater(QStringLiteral("the address is not an HTTP address"));
        return;
    }
    m_file = std::make_unique<QSaveFile>(m_outputFile);
    if (m_outputFile.isEmpty() || !m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        failLater(QStringLiteral("cannot write ") + m_outputFile);
        return;
    }

    QNetworkRequest request(m_url);
    if (!m_userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    request.setTransferTimeout(int(m_timeout.count()));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    Q_EMIT resolvingName();
    m_reply = m_manager.get(request);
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
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
}

void HTTPDownload::readBody()
{
    if (!m_reply || !m_file)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (m_size + chunk.size() > MaximumSize) {
        abortWith(QStringLiteral("the answer is too large"));
        return;
    }
    if (m_file->write(chunk) != chunk.size()) {
        abortWith(QStringLiteral("cannot write ") + m_outputFile);
        return;
    }
    m_size += chunk.size();
}

void HTTPDownload::abortWith(const QString &text)
{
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
    if (m_abortReason.isEmpty() && reply->error() == QNetworkReply::NoError)
        readBody();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    QString failure = m_abortReason;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (failure.isEmpty() && status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        failure = QStringLiteral("the server answered with HTTP status %1").arg(status.toInt());
    if (failure.isEmpty() && reply->error() == QNetworkReply::OperationCanceledError)
        failure = QStringLiteral("the transfer timed out");
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = networkErrorText(reply->error());
    if (failure.isEmpty() && !status.isValid())
        failure = QStringLiteral("the server sent no HTTP answer");
    if (failure.isEmpty() && !m_file->commit())
        failure = QStringLiteral("cannot write ") + m_outputFile;

    if (!failure.isEmpty()) {
        release();
        Q_EMIT error(failure);
        return;
    }
    m_file.reset();
    Q_EMIT doneFile(m_outputFile, m_url.toString(), m_size);
}

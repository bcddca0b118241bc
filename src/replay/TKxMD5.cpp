#include "replay/TKxMD5.h"

#include "app/UserInterface.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>

namespace {

constexpr qint64 BlockSize = 1024 * 1024;

// The operating system's reason when it left one, else Qt's own error number.
int errorNumber(const QFile &file, int savedErrno)
{
    return savedErrno != 0 ? savedErrno : int(file.error());
}

} // namespace

TKxMD5::TKxMD5(UserInterface &ui) : m_ui(ui)
{
}

QString TKxMD5::GetHashOfFile(const QString &path)
{
    QString failure;
    const QString digest = hashOfFile(path, &failure);
    if (!failure.isEmpty())
        reportFailure(failure);
    return digest;
}

QString TKxMD5::hashOfFile(const QString &path, QString *failure)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (failure)
            *failure = QStringLiteral("Error opening file: ") + path + QStringLiteral("\nError: ") +
                       QString::number(errorNumber(file, errno));
        return {};
    }

    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray block(BlockSize, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) {
            if (failure)
                *failure =
                    QStringLiteral("ReadFile failed: ") + QString::number(errorNumber(file, errno));
            return {};
        }
        if (got == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), got));
    }
    return QString::fromLatin1(hash.result().toHex());
}

void TKxMD5::reportFailure(const QString &message)
{
    m_ui.showMessage(MessageKind::Error, message, {MessageButton::Ok});
}

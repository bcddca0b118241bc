/*
 * Computes a file's MD5 fingerprint as lowercase hex, read through FileAccess::read, and turns a
 * failed or non-regular read into an error text. GetHashOfFile shows that text through the user
 * interface as an error with an Ok button and returns an empty digest. hashOfFile touches no UI;
 * it only hands the text back through its optional pointer.
 */
#include "replay/TKxMD5.h"

#include "base/ports/UserInterface.h"

#include <cerrno>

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
    const FileAccess::FileContent content = FileAccess::read(path, 0, true);
    const QString message = failureMessage(path, content);
    if (!message.isEmpty()) {
        if (failure)
            *failure = message;
        return {};
    }
    return QString::fromLatin1(content.md5.toHex());
}

QString TKxMD5::failureMessage(const QString &path, const FileAccess::FileContent &content)
{
    // A regular file whose read reported an error is named only by its error number.
    if (content.regular && content.error != 0)
        return QStringLiteral("ReadFile failed: ") + QString::number(content.error);
    if (content.regular)
        return {};
    // Only a regular file has content to fingerprint; a FIFO is never waited on.
    const int error =
        content.error != 0 ? content.error : (content.stamp.directory ? EISDIR : EINVAL);
    // A non-regular path that reported no error of its own gets EISDIR for a directory and EINVAL
    // otherwise, so the message always carries a number.
    return QStringLiteral("Error opening file: ") + FileAccess::displayName(path) +
           QStringLiteral("\nError: ") + QString::number(error);
}

void TKxMD5::reportFailure(const QString &message)
{
    m_ui.showMessage(MessageKind::Error, message, {MessageButton::Ok});
}

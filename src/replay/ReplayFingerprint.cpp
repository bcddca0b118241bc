// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReplayFingerprint.h"

#include "base/ports/UserInterface.h"

#include <cerrno>

ReplayFingerprint::ReplayFingerprint(UserInterface &ui) : m_ui(ui)
{
}

QString ReplayFingerprint::getHashOfFile(const QString &path)
{
    QString failure;
    const QString digest = hashOfFile(path, &failure);
    // The error box appears only when there is a failure message; the caller still gets the empty
    // digest.
    if (!failure.isEmpty())
        reportFailure(failure);
    return digest;
}

QString ReplayFingerprint::hashOfFile(const QString &path, QString *failure)
{
    const FileAccess::FileContent content = FileAccess::read(path, 0, true);
    const QString message = failureMessage(path, content);
    if (!message.isEmpty()) {
        if (failure)
            *failure = message;
        return {};
    }
    // toHex gives lower-case digits, two per digest byte.
    return QString::fromLatin1(content.md5.toHex());
}

QString ReplayFingerprint::failureMessage(const QString &path,
                                          const FileAccess::FileContent &content)
{
    // A regular file that failed during reading reports the read error code, and a regular file
    // without an error succeeds.
    if (content.regular && content.error != 0)
        return QStringLiteral("ReadFile failed: ") + QString::number(content.error);
    if (content.regular)
        return {};
    // Only a regular file has content to fingerprint; a FIFO is never waited on.
    const int error =
        content.error != 0 ? content.error : (content.stamp.directory ? EISDIR : EINVAL);
    return QStringLiteral("Error opening file: ") + FileAccess::displayName(path) +
           QStringLiteral("\nError: ") + QString::number(error);
}

void ReplayFingerprint::reportFailure(const QString &message)
{
    // The error box offers a single OK button.
    m_ui.showMessage(MessageKind::Error, message, {MessageButton::Ok});
}

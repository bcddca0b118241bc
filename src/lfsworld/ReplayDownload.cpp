// SPDX-License-Identifier: GPL-3.0-or-later
#include "lfsworld/ReplayDownload.h"

#include "replay/ReplayFile.h"
#include "replay/SprHeaderReader.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Driver names of the service are short; this keeps a hostile one from making the name too long
// for the file system.
constexpr int MaximumPartLength = 64;

bool allowedInFileName(QChar c)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    return !refused.contains(c) && c.category() != QChar::Other_Control &&
           c.category() != QChar::Separator_Line && c.category() != QChar::Separator_Paragraph;
}

} // namespace

QString ReplayDownload::safeNamePart(const QString &text)
{
    QString safe;
    for (const QChar c : text)
        if (allowedInFileName(c))
            safe += c;
    return safe.left(MaximumPartLength);
}

QString ReplayDownload::lapTimeDigits(const QString &lapTime)
{
    QString digits = lapTime;
    digits.remove(QLatin1Char(':')).remove(QLatin1Char('.'));
    return digits;
}

QString ReplayDownload::replayFileName(const QString &driver, const QString &trackCode,
                                       const QString &carCode, const QString &lapTime)
{
    QString name = safeNamePart(driver) + QLatin1Char('_') + safeNamePart(trackCode) +
                   QLatin1Char('_') + safeNamePart(carCode) + QLatin1Char('_') +
                   safeNamePart(lapTimeDigits(lapTime)) + QStringLiteral(".spr");
    // A driver named ".x" would give a hidden file, which the replay scan passes over like the
    // file manager: the download would never reach the list.
    if (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    return name;
}

ReplayDownload::Placed ReplayDownload::placeReplay(const QString &downloaded,
                                                   const QString &destination)
{
    Placed placed;
    QFile source(downloaded);
    if (!source.open(QIODevice::ReadOnly)) {
        placed.status = Placed::Status::ReadFailed;
        placed.error = source.errorString();
        return placed;
    }
    const QByteArray bytes = source.readAll();
    source.close();
    source.remove();
    if (!bytes.startsWith(ReplayFile::SprMagic)) {
        placed.status = Placed::Status::NotReplay;
        const qsizetype end = bytes.indexOf('\n');
        QByteArray line = end < 0 ? bytes : bytes.left(end);
        while (line.endsWith('\r'))
            line.chop(1);
        placed.firstLine = QString::fromLatin1(line);
        return placed;
    }
    if (bytes.size() < SprHeaderReader::HeaderSize) {
        placed.status = Placed::Status::Incomplete;
        placed.size = bytes.size();
        return placed;
    }
    // The game folder may lie on another disk than the download: written there, then renamed.
    QSaveFile target(destination);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() ||
        !target.commit()) {
        placed.status = Placed::Status::WriteFailed;
        placed.error = target.errorString();
        target.cancelWriting();
    }
    return placed;
}

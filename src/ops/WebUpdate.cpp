// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/WebUpdate.h"

#include "base/AppFolders.h"
#include "base/IniStore.h"

#include <QFileInfo>
#include <QStringList>

namespace WebUpdate {

namespace {

// All four keys of an answer are read from this one section.
const QString Section = QLatin1String(AnswerSection);

// The digits without leading zeros, so parts of any length compare without overflow.
QString significantDigits(const QString &part)
{
    // Stops before the last character, so "000" becomes "0" rather than empty, and "007" becomes
    // "7".
    qsizetype start = 0;
    while (start < part.size() - 1 && part.at(start) == QLatin1Char('0'))
        ++start;
    return part.mid(start);
}

bool isDigits(const QString &text)
{
    // An empty part is no number, so "1..2" and "" are not versions.
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// An empty part counts as 0. A longer run of significant digits is the larger number; runs of
// equal length compare by character, which for digits is numeric order. Example: "010" against "9"
// compares "10" with "9": 1.
int compareParts(const QString &a, const QString &b)
{
    const QString x = significantDigits(a.isEmpty() ? QStringLiteral("0") : a);
    const QString y = significantDigits(b.isEmpty() ? QStringLiteral("0") : b);
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return x.compare(y);
}

} // namespace

Answer Answer::fromIni(const IniStore &ini)
{
    Answer answer;
    answer.fileName = ini.readString(Section, QStringLiteral("FileName"));
    // A missing size reads as -1, which isUsable refuses.
    answer.fileSize = ini.readInteger64(Section, QStringLiteral("FileSize"), -1);
    answer.md5Hash = ini.readString(Section, QStringLiteral("MD5Hash"));
    answer.currentRelease = ini.readString(Section, QStringLiteral("CurrentRelease"));
    return answer;
}

bool Answer::isUsable() const
{
    // The release must be above "0", so "0" and "0.0.0" are unusable.
    return !plainFileName(fileName).isEmpty() && fileSize > 0 && !md5Hash.trimmed().isEmpty() &&
           isVersion(currentRelease) && compareVersions(currentRelease, QStringLiteral("0")) > 0;
}

bool isVersion(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    for (const QString &part : parts)
        if (!isDigits(part))
            return false;
    return true;
}

int compareVersions(const QString &a, const QString &b)
{
    // Missing parts count as 0, so "1.2" equals "1.2.0", and "1.10" is newer than "1.9". The parts
    // are not checked for digits here.
    const QStringList x = a.trimmed().split(QLatin1Char('.'));
    const QStringList y = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < qMax(x.size(), y.size()); ++i) {
        const int order = compareParts(x.value(i), y.value(i));
        if (order != 0)
            return order;
    }
    return 0;
}

bool isNewerRelease(const QString &ownVersion, const QString &release)
{
    // False when either text is no version, so a malformed release never counts as newer.
    return isVersion(ownVersion) && isVersion(release) && compareVersions(ownVersion, release) < 0;
}

QString fileSizeText(qint64 bytes)
{
    // The divisions are in single precision; two decimals hide the difference.
    const float n = float(bytes);
    // The thresholds are strict. Example: exactly 1048576 bytes gives "1024.00Kb", 1536 gives
    // "1.50Kb", and 1023 gives "1023 bytes".
    if (bytes > 1073741824)
        return QString::asprintf("%.02f", double(n / 1024 / 1024 / 1024)) + QStringLiteral("Gb");
    if (bytes > 1048576)
        return QString::asprintf("%.02f", double(n / 1024 / 1024)) + QStringLiteral("Mb");
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" bytes");
    return QString::asprintf("%.02f", double(n / 1024)) + QStringLiteral("Kb");
}

QString plainFileName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString plain;
    // C0 and C1 controls and DEL never belong in a file name.
    for (const QChar c : name)
        if (c.unicode() >= 0x20 && !(c.unicode() >= 0x7f && c.unicode() <= 0x9f) &&
            !forbidden.contains(c))
            plain += c;
    // Dots and blanks at the start, in any mix, would hide the file.
    qsizetype start = 0;
    while (start < plain.size() &&
           (plain.at(start) == QLatin1Char('.') || plain.at(start).isSpace()))
        ++start;
    // Example: ". .hidden " becomes "hidden"; trimmed also drops trailing blanks.
    return plain.mid(start).trimmed();
}

QString numberedFileName(const QString &name, int copy)
{
    if (copy <= 1)
        return name;
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A ".tar" part just before the last suffix joins it, so "tool.tar.gz" with copy 2 gives "tool
    // (2).tar.gz" and "tool.zip" with copy 3 gives "tool (3).zip".
    const qsizetype tar = dot > 0 ? name.lastIndexOf(QLatin1Char('.'), dot - 1) : -1;
    if (tar > 0 &&
        name.mid(tar, dot - tar).compare(QLatin1String(".tar"), Qt::CaseInsensitive) == 0)
        dot = tar;
    // A leading dot starts no suffix: ".profile" would otherwise become " (2).profile".
    if (dot <= 0)
        dot = name.size();
    return name.left(dot) + QStringLiteral(" (%1)").arg(copy) + name.mid(dot);
}

bool digestMatches(const QString &expected, const QString &actual)
{
    const QString wanted = expected.trimmed();
    // Only expected is trimmed; actual must equal it exactly, letter case included, and neither
    // may be empty.
    return !wanted.isEmpty() && !actual.isEmpty() && wanted == actual;
}

QString answerFolder(const QString &temporaryFolder, const QString &programFolder)
{
    const QString folder = AppFolders::withTrailingSeparator(temporaryFolder);
    // A one-character result, such as a lone separator, is refused, and so is a path that is not
    // an existing folder; the program folder is then used.
    if (folder.size() > 1 && QFileInfo(folder).isDir())
        return folder;
    return AppFolders::withTrailingSeparator(programFolder);
}

QUrl requestUrl(const QString &serviceURL, const char *path)
{
    QString base = serviceURL.trimmed();
    if (base.isEmpty())
        return {};
    if (!base.contains(QStringLiteral("://")))
        base.prepend(QStringLiteral("https://"));
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1String(path));
}

QString userAgent(const QString &version)
{
    return QStringLiteral("Tarvane/") + version;
}

} // namespace WebUpdate

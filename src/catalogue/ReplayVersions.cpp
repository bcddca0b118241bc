// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ReplayVersions.h"

#include "catalogue/MprRow.h"
#include "catalogue/SprRow.h"
#include "replay/GameVersion.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace ReplayVersions {

namespace {

using Version = GameVersion;

// Orders and classifies game version texts. compareVersions() compares GameVersion keys when both
// texts parse, and otherwise falls back to compareByLetterAndNumber(). versionChoices() removes
// duplicates and sorts newest first, parsed versions before the others. hasExtendedResults()
// decides by major and minor, and for 0.5 by the letter and patch that follow.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Up to nine digits, so the number always fits; empty text reads as 0.
std::optional<qint64> wholeNumber(QStringView text)
{
    if (text.size() > 9 || !std::all_of(text.begin(), text.end(), isAsciiDigit))
        return std::nullopt;
    return text.isEmpty() ? 0 : text.toLongLong();
}

std::optional<Version> parse(const QString &text)
{
    return GameVersion::parse(text);
}

int sign(qint64 value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The letter-wise comparison of texts after "0.5", for versions of no known form.
int compareByLetterAndNumber(QString a, QString b)
{
    // Example: "0.5Q12" and "0.5Q3" become "Q12" and "Q3"; the first letters match, every Q is
    // removed, and 12 against 3 gives 1.
    a.remove(QLatin1String("0.5"), Qt::CaseInsensitive);
    b.remove(QLatin1String("0.5"), Qt::CaseInsensitive);
    const int firstA = a.isEmpty() ? -1 : a.at(0).unicode();
    const int firstB = b.isEmpty() ? -1 : b.at(0).unicode();
    if (firstA != firstB)
        return firstA < firstB ? -1 : 1;
    // Both texts empty after removing "0.5": equal.
    if (firstA < 0)
        return 0;
    const QChar first = a.at(0);
    a.remove(first, Qt::CaseInsensitive);
    b.remove(first, Qt::CaseInsensitive);
    const std::optional<qint64> numberA = wholeNumber(a);
    const std::optional<qint64> numberB = wholeNumber(b);
    if (numberA && numberB)
        return sign(*numberA - *numberB);
    // When either rest holds something other than up to nine digits, plain text order decides.
    return sign(a.compare(b));
}

} // namespace

int compareVersions(const QString &a, const QString &b)
{
    // Equal texts are equal without parsing either.
    if (a == b)
        return 0;
    const std::optional<Version> versionA = parse(a);
    const std::optional<Version> versionB = parse(b);
    if (!versionA || !versionB)
        return compareByLetterAndNumber(a, b);
    if (versionA->key() == versionB->key())
        return 0;
    return versionA->key() < versionB->key() ? -1 : 1;
}

bool isObsolete(const QString &version, bool highlightActive, const QString &minimumVersion)
{
    // A version equal to the minimum counts as obsolete too; an empty version or an inactive
    // highlight never does.
    return highlightActive && !version.isEmpty() && compareVersions(version, minimumVersion) <= 0;
}

QStringList collectVersions(const std::vector<SprRow> &sprRows, const std::vector<MprRow> &mprRows)
{
    QStringList versions;
    for (const SprRow &row : sprRows) {
        if (!row.version.isEmpty())
            versions.append(row.version);
    }
    for (const MprRow &row : mprRows) {
        if (!row.version.isEmpty())
            versions.append(row.version);
    }
    return versions;
}

QStringList versionChoices(const QStringList &versions)
{
    QStringList choices;
    QSet<QString> seen;
    for (const QString &version : versions) {
        if (!seen.contains(version)) {
            seen.insert(version);
            choices.append(version);
        }
    }
    // A strict order even for odd texts: versions of the known form above all others.
    std::sort(choices.begin(), choices.end(), [](const QString &a, const QString &b) {
        const std::optional<Version> versionA = parse(a);
        const std::optional<Version> versionB = parse(b);
        if (versionA && versionB && versionA->key() != versionB->key())
            return versionA->key() > versionB->key();
        if (bool(versionA) != bool(versionB))
            return bool(versionA);
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded > 0 : a.compare(b) > 0;
    });
    return choices;
}

bool hasExtendedResults(const QString &gameVersion)
{
    if (const std::optional<Version> version = parse(gameVersion)) {
        // A parsed version other than 0.5 decides by major and minor alone; a parsed 0.5, or an
        // unparsed text starting with "0.5", goes on to the letter.
        if (version->major != 0 || version->minor != 5)
            return std::tie(version->major, version->minor) > std::tuple(0, 5);
    } else if (!gameVersion.startsWith(QLatin1String("0.5"))) {
        return false;
    }
    // 0.5: from the letter X with patch 9 on.
    if (gameVersion.size() < 4)
        return false;
    // The character right after "0.5". Example: "0.5X10" has letter X and patch 10, so it is true;
    // "0.5W9" is false; "0.5Y" is true; "0.5X" has no patch and is false.
    const QChar letter = gameVersion.at(3);
    if (letter != QLatin1Char('X'))
        return letter > QLatin1Char('X');
    const std::optional<qint64> patch = wholeNumber(QStringView(gameVersion).mid(4));
    return patch && !gameVersion.mid(4).isEmpty() && *patch >= 9;
}

} // namespace ReplayVersions

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/RowSearch.h"

#include "catalogue/MprRow.h"
#include "catalogue/RafRow.h"
#include "catalogue/SprRow.h"
#include "replay/FileAccess.h"
#include "replay/ReplayRecords.h"
#include "replay/ValueTexts.h"

namespace RowSearch {

namespace {

// Any code unit of 0x80 or above makes the text non-ASCII. An empty text counts as ASCII.
bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// These are the three Unicode mark categories, which decomposition splits off as accents. For
// example, "č" decomposes to "c" plus a combining caron, and the caron is a Mark_NonSpacing
// character.
bool isMark(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Line breaks separate the texts of a row, so none may come from a text itself. The texts are
// joined first and folded once: a build folds tens of thousands of rows.
void append(QString &out, QStringView text)
{
    // The separator goes only between texts, so the result never starts with a line break. An
    // empty text still adds its own line, so the file name stays on the first line, and withFile
    // relies on that.
    if (!out.isEmpty())
        out += QLatin1Char('\n');
    const qsizetype start = out.size();
    out += text;
    // Only the part just appended is scanned, which leaves the separators added before it intact.
    for (qsizetype i = start; i < out.size(); ++i) {
        if (out.at(i) == QLatin1Char('\n'))
            out[i] = QLatin1Char(' ');
    }
}

} // namespace

// ASCII text takes toLower, which for ASCII gives the same result as case folding. Other text is
// decomposed, its marks are dropped and the rest is case-folded, so "Čeřovský" becomes "cerovsky".
QString folded(QStringView text)
{
    // Names and codes are mostly plain ASCII, which needs no decomposition.
    if (isAscii(text))
        return text.toString().toLower();
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (!isMark(c))
            kept += c;
    }
    return kept.toCaseFolded();
}

QStringList queryWords(QStringView query)
{
    const QString text = folded(query);
    QStringList words;
    qsizetype start = 0;
    // The loop runs one step past the end so that a word ending the text is closed as well. Any
    // whitespace character separates words, and runs of blanks give no empty words.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        if (i > start) {
            const QString word = text.mid(start, i - start);
            // Repeated words are kept once. For example, "fz5  FZ5 bl1" gives "fz5" and "bl1".
            if (!words.contains(word))
                words.append(word);
        }
        start = i + 1;
    }
    return words;
}

// Each word matches as a substring, so "xr" is found in "xrt". Words hold no whitespace and texts
// are separated by line breaks, so no match can run across two texts.
bool matches(const QString &searchText, const QStringList &words)
{
    for (const QString &word : words) {
        if (!searchText.contains(word))
            return false;
    }
    return true;
}

QString sprText(const SprRow &row, const QString &note)
{
    QString text;
    // The reservation is only an estimate of the row's text length, made to avoid growing the
    // string while appending.
    text.reserve(160 + note.size());
    append(text, FileAccess::shownText(row.file));
    append(text, row.user);
    append(text, row.username);
    append(text, ValueTexts::stripColourCodes(row.playerName));
    append(text, row.car);
    append(text, row.track);
    append(text, row.version);
    append(text, note);
    return folded(text);
}

QString mprText(const MprRow &row, const QList<QStringView> &resultLines)
{
    QString text;
    append(text, FileAccess::shownText(row.file));
    append(text, row.user);
    append(text, row.username);
    append(text, ValueTexts::stripColourCodes(row.playerName));
    append(text, row.car);
    append(text, row.track);
    append(text, row.version);
    for (const QStringView line : resultLines) {
        const std::optional<ResultLine::Texts> driver = ResultLine::textsOf(line);
        // A result line whose texts cannot be read adds nothing to the search text.
        if (!driver)
            continue;
        append(text, driver->username.trimmed());
        append(text, ValueTexts::stripColourCodes(driver->playerName.toString()));
    }
    return folded(text);
}

QString rafText(const RafRow &row, const QString &note)
{
    QString text;
    append(text, FileAccess::shownText(row.file));
    append(text, ValueTexts::stripColourCodes(row.playerName));
    append(text, row.car);
    append(text, row.carName);
    append(text, row.track);
    append(text, row.venue);
    append(text, row.configName);
    append(text, row.version);
    append(text, row.damage);
    append(text, note);
    return folded(text);
}

// Only the new file name is folded. Everything from the old first line break onward is copied as
// it is, because it was folded already. If the old text has no line break, the result is the new
// file name alone.
QString withFile(const QString &searchText, const QString &file)
{
    QString text;
    append(text, FileAccess::shownText(file));
    text = folded(text);
    const qsizetype end = searchText.indexOf(QLatin1Char('\n'));
    if (end >= 0)
        text += QStringView(searchText).mid(end);
    return text;
}

} // namespace RowSearch

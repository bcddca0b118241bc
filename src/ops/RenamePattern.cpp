// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/RenamePattern.h"

#include "catalogue/LapTimeComparison.h"
#include "catalogue/MprRow.h"
#include "catalogue/SprReferenceColumns.h"
#include "catalogue/SprRow.h"
#include "replay/FileAccess.h"
#include "replay/ValueTexts.h"

#include <QSet>

#include <cerrno>
#include <cstring>

namespace RenamePattern {

namespace {

// Every field without a value is written as this text, the same one ValueTexts uses when there is
// no time.
const QString Missing = ValueTexts::NoTime;

// The names accepted between braces; problem() checks against this list and its message lists them
// in this order.
const QStringList Fields = {
    QStringLiteral("user"),      QStringLiteral("player"),  QStringLiteral("track"),
    QStringLiteral("trackname"), QStringLiteral("car"),     QStringLiteral("lap"),
    QStringLiteral("date"),      QStringLiteral("version"), QStringLiteral("n")};

QString orMissing(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Trimming first means a value of spaces alone also counts as missing.
    return trimmed.isEmpty() ? Missing : trimmed;
}

// What Windows, and so the game, cannot have in a file name, and what no name should hold.
bool isUnsafe(QChar c)
{
    // Both path separators are among these, so no value can add a folder to the new name.
    switch (c.unicode()) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        break;
    }
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

QString safe(QString text)
{
    // Characters are replaced, not dropped, so "a/b" becomes "a_b".
    for (QChar &c : text) {
        if (isUnsafe(c))
            c = QLatin1Char('_');
    }
    return text;
}

// Compares the field against each name in turn; anything unmatched, which after problem() can only
// be "n", gives the number.
QString valueOf(const QString &field, const RenameFields &fields, int n)
{
    if (field == QLatin1String("user"))
        return fields.user;
    if (field == QLatin1String("player"))
        return orMissing(ValueTexts::stripColourCodes(fields.player));
    if (field == QLatin1String("track"))
        return fields.track;
    if (field == QLatin1String("trackname"))
        return fields.trackName;
    if (field == QLatin1String("car"))
        return fields.car;
    if (field == QLatin1String("lap")) {
        const std::optional<qint64> ms = LapTimeComparison::signedTimeMs(fields.lap);
        // A lap that does not parse, or parses to zero or less, is written as Missing.
        return ms && *ms > 0 ? ValueTexts::lapDigits(*ms) : Missing;
    }
    if (field == QLatin1String("date"))
        return fields.date.isValid() ? fields.date.toString(QStringLiteral("yyyy-MM-dd")) : Missing;
    if (field == QLatin1String("version"))
        return fields.version;
    return QString::number(n);
}

// The extension the file keeps, its dot included; none for a name without one.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Requiring dot > 0 means a name whose only dot is its first character, such as ".spr", has no
    // extension; "race.v2.spr" gives ".spr".
    return dot > 0 ? name.mid(dot) : QString();
}

// "name (k).ext" from "name.ext".
QString counted(const QString &name, int k)
{
    // k of 1 is the name itself, so counting starts at " (2)": "race.spr" with k 3 becomes "race
    // (3).spr".
    if (k < 2)
        return name;
    const QString extension = extensionOf(name);
    return name.left(name.size() - extension.size()) + QStringLiteral(" (%1)").arg(k) + extension;
}

// The game's names under Wine and Windows ignore letter case, so neither may a batch.
QString batchKey(const QString &name)
{
    return name.toCaseFolded();
}

RenameFields commonFields(const QString &username, const QString &playerName,
                          const QString &carName, const QString &trackName, const QString &lap,
                          const QDate &date, const QString &version, ReferenceData &reference,
                          const QString &carInfoPath, const QString &trackInfoPath)
{
    // Track and car names are turned into their short codes through the reference files; a code
    // that comes back blank becomes Missing through orMissing.
    SprReferenceColumns codes(reference, carInfoPath, trackInfoPath);
    RenameFields fields;
    // Without a user name, the player name with its colour codes removed is used.
    fields.user =
        orMissing(username.isEmpty() ? ValueTexts::stripColourCodes(playerName) : username);
    // The player name keeps its colour codes here; valueOf strips them when {player} is used.
    fields.player = playerName;
    fields.track = orMissing(codes.trackCode(trackName));
    fields.trackName = orMissing(trackName);
    // A car already shown as Missing is not looked up.
    fields.car = orMissing(carName == Missing ? QString() : codes.carCode(carName));
    fields.lap = lap;
    fields.date = date;
    fields.version = orMissing(version);
    return fields;
}

} // namespace

QStringList fieldNames()
{
    return Fields;
}

QString problem(const QString &pattern)
{
    // A blank pattern is refused; then each "{" must close and name a known field, so
    // "{track}_{x}" reports {x}, while a lone "}" is plain text.
    if (pattern.trimmed().isEmpty())
        return QStringLiteral("the pattern is empty");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) != QLatin1Char('{'))
            continue;
        const qsizetype end = pattern.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0)
            return QStringLiteral("\"{\" without \"}\" in the pattern");
        const QString field = pattern.mid(i + 1, end - i - 1);
        if (!Fields.contains(field))
            return QStringLiteral("unknown field {%1}; the fields are {%2}")
                .arg(field, Fields.join(QStringLiteral("}, {")));
        // Skips to the closing brace; the text between fields is not checked here, as newName
        // replaces unsafe characters later.
        i = end;
    }
    return {};
}

RenameFields fieldsOf(const SprRow &row, ReferenceData &reference, const QString &carInfoPath,
                      const QString &trackInfoPath)
{
    return commonFields(row.username, row.playerName, row.car, row.track, row.blt, row.date,
                        row.version, reference, carInfoPath, trackInfoPath);
}

RenameFields fieldsOf(const MprRow &row, ReferenceData &reference, const QString &carInfoPath,
                      const QString &trackInfoPath)
{
    // A race is named after its winner.
    return commonFields(row.username, row.playerName, row.car, row.track, row.blt, row.date,
                        row.version, reference, carInfoPath, trackInfoPath);
}

QString newName(const QString &pattern, const RenameFields &fields, int n, const QString &oldName)
{
    QString stem;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A "{" with no later "}" is copied as plain text rather than refused.
        const qsizetype end =
            pattern.at(i) == QLatin1Char('{') ? pattern.indexOf(QLatin1Char('}'), i + 1) : -1;
        if (end < 0) {
            stem += pattern.at(i);
            continue;
        }
        stem += valueOf(pattern.mid(i + 1, end - i - 1), fields, n);
        i = end;
    }
    // Replacement runs after all values are in, so a slash from a value or from the pattern itself
    // becomes "_"; trimming then drops spaces at the ends.
    stem = safe(stem).trimmed();
    // Names of dots alone are the folder's own.
    if (stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String(".."))
        stem = QStringLiteral("_");
    // The old extension is kept: pattern "{track}-{car}" with BL1 and XRT turns "x.spr" into
    // "BL1-XRT.spr".
    return stem + extensionOf(oldName);
}

QList<Step> preview(const QString &pattern, const QString &folder, const QList<Source> &sources)
{
    QList<Step> steps;
    // An invalid pattern gives no steps at all, never a partial preview.
    if (!problem(pattern).isEmpty())
        return steps;
    // Every name of the folder, letter case aside, and those given in this batch.
    QSet<QString> given;
    // The set starts with every current name in the folder, the sources' own included, so no step
    // can take another source's present name even if that source is renamed too.
    FileAccess::listFolder(folder, [&given](const QByteArray &name) {
        given.insert(batchKey(FileAccess::decodeName(name)));
        return false;
    });
    int n = 0;
    for (const Source &source : sources) {
        Step step;
        step.oldName = source.file;
        ++n;
        // A source's own number wins; otherwise it gets its 1-based place in the batch.
        const QString wanted =
            newName(pattern, source.fields, source.number > 0 ? source.number : n, source.file);
        // With "BL1.spr" taken, the loop tries "BL1 (2).spr", "BL1 (3).spr" and on, until a free
        // name or the file's own name comes up; it has no upper bound.
        for (int k = 1;; ++k) {
            const QString name = counted(wanted, k);
            // The file may keep its own name; any other file's name is taken.
            if (name == source.file) {
                step.newName = name;
                break;
            }
            if (!given.contains(batchKey(name)) && !FileAccess::nameTaken(folder + name)) {
                step.newName = name;
                break;
            }
        }
        // Recording the chosen name makes a later source that wants the same name move on to the
        // next counter.
        given.insert(batchKey(step.newName));
        steps.append(step);
    }
    return steps;
}

QList<Outcome> apply(const QString &folder, const QList<Step> &steps)
{
    QList<Outcome> outcomes;
    for (const Step &step : steps) {
        Outcome outcome;
        outcome.step = step;
        // An unchanged name is reported with renamed false and no reason.
        if (step.newName == step.oldName) {
            outcomes.append(outcome);
            continue;
        }
        const QString base = step.newName;
        // A name taken since the preview moves on to the next counter; none is ever replaced.
        for (int k = 1; k < 1000; ++k) {
            // Up to 999 names are tried; counted() adds to a name that may already carry a
            // counter, so "BL1 (2).spr" can become "BL1 (2) (2).spr".
            const QString name = k == 1 ? base : counted(base, k);
            // The rename never replaces a file; when it fails, errno tells why.
            if (FileAccess::renameNoReplace(folder + step.oldName, folder + name)) {
                outcome.step.newName = name;
                outcome.renamed = true;
                break;
            }
            // Any error other than an existing name ends this step with the system's message.
            if (errno != EEXIST) {
                outcome.reason = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            // Kept in case every name tried is taken, so the outcome then says the name exists.
            outcome.reason = QString::fromLocal8Bit(std::strerror(EEXIST));
        }
        // A success after some taken names clears the leftover message.
        if (outcome.renamed)
            outcome.reason.clear();
        outcomes.append(outcome);
    }
    return outcomes;
}

} // namespace RenamePattern

// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion of the world-record and personal-best answers into wr.ini and pb.ini.
#include "base/IniStore.h"
#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "lfsworld/LFSWorldTables.h"
#include "replay/GameText.h"
#include "replay/ReferenceData.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString CategoryWR = LogCategory::LFSWorldModule + LogCategory::WRDownload;
const QString CategoryPB = LogCategory::LFSWorldModule + LogCategory::PBDataConvert;

// Track and car codes become section names; a character that the INI syntax gives a meaning
// would let a garbled answer corrupt the whole table.
bool isCode(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.isSpace() || c == QLatin1Char('[') || c == QLatin1Char(']') ||
            c == QLatin1Char('=') || c == QLatin1Char(';') || c.unicode() < 0x20)
            return false;
    return true;
}

// The service answers in plain ASCII; anything that is not UTF-8 is read as Latin-1 so no byte
// is lost.
QString decodeAnswer(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

LFSWConversion::Status readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return LFSWConversion::Status::ReadFailed;
    if (file.size() > LFSWorldTables::MaximumAnswerBytes)
        return LFSWConversion::Status::TooLarge;
    const QString text = decodeAnswer(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return LFSWConversion::Status::ReadFailed;
    lines = text.split(QLatin1Char('\n'));
    // A final line end does not start another line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return LFSWConversion::Status::Converted;
}

// Blank lines carry nothing; a line of only blanks is no record either.
bool isBlank(const QString &line)
{
    for (const QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// ini: the table; side: the table beside it (world-record splits), unused without sidePath.
using LineConverter = std::function<bool(const QStringList &fields, IniStore &ini, IniStore &side)>;

// noneAnswer: the service's whole answer when the racer has no records (empty: none); the
// table is then this racer's and empty.
LFSWConversion convert(const QString &rawPath, const QString &iniPath, const QString &sidePath,
                       UserInterface *progressBar, const LFSWLog &log, const QString &category,
                       const QString &rawName, const QString &loadedSuffix,
                       const QString &noneAnswer, const LineConverter &convertLine)
{
    const auto write = [&](const QString &message) {
        if (log)
            log(category, message);
    };
    LFSWConversion result;
    write(QStringLiteral("Loading ") + rawName + QStringLiteral(" (") + rawPath +
          QStringLiteral(")..."));
    QStringList lines;
    result.status = readLines(rawPath, lines);
    if (result.status != LFSWConversion::Status::Converted)
        return result;
    result.lines = int(lines.size());
    write(rawName + QStringLiteral(" loaded. (") + QString::number(lines.size()) + loadedSuffix);

    // Counted before any work, so an oversized answer costs no conversion.
    const qsizetype recordLines = std::count_if(lines.cbegin(), lines.cend(),
                                                [](const QString &line) { return !isBlank(line); });
    const bool none = !noneAnswer.isEmpty() && recordLines == 1 &&
                      *std::find_if(lines.cbegin(), lines.cend(), [](const QString &line) {
                          return !isBlank(line);
                      }) == noneAnswer;
    if (!none && (recordLines == 0 || recordLines > LFSWorldTables::MaximumRecords)) {
        result.status =
            recordLines == 0 ? LFSWConversion::Status::NoRecords : LFSWConversion::Status::TooLarge;
        return result;
    }

    if (progressBar)
        progressBar->startProgress(result.lines);
    // Built apart from the stored table: the old file stays until the new one is complete.
    IniStore ini;
    ini.setFileName(iniPath);
    IniStore side;
    side.setFileName(sidePath);
    result.status = LFSWConversion::Status::Converted;
    for (int n = 0; n < lines.size(); ++n) {
        if (progressBar)
            progressBar->stepProgress(1);
        const QString &line = lines.at(n);
        if (isBlank(line) || none)
            continue;
        if (!convertLine(LFSWorldTables::splitFields(line), ini, side)) {
            result.status = LFSWConversion::Status::NotData;
            result.badLine = n + 1;
            result.badText = line;
            break;
        }
    }

    if (result.converted()) {
        write(QStringLiteral("Updating INI file..."));
        // The side table goes first: should the table then fail, the old table stays, and
        // the look-ups take nothing from side records that do not match it.
        if (!sidePath.isEmpty() && !side.save()) {
            result.status = LFSWConversion::Status::WriteFailed;
            result.failedPath = sidePath;
        } else if (ini.save()) {
            result.records = int(ini.sections().size());
            write(QStringLiteral("INI file written."));
        } else {
            result.status = LFSWConversion::Status::WriteFailed;
            result.failedPath = iniPath;
        }
    }
    if (progressBar)
        progressBar->hideProgress();
    return result;
}

} // namespace

bool LFSWorldTables::isTime(const QString &text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString LFSWorldTables::racerName(const QStringList &fields, int first)
{
    const QString name = fields.mid(first).join(QLatin1Char(' '));
    // An answer that was not UTF-8 was read byte for byte, so its bytes come back whole.
    for (const QChar c : name)
        if (c.unicode() > 0xFF)
            return name;
    return GameText::decode(name.toLatin1());
}

QStringList LFSWorldTables::splitFields(const QString &line)
{
    QStringList fields;
    QString field;
    qsizetype i = 0;
    const qsizetype size = line.size();
    while (true) {
        field.clear();
        if (i < size && line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < size) {
                if (line.at(i) == QLatin1Char('"')) {
                    if (i + 1 < size && line.at(i + 1) == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i++);
            }
        }
        // Text after a closing mark stays part of the field rather than being lost.
        while (i < size && line.at(i) != QLatin1Char(' '))
            field += line.at(i++);
        fields.append(field);
        if (i >= size)
            break;
        ++i; // the blank that ended the field; one at the very end leaves an empty last field
    }
    return fields;
}

LFSWConversion LFSWorldTables::convertWorldRecords(const QString &rawPath, const QString &iniPath,
                                                   const QString &splitsPath,
                                                   UserInterface *progressBar,
                                                   const QString &trackInfoPath,
                                                   ReferenceData &reference, const LFSWLog &log)
{
    const LineConverter line = [&](const QStringList &f, IniStore &ini, IniStore &splits) {
        if (f.size() < 9 || !isCode(f.at(1)) || !isCode(f.at(2)) ||
            !LFSWorldTables::isTime(f.at(6)))
            return false;
        const QString section = f.at(1) + QLatin1Char('.') + f.at(2);
        ini.writeString(section, QStringLiteral("ID"), f.at(0));
        ini.writeString(section, QStringLiteral("Track"),
                        reference.getTrackNameByLFSWCode(f.at(1), trackInfoPath));
        ini.writeString(section, QStringLiteral("Car"), f.at(2));
        ini.writeString(section, QStringLiteral("Time"), f.at(6));
        ini.writeString(section, QStringLiteral("Flags"), f.at(7));
        // The holder's name is the last field and may itself hold blanks.
        ini.writeString(section, QStringLiteral("Username"), f.mid(8).join(QLatin1Char(' ')));
        ini.writeString(section, QStringLiteral("Benchmark"),
                        formatTimeMs(benchmarkTime(f.at(6).toLongLong())));
        // Fields 3 to 5 are the splits before the lap; a track with fewer split points sends 0
        // for the ones it lacks. A later line for the section replaces the splits too.
        splits.eraseSection(section);
        for (int n = 1; n <= 3; ++n) {
            const QString &split = f.at(2 + n);
            if (!LFSWorldTables::isTime(split) || split.toLongLong() == 0)
                break;
            if (n == 1) {
                // Ties the splits to this record: wr.ini of another update does not match.
                splits.writeString(section, QStringLiteral("ID"), f.at(0));
                splits.writeString(section, QStringLiteral("Time"), f.at(6));
            }
            splits.writeString(section, QStringLiteral("Split%1").arg(n), split);
        }
        return true;
    };
    return convert(rawPath, iniPath, splitsPath, progressBar, log, CategoryWR,
                   QStringLiteral("wr.tmp"), QStringLiteral(" lines)"), {}, line);
}

LFSWConversion LFSWorldTables::convertPersonalBests(const QString &rawPath, const QString &iniPath,
                                                    UserInterface *progressBar, const LFSWLog &log)
{
    const LineConverter line = [](const QStringList &f, IniStore &ini, IniStore &) {
        if (f.size() < 4 || !isCode(f.at(0)) || !isCode(f.at(1)) ||
            !LFSWorldTables::isTime(f.at(2)))
            return false;
        const QString section = f.at(0) + QLatin1Char('.') + f.at(1);
        ini.writeString(section, QStringLiteral("Track"), f.at(0));
        ini.writeString(section, QStringLiteral("Car"), f.at(1));
        ini.writeString(section, QStringLiteral("Time"), f.at(2));
        ini.writeString(section, QStringLiteral("Laps"), f.at(3));
        return true;
    };
    return convert(rawPath, iniPath, {}, progressBar, log, CategoryPB, QStringLiteral("pb.tmp"),
                   QStringLiteral(" lines)"), QStringLiteral("pb: racer has no pbs"), line);
}

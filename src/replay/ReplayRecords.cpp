// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReplayRecords.h"

#include "replay/PlainNumber.h"

#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <optional>

namespace {

const QChar LineFeed(u'\n');
const QChar Tab(u'\t');
const QLatin1String CrLf("\r\n");

// Pieces of a text that point into it: a record is read without a temporary string per line.
using Pieces = QVarLengthArray<QStringView, 24>;

// Where the next separator is at or after `from`, or the text's end. Fields are short, and a list
// build reads hundreds of thousands of them: eight characters are compared at a time where the
// processor can, with no call per field.
qsizetype nextSeparator(QStringView text, qsizetype from, char16_t separator)
{
    const char16_t *const data = text.utf16();
    const qsizetype size = text.size();
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(separator));
    for (; from + 8 <= size; from += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted));
        if (found != 0)
            return from + (__builtin_ctz(static_cast<unsigned>(found)) >> 1);
    }
#endif
    for (; from < size; ++from) {
        if (data[from] == separator)
            return from;
    }
    return size;
}

Pieces splitPieces(QStringView text, QChar separator)
{
    // Every piece, empty ones included.
    Pieces pieces;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = nextSeparator(text, start, separator.unicode());
        pieces.append(text.sliced(start, end - start));
        if (end == text.size())
            return pieces;
        start = end + 1;
    }
}

// Each cached line ends with an LF, so the split leaves one empty piece behind the last line;
// a fresh record may have been given a final LF too.
Pieces recordLines(const QString &text, int freshCount, int cachedCount)
{
    Pieces lines = splitPieces(text, LineFeed);
    if ((lines.size() == freshCount + 1 || lines.size() == cachedCount + 1) &&
        lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString joinRecord(const QStringList &lines, bool fromCache)
{
    return fromCache ? lines.join(LineFeed) + LineFeed : lines.join(LineFeed);
}

// Reads the numeric lines in turn; one bad number spoils the whole record.
class NumberReader final
{
public:
    int toInt(QStringView text)
    {
        if (const std::optional<int> plain = plainDecimal<int>(text))
            return *plain;
        bool ok = false;
        const int value = text.toInt(&ok);
        m_ok = m_ok && ok;
        return value;
    }
    qint64 toInt64(QStringView text)
    {
        if (const std::optional<qint64> plain = plainDecimal<qint64>(text))
            return *plain;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        m_ok = m_ok && ok;
        return value;
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok = true;
};

// The texts of a record's fields, in table order.
template <typename Record, std::size_t N>
QStringList fieldTexts(const Record &record, const std::array<RecordField<Record>, N> &fields,
                       qsizetype extra = 0)
{
    QStringList texts;
    texts.reserve(qsizetype(N) + extra);
    for (const RecordField<Record> &field : fields) {
        if (field.number)
            texts.append(QString::number(record.*field.number));
        else if (field.wide)
            texts.append(QString::number(record.*field.wide));
        else
            texts.append(record.*field.text);
    }
    return texts;
}

// Fills the fields from the first N texts; one bad number spoils the whole record.
template <typename Record, std::size_t N>
void readFields(const Pieces &texts, const std::array<RecordField<Record>, N> &fields,
                Record &record, NumberReader &numbers)
{
    for (std::size_t i = 0; i < N; ++i) {
        const RecordField<Record> &field = fields[i];
        if (field.number)
            record.*field.number = numbers.toInt(texts.at(qsizetype(i)));
        else if (field.wide)
            record.*field.wide = numbers.toInt64(texts.at(qsizetype(i)));
        else
            record.*field.text = texts.at(qsizetype(i)).toString();
    }
}

// The line form of a replay record: its fields, then size and date when it came from the cache.
template <typename Record> QStringList recordToLines(const Record &record)
{
    QStringList lines = fieldTexts(record, Record::fields(), 2);
    if (record.fromCache)
        lines << QString::number(record.fileSize) << record.date;
    return lines;
}

template <typename Record> std::optional<Record> recordFromText(const QString &text)
{
    const Pieces lines = recordLines(text, Record::FreshLineCount, Record::CachedLineCount);
    if (lines.size() != Record::FreshLineCount && lines.size() != Record::CachedLineCount)
        return std::nullopt;

    NumberReader numbers;
    Record record;
    readFields(lines, Record::fields(), record, numbers);
    if (lines.size() == Record::CachedLineCount) {
        record.fromCache = true;
        record.fileSize = numbers.toInt64(lines.at(Record::FreshLineCount));
        record.date = lines.at(Record::FreshLineCount + 1).toString();
    }
    if (!numbers.ok())
        return std::nullopt;
    return record;
}

} // namespace

const std::array<RecordField<SprRecord>, SprRecord::FreshLineCount> &SprRecord::fields()
{
    static constexpr std::array<RecordField<SprRecord>, FreshLineCount> table{{
        {"FileName", &SprRecord::fileName},
        {"IsHLVC", &SprRecord::isHLVC},
        {"Username", &SprRecord::username},
        {"Car", &SprRecord::car},
        {"GameVersion", &SprRecord::gameVersion},
        {"Track", &SprRecord::track},
        {"TrackConfig", &SprRecord::trackConfig},
        {"TrackReversed", &SprRecord::trackReversed},
        {"Weather", &SprRecord::weather},
        {"BestLap", &SprRecord::bestLap},
        {"NumSplits", &SprRecord::numSplits},
        {"TrackFullName", &SprRecord::trackFullName},
        {"BestLapTime", &SprRecord::bestLapTime},
        {"SplitTimes", &SprRecord::splitTimes},
        {"Wind", &SprRecord::wind},
        {"NumCars", &SprRecord::numCars},
        {"SkillLevel", &SprRecord::skillLevel},
        {"NumLapsHours", &SprRecord::numLapsHours},
        {"PlayerName", &SprRecord::playerName},
        {"MD5", &SprRecord::md5},
    }};
    return table;
}

QStringList SprRecord::toLines() const
{
    return recordToLines(*this);
}

QString SprRecord::toText() const
{
    return joinRecord(toLines(), fromCache);
}

std::optional<SprRecord> SprRecord::fromText(const QString &text)
{
    return recordFromText<SprRecord>(text);
}

const std::array<RecordField<MprRecord>, MprRecord::FreshLineCount> &MprRecord::fields()
{
    static constexpr std::array<RecordField<MprRecord>, FreshLineCount> table{{
        {"FileName", &MprRecord::fileName},
        {"MidRaceJoin", &MprRecord::midRaceJoin},
        {"NumLapsHours", &MprRecord::numLapsHours},
        {"SkillLevel", &MprRecord::skillLevel},
        {"Wind", &MprRecord::wind},
        {"NumRaceStarters", &MprRecord::numRaceStarters},
        {"GameVersion", &MprRecord::gameVersion},
        {"Track", &MprRecord::track},
        {"TrackConfig", &MprRecord::trackConfig},
        {"TrackReversed", &MprRecord::trackReversed},
        {"Weather", &MprRecord::weather},
        {"NumRaceFinishers", &MprRecord::numRaceFinishers},
        {"TrackFullName", &MprRecord::trackFullName},
        {"RaceStart", &MprRecord::raceStart},
    }};
    return table;
}

QStringList MprRecord::toLines() const
{
    return recordToLines(*this);
}

QString MprRecord::toText() const
{
    return joinRecord(toLines(), fromCache);
}

std::optional<MprRecord> MprRecord::fromText(const QString &text)
{
    return recordFromText<MprRecord>(text);
}

const std::array<RecordField<RafRecord>, RafRecord::FreshLineCount> &RafRecord::fields()
{
    static constexpr std::array<RecordField<RafRecord>, FreshLineCount> table{{
        {"FileName", &RafRecord::fileName},
        {"Damage", &RafRecord::damage},
        {"PlayerName", &RafRecord::playerName},
        {"Car", &RafRecord::car},
        {"CarName", &RafRecord::carName},
        {"TrackCode", &RafRecord::trackCode},
        {"Venue", &RafRecord::venue},
        {"ConfigName", &RafRecord::configName},
        {"Weather", &RafRecord::weather},
        {"GameVersion", &RafRecord::gameVersion},
        {"Hotlap", &RafRecord::hotlap},
        {"Splits", &RafRecord::splits},
        {"IntervalMs", &RafRecord::intervalMs},
        {"Frames", &RafRecord::frames},
        {"TrackLength", &RafRecord::trackLength},
        {"MD5", &RafRecord::md5},
        {"Wheels", &RafRecord::wheels},
    }};
    return table;
}

QStringList RafRecord::toLines() const
{
    return recordToLines(*this);
}

QString RafRecord::toText() const
{
    return joinRecord(toLines(), fromCache);
}

std::optional<RafRecord> RafRecord::fromText(const QString &text)
{
    return recordFromText<RafRecord>(text);
}

// The results cache keeps the whole text of a race; the names only label the fields.
const std::array<RecordField<ResultLine>, ResultLine::FieldCount> &ResultLine::fields()
{
    static constexpr std::array<RecordField<ResultLine>, FieldCount> table{{
        {"PlayerName", &ResultLine::playerName},
        {"Text8", &ResultLine::text8},
        {"Car", &ResultLine::car},
        {"LapsCompleted", &ResultLine::lapsCompleted},
        {"Value62", &ResultLine::value62},
        {"Value64", &ResultLine::value64},
        {"PitStops", &ResultLine::pitStops},
        {"OverallTime", &ResultLine::overallTime},
        {"BestLapTime", &ResultLine::bestLapTime},
        {"Username", &ResultLine::username},
        {"StartPosition", &ResultLine::startPosition},
        {"HandicapMass", &ResultLine::handicapMass},
        {"IntakeRestriction", &ResultLine::intakeRestriction},
        {"Difference", &ResultLine::difference},
        {"Penalty", &ResultLine::penalty},
        {"PenaltySeconds", &ResultLine::penaltySeconds},
    }};
    return table;
}

QString ResultLine::toText() const
{
    return fieldTexts(*this, fields()).join(Tab);
}

std::optional<ResultLine> ResultLine::fromText(QStringView line)
{
    const Pieces texts = splitPieces(line, Tab);
    if (texts.size() != FieldCount)
        return std::nullopt;

    NumberReader numbers;
    ResultLine r;
    readFields(texts, fields(), r, numbers);
    if (!numbers.ok())
        return std::nullopt;
    return r;
}

std::optional<ResultLine::Texts> ResultLine::textsOf(QStringView line)
{
    // One walk over the line: the three texts are kept and the numbers only checked, with no
    // list of pieces in between; a list build reads every line of thousands of races this way.
    const std::array<RecordField<ResultLine>, FieldCount> &table = fields();
    Texts texts;
    NumberReader numbers;
    std::size_t field = 0;
    for (qsizetype start = 0, end = 0; end < line.size() || field == 0; start = end + 1) {
        end = nextSeparator(line, start, Tab.unicode());
        if (field == FieldCount)
            return std::nullopt;
        const QStringView piece = line.sliced(start, end - start);
        // Positions in the line order of fields().
        if (field == 0)
            texts.playerName = piece;
        else if (field == 2)
            texts.car = piece;
        else if (field == 9)
            texts.username = piece;
        else if (table[field].isNumber())
            numbers.toInt(piece);
        ++field;
    }
    if (field != FieldCount || !numbers.ok())
        return std::nullopt;
    return texts;
}

QString ResultLine::joinLines(const QList<ResultLine> &lines)
{
    QString text;
    for (const ResultLine &line : lines)
        text += line.toText() + CrLf;
    return text;
}

QStringList ResultLine::splitText(const QString &text)
{
    QStringList lines;
    for (const QStringView line : splitViews(text))
        lines.append(line.toString());
    return lines;
}

QList<QStringView> ResultLine::splitViews(QStringView text)
{
    // Lines end with CR LF; a lone LF or CR stays inside its line.
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype lf = text.indexOf(u'\n'); lf >= 0; lf = text.indexOf(u'\n', lf + 1)) {
        if (lf - 1 >= start && text.at(lf - 1) == u'\r') {
            lines.append(text.mid(start, lf - 1 - start));
            start = lf + 1;
        }
    }
    // The piece behind the last line end.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

std::optional<QList<ResultLine>> ResultLine::parseText(const QString &text)
{
    QList<ResultLine> result;
    for (const QString &piece : splitText(text)) {
        const std::optional<ResultLine> line = fromText(piece);
        if (!line)
            return std::nullopt;
        result.append(*line);
    }
    return result;
}

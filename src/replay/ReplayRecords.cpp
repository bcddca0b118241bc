#include "replay/ReplayRecords.h"

namespace {

const QChar LineFeed(u'\n');
const QChar Tab(u'\t');
const QLatin1String CrLf("\r\n");

// Each cached line ends with an LF, so the split leaves one empty piece behind the last line;
// a fresh record may have been given a final LF too.
QStringList recordLines(const QString &text, int freshCount, int cachedCount)
{
    QStringList lines = text.split(LineFeed);
    if ((lines.size() == freshCount + 1 || lines.size() == cachedCount + 1) &&
        lines.constLast().isEmpty())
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
    int toInt(const QString &text)
    {
        bool ok = false;
        const int value = text.toInt(&ok);
        m_ok = m_ok && ok;
        return value;
    }
    qint64 toInt64(const QString &text)
    {
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        m_ok = m_ok && ok;
        return value;
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok = true;
};

} // namespace

QStringList SprRecord::toLines() const
{
    QStringList lines{fileName,
                      QString::number(isHLVC),
                      username,
                      car,
                      gameVersion,
                      track,
                      QString::number(trackConfig),
                      QString::number(trackReversed),
                      QString::number(weather),
                      QString::number(bestLap),
                      QString::number(numSplits),
                      trackFullName,
                      bestLapTime,
                      splitTimes,
                      QString::number(wind),
                      QString::number(numCars),
                      QString::number(skillLevel),
                      QString::number(numLapsHours),
                      playerName,
                      md5};
    if (fromCache)
        lines << QString::number(fileSize) << date;
    return lines;
}

QString SprRecord::toText() const
{
    return joinRecord(toLines(), fromCache);
}

std::optional<SprRecord> SprRecord::fromText(const QString &text)
{
    const QStringList lines = recordLines(text, FreshLineCount, CachedLineCount);
    if (lines.size() != FreshLineCount && lines.size() != CachedLineCount)
        return std::nullopt;

    NumberReader n;
    SprRecord r;
    r.fileName = lines.at(0);
    r.isHLVC = n.toInt(lines.at(1));
    r.username = lines.at(2);
    r.car = lines.at(3);
    r.gameVersion = lines.at(4);
    r.track = lines.at(5);
    r.trackConfig = n.toInt(lines.at(6));
    r.trackReversed = n.toInt(lines.at(7));
    r.weather = n.toInt(lines.at(8));
    r.bestLap = n.toInt(lines.at(9));
    r.numSplits = n.toInt(lines.at(10));
    r.trackFullName = lines.at(11);
    r.bestLapTime = lines.at(12);
    r.splitTimes = lines.at(13);
    r.wind = n.toInt(lines.at(14));
    r.numCars = n.toInt(lines.at(15));
    r.skillLevel = n.toInt(lines.at(16));
    r.numLapsHours = n.toInt(lines.at(17));
    r.playerName = lines.at(18);
    r.md5 = lines.at(19);
    if (lines.size() == CachedLineCount) {
        r.fromCache = true;
        r.fileSize = n.toInt64(lines.at(20));
        r.date = lines.at(21);
    }
    if (!n.ok())
        return std::nullopt;
    return r;
}

QStringList MprRecord::toLines() const
{
    QStringList lines{fileName,
                      QString::number(midRaceJoin),
                      QString::number(numLapsHours),
                      QString::number(skillLevel),
                      QString::number(wind),
                      QString::number(numRaceStarters),
                      gameVersion,
                      track,
                      QString::number(trackConfig),
                      QString::number(trackReversed),
                      QString::number(weather),
                      QString::number(numRaceFinishers),
                      trackFullName};
    if (fromCache)
        lines << QString::number(fileSize) << date;
    return lines;
}

QString MprRecord::toText() const
{
    return joinRecord(toLines(), fromCache);
}

std::optional<MprRecord> MprRecord::fromText(const QString &text)
{
    const QStringList lines = recordLines(text, FreshLineCount, CachedLineCount);
    if (lines.size() != FreshLineCount && lines.size() != CachedLineCount)
        return std::nullopt;

    NumberReader n;
    MprRecord r;
    r.fileName = lines.at(0);
    r.midRaceJoin = n.toInt(lines.at(1));
    r.numLapsHours = n.toInt(lines.at(2));
    r.skillLevel = n.toInt(lines.at(3));
    r.wind = n.toInt(lines.at(4));
    r.numRaceStarters = n.toInt(lines.at(5));
    r.gameVersion = lines.at(6);
    r.track = lines.at(7);
    r.trackConfig = n.toInt(lines.at(8));
    r.trackReversed = n.toInt(lines.at(9));
    r.weather = n.toInt(lines.at(10));
    r.numRaceFinishers = n.toInt(lines.at(11));
    r.trackFullName = lines.at(12);
    if (lines.size() == CachedLineCount) {
        r.fromCache = true;
        r.fileSize = n.toInt64(lines.at(13));
        r.date = lines.at(14);
    }
    if (!n.ok())
        return std::nullopt;
    return r;
}

QString ResultLine::toText() const
{
    const QStringList fields{playerName,
                             text8,
                             car,
                             QString::number(lapsCompleted),
                             QString::number(value62),
                             QString::number(value64),
                             QString::number(pitStops),
                             overallTime,
                             bestLapTime,
                             username,
                             QString::number(startPosition),
                             QString::number(handicapMass),
                             QString::number(intakeRestriction),
                             difference};
    return fields.join(Tab);
}

std::optional<ResultLine> ResultLine::fromText(const QString &line)
{
    const QStringList f = line.split(Tab);
    if (f.size() != FieldCount)
        return std::nullopt;

    NumberReader n;
    ResultLine r;
    r.playerName = f.at(0);
    r.text8 = f.at(1);
    r.car = f.at(2);
    r.lapsCompleted = n.toInt(f.at(3));
    r.value62 = n.toInt(f.at(4));
    r.value64 = n.toInt(f.at(5));
    r.pitStops = n.toInt(f.at(6));
    r.overallTime = f.at(7);
    r.bestLapTime = f.at(8);
    r.username = f.at(9);
    r.startPosition = n.toInt(f.at(10));
    r.handicapMass = n.toInt(f.at(11));
    r.intakeRestriction = n.toInt(f.at(12));
    r.difference = f.at(13);
    if (!n.ok())
        return std::nullopt;
    return r;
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
    QStringList lines = text.split(CrLf);
    // The piece behind the last line end.
    if (lines.constLast().isEmpty())
        lines.removeLast();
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

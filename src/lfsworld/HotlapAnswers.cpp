// SPDX-License-Identifier: GPL-3.0-or-later
#include "lfsworld/HotlapAnswers.h"

#include "lfsworld/LFSWorldTables.h"
#include "replay/ReferenceData.h"
#include "replay/ValueTexts.h"

namespace {

const QString FullName = QStringLiteral("FullName");
const QString LFSWCode = QStringLiteral("LFSWCode");
const QString NoHotlapsAnswer = QStringLiteral("hl: no hotlaps found");

bool toNumber(const QString &field, qint64 &value)
{
    bool ok = false;
    value = field.toLongLong(&ok);
    return ok;
}

// Never negative nor near the type's end, so the chart's differences cannot overflow.
bool toTime(const QString &field, qint64 &value)
{
    return LFSWorldTables::isTime(field) && toNumber(field, value);
}

HotlapAnswers::View notData(int line, const QString &text)
{
    HotlapAnswers::View view;
    view.status = HotlapAnswers::View::Status::NotData;
    view.badLine = line + 1;
    view.badText = text;
    return view;
}

// The service's error texts of the action ("ch: invalid car", "hl: no racer"): the answer is
// refused as a whole, the service's text being its first line.
bool isErrorText(const QStringList &lines, QLatin1String prefix, HotlapAnswers::View &view)
{
    if (lines.isEmpty() || !lines.first().startsWith(prefix, Qt::CaseSensitive))
        return false;
    view = notData(0, lines.first());
    return true;
}

// No answer at all, or far more than any; counted before a row is made.
bool refusedWhole(const QStringList &lines, HotlapAnswers::View &view)
{
    if (lines.isEmpty())
        view.status = HotlapAnswers::View::Status::Blank;
    else if (lines.size() > LFSWorldTables::MaximumRecords)
        view.status = HotlapAnswers::View::Status::TooLarge;
    else
        return false;
    return true;
}

// The section whose full name is name exactly, in file order.
QString sectionNamed(ReferenceData &reference, const QString &path, const QString &name)
{
    for (const QString &section : reference.sections(path))
        if (reference.value(path, section, FullName) == name)
            return section;
    return {};
}

QString chartCode(ReferenceData &reference, const QString &path, const QString &name,
                  const QString &key)
{
    const QString section = sectionNamed(reference, path, name);
    return section.isEmpty() ? name : reference.value(path, section, key);
}

} // namespace

QStringList HotlapAnswers::answerLines(const QByteArray &bytes)
{
    QStringList lines;
    for (QByteArray line : bytes.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            lines.append(QString::fromLatin1(line));
    }
    return lines;
}

HotlapAnswers::View HotlapAnswers::readChart(const QStringList &lines)
{
    View view;
    if (isErrorText(lines, QLatin1String("ch:"), view) || refusedWhole(lines, view))
        return view;
    qint64 base = 0;
    qint64 previous = 0;
    int position = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = LFSWorldTables::splitFields(lines.at(i).trimmed());
        qint64 time = 0;
        if (fields.size() < 4 || !toTime(fields.at(3), time))
            return notData(i, lines.at(i));
        if (i == 0)
            base = time;
        // Equal times share the best place of their group: 1 1 1 4.
        if (i == 0 || time != previous)
            position = i + 1;
        previous = time;
        view.rows.append(
            {QString::number(position), LFSWorldTables::racerName(fields, 5),
             ValueTexts::formatMilliseconds(time),
             i == 0 ? QStringLiteral("0:00.000") : ValueTexts::formatMilliseconds(time - base)});
    }
    return view;
}

HotlapAnswers::View HotlapAnswers::readMyHotlaps(const QStringList &lines, ReferenceData &reference,
                                                 const QString &carInfoPath,
                                                 const QString &trackInfoPath)
{
    View view;
    // The one answer that says the racer has nothing: a real, empty list.
    if (lines.size() == 1 && lines.first() == NoHotlapsAnswer) {
        view.status = View::Status::NoRecord;
        return view;
    }
    if (isErrorText(lines, QLatin1String("hl:"), view) || refusedWhole(lines, view))
        return view;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = LFSWorldTables::splitFields(lines.at(i));
        qint64 id = 0;
        qint64 time = 0;
        if (fields.size() < 7 || !toNumber(fields.at(0), id) || !toTime(fields.at(6), time))
            return notData(i, lines.at(i));
        view.rows.append({QString::number(id), reference.getCarFullName(carInfoPath, fields.at(2)),
                          reference.getTrackNameByLFSWCode(fields.at(1), trackInfoPath),
                          ValueTexts::formatMilliseconds(time)});
    }
    return view;
}

QStringList HotlapAnswers::carChoices(ReferenceData &reference, const QString &carInfoPath)
{
    QStringList names;
    for (const QString &section : reference.sections(carInfoPath))
        names.append(reference.value(carInfoPath, section, FullName, section));
    return names;
}

QStringList HotlapAnswers::trackChoices(ReferenceData &reference, const QString &trackInfoPath)
{
    QStringList names;
    // LFSWorld knows a configuration by its code only: one without a code has no chart, and
    // asking for it could only fail.
    for (const QString &section : reference.sections(trackInfoPath))
        if (!reference.value(trackInfoPath, section, LFSWCode).isEmpty())
            names.append(reference.value(trackInfoPath, section, FullName));
    return names;
}

QString HotlapAnswers::chartCarCode(ReferenceData &reference, const QString &carInfoPath,
                                    const QString &car)
{
    return chartCode(reference, carInfoPath, car, QStringLiteral("CarCode"));
}

QString HotlapAnswers::chartTrackCode(ReferenceData &reference, const QString &trackInfoPath,
                                      const QString &track)
{
    return chartCode(reference, trackInfoPath, track, LFSWCode);
}

#include "ReplayBuilder.h"

#include <QFile>
#include <QtEndian>

#include <stdexcept>

ReplayBuilder::ReplayBuilder(Kind kind) : m_kind(kind), m_header(kind == Kind::Spr ? 192 : 80, '\0')
{
    magic(kind == Kind::Spr ? "LFSSPR" : "LFSMPR");
}

ReplayBuilder ReplayBuilder::spr()
{
    return ReplayBuilder(Kind::Spr);
}

ReplayBuilder ReplayBuilder::mpr()
{
    return ReplayBuilder(Kind::Mpr);
}

QByteArray ReplayBuilder::msTime(qint32 milliseconds)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(milliseconds, bytes.data());
    return bytes;
}

QByteArray ReplayBuilder::splitTime(int minutes, int seconds, int hundredths, int thousandths)
{
    const char bytes[] = {char(minutes), char(seconds), char(hundredths), char(thousandths)};
    return QByteArray(bytes, sizeof bytes);
}

ReplayBuilder &ReplayBuilder::byteAt(int offset, int value)
{
    return bytesAt(offset, QByteArray(1, char(value)));
}

ReplayBuilder &ReplayBuilder::bytesAt(int offset, const QByteArray &bytes)
{
    if (m_header.size() < offset + bytes.size())
        m_header.resize(offset + bytes.size(), '\0');
    m_header.replace(offset, bytes.size(), bytes);
    return *this;
}

ReplayBuilder &ReplayBuilder::textAt(int offset, int width, const QByteArray &text)
{
    QByteArray field = text.left(width);
    field.resize(width, '\0');
    return bytesAt(offset, field);
}

ReplayBuilder &ReplayBuilder::magic(const QByteArray &magic)
{
    return bytesAt(0, magic);
}

int ReplayBuilder::offsetFor(int sprOffset, int mprOffset) const
{
    return m_kind == Kind::Spr ? sprOffset : mprOffset;
}

void ReplayBuilder::requireKind(Kind kind) const
{
    if (m_kind != kind)
        throw std::logic_error("field does not exist in this kind of replay");
}

ReplayBuilder &ReplayBuilder::version(const QByteArray &text)
{
    return textAt(offsetFor(16, 24), 8, text);
}

ReplayBuilder &ReplayBuilder::track(const QByteArray &text)
{
    return textAt(offsetFor(32, 40), 32, text);
}

ReplayBuilder &ReplayBuilder::config(int value)
{
    return byteAt(offsetFor(128, 72), value);
}

ReplayBuilder &ReplayBuilder::reversed(int value)
{
    return byteAt(offsetFor(129, 73), value);
}

ReplayBuilder &ReplayBuilder::weather(int value)
{
    return byteAt(offsetFor(130, 74), value);
}

ReplayBuilder &ReplayBuilder::laps(int value)
{
    return byteAt(offsetFor(12, 20), value);
}

ReplayBuilder &ReplayBuilder::skill(int value)
{
    return byteAt(offsetFor(13, 21), value);
}

ReplayBuilder &ReplayBuilder::wind(int value)
{
    return byteAt(offsetFor(14, 22), value);
}

ReplayBuilder &ReplayBuilder::hlvc(int value)
{
    requireKind(Kind::Spr);
    return byteAt(15, value);
}

ReplayBuilder &ReplayBuilder::username(const QByteArray &text)
{
    requireKind(Kind::Spr);
    return textAt(64, 32, text);
}

ReplayBuilder &ReplayBuilder::car(const QByteArray &text)
{
    requireKind(Kind::Spr);
    return textAt(96, 32, text);
}

ReplayBuilder &ReplayBuilder::numCars(int value)
{
    requireKind(Kind::Spr);
    return byteAt(131, value);
}

ReplayBuilder &ReplayBuilder::bestLap(int value)
{
    requireKind(Kind::Spr);
    return byteAt(134, value);
}

ReplayBuilder &ReplayBuilder::numSplits(int value)
{
    requireKind(Kind::Spr);
    return byteAt(135, value);
}

ReplayBuilder &ReplayBuilder::split(int number, int minutes, int seconds, int hundredths,
                                    int thousandths)
{
    requireKind(Kind::Spr);
    if (number < 1 || number > 4)
        throw std::logic_error("splits are numbered 1 to 4");
    return bytesAt(136 + 4 * (number - 1), splitTime(minutes, seconds, hundredths, thousandths));
}

ReplayBuilder &ReplayBuilder::playerName(const QByteArray &text)
{
    requireKind(Kind::Spr);
    return textAt(160, 32, text);
}

ReplayBuilder &ReplayBuilder::midRaceJoin(int value)
{
    requireKind(Kind::Mpr);
    return byteAt(9, value);
}

ReplayBuilder &ReplayBuilder::starters(int value)
{
    requireKind(Kind::Mpr);
    return byteAt(23, value);
}

ReplayBuilder &ReplayBuilder::finishers(int value)
{
    requireKind(Kind::Mpr);
    m_finishers = value;
    return *this;
}

ReplayBuilder &ReplayBuilder::addEntry(const MprEntry &entry)
{
    requireKind(Kind::Mpr);
    m_entries.append(entry);
    return *this;
}

ReplayBuilder &ReplayBuilder::truncate(int n)
{
    m_truncateTo = n;
    return *this;
}

QByteArray ReplayBuilder::data() const
{
    QByteArray bytes = m_header;
    if (m_kind == Kind::Mpr) {
        bytes[75] = char(m_finishers.value_or(int(m_entries.size())));
        for (const MprEntry &e : m_entries) {
            QByteArray block(80, '\0');
            auto put = [&block](int offset, int width, const QByteArray &text) {
                block.replace(offset, width, text.left(width).leftJustified(width, '\0'));
            };
            put(0, 24, e.playerName);
            put(24, 8, e.plate);
            put(32, 4, e.car);
            put(36, 24, e.username);
            qToLittleEndian(quint16(e.lapsCompleted), block.data() + 60);
            block[62] = char(e.value62);
            block[64] = char(e.value64);
            block[65] = char(e.pitStops);
            put(68, 4, e.overallTime);
            put(72, 4, e.bestLapTime);
            block[77] = char(e.startPosition);
            block[78] = char(e.handicapMass);
            block[79] = char(e.intakeRestriction);
            bytes += block;
        }
    }
    if (m_truncateTo)
        bytes.truncate(*m_truncateTo);
    return bytes;
}

QString ReplayBuilder::write(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data()) < 0)
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

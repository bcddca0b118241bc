#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Writes single-player and multiplayer replay files field by field, so that each test states
// only the bytes that matter. Everything not set is zero; texts are written as given (a text that
// fills its whole width gets no NUL).
class ReplayBuilder final
{
public:
    // One result entry of a multiplayer replay.
    struct MprEntry
    {
        QByteArray playerName;
        QByteArray plate;
        QByteArray car;
        QByteArray username;
        int lapsCompleted = 0; // 16-bit word
        int value62 = 0;
        int value64 = 0;
        int pitStops = 0;
        QByteArray overallTime = msTime(0); // four bytes: msTime() or splitTime()
        QByteArray bestLapTime = msTime(0);
        int startPosition = 0;
        int handicapMass = 0;
        int intakeRestriction = 0;
    };

    static ReplayBuilder spr(); // 192-byte header, magic "LFSSPR"
    static ReplayBuilder mpr(); // 80-byte header, magic "LFSMPR"

    // Four bytes of a time field.
    static QByteArray msTime(qint32 milliseconds);
    static QByteArray splitTime(int minutes, int seconds, int hundredths, int thousandths);

    // Any bytes at any offset (the header grows as needed).
    ReplayBuilder &byteAt(int offset, int value);
    ReplayBuilder &bytesAt(int offset, const QByteArray &bytes);
    ReplayBuilder &textAt(int offset, int width, const QByteArray &text);
    ReplayBuilder &magic(const QByteArray &magic);

    // Fields of both kinds, at the offsets of the kind being built.
    ReplayBuilder &version(const QByteArray &text);
    ReplayBuilder &track(const QByteArray &text);
    ReplayBuilder &config(int value);
    ReplayBuilder &reversed(int value);
    ReplayBuilder &weather(int value);
    ReplayBuilder &laps(int value);
    ReplayBuilder &skill(int value);
    ReplayBuilder &wind(int value);

    // Single-player fields.
    ReplayBuilder &hlvc(int value);
    ReplayBuilder &username(const QByteArray &text);
    ReplayBuilder &car(const QByteArray &text);
    ReplayBuilder &numCars(int value);
    ReplayBuilder &bestLap(int value);
    ReplayBuilder &numSplits(int value);
    ReplayBuilder &split(int number, int minutes, int seconds, int hundredths, int thousandths);
    ReplayBuilder &playerName(const QByteArray &text);

    // Multiplayer fields. Adding entries sets the finisher count, unless finishers() says more.
    ReplayBuilder &midRaceJoin(int value);
    ReplayBuilder &starters(int value);
    ReplayBuilder &finishers(int value);
    ReplayBuilder &addEntry(const MprEntry &entry);

    // Cuts the written file to its first n bytes.
    ReplayBuilder &truncate(int n);

    QByteArray data() const;
    // Writes the file and returns its path.
    QString write(const QString &path) const;

private:
    enum class Kind
    {
        Spr,
        Mpr
    };
    explicit ReplayBuilder(Kind kind);
    int offsetFor(int sprOffset, int mprOffset) const;
    void requireKind(Kind kind) const;

    Kind m_kind;
    QByteArray m_header;
    QList<MprEntry> m_entries;
    std::optional<int> m_finishers;
    std::optional<int> m_truncateTo;
};

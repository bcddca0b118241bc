// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/RecordField.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The records every part of the program passes around. Their text forms are the contract
// between readers, caches, list builders and exports: the line order and the exact texts matter,
// so building and splitting those texts happens only here.

// One single-player replay: 20 lines joined by LF when freshly read; 22 lines, each followed by
// an LF, when it came from the cache (which adds the file size and date).
struct SprRecord
{
    static constexpr int FreshLineCount = 20;
    static constexpr int CachedLineCount = 22;

    QString fileName;
    int isHLVC = 0;
    QString username;
    QString car;
    QString gameVersion;
    QString track;
    int trackConfig = 0;
    int trackReversed = 0;
    int weather = 0;
    int bestLap = 0;
    int numSplits = 0;
    QString trackFullName;
    QString bestLapTime;
    QString splitTimes;
    int wind = 0;
    int numCars = 0;
    int skillLevel = 0;
    int numLapsHours = 0;
    QString playerName;
    QString md5;

    bool fromCache = false;
    qint64 fileSize = 0;
    QString date;

    // The fields of the fresh form, in line order.
    static const std::array<RecordField<SprRecord>, FreshLineCount> &fields();

    QStringList toLines() const;
    QString toText() const;
    // Accepts both forms, with or without a final LF; nothing on any other text.
    static std::optional<SprRecord> fromText(const QString &text);
};

// One multiplayer replay: 14 lines joined by LF when freshly read, 16 each followed by an LF
// from the cache.
struct MprRecord
{
    static constexpr int FreshLineCount = 14;
    static constexpr int CachedLineCount = 16;

    QString fileName;
    int midRaceJoin = 0;
    int numLapsHours = 0;
    int skillLevel = 0;
    int wind = 0;
    int numRaceStarters = 0;
    QString gameVersion;
    QString track;
    int trackConfig = 0;
    int trackReversed = 0;
    int weather = 0;
    int numRaceFinishers = 0;
    QString trackFullName;
    qint64 raceStart = 0; // seconds since 1970 UTC; 0 when not known

    bool fromCache = false;
    qint64 fileSize = 0;
    QString date;

    static const std::array<RecordField<MprRecord>, FreshLineCount> &fields();

    QStringList toLines() const;
    QString toText() const;
    static std::optional<MprRecord> fromText(const QString &text);
};

// One RAF lap as the catalogue keeps it: 17 lines joined by LF when freshly read, 19 each
// followed by an LF from the cache. A file refused as damaged keeps its reason and no fields.
struct RafRecord
{
    static constexpr int FreshLineCount = 17;
    static constexpr int CachedLineCount = 19;

    QString fileName;
    QString damage; // why the file was refused; empty for a lap that was read
    QString playerName;
    QString car; // the short code where the reference data knows it, else the name shown
    QString carName;
    QString trackCode;
    QString venue;
    QString configName;
    QString weather;
    QString gameVersion;
    int hotlap = 0;
    QString splits; // milliseconds from the lap start, blank-separated, the lap last
    int intervalMs = 0;
    qint64 frames = 0;
    QString trackLength; // metres, as the shortest text that reads back as the header's float
    QString md5;
    int wheels = 0;

    bool fromCache = false;
    qint64 fileSize = 0;
    QString date;

    static const std::array<RecordField<RafRecord>, FreshLineCount> &fields();

    QStringList toLines() const;
    QString toText() const;
    static std::optional<RafRecord> fromText(const QString &text);
};

// One entry of a multiplayer race result: 16 fields separated by TAB. The lines of one replay
// form a text in which every line ends with CR LF. Fields are only ever added at the end, so that
// a position keeps its meaning for whoever reads the lines.
struct ResultLine
{
    static constexpr int FieldCount = 16;

    QString playerName;
    QString text8;
    QString car;
    int lapsCompleted = 0;
    int value62 = 0; // the player flags word
    int value64 = 0; // the penalty (confirm) flags, decoded in penalty
    int pitStops = 0;
    QString overallTime;
    QString bestLapTime;
    QString username;
    int startPosition = 0;
    int handicapMass = 0;
    int intakeRestriction = 0;
    QString difference; // time gap to the winner, "+N laps" when lapped, or "-"
    QString penalty;    // the penalty of value64 as text, "-" for none
    int penaltySeconds = 0;

    static const std::array<RecordField<ResultLine>, FieldCount> &fields();

    // The line without its line end.
    QString toText() const;
    static std::optional<ResultLine> fromText(QStringView line);

    // The driver and car of a line as views into its text, for walking many lines without
    // copies; nothing for a line fromText refuses.
    struct Texts
    {
        QStringView playerName;
        QStringView car;
        QStringView username;
    };
    static std::optional<Texts> textsOf(QStringView line);

    // Every line followed by CR LF.
    static QString joinLines(const QList<ResultLine> &lines);
    // The lines of a result text, without their line ends.
    static QStringList splitText(const QString &text);
    // The same lines as views into the text, for reading many results without copies.
    static QList<QStringView> splitViews(QStringView text);
    // Every line of a result text; nothing when one of them is not a result line.
    static std::optional<QList<ResultLine>> parseText(const QString &text);
};

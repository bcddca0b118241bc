// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Car and track reference look-ups over carinfo.ini and trackinfo.ini. Each look-up names the
// file it reads; parsed files are held in memory and read again when the file's size or
// modification time changes, so every answer is what a fresh read would give. Safe to use from
// several threads at once.
class ReferenceData final
{
public:
    ReferenceData();
    ~ReferenceData();
    ReferenceData(const ReferenceData &) = delete;
    ReferenceData &operator=(const ReferenceData &) = delete;

    // The section the replay's short code names ("BL2R"); without one, the first section whose
    // full name begins with the track name gives the venue, and config and reversed the rest.
    QString getTrackFullName(const QString &trackInfoPath, const QString &track, int reversed,
                             int config, const QString &shortCode = QString());
    QString getWeatherText(const QString &trackInfoPath, const QString &track, int weather);
    QString getCarCode(const QString &carInfoPath, const QString &carFullName);
    QString getTrackCode(const QString &trackInfoPath, const QString &trackFullName);
    QString getTrackNameByLFSWCode(const QString &lfswCode, const QString &trackInfoPath);
    QString getCarFullName(const QString &carInfoPath, const QString &carCode);

    // Section names in file order, and one value read directly (chart categories, LFSWCode).
    QStringList sections(const QString &path);
    QString value(const QString &path, const QString &section, const QString &key,
                  const QString &defaultValue = QString());

private:
    struct Impl;
    Impl *d;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/TrackOutline.h"

#include <QList>
#include <QPair>
#include <QString>

class ReferenceData;

// What the car and track information windows show of one reference section: every value with
// its default, the description, and the picture (a car's from the game folder, a track's map
// from the program data folder, or else the track's outline drawn from the game's path file).
struct ReferenceSheet
{
    enum class Status
    {
        Ok,
        FileMissing, // the reference file is not there
        UnknownCode
    };

    static constexpr int PictureSide = 128;

    Status status = Status::Ok;
    QString title;
    QList<QPair<QString, QString>> values; // label, value, in window order
    QString description;
    QString picturePath;   // empty: no picture file
    TrackOutline outline;  // tracks without a map picture
    QString pathFile;      // the path file the outline was drawn from, or tried
    QString pathFileError; // why that file gave no outline

    static ReferenceSheet car(ReferenceData &reference, const QString &carInfoPath,
                              const QString &gameFolder, const QString &code);
    static ReferenceSheet track(ReferenceData &reference, const QString &trackInfoPath,
                                const QString &programDataFolder, const QString &gameFolder,
                                const QString &code);
    // The same in two steps: the values (from the reference data, which one thread reads),
    // then the outline, whose file work may run on any thread.
    static ReferenceSheet trackValues(ReferenceData &reference, const QString &trackInfoPath,
                                      const QString &programDataFolder, const QString &code);
    bool needsOutline() const;
    void drawOutline(const QString &gameFolder, const QString &code);

    // Where the pictures would be; the folders end with a separator.
    static QString carPicturePath(const QString &gameFolder, const QString &carCode);
    static QString trackMapPath(const QString &programDataFolder, const QString &trackCode);
    // The game's path file of the configuration, or of its layout without the reversed or
    // alternative letter: first in data/smx/ (where the game keeps them), then data/pth/, then
    // anywhere under data/. Empty when none.
    static QString findPathFile(const QString &gameFolder, const QString &trackCode);
};

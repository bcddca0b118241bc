// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/IniStore.h"
#include "settings/Settings.h"

#include <QString>

#include <functional>

// One stored setting: its place in the file, how it is read into the settings and how the exit
// write stores it. The table of rows (Settings::rows) is in the file's write order, and reading
// follows the same order, so a rule that looks at another setting sees it read already.
struct SettingRow
{
    QString section;
    QString key;
    bool writtenAtExit = true;
    std::function<void(Settings &, const IniStore &store)> read;
    // onDisk: the file as it is at the time of the write; null when it could not be read.
    std::function<void(const Settings &, IniStore &store, const IniStore *onDisk)> write;
};

namespace SettingRows {

// The sections of the settings file.
inline const QString Data = QStringLiteral("Data");
inline const QString Grid = QStringLiteral("Grid");
inline const QString Application = QStringLiteral("Application");
inline const QString PrefsWin = QStringLiteral("Application/PrefsWin");
inline const QString Display = QStringLiteral("Display");
inline const QString LFSWorld = QStringLiteral("LFSWorld");
inline const QString ChartTrends = QStringLiteral("ChartTrends");
inline const QString Ranks = QStringLiteral("Ranks");
inline const QString Update = QStringLiteral("Update");
inline const QString Debug = QStringLiteral("DEBUG");

// Keys that start-up steps outside the table use too.
inline const QString VersionKey = QStringLiteral("Version");
inline const QString GridVersionKey = QStringLiteral("GridVersion");
inline const QString IdentKey = QStringLiteral("IDKey");

inline bool readValue(const IniStore &store, const QString &section, const QString &key,
                      bool defaultValue)
{
    return store.readBool(section, key, defaultValue);
}

inline int readValue(const IniStore &store, const QString &section, const QString &key,
                     int defaultValue)
{
    return store.readInteger(section, key, defaultValue);
}

inline qint64 readValue(const IniStore &store, const QString &section, const QString &key,
                        qint64 defaultValue)
{
    return store.readInteger64(section, key, defaultValue);
}

inline QString readValue(const IniStore &store, const QString &section, const QString &key,
                         const QString &defaultValue)
{
    return store.readString(section, key, defaultValue);
}

inline void writeValue(IniStore &store, const QString &section, const QString &key, bool value)
{
    store.writeBool(section, key, value);
}

inline void writeValue(IniStore &store, const QString &section, const QString &key, int value)
{
    store.writeInteger(section, key, value);
}

inline void writeValue(IniStore &store, const QString &section, const QString &key, qint64 value)
{
    store.writeInteger(section, key, value);
}

inline void writeValue(IniStore &store, const QString &section, const QString &key,
                       const QString &value)
{
    store.writeString(section, key, value);
}

// What a row does to a value besides storing it as it is.
template <typename T> struct Rules
{
    bool writtenAtExit = true;
    // The value read (the default when the key is missing or not of its type) becomes this; the
    // settings read before this row are at hand.
    std::function<T(const T &read, const Settings &)> onRead;
    // The value the exit write stores instead of the member's.
    std::function<T(const T &held, const IniStore *onDisk)> onWrite;
};

// A row for the member Part::*member of the section Settings::*part. Its default is the member's
// initial value, so a missing key reads as the setting the program starts with.
template <typename Part, typename T>
SettingRow row(const QString &section, const QString &key, Part Settings::*part, T Part::*member,
               Rules<T> rules = {})
{
    const T defaultValue = Part().*member;
    SettingRow result;
    result.section = section;
    result.key = key;
    result.writtenAtExit = rules.writtenAtExit;
    result.read = [=](Settings &settings, const IniStore &store) {
        const T value = readValue(store, section, key, defaultValue);
        (settings.*part).*member = rules.onRead ? rules.onRead(value, settings) : value;
    };
    result.write = [=](const Settings &settings, IniStore &store, const IniStore *onDisk) {
        const T &held = (settings.*part).*member;
        writeValue(store, section, key, rules.onWrite ? rules.onWrite(held, onDisk) : held);
    };
    return result;
}

} // namespace SettingRows

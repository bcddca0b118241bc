// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <memory>

// The INI store every INI file of the program goes through: the whole file held in memory,
// sections and keys in file order, names compared without regard to letter case.
class IniStore final
{
public:
    IniStore();
    explicit IniStore(const QString &fileName);
    ~IniStore();
    IniStore(const IniStore &) = delete;
    IniStore &operator=(const IniStore &) = delete;

    void setFileName(const QString &fileName);
    QString fileName() const;

    enum class LoadStatus
    {
        Loaded,
        Missing,
        Unreadable, // there, but could not be read: errorString() says why
    };

    // Replaces the contents with the file's; false (and an empty store) when it is missing or
    // unreadable.
    bool load();
    LoadStatus loadStatus() const;
    // Writes the whole store atomically: the previous file stays intact when writing fails.
    bool save();
    // Why the last load or save failed; empty after a success or a missing file.
    QString errorString() const;
    // A file the save creates gets these permissions; an existing file keeps its own.
    void setNewFilePermissions(QFileDevice::Permissions permissions);
    void clear();

    bool loadFromData(const QByteArray &data);
    QByteArray toData() const;

    QStringList sections() const;
    QStringList keys(const QString &section) const;
    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // A value that is not a whole number gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    qint64 readInteger64(const QString &section, const QString &key, qint64 defaultValue) const;
    // "0" is false, any other number true; anything else gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint64 value);
    void writeBool(const QString &section, const QString &key, bool value);

    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

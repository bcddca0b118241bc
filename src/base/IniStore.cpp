// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

// Only the 8-bit variant is used, so no wide-character converter is needed; this packaging of
// the header compiles its member definitions only where asked.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <limits>
#include <optional>

// SimpleIni holds the file as UTF-8 bytes with its own whitespace trimming and no quote parsing;
// quoting is done here so that a value with outer blanks, or one that is itself wrapped in
// quotes, survives a save and load unchanged.
struct IniStore::Impl
{
    Impl()
    {
        ini.SetUnicode(true);
        ini.SetMultiKey(false);
        ini.SetMultiLine(false);
        ini.SetQuotes(false);
        ini.SetSpaces(false);
    }

    CSimpleIniA ini;
    QString fileName;
    LoadStatus loadStatus = LoadStatus::Missing;
    QString errorString;
    std::optional<QFileDevice::Permissions> newFilePermissions;
};

namespace {

QByteArray toStore(const QString &text)
{
    return text.toUtf8();
}

QString fromStore(const char *text)
{
    return QString::fromUtf8(text);
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isWrappedInQuotes(const QString &value)
{
    return value.size() >= 2 && value.front() == QLatin1Char('"') &&
           value.back() == QLatin1Char('"');
}

// A value goes into the file on one line; line breaks and NUL cannot, so they become blanks.
QString storedForm(QString value)
{
    for (QChar &c : value) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.isNull())
            c = QLatin1Char(' ');
    }
    const bool outerBlanks = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()));
    if (outerBlanks || isWrappedInQuotes(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

QString valueForm(const QString &stored)
{
    return isWrappedInQuotes(stored) ? stored.mid(1, stored.size() - 2) : stored;
}

// SimpleIni would take a "[name" line without its "]" as the start of a section name running
// into the following lines; such a line is dropped like any other line it cannot use.
QString withoutUnclosedSections(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') &&
               text.at(end) != QLatin1Char('\r'))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start);
        const QStringView content = line.trimmed();
        const bool unclosed =
            content.startsWith(QLatin1Char('[')) && !content.contains(QLatin1Char(']'));
        if (!unclosed)
            result.append(line);
        while (end < text.size() &&
               (text.at(end) == QLatin1Char('\n') || text.at(end) == QLatin1Char('\r')))
            result.append(text.at(end++));
        start = end;
    }
    return result;
}

// Older files were written in an 8-bit code page: anything that is not clean UTF-8 is taken as
// Latin-1, which maps every byte to a character and so loses nothing.
QByteArray normalisedUtf8(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        text = QString::fromLatin1(data);
    // SimpleIni stops at a NUL, which would drop the rest of the file.
    text.remove(QChar(0));
    return withoutUnclosedSections(text).toUtf8();
}

std::optional<qint64> parseInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

IniStore::IniStore() : d(std::make_unique<Impl>())
{
}

IniStore::IniStore(const QString &fileName) : IniStore()
{
    d->fileName = fileName;
}

IniStore::~IniStore() = default;

void IniStore::setFileName(const QString &fileName)
{
    d->fileName = fileName;
}

QString IniStore::fileName() const
{
    return d->fileName;
}

bool IniStore::load()
{
    clear();
    d->errorString.clear();
    d->loadStatus = LoadStatus::Missing;
    if (d->fileName.isEmpty())
        return false;
    const auto unreadable = [this](const QString &reason) {
        d->loadStatus = LoadStatus::Unreadable;
        d->errorString = reason;
        return false;
    };
    const QFileInfo info(d->fileName);
    if (!info.exists())
        return false;
    if (info.isDir())
        return unreadable(QStringLiteral("it is a folder"));
    QFile file(d->fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo::exists(d->fileName) ? unreadable(file.errorString()) : false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    if (!loadFromData(data))
        return unreadable(QStringLiteral("its contents could not be parsed"));
    d->loadStatus = LoadStatus::Loaded;
    return true;
}

IniStore::LoadStatus IniStore::loadStatus() const
{
    return d->loadStatus;
}

bool IniStore::save()
{
    d->errorString.clear();
    if (d->fileName.isEmpty()) {
        d->errorString = QStringLiteral("no file name");
        return false;
    }
    const bool created = !QFileInfo::exists(d->fileName);
    QSaveFile file(d->fileName);
    const auto failed = [this, &file] {
        d->errorString = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    if (created && d->newFilePermissions && !file.setPermissions(*d->newFilePermissions))
        return failed();
    const QByteArray data = toData();
    // A small store only reaches the disk when the buffer is flushed, and commit() would
    // replace the file even when that flush wrote part of it: flush and check first.
    if (file.write(data) != data.size() || !file.flush())
        return failed();
    if (!file.commit()) {
        d->errorString = file.errorString();
        return false;
    }
    return true;
}

QString IniStore::errorString() const
{
    return d->errorString;
}

void IniStore::setNewFilePermissions(QFileDevice::Permissions permissions)
{
    d->newFilePermissions = permissions;
}

void IniStore::clear()
{
    d->ini.Reset();
}

bool IniStore::loadFromData(const QByteArray &data)
{
    clear();
    const QByteArray utf8 = normalisedUtf8(data);
    if (d->ini.LoadData(utf8.constData(), size_t(utf8.size())) < 0) {
        clear();
        return false;
    }
    return true;
}

QByteArray IniStore::toData() const
{
    std::string out;
    if (d->ini.Save(out, false) < 0)
        return QByteArray();
    return QByteArray::fromStdString(out);
}

QStringList IniStore::sections() const
{
    CSimpleIniA::TNamesDepend names;
    d->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const auto &entry : names)
        result.append(fromStore(entry.pItem));
    return result;
}

QStringList IniStore::keys(const QString &section) const
{
    CSimpleIniA::TNamesDepend names;
    if (!d->ini.GetAllKeys(toStore(section).constData(), names))
        return {};
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const auto &entry : names)
        result.append(fromStore(entry.pItem));
    return result;
}

bool IniStore::hasSection(const QString &section) const
{
    return d->ini.GetSection(toStore(section).constData()) != nullptr;
}

bool IniStore::hasKey(const QString &section, const QString &key) const
{
    return d->ini.GetValue(toStore(section).constData(), toStore(key).constData(), nullptr) !=
           nullptr;
}

QString IniStore::readString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const char *value =
        d->ini.GetValue(toStore(section).constData(), toStore(key).constData(), nullptr);
    if (!value)
        return defaultValue;
    return valueForm(fromStore(value));
}

int IniStore::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const qint64 value = readInteger64(section, key, defaultValue);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return int(value);
}

qint64 IniStore::readInteger64(const QString &section, const QString &key,
                               qint64 defaultValue) const
{
    if (!hasKey(section, key))
        return defaultValue;
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniStore::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    if (!hasKey(section, key))
        return defaultValue;
    const auto value = parseInteger(readString(section, key));
    return value ? *value != 0 : defaultValue;
}

void IniStore::writeString(const QString &section, const QString &key, const QString &value)
{
    d->ini.SetValue(toStore(section).constData(), toStore(key).constData(),
                    toStore(storedForm(value)).constData());
}

void IniStore::writeInteger(const QString &section, const QString &key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void IniStore::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniStore::deleteKey(const QString &section, const QString &key)
{
    return d->ini.Delete(toStore(section).constData(), toStore(key).constData(), false);
}

bool IniStore::eraseSection(const QString &section)
{
    return d->ini.Delete(toStore(section).constData(), nullptr);
}

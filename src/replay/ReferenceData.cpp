// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay/ReferenceData.h"

#include "base/IniStore.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QVector>

#include <limits>
#include <memory>
#include <mutex>

namespace {

// Upper-casing for every case-insensitive comparison. Both sides go through the same function;
// the names are Latin-1 text, where Unicode and the system's upper-casing agree.
QString upper(const QString &text)
{
    return text.toUpper();
}

const QString keyFullName = QStringLiteral("FullName");
const QString keyCarCode = QStringLiteral("CarCode");
const QString keyTrackCode = QStringLiteral("TrackCode");
const QString keyLFSWCode = QStringLiteral("LFSWCode");

constexpr int noMatch = std::numeric_limits<int>::max();

struct Section
{
    QString name;
    QHash<QString, QString> values; // upper-cased key -> value

    QString value(const QString &key, const QString &defaultValue = QString()) const
    {
        return values.value(upper(key), defaultValue);
    }
};

// One parse of one file. Never changed after it is built, so threads share it without locking.
// Every index keeps the first section in file order, which is the section a walk would stop at.
struct Snapshot
{
    QVector<Section> sections;
    QStringList sectionNames;
    QHash<QString, int> byName;     // upper-cased section name
    QHash<QString, int> byFullName; // upper-cased FullName
    QHash<QString, int> byLFSWCode; // LFSWCode as stored, empty when absent

    // The prefix index has an entry per character of every full name, and only reading a replay
    // file asks for it, so it is built on first use.
    mutable std::once_flag prefixesBuilt;
    // (n, first n characters of FullName upper-cased)
    mutable QHash<QPair<int, QString>, int> byPrefix;
    // Upper-casing can lengthen a name (ß -> SS); such a name can match a longer track name whole.
    mutable QVector<int> lengthenedNames;

    void buildPrefixes() const
    {
        // From the last section to the first, so for equal keys the earliest section stays.
        for (int index = int(sections.size()) - 1; index >= 0; --index) {
            const QString fullName = sections[index].value(keyFullName);
            for (int n = 0; n <= fullName.size(); ++n)
                byPrefix.insert(qMakePair(n, upper(fullName.left(n))), index);
            if (upper(fullName).size() > fullName.size())
                lengthenedNames.prepend(index);
        }
    }

    const Section *section(const QString &name) const
    {
        const auto it = byName.constFind(upper(name));
        return it == byName.constEnd() ? nullptr : &sections[*it];
    }

    // First section whose FullName, cut to the track name's length and upper-cased, equals the
    // upper-cased track name.
    const Section *sectionForTrack(const QString &track) const
    {
        std::call_once(prefixesBuilt, [this] { buildPrefixes(); });
        const int n = int(track.size());
        const QString wanted = upper(track);
        int found = byPrefix.value(qMakePair(n, wanted), noMatch);
        for (const int index : lengthenedNames) {
            if (index >= found)
                break;
            const QString fullName = sections[index].value(keyFullName);
            if (fullName.size() < n && upper(fullName) == wanted)
                found = index;
        }
        return found == noMatch ? nullptr : &sections[found];
    }

    const Section *sectionForFullName(const QString &fullName) const
    {
        const auto it = byFullName.constFind(upper(fullName));
        return it == byFullName.constEnd() ? nullptr : &sections[*it];
    }
};

using SnapshotPtr = std::shared_ptr<const Snapshot>;

SnapshotPtr parse(const QString &path)
{
    IniStore store(path);
    store.load(); // a missing or unreadable file leaves the store empty
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->sectionNames = store.sections();
    snapshot->sections.reserve(snapshot->sectionNames.size());
    for (const QString &name : snapshot->sectionNames) {
        Section section;
        section.name = name;
        for (const QString &key : store.keys(name))
            section.values.insert(upper(key), store.readString(name, key));
        snapshot->sections.append(std::move(section));
    }
    // Built from the last section to the first, so for equal keys the earliest section stays.
    for (int index = int(snapshot->sections.size()) - 1; index >= 0; --index) {
        const Section &section = snapshot->sections[index];
        const QString fullName = section.value(keyFullName);
        snapshot->byName.insert(upper(section.name), index);
        snapshot->byFullName.insert(upper(fullName), index);
        snapshot->byLFSWCode.insert(section.value(keyLFSWCode), index);
    }
    return snapshot;
}

struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modified = 0;

    static FileStamp of(const QString &path)
    {
        const QFileInfo info(path);
        FileStamp stamp;
        stamp.exists = info.exists();
        if (stamp.exists) {
            stamp.size = info.size();
            stamp.modified = info.lastModified().toMSecsSinceEpoch();
        }
        return stamp;
    }

    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modified == other.modified;
    }
};

} // namespace

struct ReferenceData::Impl
{
    struct Entry
    {
        FileStamp stamp;
        SnapshotPtr snapshot;
    };

    QMutex mutex;
    QHash<QString, Entry> cache; // keyed by path as given

    SnapshotPtr snapshot(const QString &path)
    {
        // The stamp is taken before reading, so a write during the parse shows up next time.
        const FileStamp stamp = FileStamp::of(path);
        QMutexLocker lock(&mutex);
        auto it = cache.find(path);
        if (it != cache.end() && it->stamp == stamp)
            return it->snapshot;
        Entry entry{stamp, parse(path)};
        cache.insert(path, entry);
        return entry.snapshot;
    }
};

ReferenceData::ReferenceData() : d(new Impl)
{
}

ReferenceData::~ReferenceData()
{
    delete d;
}

QString ReferenceData::getTrackFullName(const QString &trackInfoPath, const QString &track,
                                        int reversed, int config, const QString &shortCode)
{
    const SnapshotPtr data = d->snapshot(trackInfoPath);
    // The game's own code names the configuration exactly; the name is only a venue.
    if (!shortCode.isEmpty()) {
        if (const Section *named = data->section(upper(shortCode)))
            return named->value(keyFullName);
    }
    QString code;
    if (upper(track) == QLatin1String("AUTOCROSS")) {
        code = QStringLiteral("AU") + QString::number(config);
    } else {
        const Section *matched = data->sectionForTrack(track);
        if (!matched)
            return {};
        code = upper(matched->value(keyTrackCode)).left(2) + QString::number(config);
        if (reversed == 1)
            code += QLatin1Char('R');
    }
    const Section *section = data->section(code);
    return section ? section->value(keyFullName) : QString();
}

QString ReferenceData::getWeatherText(const QString &trackInfoPath, const QString &track,
                                      int weather)
{
    const SnapshotPtr data = d->snapshot(trackInfoPath);
    const Section *section = upper(track) == QLatin1String("AUTOCROSS")
                                 ? data->section(QStringLiteral("AU1"))
                                 : data->sectionForTrack(track);
    return section ? section->value(QStringLiteral("Weather") + QString::number(weather))
                   : QString();
}

QString ReferenceData::getCarCode(const QString &carInfoPath, const QString &carFullName)
{
    const SnapshotPtr data = d->snapshot(carInfoPath);
    const Section *section = data->sectionForFullName(carFullName);
    return section ? upper(section->value(keyCarCode)) : QString();
}

QString ReferenceData::getTrackCode(const QString &trackInfoPath, const QString &trackFullName)
{
    const SnapshotPtr data = d->snapshot(trackInfoPath);
    const Section *section = data->sectionForFullName(trackFullName);
    return section ? section->value(keyTrackCode) : QString();
}

QString ReferenceData::getTrackNameByLFSWCode(const QString &lfswCode, const QString &trackInfoPath)
{
    const SnapshotPtr data = d->snapshot(trackInfoPath);
    const auto it = data->byLFSWCode.constFind(lfswCode);
    if (it == data->byLFSWCode.constEnd())
        return {};
    return data->sections[*it].value(keyFullName, QStringLiteral("-"));
}

QString ReferenceData::getCarFullName(const QString &carInfoPath, const QString &carCode)
{
    const SnapshotPtr data = d->snapshot(carInfoPath);
    const Section *section = data->section(upper(carCode));
    return section ? section->value(keyFullName) : QString();
}

QStringList ReferenceData::sections(const QString &path)
{
    return d->snapshot(path)->sectionNames;
}

QString ReferenceData::value(const QString &path, const QString &section, const QString &key,
                             const QString &defaultValue)
{
    const SnapshotPtr data = d->snapshot(path);
    const Section *found = data->section(section);
    return found ? found->value(key, defaultValue) : defaultValue;
}

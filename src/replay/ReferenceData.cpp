// Placeholder until the reference look-ups land: every look-up gives its default.
#include "replay/ReferenceData.h"

struct ReferenceData::Impl
{
};

ReferenceData::ReferenceData() : d(new Impl) {}
ReferenceData::~ReferenceData() { delete d; }
QString ReferenceData::GetTrackFullName(const QString &, const QString &, int, int) { return {}; }
QString ReferenceData::GetWeatherText(const QString &, const QString &, int) { return {}; }
QString ReferenceData::GetCarCode(const QString &, const QString &) { return {}; }
QString ReferenceData::GetTrackCode(const QString &, const QString &) { return {}; }
QString ReferenceData::GetTrackNameByLFSWCode(const QString &, const QString &) { return {}; }
QString ReferenceData::GetCarFullName(const QString &, const QString &) { return {}; }
QStringList ReferenceData::sections(const QString &) { return {}; }
QString ReferenceData::value(const QString &, const QString &, const QString &,
                             const QString &defaultValue)
{
    return defaultValue;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/ReferenceSheet.h"

#include "replay/ReferenceData.h"
#include "replay/TrackPathFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

const QString Unknown = QStringLiteral("Unknown");
const QString NoDescription = QStringLiteral("No description available");

// A window label paired with the reference key read for it; the arrays below list them in window
// order.
struct Field
{
    const char *label;
    const char *key;
};

const Field CarFields[] = {
    {"Car Code", "CarCode"},
    {"Drive Train", "DriveTrain"},
    {"Engine", "Engine"},
    {"Power", "Power"},
    {"Torque", "Torque"},
    {"Total Mass", "TotalMass"},
    {"Power To Weight", "PowerToWeight"},
    {"Weight Distribution", "WeightDistribution"},
};

const Field TrackFields[] = {
    {"Track Code", "TrackCode"},
    {"Length (miles)", "LengthMiles"},
    {"Length (km)", "LengthKM"},
    {"Location", "Location"},
};

// The file check comes before the code check, so a missing file reports FileMissing even for an
// empty code; each read passes a fallback (Unknown for the title and values, NoDescription for the
// description), and an Ok sheet gets one value per field.
template <size_t N>
ReferenceSheet readSheet(ReferenceData &reference, const QString &path, const QString &code,
                         const Field (&fields)[N])
{
    ReferenceSheet sheet;
    if (!QFileInfo(path).isFile()) {
        sheet.status = ReferenceSheet::Status::FileMissing;
        return sheet;
    }
    if (code.isEmpty()) {
        sheet.status = ReferenceSheet::Status::UnknownCode;
        return sheet;
    }
    const auto read = [&](const char *key, const QString &fallback) {
        return reference.value(path, code, QLatin1String(key), fallback);
    };
    sheet.title = read("FullName", Unknown);
    for (const Field &field : fields)
        sheet.values.append({QLatin1String(field.label), read(field.key, Unknown)});
    sheet.description = read("Description", NoDescription);
    return sheet;
}

// Turns a computed picture path into empty when no such file exists, which is what needsOutline
// tests.
QString existing(const QString &path)
{
    return QFileInfo(path).isFile() ? path : QString();
}

// Both parts compare without letter case, so "bl1.PTH" matches code "BL1"; completeBaseName is
// everything before the last dot.
bool isPathFileOf(const QFileInfo &file, const QString &code)
{
    return file.suffix().compare(QLatin1String("pth"), Qt::CaseInsensitive) == 0 &&
           file.completeBaseName().compare(code, Qt::CaseInsensitive) == 0;
}

// Returns the first match the iterator meets, in the order the folder listing gives, which is not
// sorted.
QString pathFileIn(const QString &folder, const QString &code, bool recursive)
{
    QDirIterator it(folder, QDir::Files,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        it.next();
        if (isPathFileOf(it.fileInfo(), code))
            return it.filePath();
    }
    return {};
}

} // namespace

ReferenceSheet ReferenceSheet::car(ReferenceData &reference, const QString &carInfoPath,
                                   const QString &gameFolder, const QString &code)
{
    // The picture is looked up only for a sheet whose values were read.
    ReferenceSheet sheet = readSheet(reference, carInfoPath, code, CarFields);
    if (sheet.status == Status::Ok)
        sheet.picturePath = existing(carPicturePath(gameFolder, code));
    return sheet;
}

ReferenceSheet ReferenceSheet::track(ReferenceData &reference, const QString &trackInfoPath,
                                     const QString &programDataFolder, const QString &gameFolder,
                                     const QString &code)
{
    // An outline is drawn only when the sheet is Ok and has no map picture.
    ReferenceSheet sheet = trackValues(reference, trackInfoPath, programDataFolder, code);
    if (sheet.needsOutline())
        sheet.drawOutline(gameFolder, code);
    return sheet;
}

ReferenceSheet ReferenceSheet::trackValues(ReferenceData &reference, const QString &trackInfoPath,
                                           const QString &programDataFolder, const QString &code)
{
    ReferenceSheet sheet = readSheet(reference, trackInfoPath, code, TrackFields);
    if (sheet.status == Status::Ok)
        sheet.picturePath = existing(trackMapPath(programDataFolder, code));
    return sheet;
}

bool ReferenceSheet::needsOutline() const
{
    return status == Status::Ok && picturePath.isEmpty();
}

void ReferenceSheet::drawOutline(const QString &gameFolder, const QString &code)
{
    // pathFile is recorded before reading, so a sheet whose file failed still names the file
    // tried; when none is found, pathFile and pathFileError both stay empty.
    pathFile = findPathFile(gameFolder, code);
    if (pathFile.isEmpty())
        return;
    const TrackPathFile path = TrackPathFile::read(pathFile);
    if (!path.isValid()) {
        pathFileError = path.errorText();
        return;
    }
    // A little room at the edges, so the band's outer corners are not cut.
    outline = TrackOutline::build(path, PictureSide, 4);
    // A path file can read without error yet give no outline; that is reported like a read
    // failure.
    if (outline.isEmpty())
        pathFileError = QStringLiteral("no nodes to draw");
}

QString ReferenceSheet::carPicturePath(const QString &gameFolder, const QString &carCode)
{
    // For code "xrt" this is <game folder>data/pic/x_XRT.jpg; the folder must end with a
    // separator.
    return gameFolder + QStringLiteral("data/pic/x_") + carCode.toUpper() + QStringLiteral(".jpg");
}

QString ReferenceSheet::trackMapPath(const QString &programDataFolder, const QString &trackCode)
{
    // Only the first three letters name the map, so "BL1R" and "BL1" share <program data
    // folder>track_maps/BL1.png.
    return programDataFolder + QStringLiteral("track_maps/") + trackCode.left(3).toUpper() +
           QStringLiteral(".png");
}

QString ReferenceSheet::findPathFile(const QString &gameFolder, const QString &trackCode)
{
    // Returning early keeps an empty game folder from turning into a search of "data/" relative to
    // the working directory.
    if (gameFolder.isEmpty() || trackCode.isEmpty())
        return {};
    const QString data = gameFolder + QStringLiteral("data/");
    QStringList codes{trackCode};
    // For "BL1R" the full code is tried in all three places first, then "BL1"; a code of three
    // letters or fewer is tried alone.
    if (trackCode.size() > 3)
        codes << trackCode.left(3);
    for (const QString &code : codes) {
        QString found = pathFileIn(data + QStringLiteral("smx/"), code, false);
        if (found.isEmpty())
            found = pathFileIn(data + QStringLiteral("pth/"), code, false);
        if (found.isEmpty())
            found = pathFileIn(data, code, true);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

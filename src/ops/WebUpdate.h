// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <chrono>

class IniStore;

// The rules of the update check: where the service is asked, what its answer holds, when a
// release is newer, how its size is shown and when a downloaded file may keep its name.
namespace WebUpdate {

inline constexpr const char *AnswerFileName = "vnk_webupdate.ini";
inline constexpr const char *AnswerSection = "VNK_WEB_UPDATE";
inline constexpr const char *InformationPath = "/chkupdates.php?a_id=11&uv=3&ie=1";
inline constexpr const char *ReleasePath = "/getfile.php?f_id=11";
inline constexpr std::chrono::milliseconds InformationTimeout{20000};
// Far above any INI answer; a larger body is not an answer.
inline constexpr qint64 MaximumAnswerBytes = 64 * 1024;

// The answer of the information request, section "VNK_WEB_UPDATE".
struct Answer
{
    QString fileName;
    qint64 fileSize = -1;
    QString md5Hash;
    QString currentRelease;

    static Answer fromIni(const IniStore &ini);
    // A name to save under, a size, a digest and a release that is a version above zero.
    bool isUsable() const;
};

// Versions are dotted numbers compared part by part, a missing part counting as 0; a text with
// an empty or non-digit part is no version. Negative, zero or positive like strcmp; the result
// is meaningless unless both are versions.
bool isVersion(const QString &text);
int compareVersions(const QString &a, const QString &b);
// False unless both are versions and the release is the later one.
bool isNewerRelease(const QString &ownVersion, const QString &release);

// "n bytes", then Kb, Mb and Gb with two decimals, as the window shows a release's size.
QString fileSizeText(qint64 bytes);

// The name trimmed and stripped of every character a file name cannot hold here or on Windows
// (separators, drive colons, wildcards, control characters), and of leading dots, so the file
// lands in the chosen folder and is not hidden; empty when nothing is left.
QString plainFileName(const QString &name);

// The name a downloaded release takes when the folder already holds copy - 1 of its name:
// "name (2).ext" for copy 2, the name itself for copy 1. The number goes before the last suffix,
// or before ".tar" and its suffix, so the file still opens with the same program.
QString numberedFileName(const QString &name, int copy);

// Both present and equal as written: the service announces the digest in the fingerprint's
// letter case.
bool digestMatches(const QString &expected, const QString &actual);

// The temporary folder when it exists, else the program's folder; with a trailing separator.
// The answer file is kept in a private folder made there for each check, never under a fixed
// name another user could have put a link at.
QString answerFolder(const QString &temporaryFolder, const QString &programFolder);

// The configured service address (scheme and host, maybe a path) followed by the request path.
// An address without a scheme is reached over HTTPS; an empty one gives an empty URL.
QUrl requestUrl(const QString &serviceURL, const char *path);

// "Tarvane/" + the program's version.
QString userAgent(const QString &version);

} // namespace WebUpdate

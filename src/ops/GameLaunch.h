// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ProgramLauncher.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>

class IniStore;

// How the game is started for a replay or on its own: which executable the executable table
// names for a game version, and, where the game is a Windows program on another system, the
// runner that starts it with the replay path as the game sees it.
namespace GameLaunch {

// The executable table's section.
inline constexpr QLatin1String ExecutablesSection{"Executables"};

// The executable for replays of version (compared without letter case): the table's entry, or
// gameFolder + "LFS.exe" when it has none. Empty when the entry is empty or names no file.
QString executableFor(const IniStore &executables, const QString &gameFolder,
                      const QString &version);

// The Wine prefix a path lies in (the folder above its "drive_c"), or empty text.
QString winePrefixOf(const QString &path);
// The Windows path a Unix path has under Wine without asking Wine: a path inside a prefix's
// "drive_c" is on C:, any other on Z:, the drive Wine maps to "/".
QString windowsPathOf(const QString &path);

// Asks the runner's tools for a path's Windows form; empty text when they cannot say.
using WindowsPathQuery = std::function<QString(const QString &path, const QString &prefix)>;

struct Runner
{
    QString program;           // the setting's runner, e.g. "wine"; empty: start directly
    WindowsPathQuery winepath; // may be empty: windowsPathOf is used
};

// Whether executable needs a runner here: a Windows program on another system.
bool needsRunner(const QString &executable);
// The runner program as found on the search path (or as given, when it is a path to an
// executable); empty when it is not installed.
QString findRunner(const QString &runner);

// The start of executable with an optional replay (empty: none) in workingFolder.
LaunchRequest request(const QString &executable, const QString &replayPath,
                      const QString &workingFolder, const Runner &runner);

} // namespace GameLaunch

// Asks winepath for a path's Windows form without waiting for it: finished() follows with the
// answer, or with empty text when winepath fails or takes longer than its time limit.
class WinepathQuery final : public QObject
{
    Q_OBJECT
public:
    explicit WinepathQuery(QObject *parent = nullptr);
    ~WinepathQuery() override;

    // Runs winepath for path in the prefix (when not empty); finished() follows, never within
    // this call. False, and no finished(), when winepath is not installed.
    bool start(const QString &path, const QString &prefix);
    // From start() until finished().
    bool isRunning() const;

Q_SIGNALS:
    void finished(const QString &windowsPath);

private:
    QProcess m_process;
    QTimer m_limit;
    bool m_waiting = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The run's debug log: written only in debug mode, one line per entry, each entry on disk as
// soon as it is written so a crash loses nothing.
class DebugLog final
{
public:
    using Clock = std::function<QDateTime()>;

    DebugLog();

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Binds the log to its file; entries go to its end.
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString fileName() const { return m_fileName; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Category: a module name followed by a tag (base/LogCategories.h).
    void write(const QString &category, const QString &message);

    // One log line without its line end.
    static QString formatLine(const QDateTime &time, const QString &category,
                              const QString &message);
    // True when the command line switches debug mode on.
    static bool debugRequested(const QStringList &arguments);

private:
    bool m_enabled = false;
    QString m_fileName;
    Clock m_clock;
};

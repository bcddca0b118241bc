// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DebugLog.h"

#include <QFile>
#include <QLocale>

DebugLog::DebugLog() : m_clock([] { return QDateTime::currentDateTime(); })
{
}

QString DebugLog::formatLine(const QDateTime &time, const QString &category, const QString &message)
{
    const QLocale locale;
    const QString stamp = locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          locale.toString(time.time(), QLocale::LongFormat);
    QString escaped = category;
    escaped.replace(QLatin1String(">"), QLatin1String(">>"));
    return QLatin1Char('[') + stamp + QLatin1Char(']') + escaped + QLatin1Char('>') + message;
}

bool DebugLog::debugRequested(const QStringList &arguments)
{
    // The first argument is the program itself.
    return arguments.mid(1).contains(QStringLiteral("--debug"));
}

void DebugLog::write(const QString &category, const QString &message)
{
    if (!m_enabled)
        return;
    if (m_fileName.isEmpty())
        return;
    // Appending gives the file that rewriting the whole run's log would, without a scan of
    // 20,000 replays writing the log 20,000 times over. Each entry is on disk before the next.
    QFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(formatLine(m_clock(), category, message).toLocal8Bit() + "\r\n");
}

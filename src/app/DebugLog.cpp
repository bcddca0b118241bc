#include "app/DebugLog.h"

#include <QLocale>
#include <QSaveFile>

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
    m_contents += formatLine(m_clock(), category, message).toLocal8Bit();
    m_contents += "\r\n";
    if (m_fileName.isEmpty())
        return;
    // The whole run's log is rewritten each time, so the file always holds every entry.
    QSaveFile file(m_fileName);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(m_contents);
        file.commit();
    }
}

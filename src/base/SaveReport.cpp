// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/SaveReport.h"

#include "base/IniStore.h"

#include <QDir>

void SaveReport::add(const QString &path, const QString &reason)
{
    // An empty reason becomes "unknown error", so every line of text() names some cause; the same
    // path may be added more than once and is then listed more than once.
    m_failures.append({path, reason.isEmpty() ? QStringLiteral("unknown error") : reason});
}

bool SaveReport::check(const IniStore &store, bool saved)
{
    // A store whose errorString() is empty still gets a reason here, through the substitution in
    // add().
    if (!saved)
        add(store.fileName(), store.errorString());
    return saved;
}

QString SaveReport::text() const
{
    QStringList lines;
    for (const Failure &failure : m_failures)
        lines.append(QDir::toNativeSeparators(failure.path) + QStringLiteral(": ") +
                     failure.reason);
    return lines.join(QLatin1Char('\n'));
}

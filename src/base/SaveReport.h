// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class IniStore;

// The files a run could not write, each with the reason, so that the user learns of every one
// and the run ends with a failure.
class SaveReport final
{
public:
    struct Failure
    {
        QString path;
        QString reason;
    };

    void add(const QString &path, const QString &reason);
    // Records the store's file and error when saved is false; returns saved.
    bool check(const IniStore &store, bool saved);

    bool isEmpty() const { return m_failures.isEmpty(); }
    const QList<Failure> &failures() const { return m_failures; }
    // One line per failure: "<path>: <reason>".
    QString text() const;

private:
    QList<Failure> m_failures;
};

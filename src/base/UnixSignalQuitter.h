// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the event loop, so a desktop logout or
// a Ctrl+C runs the shut-down sequence and loses no settings, notes or cache rows. A system
// without these signals has nothing to turn: there it does nothing.
class UnixSignalQuitter final : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalQuitter(QObject *parent = nullptr);
    ~UnixSignalQuitter() override;

    // The last signal caught while a quitter was installed, 0 before any: a long step that runs
    // without the event loop (the command line's archive) asks it to stop early and clean up.
    static int receivedSignal();

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

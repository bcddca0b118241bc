// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UnixSignalQuitter.h"

#include <QSocketNotifier>

#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
volatile std::sig_atomic_t lastSignal = 0;
} // namespace

int UnixSignalQuitter::receivedSignal()
{
    return lastSignal;
}

#ifdef Q_OS_UNIX

namespace {
// Written from the signal handler, read on the UI thread: the only async-signal-safe hand-over.
int signalPipe[2] = {-1, -1};

void handleSignal(int signalNumber)
{
    lastSignal = signalNumber;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}
} // namespace

UnixSignalQuitter::UnixSignalQuitter(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    // Without an event loop nobody reads: a full socket must not block the handler.
    ::fcntl(signalPipe[0], F_SETFL, ::fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalQuitter::readSignal);

    struct sigaction action = {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

UnixSignalQuitter::~UnixSignalQuitter()
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::signal(signalNumber, SIG_DFL);
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void UnixSignalQuitter::readSignal()
{
    char byte = 0;
    if (::read(signalPipe[1], &byte, 1) == 1)
        Q_EMIT quitRequested(byte);
}

#else // no such signals: nothing to turn into a quit, and receivedSignal() stays 0

UnixSignalQuitter::UnixSignalQuitter(QObject *parent) : QObject(parent)
{
}

UnixSignalQuitter::~UnixSignalQuitter() = default;

void UnixSignalQuitter::readSignal()
{
}

#endif

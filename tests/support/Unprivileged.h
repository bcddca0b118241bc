// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Runs check where file permissions apply even when the tests run as root: as root, in a child
// process that has dropped to the user "nobody", whose exit status is check's result; as any
// other user, in place. check returns 0 for success and a number naming the failed step
// otherwise; -1 means the child could not be run.
inline int runUnprivileged(const std::function<int()> &check)
{
#ifdef Q_OS_UNIX
    if (geteuid() != 0)
        return check();
    const passwd *nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(120);
        const int result = check();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(result);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
#else
    return check();
#endif
}

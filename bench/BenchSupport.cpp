// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace Bench {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

bool run(const QString &command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

bool ensureFolder(const QString &generator, const QString &folder, int count, int minKb, int maxKb,
                  bool races)
{
    // A folder is made again only when it was made with other options or not to its end; the
    // caches of the benchmarks then stay valid from one run to the next.
    const QString options = QStringLiteral("--spr %1 --mpr %2 --min-kb %3 --max-kb %4")
                                .arg(races ? 0 : count)
                                .arg(races ? count : 0)
                                .arg(minKb)
                                .arg(maxKb);
    QFile made(folder + QStringLiteral("/generated"));
    if (made.open(QIODevice::ReadOnly) && made.readAll() == options.toUtf8())
        return true;
    made.close();
    out() << "Generating " << count << " replays in " << folder << "...\n";
    out().flush();
    QDir(folder).removeRecursively();
    if (!run(QStringLiteral("'%1' %2 '%3'").arg(generator, options, folder)))
        return false;
    return made.open(QIODevice::WriteOnly) && made.write(options.toUtf8()) == options.size();
}

} // namespace Bench

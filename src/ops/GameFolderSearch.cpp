// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/GameFolderSearch.h"

#include "base/AppFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <deque>

namespace GameFolderSearch {

namespace {

// Folders that hold no game but may hold very many folders.
bool isSkipped(const QString &name)
{
    static const QSet<QString> skipped{QStringLiteral(".cache"),       QStringLiteral(".git"),
                                       QStringLiteral("node_modules"), QStringLiteral(".npm"),
                                       QStringLiteral(".cargo"),       QStringLiteral(".rustup"),
                                       QStringLiteral("Trash"),        QStringLiteral(".Trash")};
    return skipped.contains(name);
}

bool isInside(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

struct Pending
{
    QString path;
    int depthLeft;
};

class Search
{
public:
    Search(const Limits &limits) : m_limits(limits) { m_clock.start(); }

    // linkRoot: links are followed only when they lead inside it; empty: never.
    void run(const QString &root, int depth, const QString &linkRoot)
    {
        const QString canonical = QFileInfo(root).canonicalFilePath();
        if (canonical.isEmpty())
            return;
        std::deque<Pending> queue{{canonical, depth}};
        while (!queue.empty() && !exhausted()) {
            const Pending next = queue.front();
            queue.pop_front();
            if (m_visited.contains(next.path))
                continue;
            m_visited.insert(next.path);
            ++m_folders;
            if (looksLikeGameFolder(next.path)) {
                m_found.append(
                    AppFolders::withTrailingSeparator(QDir::toNativeSeparators(next.path)));
                continue;
            }
            if (next.depthLeft <= 0)
                continue;
            const QFileInfoList children = QDir(next.path).entryInfoList(
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
            for (const QFileInfo &child : children) {
                if (isSkipped(child.fileName()))
                    continue;
                QString path = child.absoluteFilePath();
                if (child.isSymLink()) {
                    path = child.canonicalFilePath();
                    if (linkRoot.isEmpty() || path.isEmpty() || !isInside(path, linkRoot))
                        continue;
                }
                int depthLeft = next.depthLeft - 1;
                if (child.fileName().compare(QLatin1String("drive_c"), Qt::CaseInsensitive) == 0)
                    depthLeft = qMax(depthLeft, m_limits.driveDepth);
                queue.push_back({path, depthLeft});
            }
        }
    }

    QStringList found() const { return m_found; }

private:
    bool exhausted() const
    {
        return m_folders >= m_limits.maxFolders || m_clock.elapsed() > m_limits.timeLimitMs;
    }

    Limits m_limits;
    QElapsedTimer m_clock;
    QSet<QString> m_visited;
    QStringList m_found;
    int m_folders = 0;
};

bool isFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

bool looksLikeGameFolder(const QString &folder)
{
    const QString base = AppFolders::withTrailingSeparator(folder);
    return AppFolders::isValidGameFolder(base) && (isFolder(base + QStringLiteral("data/spr")) ||
                                                   isFolder(base + QStringLiteral("data/mpr")));
}

QStringList defaultExtraRoots()
{
#ifdef Q_OS_WIN
    QStringList roots{QStringLiteral("C:/LFS")};
    for (const char *variable : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty() && !roots.contains(QDir::fromNativeSeparators(value)))
            roots.append(QDir::fromNativeSeparators(value));
    }
    return roots;
#else
    return {};
#endif
}

QStringList find(const QString &home, const Limits &limits, const QStringList &extraRoots)
{
    Search search(limits);
    const QString homeRoot = QFileInfo(home).canonicalFilePath();
    if (!homeRoot.isEmpty())
        search.run(homeRoot, limits.homeDepth, homeRoot);
    for (const QString &root : extraRoots)
        search.run(root, 2, QString());
    return search.found();
}

} // namespace GameFolderSearch

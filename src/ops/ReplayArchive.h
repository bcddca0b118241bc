#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Packs replay files into one zip archive: one entry per file in the order given, named by the
// bare file name, deflated at the chosen level (0 stores). The archive is written beside its
// target under a temporary name and takes the target's name only when complete, so a failed
// archive leaves no broken zip and keeps a file that had that name.
class ReplayArchive final
{
public:
    struct Options
    {
        int level = 1;         // 0 stores; 1 to 9 deflate
        bool inMemory = false; // assemble the archive in memory, write it when complete
    };

    // Called before each file is added with its index; the window repaints its progress here.
    using Progress = std::function<void(int index, int count)>;

    // Creates target from the files at paths, each entry named by its file name. False with
    // errorString() set when any file cannot be added (two of one name included) or the
    // archive cannot be written.
    bool create(const QString &target, const QStringList &paths, const Options &options,
                const Progress &progress = {});
    // "<file>: <reason>" of the failure.
    QString errorString() const { return m_errorString; }

    // The entry name as the zip stores it: DOS code page 437 bytes when every character has
    // one (the name then carries no Unicode mark), UTF-8 otherwise.
    static QByteArray entryName(const QString &name, bool *utf8);

private:
    bool fail(const QString &path, const QString &reason);

    QString m_errorString;
};

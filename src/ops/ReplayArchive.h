// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Asked between files and while the archive is written; true stops it, leaving nothing.
    using Cancelled = std::function<bool()>;

    // Creates target from the files at paths, each entry named by its file name (see
    // safeEntryText). False with errorString() set when any file cannot be added (two of one
    // name included), the archive cannot be written, the target exists and is no regular file,
    // or cancelled said so. Whatever the way out, no temporary file is left beside the target.
    bool create(const QString &target, const QStringList &paths, const Options &options,
                const Progress &progress = {}, const Cancelled &cancelled = {});
    // "<file>: <reason>" of the failure: the replay that could not be read, else the archive.
    QString errorString() const { return m_errorString; }

    // The file name as an entry can hold it: each control character and each byte that is not
    // UTF-8 becomes "%" and two hex digits of its byte(s), so "a<LF>.spr" is "a%0A.spr". An
    // entry whose text changed this way and meets another entry's name gets " (2)", " (3)"...
    // before its extension.
    static QString safeEntryText(const QString &fileName);

    // The entry name as the zip stores it: DOS code page 437 bytes when every character has
    // one (the name then carries no Unicode mark), UTF-8 otherwise.
    static QByteArray entryName(const QString &name, bool *utf8);

private:
    bool fail(const QString &path, const QString &reason);

    QString m_errorString;
};

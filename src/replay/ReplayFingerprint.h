// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/FileAccess.h"

#include <QString>

class UserInterface;

// The file fingerprint: MD5 of the whole content as 32 lower-case hex digits. It identifies a
// replay across renames and moves (notes are keyed by it).
class ReplayFingerprint final
{
public:
    explicit ReplayFingerprint(UserInterface &ui);

    // Empty text on failure, after an error box with the reason.
    QString getHashOfFile(const QString &path);

    // Touches no UI and no shared state, so scans may call it from worker threads. On failure
    // the result is empty and *failure (when given) holds the message getHashOfFile would show.
    static QString hashOfFile(const QString &path, QString *failure = nullptr);

    // The message of a failed fingerprint of this read, empty text when it succeeded.
    static QString failureMessage(const QString &path, const FileAccess::FileContent &content);

    // Shows a fingerprint failure the way getHashOfFile does.
    void reportFailure(const QString &message);

private:
    UserInterface &m_ui;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lfsworld/HTTPDownload.h"
#include "ops/WebUpdate.h"

#include <QObject>
#include <QString>

#include <memory>

class QTemporaryDir;

class UserInterface;

// One opening of the update window: asks the service whether a newer release exists, and on
// request downloads it into a folder the user picks. The answer is kept in a folder of this
// check's own, readable by the user only. The release is written under a temporary name and
// takes its own only once its digest matched, numbered ("name (2).ext") when the folder
// already holds a file of that name; it is never run. The window shows the state and forwards
// its buttons here.
class WebUpdateSession final : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Connecting,
        Unreachable, // the information request failed; the reason was shown
        NoInformation,
        NoNewUpdates,
        UpdateAvailable,
        Downloading,
        Valid,
    };
    Q_ENUM(State)

    struct Options
    {
        QString serviceURL;   // "Update"/"ServiceURL"; not empty
        QString ownVersion;   // the program's version
        QString answerFolder; // where the answer's private folder is made while the window is open
    };

    WebUpdateSession(UserInterface &ui, Options options, QObject *parent = nullptr);
    ~WebUpdateSession() override;

    // Sends the information request; the answer arrives later.
    void start();
    // Asks for a folder and downloads the release there; nothing when the user cancels.
    void download();
    // Stops a transfer, removes its temporary file and the answer with its folder. Run when the
    // window closes, whichever way.
    void close();

    State state() const { return m_state; }
    QString statusText() const;
    const WebUpdate::Answer &answer() const { return m_answer; }
    QString fileSizeText() const { return WebUpdate::fileSizeText(m_answer.fileSize); }
    // Empty until a check has started, and after close().
    QString answerFilePath() const;
    // Where the last download landed (or would have); empty before one.
    QString targetPath() const { return m_target; }
    // The buttons as the state allows them.
    bool canDownload() const { return m_state == State::UpdateAvailable; }
    bool canClose() const { return m_state != State::Downloading; }

Q_SIGNALS:
    void stateChanged(WebUpdateSession::State state);
    void progress(qint64 received);

private:
    void setState(State state);
    void informationArrived();
    void informationFailed(const QString &text);
    void releaseArrived();
    void releaseFailed(const QString &text);
    void removeTemporaryFile();
    bool placeRelease(QString &reason);

    UserInterface &m_ui;
    Options m_options;
    HTTPDownload m_information;
    HTTPDownload m_release;
    std::unique_ptr<QTemporaryDir> m_answerFolder;
    WebUpdate::Answer m_answer;
    State m_state = State::Connecting;
    QString m_target;
    QString m_temporary;
};

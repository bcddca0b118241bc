// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WebUpdateSession.h"

#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "base/ports/UserInterface.h"
#include "replay/FileAccess.h"
#include "replay/ReplayFingerprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// A release may be large and the line slow; a stalled transfer still ends.
constexpr std::chrono::minutes ReleaseTimeout{30};

// Shared by every failed release transfer, with the transfer's own reason added below it.
const QString DownloadFailedText =
    QStringLiteral("An error occurred downloading the update. Please try again.");

// Far more copies of one release than anyone keeps; the search for a free name ends.
constexpr int MaximumCopies = 1000;

// The first "<name>.part", "<name>.1.part", … that names nothing yet: a file of the user's
// is never written over by a transfer.
QString freeTemporaryName(const QString &target)
{
    // For the target "a.zip" the names tried are "a.zip.part", "a.zip.1.part", "a.zip.2.part" and
    // so on. A link whose target is missing makes exists() false, so isSymLink() is checked as
    // well.
    QString candidate = target + QStringLiteral(".part");
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = target + QStringLiteral(".%1.part").arg(n);
    return candidate;
}

} // namespace

WebUpdateSession::WebUpdateSession(UserInterface &ui, Options options, QObject *parent)
    : QObject(parent), m_ui(ui), m_options(std::move(options))
{
    // Both requests share the user agent; the information request is bounded in time and size
    // here, while the release's size bound waits for the answer in download().
    const QString agent = WebUpdate::userAgent(m_options.ownVersion);
    m_information.setUserAgent(agent);
    m_information.setTimeout(WebUpdate::InformationTimeout);
    m_information.setMaximumSize(WebUpdate::MaximumAnswerBytes);
    m_information.setUrl(WebUpdate::requestUrl(m_options.serviceURL, WebUpdate::InformationPath));
    m_release.setUserAgent(agent);
    m_release.setTimeout(ReleaseTimeout);
    m_release.setUrl(WebUpdate::requestUrl(m_options.serviceURL, WebUpdate::ReleasePath));
    connect(&m_information, &HTTPDownload::doneFile, this, &WebUpdateSession::informationArrived);
    connect(&m_information, &HTTPDownload::error, this, &WebUpdateSession::informationFailed);
    connect(&m_release, &HTTPDownload::doneFile, this, &WebUpdateSession::releaseArrived);
    connect(&m_release, &HTTPDownload::error, this, &WebUpdateSession::releaseFailed);
    // The release's progress is passed on as the session's own signal.
    connect(&m_release, &HTTPDownload::progress, this, &WebUpdateSession::progress);
}

WebUpdateSession::~WebUpdateSession()
{
    close();
}

QString WebUpdateSession::answerFilePath() const
{
    // Empty while no answer folder exists, which is also the case after a failed start.
    return m_answerFolder ? m_answerFolder->filePath(QLatin1String(WebUpdate::AnswerFileName))
                          : QString();
}

QString WebUpdateSession::statusText() const
{
    switch (m_state) {
    case State::Connecting:
        return QStringLiteral("Connecting to updates server...");
    case State::Unreachable:
        return QStringLiteral("The updates server could not be reached.");
    case State::NoInformation:
        return QStringLiteral("No update information available.");
    case State::NoNewUpdates:
        return QStringLiteral("No new updates available.");
    case State::UpdateAvailable:
        return QStringLiteral("New components available:");
    case State::Downloading:
        return QStringLiteral("Downloading update...");
    case State::Valid:
        return QStringLiteral("Download complete.");
    }
    // Reached only for a value outside the enum.
    return {};
}

void WebUpdateSession::setState(State state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
}

void WebUpdateSession::start()
{
    // The previous answer is cleared so a failed check cannot offer an earlier release.
    m_answer = {};
    setState(State::Connecting);
    // A fixed name in a folder all users share could be a link another user put there, and
    // the answer would then be written over the file it points to.
    m_answerFolder =
        std::make_unique<QTemporaryDir>(AppFolders::withTrailingSeparator(m_options.answerFolder) +
                                        QStringLiteral("tarvane-update-XXXXXX"));
    // On failure the folder is dropped so answerFilePath stays empty, and the failure takes the
    // same route as a failed request, with the folder and reason in the message.
    if (!m_answerFolder->isValid()) {
        const QString reason = m_answerFolder->errorString();
        m_answerFolder.reset();
        informationFailed(QStringLiteral("no folder for the answer can be made in %1 (%2)")
                              .arg(QDir::toNativeSeparators(m_options.answerFolder), reason));
        return;
    }
    m_information.setOutputFile(answerFilePath());
    m_information.start();
}

void WebUpdateSession::informationFailed(const QString &text)
{
    // An answer over MaximumAnswerBytes counts as no information and shows no error; any other
    // failure marks the server unreachable and names the reason.
    if (m_information.answerTooLarge()) {
        setState(State::NoInformation);
        return;
    }
    setState(State::Unreachable);
    m_ui.showMessage(MessageKind::Error,
                     QStringLiteral("The update information could not be fetched: ") + text +
                         QLatin1Char('.'));
}

void WebUpdateSession::informationArrived()
{
    IniStore ini(answerFilePath());
    QFile file(answerFilePath());
    // A file that cannot be opened, or holds only whitespace, counts as blank, as does one
    // IniStore cannot load.
    const bool blank = !file.open(QIODevice::ReadOnly) || file.readAll().trimmed().isEmpty();
    if (blank || !ini.load()) {
        setState(State::NoInformation);
        return;
    }
    m_answer = WebUpdate::Answer::fromIni(ini);
    if (!m_answer.isUsable()) {
        setState(State::NoInformation);
        return;
    }
    // Only a release WebUpdate::isNewerRelease ranks above the program's version offers a
    // download.
    setState(WebUpdate::isNewerRelease(m_options.ownVersion, m_answer.currentRelease)
                 ? State::UpdateAvailable
                 : State::NoNewUpdates);
}

void WebUpdateSession::download()
{
    // Guards against a button press that arrives after the state has left UpdateAvailable.
    if (!canDownload())
        return;
    const QString folder = m_ui.askFolder(
        {QStringLiteral("Select a folder for the update"), {}, {}, QDir::homePath()});
    // A cancelled folder choice leaves the state and any earlier target as they were.
    if (folder.isEmpty())
        return;
    m_target = AppFolders::withTrailingSeparator(QDir::fromNativeSeparators(folder)) +
               WebUpdate::plainFileName(m_answer.fileName);
    m_temporary = freeTemporaryName(m_target);
    // The announced size bounds the transfer: a longer body is not the release.
    m_release.setMaximumSize(m_answer.fileSize);
    m_release.setOutputFile(m_temporary);
    setState(State::Downloading);
    // The progress is reset to zero before the first bytes arrive.
    Q_EMIT progress(0);
    m_release.start();
}

void WebUpdateSession::releaseFailed(const QString &text)
{
    removeTemporaryFile();
    // Back to UpdateAvailable, so the download can be tried again.
    setState(State::UpdateAvailable);
    m_ui.showMessage(MessageKind::Error,
                     DownloadFailedText + QLatin1Char('\n') + text + QLatin1Char('.'));
}

void WebUpdateSession::releaseArrived()
{
    const QString actual = ReplayFingerprint::hashOfFile(m_temporary);
    // The file is checked against the MD5 digest the answer announced; a mismatch discards it and
    // allows a retry.
    if (!WebUpdate::digestMatches(m_answer.md5Hash, actual)) {
        removeTemporaryFile();
        setState(State::UpdateAvailable);
        m_ui.showMessage(MessageKind::Error,
                         QStringLiteral("The downloaded update was corrupted. Please try again."));
        return;
    }
    QString reason;
    if (!placeRelease(reason)) {
        removeTemporaryFile();
        setState(State::UpdateAvailable);
        m_ui.showMessage(MessageKind::Error,
                         QStringLiteral("The update could not be saved as %1: %2")
                             .arg(QDir::toNativeSeparators(m_target), reason));
        return;
    }
    // Cleared once the file has its final name, so a later removeTemporaryFile or close cannot
    // delete a new file made at the old path.
    m_temporary.clear();
    setState(State::Valid);
    m_ui.showMessage(MessageKind::Information,
                     QStringLiteral("Download complete and valid.\nSaved as %1.")
                         .arg(QDir::toNativeSeparators(m_target)));
}

bool WebUpdateSession::placeRelease(QString &reason)
{
    // A file the user has under the release's name, an earlier copy perhaps, is never
    // replaced: the release takes the first free numbered name, found by the rename itself.
    const QFileInfo wanted(m_target);
    // Copies 1 to MaximumCopies are tried in turn; a rename refused with EEXIST moves on to the
    // next number, and any other error stops at once with its text. m_target takes the name
    // actually used, so the message shows where the file went.
    for (int copy = 1; copy <= MaximumCopies; ++copy) {
        const QString candidate =
            wanted.dir().filePath(WebUpdate::numberedFileName(wanted.fileName(), copy));
        if (FileAccess::renameNoReplace(m_temporary, candidate)) {
            m_target = candidate;
            return true;
        }
        // errno is read right after the failed rename, before another call can change it.
        if (errno != EEXIST) {
            reason = qt_error_string(errno);
            return false;
        }
    }
    reason = QStringLiteral("%1 files of that name are there already").arg(MaximumCopies);
    return false;
}

void WebUpdateSession::removeTemporaryFile()
{
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    // Cleared even if the removal failed, so the path is not tried again.
    m_temporary.clear();
}

void WebUpdateSession::close()
{
    m_information.stop();
    // The release transfer is stopped only while it runs. Calling close a second time, as the
    // destructor does, finds no temporary file and no answer folder to remove.
    if (m_release.isRunning())
        m_release.stop();
    removeTemporaryFile();
    // Resetting the QTemporaryDir removes the answer folder with the answer in it.
    m_answerFolder.reset();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HotlapsController.h"

#include "base/LogCategories.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "catalogue/SprRow.h"
#include "commands/CommandEnabling.h"
#include "commands/CommandTable.h"
#include "lfsworld/HotlapAnswers.h"
#include "lfsworld/LFSWorldTables.h"
#include "lfsworld/ReplayDownload.h"
#include "replay/ReferenceData.h"
#include "replay/ReplayFolder.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

// A stored or downloaded answer. A file larger than any answer is not even read: nothing, and
// tooLarge set.
QByteArray readAnswer(const QString &path, bool &read, bool &tooLarge)
{
    QFile file(path);
    // read is false when the file cannot be opened. Both an unreadable file and an oversized one
    // return empty bytes, so callers must check the flags. A file of exactly MaximumAnswerBytes is
    // read, and one byte more is not.
    read = file.open(QIODevice::ReadOnly);
    tooLarge = read && file.size() > LFSWorldTables::MaximumAnswerBytes;
    return read && !tooLarge ? file.readAll() : QByteArray();
}

} // namespace

// What differs between the two statistics answers.
struct HotlapsController::Answer
{
    LFSWRequest kind;
    QString tag;
    QString fileName;   // in the data folder
    QString tableName;  // "hotlap chart"
    QString recordName; // "hotlap chart entry"

    QString refusedText() const
    {
        // For example, "The hotlap chart was not updated".
        return QStringLiteral("The ") + tableName + QStringLiteral(" was not updated");
    }
    QString tooLargeText() const { return LFSWorldService::tooLargeText(refusedText(), tableName); }

    static Answer of(LFSWRequest kind)
    {
        // Any kind other than HotlapChart gets the my-hotlaps values.
        if (kind == LFSWRequest::HotlapChart)
            return {kind, LogCategory::HotlapRankDataDownload, QStringLiteral("hlchart.dat"),
                    QStringLiteral("hotlap chart"), QStringLiteral("hotlap chart entry")};
        return {LFSWRequest::MyHotlaps, LogCategory::MyHotlapDataDownload,
                QStringLiteral("myhotlaps.dat"), QStringLiteral("list of your hotlaps"),
                QStringLiteral("hotlap")};
    }

    // The download goes here first, so a refused answer leaves the last good one in place.
    QString downloadName() const
    {
        // For example, "hlchart.dat" becomes "hlchart.tmp". replace changes every ".dat" in the
        // name.
        return QString(fileName).replace(QStringLiteral(".dat"), QStringLiteral(".tmp"));
    }
};

HotlapsController::HotlapsController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    CommandTable &commands = m_services.commands;
    commands.setHandler(CommandId::ActRanksFilterGo, [this] { actRanksFilterGo(); });
    commands.setHandler(CommandId::ActLFSWUpdateHL, [this] { actLFSWUpdateHL(); });
    commands.setHandler(CommandId::ActDownloadMyHL, [this] { actDownloadMyHL(); });
    commands.setHandler(CommandId::ActReplayDownloadWRReplay,
                        [this] { actReplayDownloadWRReplay(); });

    LFSWorldService &service = m_services.service;
    // The completion handlers ignore their arguments: the file names follow from the kind, and the
    // replay target from m_pendingReplay.
    for (LFSWRequest kind : {LFSWRequest::HotlapChart, LFSWRequest::MyHotlaps}) {
        service.setCompletionHandler(kind, [this, kind](const QString &, const QString &, qint64) {
            answerDone(Answer::of(kind));
        });
    }
    for (LFSWRequest kind : {LFSWRequest::WRReplay, LFSWRequest::HotlapReplay}) {
        service.setCompletionHandler(
            kind, [this, kind](const QString &, const QString &, qint64) { replayDone(kind); });
    }
    // requestFinished acts only on transfer failures; completed transfers arrive through the
    // handlers above.
    connect(&service, &LFSWorldService::requestFinished, this, &HotlapsController::requestFinished);
}

QString HotlapsController::identKey() const
{
    // Trimmed, so a setting of only spaces counts as empty in requestMyHotlaps.
    return m_services.settings.lfsWorld.identKey.trimmed();
}

QString HotlapsController::username() const
{
    return m_services.settings.lfsWorld.username.trimmed();
}

void HotlapsController::fail(const QString &message, MessageKind kind)
{
    // Every message from this controller offers only an Ok button.
    m_services.ui.showMessage(kind, message, {MessageButton::Ok});
}

QStringList HotlapsController::carChoices() const
{
    return HotlapAnswers::carChoices(m_services.reference, m_services.carInfoPath);
}

QStringList HotlapsController::trackChoices() const
{
    return HotlapAnswers::trackChoices(m_services.reference, m_services.trackInfoPath);
}

void HotlapsController::loadViews()
{
    // Reads the stored .dat files, never the .tmp downloads.
    for (LFSWRequest kind : {LFSWRequest::HotlapChart, LFSWRequest::MyHotlaps}) {
        const Answer answer = Answer::of(kind);
        bool read = false;
        bool tooLarge = false;
        const QStringList lines = HotlapAnswers::answerLines(
            readAnswer(m_services.dataFolder + answer.fileName, read, tooLarge));
        // An unreadable file is skipped and leaves its rows and signal untouched. A file too large
        // to read still gets here, with empty bytes, and its rows are replaced by whatever the
        // parser makes of them.
        if (!read)
            continue;
        const HotlapAnswers::View view =
            kind == LFSWRequest::HotlapChart
                ? HotlapAnswers::readChart(lines)
                : HotlapAnswers::readMyHotlaps(lines, m_services.reference, m_services.carInfoPath,
                                               m_services.trackInfoPath);
        // Only answers in the format are stored; a file edited since shows nothing of it.
        QList<QStringList> &rows = kind == LFSWRequest::HotlapChart ? m_chartRows : m_myHotlapRows;
        rows = view.rows;
        if (kind == LFSWRequest::HotlapChart)
            Q_EMIT chartChanged();
        else
            Q_EMIT myHotlapsChanged();
    }
}

void HotlapsController::actRanksFilterGo()
{
    // The chart is asked for only while the ranks tab shows the hotlap chart level; otherwise this
    // returns without a message.
    if (!m_services.service.checkAccount(QStringLiteral("Asking for a hotlap chart"), false) ||
        m_services.view.activeLevel(MainTab::Ranks) != CommandEnabling::RanksHotlapsChart)
        return;
    requestChart(m_services.view.ranksCarFilter(), m_services.view.ranksTrackFilter());
}

bool HotlapsController::requestChart(const QString &car, const QString &track)
{
    // The car and track filters are translated to codes through the reference data. An empty code
    // fails before any request starts.
    const QString carCode =
        HotlapAnswers::chartCarCode(m_services.reference, m_services.carInfoPath, car);
    if (carCode.isEmpty()) {
        fail(QStringLiteral("Invalid car code."));
        return false;
    }
    const QString trackCode =
        HotlapAnswers::chartTrackCode(m_services.reference, m_services.trackInfoPath, track);
    if (trackCode.isEmpty()) {
        fail(QStringLiteral("Invalid track code."));
        return false;
    }
    LFSWorldUrls::Values values;
    values.car = carCode;
    values.track = trackCode;
    // The answer goes to hlchart.tmp in the data folder, and answerDone checks it before
    // hlchart.dat is replaced.
    m_services.service.startRequest(LFSWRequest::HotlapChart, values,
                                    m_services.dataFolder +
                                        Answer::of(LFSWRequest::HotlapChart).downloadName());
    return true;
}

void HotlapsController::actLFSWUpdateHL()
{
    if (m_services.service.checkAccount(QStringLiteral("Updating your hotlaps"), true))
        requestMyHotlaps();
}

bool HotlapsController::requestMyHotlaps()
{
    // When identKey or username is empty, this returns false and starts nothing.
    if (identKey().isEmpty() || username().isEmpty())
        return false;
    m_services.service.startRequest(LFSWRequest::MyHotlaps, {},
                                    m_services.dataFolder +
                                        Answer::of(LFSWRequest::MyHotlaps).downloadName());
    return true;
}

void HotlapsController::actDownloadMyHL()
{
    if (!m_services.service.checkAccount(QStringLiteral("Downloading a hotlap replay"), true))
        return;
    const QList<int> selected = m_services.view.selectedRows(ListId::MyHotlaps);
    if (selected.isEmpty()) {
        fail(QStringLiteral("Please select a hotlap to download."));
        return;
    }
    // value() returns an empty row when the index is out of range, and downloadHotlap refuses that
    // as having no ID.
    downloadHotlap(m_myHotlapRows.value(selected.first()));
}

bool HotlapsController::downloadHotlap(const QStringList &row)
{
    bool numeric = false;
    // Column 0 must be a positive integer ID, so "0", "-3" or text are all refused. Columns 1 to 3
    // supply the car, the track and the last part of the file name.
    const qint64 id = row.value(0).toLongLong(&numeric);
    if (!numeric || id <= 0) {
        fail(QStringLiteral("Could not retrieve hotlap ID."));
        return false;
    }
    ReferenceData &reference = m_services.reference;
    const QString carCode = reference.getCarCode(m_services.carInfoPath, row.value(1));
    const QString trackCode = reference.getTrackCode(m_services.trackInfoPath, row.value(2));
    return startDownload(
        LFSWRequest::HotlapReplay, QString::number(id),
        ReplayDownload::replayFileName(username(), trackCode, carCode, row.value(3)));
}

void HotlapsController::actReplayDownloadWRReplay()
{
    if (!m_services.service.checkAccount(QStringLiteral("Downloading a world record replay"),
                                         false))
        return;
    ViewState &view = m_services.view;
    // World record data is keyed by a single-player replay's track, car and times, so only that
    // tab is accepted.
    if (view.activeTab() != MainTab::SinglePlayer) {
        fail(QStringLiteral("World Record data can only be\ndownloaded from the Single Player "
                            "grid page."));
        return;
    }
    if (view.selectedRows(ListId::SinglePlayer).isEmpty()) {
        fail(QStringLiteral("No replays selected."));
        return;
    }
    const SprRow *row =
        m_services.sprRow ? m_services.sprRow(view.focusedRow(ListId::SinglePlayer)) : nullptr;
    if (!row) {
        fail(QStringLiteral("Please select a replay."));
        return;
    }
    downloadWorldRecord(*row);
}

bool HotlapsController::downloadWorldRecord(const SprRow &row)
{
    // No world record time means there is nothing to download.
    if (row.wr == ValueTexts::NoTime) {
        fail(QStringLiteral("There are no World Records available\nfor this car and track "
                            "combination."),
             MessageKind::Information);
        return false;
    }
    // When the replay's best lap time equals the record, the replay already is the record.
    if (row.blt == row.wr) {
        fail(QStringLiteral("The selected replay is the current World Record\nreplay for this "
                            "track && car combination."),
             MessageKind::Information);
        return false;
    }
    ReferenceData &reference = m_services.reference;
    const QString trackCode = reference.getTrackCode(m_services.trackInfoPath, row.track);
    const QString carCode = reference.getCarCode(m_services.carInfoPath, row.car);
    // The full stop stays when the track has no statistics code, so nothing is found.
    const QString section =
        reference.value(m_services.trackInfoPath, trackCode, QStringLiteral("LFSWCode")) +
        QLatin1Char('.') + carCode;
    const LFSWorldTables::WorldRecord record =
        LFSWorldTables::worldRecord(m_services.iniWR, section);
    // An empty id means the table has no entry for that section.
    if (record.id.isEmpty()) {
        fail(QStringLiteral("Could not obtain World Record file ID."));
        return false;
    }
    return startDownload(
        LFSWRequest::WRReplay, record.id,
        ReplayDownload::replayFileName(record.username, trackCode, carCode, row.wr));
}

bool HotlapsController::startDownload(LFSWRequest kind, const QString &fileId,
                                      const QString &fileName)
{
    // A missing gameFolder function counts as no game folder.
    const QString gameFolder = m_services.gameFolder ? m_services.gameFolder() : QString();
    if (gameFolder.isEmpty()) {
        fail(QStringLiteral("No game folder is set, so there is no single-player replay folder "
                            "to download into."));
        return false;
    }
    // replayDone reads this target when the download completes, so it holds the most recently
    // started download's target.
    m_pendingReplay =
        QDir::cleanPath(ReplayFolder::sprFolder(gameFolder)) + QLatin1Char('/') + fileName;
    LFSWorldUrls::Values values;
    values.fileId = fileId;
    // Each replay kind has its own temporary file in the data folder; replayDone uses the same
    // names.
    m_services.service.startRequest(
        kind, values,
        m_services.dataFolder + (kind == LFSWRequest::WRReplay ? QStringLiteral("wr_spr.tmp")
                                                               : QStringLiteral("hotlap_spr.tmp")));
    return true;
}

void HotlapsController::answerDone(const Answer &answer)
{
    const auto log = [this, &answer](const QString &message) {
        // Logging is skipped when no log function is set.
        if (m_services.log)
            m_services.log(LogCategory::DataModule + answer.tag, message);
    };
    log(QStringLiteral("Data download complete."));
    // The cooldown starts for every completed answer, including answers refused below.
    m_services.service.startCooldown(answer.kind);

    const QString download = m_services.dataFolder + answer.downloadName();
    const QString target = m_services.dataFolder + answer.fileName;
    bool read = false;
    bool tooLarge = false;
    const QByteArray bytes = readAnswer(download, read, tooLarge);
    // The download is removed right after reading, whatever the outcome. The target file is not
    // touched until every check passes.
    QFile::remove(download);
    const QStringList lines = HotlapAnswers::answerLines(bytes);
    const QString refused = answer.refusedText();
    // The result starts as Updated with the target path, and each refusal below overwrites its
    // outcome and detail.
    Result result{answer.kind, Outcome::Updated, {}, target};

    if (!read) {
        result.outcome = Outcome::NoAnswer;
        result.detail = refused + QStringLiteral(": the answer %1 cannot be read.")
                                      .arg(QDir::toNativeSeparators(download));
        finish(result, true);
        return;
    }
    // A tarpit answer is recognised from its first line alone, before any parsing.
    if (!lines.isEmpty() && LFSWorldService::isTarpitAnswer(lines.first())) {
        result.outcome = Outcome::Tarpit;
        result.detail = LFSWorldService::tarpitMessage();
        finish(result, true);
        return;
    }
    const HotlapAnswers::View view =
        answer.kind == LFSWRequest::HotlapChart
            ? HotlapAnswers::readChart(lines)
            : HotlapAnswers::readMyHotlaps(lines, m_services.reference, m_services.carInfoPath,
                                           m_services.trackInfoPath);
    // Refused like world records: no answer at all, or more than any real one, is no list.
    if (tooLarge || view.status == HotlapAnswers::View::Status::TooLarge ||
        view.status == HotlapAnswers::View::Status::Blank) {
        result.outcome = Outcome::NotData;
        // A blank answer that was read in full gets the no-records text. Anything oversized,
        // whether by file size or by the parser, gets the too-large text.
        result.detail = view.status == HotlapAnswers::View::Status::Blank && !tooLarge
                            ? LFSWorldService::noRecordsText(refused, answer.recordName)
                            : answer.tooLargeText();
        finish(result, true);
        return;
    }
    if (view.status == HotlapAnswers::View::Status::NotData) {
        result.outcome = Outcome::NotData;
        result.detail =
            view.badLine == 1
                ? refused + QStringLiteral(". LFSWorld answered: ") +
                      LFSWorldService::quotedAnswer(view.badText)
                : refused +
                      QStringLiteral(". Line %1 of LFSWorld's answer is not a ").arg(view.badLine) +
                      answer.recordName + QStringLiteral(": ") +
                      LFSWorldService::quotedAnswer(view.badText);
        finish(result, true);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the last good file in place.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        result.outcome = Outcome::WriteFailed;
        result.detail = refused + QStringLiteral(": %1 cannot be written (%2).")
                                      .arg(QDir::toNativeSeparators(target), file.errorString());
        finish(result, true);
        return;
    }
    // Not shown: the empty view says it. The command line prints it.
    if (view.status == HotlapAnswers::View::Status::NoRecord)
        result.detail =
            QStringLiteral("LFSWorld answered: ") + LFSWorldService::quotedAnswer(lines.first());
    // The rows change only after the file is stored, so the view and the file agree.
    if (answer.kind == LFSWRequest::HotlapChart) {
        m_chartRows = view.rows;
        Q_EMIT chartChanged();
    } else {
        m_myHotlapRows = view.rows;
        Q_EMIT myHotlapsChanged();
    }
    finish(result, false);
}

void HotlapsController::replayDone(LFSWRequest kind)
{
    const bool worldRecord = kind == LFSWRequest::WRReplay;
    const QString &tag = worldRecord ? LogCategory::SPRDownload : LogCategory::MyHotlapDownload;
    const auto log = [this, &tag](const QString &message) {
        if (m_services.log)
            m_services.log(LogCategory::DataModule + tag, message);
    };
    log(worldRecord ? QStringLiteral("SPR download complete.")
                    : QStringLiteral("Hotlap download complete."));

    const QString download =
        m_services.dataFolder +
        (worldRecord ? QStringLiteral("wr_spr.tmp") : QStringLiteral("hotlap_spr.tmp"));
    const QString refused = worldRecord ? QStringLiteral("The world record replay was not stored")
                                        : QStringLiteral("The hotlap replay was not stored");
    if (worldRecord)
        log(QStringLiteral("Moving temp file to SPR dir"));
    // placeReplay moves the download to m_pendingReplay, and its status selects the branch below.
    const ReplayDownload::Placed placed = ReplayDownload::placeReplay(download, m_pendingReplay);
    Result result{kind, Outcome::Updated, {}, m_pendingReplay};
    using Status = ReplayDownload::Placed::Status;
    switch (placed.status) {
    case Status::Stored:
        log(QStringLiteral("SPR file moved."));
        m_services.service.finishRequest();
        // The lists are rescanned so the new replay appears, and the status bar names where it was
        // saved.
        if (m_services.rebuildLists)
            m_services.rebuildLists();
        m_services.ui.setStatusText(StatusPanel::Hint,
                                    (worldRecord ? QStringLiteral("World record replay saved: ")
                                                 : QStringLiteral("Hotlap replay saved: ")) +
                                        QDir::toNativeSeparators(m_pendingReplay));
        finish(result, false);
        return;
    case Status::Incomplete:
        // placed.size is the number of bytes received. For example, 40 bytes that end inside the
        // header give "ended after 40 bytes".
        result.outcome = Outcome::TransferFailed;
        result.detail =
            refused + QStringLiteral(": the download ended after %1 bytes, inside the replay's "
                                     "header; the transfer was cut short.")
                          .arg(placed.size);
        break;
    case Status::NotReplay:
        result.outcome = Outcome::NotData;
        result.detail = refused + QStringLiteral(": LFSWorld sent no single-player replay but ") +
                        LFSWorldService::quotedAnswer(placed.firstLine) + QLatin1Char('.');
        break;
    case Status::ReadFailed:
        result.outcome = Outcome::NoAnswer;
        result.detail = refused + QStringLiteral(": the download %1 cannot be read (%2).")
                                      .arg(QDir::toNativeSeparators(download), placed.error);
        break;
    case Status::WriteFailed:
        result.outcome = Outcome::WriteFailed;
        result.detail = refused + QStringLiteral(": %1 cannot be written (%2).")
                                      .arg(QDir::toNativeSeparators(m_pendingReplay), placed.error);
        break;
    }
    finish(result, true);
}

void HotlapsController::requestFinished(const LFSWorldService::Result &result)
{
    // Only transfer failures are handled here; other outcomes arrive through the completion
    // handlers.
    if (result.outcome != Outcome::TransferFailed)
        return;
    // An oversized text answer is reported as refused data, not as a failed transfer, and it
    // starts the cooldown.
    if ((result.kind == LFSWRequest::HotlapChart || result.kind == LFSWRequest::MyHotlaps) &&
        m_services.service.downloader().answerTooLarge()) {
        // The service did answer: refused like an oversized world-record answer, and paced
        // like every answer.
        m_services.service.startCooldown(result.kind);
        finish({result.kind, Outcome::NotData, Answer::of(result.kind).tooLargeText(), {}}, true);
        return;
    }
    QString what;
    switch (result.kind) {
    case LFSWRequest::HotlapChart:
        what = QStringLiteral("The hotlap chart was not updated");
        break;
    case LFSWRequest::MyHotlaps:
        what = QStringLiteral("The list of your hotlaps was not updated");
        break;
    case LFSWRequest::WRReplay:
        what = QStringLiteral("The world record replay was not stored");
        break;
    case LFSWRequest::HotlapReplay:
        what = QStringLiteral("The hotlap replay was not stored");
        break;
    // Other request kinds are not this controller's and are ignored.
    default:
        return;
    }
    // The downloader keeps nothing of a failed transfer: the replay folder and the answer
    // files are as they were.
    finish({result.kind,
            result.outcome,
            what + QStringLiteral(": the transfer from LFSWorld failed: ") + result.detail +
                QLatin1Char('.'),
            {}},
           true);
}

void HotlapsController::finish(Result result, bool showDetail)
{
    // Ends the request in the service, shows the detail when asked, and then emits finished with
    // the full result.
    m_services.service.finishRequest();
    if (showDetail)
        fail(result.detail);
    Q_EMIT finished(result);
}

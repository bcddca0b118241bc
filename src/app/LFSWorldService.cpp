// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LFSWorldService.h"

#include "app/PolledProgress.h"
#include "app/PrefsValues.h"
#include "base/DisplayTexts.h"
#include "base/IniStore.h"
#include "base/LogCategories.h"
#include "base/ports/QuietUserInterface.h"
#include "base/ports/UserInterface.h"
#include "base/ports/ViewState.h"
#include "commands/CommandTable.h"
#include "lfsworld/LFSWorldTables.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// A reference to the world-record log category. It serves as both the download and the convert tag
// of world-record updates, and the downloader's status events log under it too.
const QString &TagWR = LogCategory::WRDownload;
// LFSWorld's answer to a request sent too soon after another. handleTableAnswer compares it
// exactly with the answer's first line once any trailing CR and LF are stripped.
const QString TarpitText = QStringLiteral("can't reload this page that quickly after another");
const QString TarpitMessage = QStringLiteral("LFSWorld tarpit hit");
// The number of characters quoted keeps from an answer line before it appends "...".
constexpr int QuotedAnswerLength = 200;

// The texts that differ by request kind: the log tag, the log line written when the request starts
// and the progress panel's wait text.
struct KindTexts
{
    QString tag;
    QString startMessage;
    QString waitText;
};

// LFSWRequest::None gets empty texts; startRequest returns before it asks for them.
KindTexts kindTexts(LFSWRequest kind)
{
    switch (kind) {
    case LFSWRequest::WR:
        return {TagWR, QStringLiteral("Downloading WR..."),
                QStringLiteral("Downloading World Record data. Please wait...")};
    case LFSWRequest::PB:
        return {LogCategory::PBDataDownload, QStringLiteral("Downloading PB data..."),
                QStringLiteral("Downloading Personal Bests data. Please wait...")};
    case LFSWRequest::WRReplay:
        return {LogCategory::SPRDownload, QStringLiteral("Downloading SPR file..."),
                QStringLiteral("Downloading World Record replay. Please wait...")};
    case LFSWRequest::HotlapChart:
        return {LogCategory::HotlapRankDataDownload,
                QStringLiteral("Downloading Hotlap chart data..."),
                QStringLiteral("Downloading Hotlap chart data. Please wait...")};
    case LFSWRequest::MyHotlaps:
        return {LogCategory::MyHotlapDataDownload, QStringLiteral("Downloading My Hotlaps data..."),
                QStringLiteral("Downloading your hotlaps data. Please wait...")};
    case LFSWRequest::HotlapReplay:
        return {LogCategory::MyHotlapDownload, QStringLiteral("Downloading hotlap file..."),
                QStringLiteral("Downloading hotlap replay. Please wait...")};
    case LFSWRequest::None:
        break;
    }
    return {};
}

// Returns an empty string when the file cannot be opened. It reads only one bounded line and
// decodes it as Latin-1.
QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine(4096);
    // Strips both CR and LF, so an answer with CRLF line ends still matches TarpitText exactly.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLatin1(line);
}

// An answer line fit for a message box and a terminal: one line, bounded length, and no
// control character (C0, DEL or C1) nor line break that could act on the display.
QString quoted(const QString &text)
{
    // Example: a text of 250 characters keeps its first 200, gets "..." appended and is then
    // wrapped in quotation marks, giving 205 characters between them.
    QString line = text.left(QuotedAnswerLength);
    // Each control character or line or paragraph separator becomes '?'. Example: "a\tb" turns
    // into "a?b".
    for (QChar &c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char('?');
    }
    // Compares the length of the original text, so "..." is added only when something was actually
    // cut.
    if (text.size() > QuotedAnswerLength)
        line += QStringLiteral("...");
    return QLatin1Char('"') + line + QLatin1Char('"');
}

// The progress a conversion on a worker thread counts; the window's thread shows it on a timer.
// A conversion asks nothing else of the user.
class WorkerProgress final : public QuietUserInterface
{
public:
    // The value -1 means startProgress has not been called yet. The fields are atomic because the
    // worker writes them while the window's timer reads them in stepConversionProgress.
    std::atomic<int> maximum{-1};
    std::atomic<int> done{0};
    std::atomic<bool> hidden{false};

    void startProgress(int max) override { maximum.store(max); }
    // Returns the new running total. Example: with done at 10, a step of 5 stores 15 and returns
    // 15.
    int stepProgress(int step) override { return done.fetch_add(step) + step; }
    // Only records the request; finishConversion hides the panel on the window's thread, and only
    // if the bar has started.
    void hideProgress() override { hidden.store(true); }
};

// How often the window's thread shows a conversion's progress.
constexpr int ConversionProgressInterval = 50;

} // namespace

// Everything that differs between a world-record and a personal-best table update: log tags, file
// names, texts, the status panel and its prefix.
struct LFSWorldService::TableUpdate
{
    LFSWRequest kind;
    QString downloadTag;
    QString convertTag;
    QString rawName;
    QString iniName;
    QString convertingText;
    QString tableName;  // "world records"
    QString recordName; // "world record"
    int statusPanel;
    QString statusPrefix;

    // Every kind other than WR gets the personal-best set, so lastUpdatedText called with any
    // other kind uses the "Online PB Updated: " prefix.
    static TableUpdate of(LFSWRequest kind)
    {
        if (kind == LFSWRequest::WR)
            return {LFSWRequest::WR,
                    TagWR,
                    TagWR,
                    QStringLiteral("wr.tmp"),
                    QStringLiteral("wr.ini"),
                    QStringLiteral("Converting World Record data. Please wait..."),
                    QStringLiteral("world records"),
                    QStringLiteral("world record"),
                    StatusPanel::WorldRecords,
                    QStringLiteral("WR Updated: ")};
        return {LFSWRequest::PB,
                LogCategory::PBDataDownload,
                LogCategory::PBDataConvert,
                QStringLiteral("pb.tmp"),
                QStringLiteral("pb.ini"),
                QStringLiteral("Converting Personal Bests data. Please wait..."),
                QStringLiteral("personal bests"),
                QStringLiteral("personal best"),
                StatusPanel::PersonalBests,
                QStringLiteral("Online PB Updated: ")};
    }

    // Example: "The world records were not updated".
    QString refusedText() const
    {
        return QStringLiteral("The ") + tableName + QStringLiteral(" were not updated");
    }

    // Example: "The personal bests were not updated: LFSWorld's answer is larger than any table of
    // personal bests (more than …)", with the record and byte limits filled in.
    QString tooLargeText() const
    {
        return LFSWorldService::tooLargeText(refusedText(),
                                             QStringLiteral("table of ") + tableName);
    }
};

// An answer being converted on a worker thread. The worker writes the progress and the log
// lines; the window's thread reads the lines once it has ended, and writes them to the log.
struct LFSWorldService::Conversion
{
    // The update and the three paths are fixed when the conversion starts. The worker reads them
    // without locking, so they must not change while it runs.
    Conversion(TableUpdate update, QString fileName, QString rawPath, QString iniPath)
        : update(std::move(update)), fileName(std::move(fileName)), rawPath(std::move(rawPath)),
          iniPath(std::move(iniPath))
    {
    }

    TableUpdate update;
    QString fileName;
    QString rawPath;
    QString iniPath;
    // The worker counts into this object, and the window's timer reads it through bar.
    WorkerProgress progress;
    // Only the worker appends here while it runs. finishConversion reads it only after the watcher
    // reports the end, so no lock is taken.
    QList<std::pair<QString, QString>> log;
    PolledProgress bar;
};

LFSWorldService::LFSWorldService(CommandTable &commands, Settings &settings, IniStore &iniWR,
                                 IniStore &iniPB, UserInterface &ui, ViewState &view,
                                 ReferenceData &reference, QString dataFolder,
                                 QString trackInfoPath, QObject *parent)
    : QObject(parent), m_commands(commands), m_settings(settings), m_iniWR(iniWR), m_iniPB(iniPB),
      m_ui(ui), m_view(view), m_reference(reference), m_dataFolder(std::move(dataFolder)),
      m_trackInfoPath(std::move(trackInfoPath))
{
    // Each cooldown timer passes its own index to cooldownTick. The index is the one timerIndex
    // assigns to its kind, so timer i and m_ticks[i] belong to the same kind.
    for (int i = 0; i < int(m_timers.size()); ++i) {
        m_timers[i].setInterval(CooldownTickInterval);
        connect(&m_timers[i], &QTimer::timeout, this, [this, i] { cooldownTick(i); });
    }
    commands.setHandler(CommandId::ActLFSWUpdateWR, [this] { updateWorldRecords(); });
    commands.setHandler(CommandId::ActLFSWUpdatePB, [this] { updatePersonalBests(); });
    // A single shot is one pause per request. A later startRequest restarts it, and
    // sendPendingRequest stops it when it sends early.
    m_pacing.setSingleShot(true);
    connect(&m_pacing, &QTimer::timeout, this, &LFSWorldService::sendPendingRequest);
    // The status events log under the world-record tag whatever the request.
    connect(&m_download, &HTTPDownload::resolvingName, this,
            [this] { log(TagWR, QStringLiteral("Resolving hostname...")); });
    connect(&m_download, &HTTPDownload::connectingToServer, this,
            [this] { log(TagWR, QStringLiteral("Connecting to LFSWorld...")); });
    connect(&m_download, &HTTPDownload::connectedToServer, this,
            [this] { log(TagWR, QStringLiteral("Connected.")); });
    // Transfer errors and finished files are routed to the answer handling, which tells apart the
    // request kinds by the downloader's tag.
    connect(&m_download, &HTTPDownload::error, this, &LFSWorldService::downloadFailed);
    connect(&m_download, &HTTPDownload::doneFile, this, &LFSWorldService::downloadDone);
    m_conversionProgress.setInterval(ConversionProgressInterval);
    connect(&m_conversionProgress, &QTimer::timeout, this,
            &LFSWorldService::stepConversionProgress);
    // finishConversion runs on this object's thread once the worker's future has finished, so it
    // touches the user interface there.
    connect(&m_conversionWatcher, &QFutureWatcher<LFSWConversion>::finished, this,
            &LFSWorldService::finishConversion);
}

LFSWorldService::~LFSWorldService()
{
    // The worker reads the reference data, which is not this object's.
    m_conversionWatcher.waitForFinished();
}

// Replaces any handler set earlier for the same kind. The key is the kind's integer value, the
// same value startRequest stores as the downloader's tag.
void LFSWorldService::setCompletionHandler(LFSWRequest kind, CompletionHandler handler)
{
    m_completionHandlers.insert(int(kind), std::move(handler));
}

QString LFSWorldService::quotedAnswer(const QString &text)
{
    return quoted(text);
}

QString LFSWorldService::tarpitText()
{
    return TarpitText;
}

QString LFSWorldService::tarpitMessage()
{
    return TarpitMessage;
}

QString LFSWorldService::userAgent()
{
    // Falls back to the build-time TARVANE_VERSION when the application has no version set.
    const QString version = QCoreApplication::applicationVersion();
    return QStringLiteral("Tarvane/") +
           (version.isEmpty() ? QStringLiteral(TARVANE_VERSION) : version);
}

QString LFSWorldService::identKey() const
{
    // Trimmed, so a key of only spaces counts as not set everywhere in this class.
    return m_settings.lfsWorld.identKey.trimmed();
}

QString LFSWorldService::username() const
{
    return m_settings.lfsWorld.username.trimmed();
}

// Prefixes the data-module category to the tag. It does nothing while no log sink is set.
void LFSWorldService::log(const QString &tag, const QString &message)
{
    if (m_log)
        m_log(LogCategory::DataModule + tag, message);
}

// Four facts feed the command rules: the key is set, the name is set, the ranks tab's active
// level, and whether both the car and the track filter have a selection.
CommandEnabling::LFSWorldState LFSWorldService::commandState() const
{
    return {!identKey().isEmpty(), !username().isEmpty(), m_view.activeLevel(MainTab::Ranks),
            !m_view.ranksCarFilter().isEmpty() && !m_view.ranksTrackFilter().isEmpty()};
}

// The filter rule comes first, then the LFSWorld rule with true. The second does nothing while a
// cooldown runs.
void LFSWorldService::applyStartupState()
{
    ranksFilterChanged();
    setLFSWActionsEnabled(true);
}

void LFSWorldService::ranksFilterChanged()
{
    CommandEnabling::applyRanksFilterRule(m_commands, commandState());
}

// Returns false whenever something is missing, whatever the user answers. Example: no key with
// needsUsername false yields "<action> needs your LFSWorld ident key, which is not set." followed
// by an offer to enter "it".
bool LFSWorldService::checkAccount(const QString &action, bool needsUsername)
{
    const bool noKey = identKey().isEmpty();
    const bool noName = needsUsername && username().isEmpty();
    if (!noKey && !noName)
        return true;
    const bool both = noKey && noName;
    const QString missing = both    ? QStringLiteral("ident key and user name, which are not set")
                            : noKey ? QStringLiteral("ident key, which is not set")
                                    : QStringLiteral("user name, which is not set");
    const QString text =
        action + QStringLiteral(" needs your LFSWorld ") + missing + QStringLiteral(".\n\n");
    const QString it = both ? QStringLiteral("them") : QStringLiteral("it");
    // While a scan holds the Preferences they cannot be offered.
    if (!m_commands.isEnabled(CommandId::ActPrefs)) {
        m_ui.showMessage(MessageKind::Information,
                         text + QStringLiteral("Enter %1 on the LFSWorld page of the Preferences "
                                               "(Edit menu).")
                                    .arg(it));
        return false;
    }
    if (m_ui.showMessage(
            MessageKind::Confirmation,
            text + QStringLiteral("Open the LFSWorld page of the Preferences to enter %1?").arg(it),
            {MessageButton::Yes, MessageButton::No}) == MessageButton::Yes) {
        // The page is stored before the command fires, so the Preferences window opens on the
        // LFSWorld page.
        m_settings.prefsWin.lastPage = PrefsValues::LFSWorldPage;
        m_commands.trigger(CommandId::ActPrefs);
    }
    return false;
}

void LFSWorldService::setLFSWActionsEnabled(bool enable)
{
    // While any cooldown timer runs, the rule is not applied at all, even to enable. cooldownTick
    // reapplies it once the last timer stops.
    if (isCooldownRunning())
        return;
    CommandEnabling::applyLFSWorldRule(m_commands, enable, commandState());
}

void LFSWorldService::updateWorldRecords()
{
    // Returns silently, unlike checkAccount, which explains what is missing.
    if (identKey().isEmpty())
        return;
    // The output path equals the data folder plus TableUpdate's rawName, where handleTableAnswer
    // looks for the answer.
    startRequest(LFSWRequest::WR, {}, m_dataFolder + QStringLiteral("wr.tmp"));
}

void LFSWorldService::updatePersonalBests()
{
    if (identKey().isEmpty() || username().isEmpty())
        return;
    startRequest(LFSWRequest::PB, {}, m_dataFolder + QStringLiteral("pb.tmp"));
}

void LFSWorldService::startRequest(LFSWRequest kind, const LFSWorldUrls::Values &requestValues,
                                   const QString &outputFile)
{
    if (kind == LFSWRequest::None)
        return;
    // While an answer is being converted, the request is only stored. A newer one replaces it, and
    // finishConversion runs it after its own result is emitted, so no download overwrites the file
    // the worker reads.
    if (m_conversion) {
        m_afterConversion = [this, kind, requestValues, outputFile] {
            startRequest(kind, requestValues, outputFile);
        };
        return;
    }
    const KindTexts texts = kindTexts(kind);
    LFSWorldUrls::Values values = requestValues;
    // The ident key and user name always come from the current settings, overriding whatever the
    // caller put in the values.
    values.identKey = identKey();
    values.username = username();
    const QString service = m_settings.lfsWorld.serviceURL;

    // A replay download logs its start message only when the request is actually sent, inside the
    // pending call below.
    if (kind != LFSWRequest::HotlapReplay)
        log(texts.tag, texts.startMessage);
    // The busy pattern begins once for a chain of requests; finishRequest ends it once.
    if (!m_busy) {
        m_busy = true;
        m_ui.beginBusy();
    }
    // The progress panel appears at once, so the user sees the request during the pacing pause
    // too.
    m_ui.showProgressPanel(true, texts.waitText, 100);

    // The transfer waits on a timer, so the window keeps painting and answering meanwhile.
    m_pendingRequest = [this, kind, values, service, outputFile, tag = texts.tag,
                        startMessage = texts.startMessage] {
        if (kind == LFSWRequest::HotlapReplay)
            log(tag, startMessage);
        // Only the table kinds stop a transfer that may still be running before they start their
        // own.
        if (kind == LFSWRequest::WR || kind == LFSWRequest::PB)
            m_download.stop();
        // The log gets the masked address; the full address, ident key included, goes only to the
        // downloader.
        log(tag,
            QStringLiteral("Request: ") + LFSWorldUrls::maskedRequestUrl(service, kind, values));
        m_download.setUserAgent(userAgent());
        m_download.setUrl(QUrl(LFSWorldUrls::requestUrl(service, kind, values)));
        m_download.setOutputFile(outputFile);
        // The kind rides on the downloader as its tag, which is how requestKind routes the answer
        // or the error.
        m_download.setTag(int(kind));
        // The statistics answers are small; the replays keep the downloader's own limit.
        m_download.setMaximumSize(kind == LFSWRequest::WRReplay || kind == LFSWRequest::HotlapReplay
                                      ? HTTPDownload::MaximumSize
                                      : LFSWorldTables::MaximumAnswerBytes);
        // Counts every request actually sent. downloadDone compares it to notice a handler that
        // sent the next request.
        ++m_requestSerial;
        m_download.start();
    };
    // Example: a setting of 90000 becomes 60000 ms, and a negative one becomes 0, which sends at
    // once.
    const int pause = std::clamp(m_settings.lfsWorld.requestPauseMs, 0, MaximumRequestPauseMs);
    if (pause > 0) {
        m_pacing.start(pause);
        return;
    }
    sendPendingRequest();
}

void LFSWorldService::sendPendingRequest()
{
    m_pacing.stop();
    // The call is moved out and cleared before it runs, so it can store a new pending request
    // without losing it. Nothing happens when no request waits.
    const std::function<void()> send = std::move(m_pendingRequest);
    m_pendingRequest = nullptr;
    if (send)
        send();
}

bool LFSWorldService::isRequestWaiting() const
{
    return m_pacing.isActive();
}

LFSWRequest LFSWorldService::requestKind() const
{
    const int tag = m_download.tag();
    // A tag outside the range from None to HotlapReplay reads as None, and such an answer is
    // ignored.
    return tag >= int(LFSWRequest::None) && tag <= int(LFSWRequest::HotlapReplay)
               ? LFSWRequest(tag)
               : LFSWRequest::None;
}

void LFSWorldService::finishRequest()
{
    // The panel is hidden on every call, while the busy pattern ends only if it was begun.
    m_ui.showProgressPanel(false, QString(), 0);
    if (m_busy) {
        m_busy = false;
        m_ui.endBusy();
    }
}

void LFSWorldService::downloadFailed(const QString &text)
{
    // The text may describe the address; it goes to the user, not to the log.
    log(TagWR, QStringLiteral("Download failed"));
    finishRequest();
    // The kind comes from the downloader's tag, and the detail starts as the transfer's error
    // text.
    Result result{requestKind(), Outcome::TransferFailed, text, 0};
    // Only the table kinds show a message here. Other kinds just get the TransferFailed signal and
    // report it through their own listeners.
    if (result.kind == LFSWRequest::WR || result.kind == LFSWRequest::PB) {
        const TableUpdate update = TableUpdate::of(result.kind);
        if (m_download.answerTooLarge()) {
            // The service did answer: refused like an oversized answer file, and paced like
            // every answer.
            startCooldown(result.kind);
            result.outcome = Outcome::NotData;
            result.detail = update.tooLargeText();
            m_ui.showMessage(MessageKind::Error, result.detail, {MessageButton::Ok});
            Q_EMIT requestFinished(result);
            return;
        }
        // No answer came, so no cooldown: the user may try again at once.
        const qint64 lastUpdated = result.kind == LFSWRequest::WR
                                       ? m_settings.application.wrLastUpdated
                                       : m_settings.application.pbLastUpdated;
        // Example: "WR Updated: Never (update failed)" when no update ever succeeded.
        m_ui.setStatusText(update.statusPanel, lastUpdatedText(result.kind, lastUpdated) +
                                                   QStringLiteral(" (update failed)"));
        // Example: "The world records were not updated: the transfer from LFSWorld failed: <error
        // text>."
        result.detail = update.refusedText() +
                        QStringLiteral(": the transfer from LFSWorld failed: ") + text +
                        QLatin1Char('.');
        m_ui.showMessage(MessageKind::Error, result.detail, {MessageButton::Ok});
    }
    Q_EMIT requestFinished(result);
}

void LFSWorldService::downloadDone(const QString &fileName, const QString &url, qint64 size)
{
    const LFSWRequest kind = requestKind();
    // Read before the handler runs, so a request the handler sends can be noticed afterwards.
    const quint64 serial = m_requestSerial;
    switch (kind) {
    case LFSWRequest::None:
        return;
    case LFSWRequest::WR:
        worldRecordsDownloaded(fileName, url, size);
        break;
    case LFSWRequest::PB:
        personalBestsDownloaded(fileName, url, size);
        break;
    default:
        // A kind with no handler runs nothing but is still reported as Handled below.
        if (const CompletionHandler handler = m_completionHandlers.value(int(kind)))
            handler(fileName, url, size);
        break;
    }
    // A handler that started the next request leaves it its kind and busy pattern.
    if (serial != m_requestSerial)
        return;
    // Cleared so that a later event of this finished request reads as None.
    m_download.setTag(int(LFSWRequest::None));
    // The table kinds end their request and emit their own result later, in handleTableAnswer or
    // finishConversion.
    if (kind != LFSWRequest::WR && kind != LFSWRequest::PB) {
        // A handler may already have ended the busy pattern itself.
        if (m_busy)
            finishRequest();
        Q_EMIT requestFinished({kind, Outcome::Handled, QString(), 0});
    }
}

void LFSWorldService::worldRecordsDownloaded(const QString &fileName, const QString &, qint64)
{
    handleTableAnswer(TableUpdate::of(LFSWRequest::WR), fileName);
}

void LFSWorldService::personalBestsDownloaded(const QString &fileName, const QString &, qint64)
{
    handleTableAnswer(TableUpdate::of(LFSWRequest::PB), fileName);
}

QString LFSWorldService::noRecordsText(const QString &refused, const QString &record)
{
    // Example: ("The personal bests were not updated", "personal best") gives "...: LFSWorld's
    // answer holds no personal best."
    return refused + QStringLiteral(": LFSWorld's answer holds no ") + record + QLatin1Char('.');
}

QString LFSWorldService::tooLargeText(const QString &refused, const QString &what)
{
    return refused + QStringLiteral(": LFSWorld's answer is larger than any ") + what +
           QStringLiteral(" (more than %1 records or %2).")
               .arg(LFSWorldTables::MaximumRecords)
               .arg(DisplayTexts::formatFileSize64(LFSWorldTables::MaximumAnswerBytes));
}

QString LFSWorldService::lastUpdatedText(LFSWRequest kind, qint64 secondsSince1970)
{
    // A value below 1, for example 0 from a table never updated, shows "Never".
    return TableUpdate::of(kind).statusPrefix +
           (secondsSince1970 < 1 ? QStringLiteral("Never")
                                 : DisplayTexts::formatUnixDate(secondsSince1970, true, false));
}

LFSWorldService::Result LFSWorldService::refusedResult(const TableUpdate &update,
                                                       const LFSWConversion &conversion,
                                                       const QString &rawPath,
                                                       const QString &iniPath)
{
    Result result;
    result.kind = update.kind;
    const QString refused = update.refusedText();
    switch (conversion.status) {
    case LFSWConversion::Status::NotData:
        result.outcome = Outcome::NotData;
        result.detail =
            conversion.badLine == 1
                ? refused + QStringLiteral(". LFSWorld answered: ") + quoted(conversion.badText)
                : refused + QStringLiteral(". Line ") + QString::number(conversion.badLine) +
                      QStringLiteral(" of LFSWorld's answer is not a ") + update.recordName +
                      QStringLiteral(": ") + quoted(conversion.badText);
        break;
    case LFSWConversion::Status::NoRecords:
        result.outcome = Outcome::NotData;
        result.detail = noRecordsText(refused, update.recordName);
        break;
    case LFSWConversion::Status::TooLarge:
        result.outcome = Outcome::NotData;
        result.detail = update.tooLargeText();
        break;
    case LFSWConversion::Status::ReadFailed:
        result.outcome = Outcome::NoAnswer;
        // The raw path is named because ReadFailed is the one case that leaves that file in place.
        result.detail = refused + QStringLiteral(": the answer ") + rawPath +
                        QStringLiteral(" cannot be read.");
        break;
    // Every other status is a write failure. The message names failedPath when the conversion set
    // one, otherwise the INI path.
    default:
        result.outcome = Outcome::WriteFailed;
        result.detail = refused + QStringLiteral(": ") +
                        (conversion.failedPath.isEmpty() ? iniPath : conversion.failedPath) +
                        QStringLiteral(" cannot be written.");
        break;
    }
    return result;
}

void LFSWorldService::handleTableAnswer(const TableUpdate &update, const QString &fileName)
{
    log(update.downloadTag, QStringLiteral("Data download complete."));
    // The cooldown starts as soon as any answer arrives, before any check, so tarpit and refused
    // answers are paced like good ones.
    startCooldown(update.kind);

    Result result;
    result.kind = update.kind;
    const QString rawPath = m_dataFolder + update.rawName;
    const QString iniPath = m_dataFolder + update.iniName;
    // A missing answer file yields NoAnswer without a message box and with an empty detail.
    if (!QFileInfo::exists(rawPath)) {
        finishRequest();
        result.outcome = Outcome::NoAnswer;
        Q_EMIT requestFinished(result);
        return;
    }
    // A tarpit answer is neither converted nor removed, and the table stays as it was.
    if (firstLine(rawPath) == TarpitText) {
        m_ui.showMessage(MessageKind::Error, TarpitMessage, {MessageButton::Ok});
        finishRequest();
        result.outcome = Outcome::Tarpit;
        result.detail = TarpitMessage;
        Q_EMIT requestFinished(result);
        return;
    }

    // The panel switches to the converting text while the busy pattern stays.
    m_ui.showProgressPanel(true, update.convertingText, 100);
    log(update.convertTag, QStringLiteral("Converting data from raw to INI format: ") + fileName +
                               QStringLiteral(" -> ") + iniPath);
    // A whole table takes the worker tens of milliseconds the window keeps painting in; its busy
    // pattern and panel stay until the table is in place.
    auto conversion = std::make_shared<Conversion>(update, fileName, rawPath, iniPath);
    // Set before the worker starts, so any startRequest from now on is deferred to
    // finishConversion.
    m_conversion = conversion;
    // Polls the worker's counts every ConversionProgressInterval ms on the window's thread.
    m_conversionProgress.start();
    // The worker holds its own shared pointer, so the Conversion outlives the reset of
    // m_conversion. The reference data is borrowed, which is why the destructor waits.
    m_conversionWatcher.setFuture(
        QtConcurrent::run([conversion, &reference = m_reference, trackInfoPath = m_trackInfoPath,
                           splitsPath = m_dataFolder + LFSWorldTables::SplitsFileName] {
            const LFSWLog log = [&lines = conversion->log](const QString &category,
                                                           const QString &message) {
                lines.append({category, message});
            };
            Conversion &c = *conversion;
            // World records also write the splits file and use the track info and reference data;
            // personal bests only turn the raw file into INI.
            return c.update.kind == LFSWRequest::WR
                       ? LFSWorldTables::convertWorldRecords(c.rawPath, c.iniPath, splitsPath,
                                                             &c.progress, trackInfoPath, reference,
                                                             log)
                       : LFSWorldTables::convertPersonalBests(c.rawPath, c.iniPath, &c.progress,
                                                              log);
        }));
}

void LFSWorldService::stepConversionProgress()
{
    if (!m_conversion)
        return;
    // Reads the worker's latest counts; PolledProgress turns them into the panel's progress.
    m_conversion->bar.show(m_ui, m_conversion->progress.maximum.load(),
                           m_conversion->progress.done.load());
}

void LFSWorldService::finishConversion()
{
    if (!m_conversion)
        return;
    // The timer stops first, then one last step shows the final count.
    m_conversionProgress.stop();
    stepConversionProgress();
    // m_conversion is cleared before any result goes out, so a request started by a
    // requestFinished listener is sent directly instead of being deferred.
    const std::shared_ptr<Conversion> finished = std::exchange(m_conversion, nullptr);
    // Honors the worker's hideProgress only if the bar was ever shown.
    if (finished->bar.started() && finished->progress.hidden.load())
        m_ui.hideProgress();
    // The worker's log lines reach the sink in their order, on the window's thread.
    if (m_log)
        for (const auto &[category, message] : std::as_const(finished->log))
            m_log(category, message);
    const TableUpdate &update = finished->update;
    const LFSWConversion conversion = m_conversionWatcher.result();

    Result result;
    result.kind = update.kind;
    if (!conversion.converted()) {
        result = refusedResult(update, conversion, finished->rawPath, finished->iniPath);
        // A refused answer is of no further use; an unreadable one is left alone.
        if (conversion.status != LFSWConversion::Status::ReadFailed)
            QFile::remove(finished->rawPath);
        finishRequest();
        m_ui.showMessage(MessageKind::Error, result.detail, {MessageButton::Ok});
        Q_EMIT requestFinished(result);
    } else {
        // The raw answer is removed once the table is written.
        QFile::remove(finished->fileName);
        log(update.convertTag, QStringLiteral("Data conversion complete."));
        IniStore &store = update.kind == LFSWRequest::WR ? m_iniWR : m_iniPB;
        // Old entries are dropped before the store points at the new file and reloads it.
        store.clear();
        store.setFileName(finished->iniPath);
        store.load();
        // The busy pattern ends before the columns are refreshed and the status text changes.
        finishRequest();
        if (m_refreshColumns)
            m_refreshColumns(update.kind);

        // Stored in the settings, this is what lastUpdatedText and a later failed transfer show.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        if (update.kind == LFSWRequest::WR)
            m_settings.application.wrLastUpdated = now;
        else
            m_settings.application.pbLastUpdated = now;
        m_ui.setStatusText(update.statusPanel, lastUpdatedText(update.kind, now));

        result.outcome = Outcome::Updated;
        result.records = conversion.records;
        Q_EMIT requestFinished(result);
    }
    // The deferred request runs last, after the result signal. It is taken out first, so it can
    // set a new deferred request if needed.
    if (const std::function<void()> next = std::exchange(m_afterConversion, nullptr))
        next();
}

int LFSWorldService::timerIndex(LFSWRequest kind)
{
    // Slots 0 to 3 match m_timers and m_ticks. Every other kind, such as the replay downloads,
    // gets -1 and has no cooldown.
    switch (kind) {
    case LFSWRequest::WR:
        return 0;
    case LFSWRequest::PB:
        return 1;
    case LFSWRequest::HotlapChart:
        return 2;
    case LFSWRequest::MyHotlaps:
        return 3;
    default:
        return -1;
    }
}

void LFSWorldService::startCooldown(LFSWRequest kind)
{
    const int index = timerIndex(kind);
    // Premium statistics skip the cooldown entirely.
    if (index < 0 || m_settings.lfsWorld.usePremiumStats)
        return;
    if (kind == LFSWRequest::WR || kind == LFSWRequest::PB)
        m_timers[index].stop();
    // Commands are disabled before the timer starts, because setLFSWActionsEnabled does nothing
    // once any timer is active.
    setLFSWActionsEnabled(false);
    m_timers[index].start();
}

bool LFSWorldService::isCooldownRunning() const
{
    for (const QTimer &timer : m_timers)
        if (timer.isActive())
            return true;
    return false;
}

void LFSWorldService::setCooldownTickInterval(std::chrono::milliseconds interval)
{
    for (QTimer &timer : m_timers)
        timer.setInterval(interval);
}

void LFSWorldService::cooldownTick(int index)
{
    // Example: with the 1000 ms interval and 5 ticks, the fifth tick, about five seconds in, stops
    // the timer and resets its count.
    if (++m_ticks[index] < CooldownTicks)
        return;
    m_timers[index].stop();
    m_ticks[index] = 0;
    // Refused while another kind's cooldown still runs; the last cooldown to end enables the
    // commands.
    setLFSWActionsEnabled(true);
}

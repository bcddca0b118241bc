// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "commands/CommandEnabling.h"
#include "lfsworld/HTTPDownload.h"
#include "lfsworld/LFSWConversion.h"
#include "lfsworld/LFSWRequest.h"
#include "lfsworld/LFSWorldUrls.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

class CommandTable;
class IniStore;
class ReferenceData;
class Settings;
class UserInterface;
class ViewState;

// The application's LFSWorld side: starts the statistics requests and replay downloads through
// the one downloader, routes each answer to its handler by request kind, keeps the cooldowns
// after statistics answers and the rule that enables the LFSWorld commands, and turns the
// world-record and personal-best answers into wr.ini and pb.ini.
class LFSWorldService final : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Updated,        // the table was replaced
        Tarpit,         // the service asked to wait; nothing changed
        NotData,        // the answer is no table (an error text); nothing changed
        NoAnswer,       // the answer file is missing
        WriteFailed,    // the new table could not be written; the old one stays
        TransferFailed, // the error event
        Handled,        // another kind's handler ran
    };

    struct Result
    {
        LFSWRequest kind = LFSWRequest::None;
        Outcome outcome = Outcome::Handled;
        QString detail; // the message shown, else the transfer's error text
        int records = 0;
    };

    using CompletionHandler =
        std::function<void(const QString &fileName, const QString &url, qint64 size)>;
    using RefreshColumns = std::function<void(LFSWRequest kind)>;

    // A cooldown ends on the fifth tick of its timer.
    static constexpr std::chrono::milliseconds CooldownTickInterval{1000};
    static constexpr int CooldownTicks = 5;

    LFSWorldService(CommandTable &commands, Settings &settings, IniStore &iniWR, IniStore &iniPB,
                    UserInterface &ui, ViewState &view, ReferenceData &reference,
                    QString dataFolder, QString trackInfoPath, QObject *parent = nullptr);
    ~LFSWorldService() override;

    // Full category and message; the ident key is never passed here.
    void setLog(LFSWLog log) { m_log = std::move(log); }
    // Recomputes the single-player list's world-record (LFSWRequest::WR) or personal-best
    // (LFSWRequest::PB) columns after an update.
    void setRefreshColumns(RefreshColumns refresh) { m_refreshColumns = std::move(refresh); }
    // The answer handlers of the hotlap and replay-download kinds.
    void setCompletionHandler(LFSWRequest kind, CompletionHandler handler);
    // The interval of the cooldown timers' ticks; tests shorten it.
    void setCooldownTickInterval(std::chrono::milliseconds interval);

    static QString userAgent();
    // One line of an answer as a message quotes it: in quotation marks, bounded, no control
    // characters.
    static QString quotedAnswer(const QString &text);
    // The answer's first line asks to wait before the next request; the message that says so.
    static bool isTarpitAnswer(const QString &firstLine) { return firstLine == tarpitText(); }
    static QString tarpitText();
    static QString tarpitMessage();
    // The refusals all statistics answers share. refused says what was not updated ("The
    // hotlap chart was not updated"); what names the largest real answer ("hotlap chart"),
    // record one of its lines ("hotlap chart entry").
    static QString noRecordsText(const QString &refused, const QString &record);
    static QString tooLargeText(const QString &refused, const QString &what);
    // The status-bar text of the world-record (WR) or personal-best (PB) table's last update.
    static QString lastUpdatedText(LFSWRequest kind, qint64 secondsSince1970);

    // The start-up state of the commands: the filter rule, then the LFSWorld rule with true.
    void applyStartupState();
    // The LFSWorld rule (CommandEnabling), refused while a cooldown runs.
    void setLFSWActionsEnabled(bool enable);
    // The car or track filter list changed its selection.
    void ranksFilterChanged();
    // The ranks grid shows another level.
    void ranksLevelChanged() { setLFSWActionsEnabled(true); }
    // True when the ident key, and with needsUsername the user name, are set. Otherwise tells
    // what is missing for action ("Downloading a world record replay") and offers the LFSWorld
    // page of the Preferences, where both are entered.
    bool checkAccount(const QString &action, bool needsUsername);

    // "Update World Records" and "Update Personal Bests": nothing at all when the ident key (or
    // user name) is missing.
    void updateWorldRecords();
    void updatePersonalBests();

    // Builds the kind's address from the settings and values.track/car/fileId, then runs the
    // start sequence: log entry, busy pattern, progress panel, then the transfer after the
    // pause the settings name (a request started meanwhile replaces the waiting one).
    void startRequest(LFSWRequest kind, const LFSWorldUrls::Values &values,
                      const QString &outputFile);
    LFSWRequest requestKind() const;
    // A request is started and waits for its pause to end.
    bool isRequestWaiting() const;
    // The longest pause a setting may ask for.
    static constexpr int MaximumRequestPauseMs = 60000;
    // Ends the busy pattern of a request: window enabled, progress panel hidden.
    void finishRequest();
    bool isBusy() const { return m_busy; }

    // Downloader events.
    void downloadFailed(const QString &text);
    void downloadDone(const QString &fileName, const QString &url, qint64 size);
    void worldRecordsDownloaded(const QString &fileName, const QString &url, qint64 size);
    void personalBestsDownloaded(const QString &fileName, const QString &url, qint64 size);

    // Cooldowns of the statistics kinds (WR, PB, HotlapChart, MyHotlaps). startCooldown does
    // nothing with premium statistics.
    void startCooldown(LFSWRequest kind);
    bool isCooldownRunning() const;
    // The cooldown timer of a statistics kind; each of its ticks counts.
    QTimer &cooldownTimer(LFSWRequest kind) { return m_timers.at(size_t(timerIndex(kind))); }

    HTTPDownload &downloader() { return m_download; }

Q_SIGNALS:
    // After every answer or transfer error, once its handling has ended.
    void requestFinished(const LFSWorldService::Result &result);

private:
    struct TableUpdate;
    struct Conversion;

    QString identKey() const;
    QString username() const;
    CommandEnabling::LFSWorldState commandState() const;
    void log(const QString &tag, const QString &message);
    void handleTableAnswer(const TableUpdate &update, const QString &fileName);
    void stepConversionProgress();
    void finishConversion();
    // What the user is told of an answer the conversion refused.
    static Result refusedResult(const TableUpdate &update, const LFSWConversion &conversion,
                                const QString &rawPath, const QString &iniPath);
    void cooldownTick(int index);
    void sendPendingRequest();
    static int timerIndex(LFSWRequest kind);

    CommandTable &m_commands;
    Settings &m_settings;
    IniStore &m_iniWR;
    IniStore &m_iniPB;
    UserInterface &m_ui;
    ViewState &m_view;
    ReferenceData &m_reference;
    QString m_dataFolder;
    QString m_trackInfoPath;
    LFSWLog m_log;
    RefreshColumns m_refreshColumns;
    QHash<int, CompletionHandler> m_completionHandlers;
    HTTPDownload m_download;
    std::array<QTimer, 4> m_timers;
    std::array<int, 4> m_ticks{};
    QTimer m_pacing;
    std::function<void()> m_pendingRequest;
    bool m_busy = false;
    quint64 m_requestSerial = 0;
    std::shared_ptr<Conversion> m_conversion;
    QFutureWatcher<LFSWConversion> m_conversionWatcher;
    QTimer m_conversionProgress;
    // A request started while an answer is converted on a worker waits for its end, so no
    // answer replaces the file being read.
    std::function<void()> m_afterConversion;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Stall benchmark: the desktop window in this process (offscreen platform) over 20,000 cached
// replays, with a probe that ticks every millisecond on the window's thread and keeps the longest
// wait between two ticks. A wait is time in which the window could neither paint nor answer the
// user. Each step the user takes is timed on its own: start-up until the filled list is shown,
// a rescan, a world-record update from the local stand-in service, a CSV export of every row,
// typing in the search field, sorting and grouping, and opening Lap Compare. Baseline, same run:
// the probe's longest wait while the window idles, which is what the machine's scheduling alone
// costs.
#include "BenchSupport.h"
#include "app/AppRoot.h"
#include "app/LFSWorldService.h"
#include "app/ListRebuildController.h"
#include "app/WindowServices.h"
#include "base/HeapTuning.h"
#include "base/IniStore.h"
#include "gui/dialogs/GridExportDialog.h"
#include "gui/dialogs/LapCompareWindow.h"
#include "gui/mainwindow/ListModel.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SprTableModel.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int ManyReplays = 20000;
constexpr double TargetMs = 50;
constexpr int StepTimeoutMs = 120000;

QTextStream &out = Bench::out();

// The longest wait of the event loop between two of its ticks while it runs.
class StallProbe final : public QObject
{
public:
    StallProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    // The longest wait, the one before this call included.
    double stop()
    {
        m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_longest = 0;
};

// Runs the event loop until done says so; false after the step's time ran out.
bool waitUntil(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Lets the loop run for a while, so what a step left queued is counted with it.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Answers the window's modal dialogs as the steps need: the export window starts its export,
// the save window takes the file named.
class DialogAnswers final : public QObject
{
public:
    QString saveAs;

    DialogAnswers()
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                files->selectFile(saveAs);
                QMetaObject::invokeMethod(files, "accept");
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->accept();
            }
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

struct Step
{
    QString name;
    double longestMs = 0;
    double tookMs = 0;
    bool done = false;
};

// The stand-in statistics service, on a free port.
class FakeService
{
public:
    bool start(const QString &program, const QString &demoData)
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, {QStringLiteral("0"), QStringLiteral("--seconds"),
                                  QStringLiteral("600"), QStringLiteral("--demo-data"), demoData});
        const QDeadlineTimer deadline(10000);
        QByteArray output;
        while (m_url.isEmpty() && m_process.waitForReadyRead(int(deadline.remainingTime()))) {
            output += m_process.readAll();
            const qsizetype at = output.indexOf("http://127.0.0.1:");
            const qsizetype end = output.indexOf('\n', at);
            if (at >= 0 && end > at)
                m_url = QString::fromLatin1(output.mid(at, end - at)).split(QLatin1Char(' ')).at(0);
        }
        return !m_url.isEmpty();
    }
    QString url() const { return m_url; }
    ~FakeService()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    QString m_url;
};

bool writeSettings(const QString &config, const QString &game, const QString &serviceUrl)
{
    QDir(config).removeRecursively();
    const QString dataFolder = config + QStringLiteral("/.vnk/Tarvane/");
    QDir().mkpath(dataFolder);
    IniStore ini(dataFolder + QStringLiteral("Tarvane.ini"));
    ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
    ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"),
                    game + QLatin1Char('/'));
    // The live folder watch would start scans of its own between the steps.
    ini.writeInteger(QStringLiteral("Application"), QStringLiteral("WatchReplayFolders"), 0);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("IKE"), 0);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("IDKeyVC"), 0);
    ini.writeString(QStringLiteral("LFSWorld"), QStringLiteral("IDKey"), QStringLiteral("bench"));
    ini.writeString(QStringLiteral("LFSWorld"), QStringLiteral("ServiceURL"), serviceUrl);
    ini.writeInteger(QStringLiteral("LFSWorld"), QStringLiteral("RequestPause"), 0);
    return ini.save();
}

// Two rows of one car and track, for Lap Compare.
QList<int> twoLapsOfOneCombination(const ListModel &model)
{
    QHash<QString, int> first;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString lap = model.index(row, SprTableModel::BLT).data().toString();
        if (!lap.contains(QLatin1Char(':')))
            continue;
        const QString key = model.index(row, SprTableModel::Car).data().toString() +
                            QLatin1Char('/') +
                            model.index(row, SprTableModel::Track).data().toString();
        if (const auto found = first.constFind(key); found != first.cend())
            return {found.value(), row};
        first.insert(key, row);
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    HeapTuning::preferHugePages();
    QApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: bench_stalls WORK_FOLDER DEMO_FOLDER_GENERATOR\n";
        return 2;
    }
    const QString work = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString generator = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString bin = QCoreApplication::applicationDirPath();

    // The 20,000-replay folder is the scan benchmark's.
    const QString game = work + QStringLiteral("/rescan");
    if (!Bench::ensureFolder(generator, game, ManyReplays, 1, 2)) {
        QTextStream(stderr) << "could not generate the benchmark folder\n";
        return 1;
    }
    FakeService service;
    if (!service.start(bin + QStringLiteral("/tarvane-fake-lfsworld"),
                       bin + QStringLiteral("/data"))) {
        QTextStream(stderr) << "the stand-in statistics service did not start\n";
        return 1;
    }
    const QString config = work + QStringLiteral("/stalls-config");
    if (!writeSettings(config, game, service.url())) {
        QTextStream(stderr) << "could not write the settings under " << config << "\n";
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    // The caches filled as a first run of the program leaves them.
    if (!Bench::run(QStringLiteral("XDG_CONFIG_HOME='%1' '%2/tarvane-cli' list spr > /dev/null")
                        .arg(config, bin))) {
        QTextStream(stderr) << "could not fill the caches\n";
        return 1;
    }

    StallProbe probe;
    DialogAnswers answers;
    answers.saveAs = work + QStringLiteral("/stalls-export.csv");
    QList<Step> steps;
    const auto timeStep = [&](const QString &name, const std::function<void()> &act,
                              const std::function<bool()> &done, int settleMs = 50) {
        Step step{name};
        QElapsedTimer took;
        probe.start();
        took.start();
        QTimer::singleShot(0, act);
        step.done = waitUntil(done);
        settle(settleMs);
        step.tookMs = took.nsecsElapsed() / 1e6 - settleMs;
        step.longestMs = probe.stop();
        steps.append(step);
    };

    // Idle, the baseline.
    timeStep(
        QStringLiteral("idle for a second (baseline)"), [] {}, [] { return true; }, 1000);

    // Start-up: what runs before the window's loop, then the loop until the list is filled.
    QElapsedTimer startUp;
    startUp.start();
    auto window = std::make_unique<MainWindow>();
    auto root =
        std::make_unique<AppRoot>(window->userInterface(), window->viewState(),
                                  AppRoot::StartOptions{{QStringLiteral("tarvane")}, bin, config});
    root->startUp();
    // As the program runs it: the window keeps running while the folders are scanned.
    root->windowServices().lists.setScanInBackground(true);
    window->attach(root->windowServices(), root->toolbarDecision());
    window->resize(1400, 900);
    window->show();
    const double beforeLoopMs = startUp.nsecsElapsed() / 1e6;
    ListPanel *list = window->listPanel(ListId::SinglePlayer);
    ListRebuildController &lists = root->windowServices().lists;
    timeStep(
        QStringLiteral("start-up until the list is filled"), [] {},
        [&] { return list->model()->rowCount() >= ManyReplays && !lists.isScanning(); }, 200);

    bool scanned = false;
    QObject::connect(&lists, &ListRebuildController::scanFinished, [&] { scanned = true; });
    timeStep(
        QStringLiteral("rescan"),
        [&] { window->action(CommandId::ActReplayRebuildList)->trigger(); },
        [&] { return scanned; }, 200);

    bool updated = false;
    QObject::connect(&root->lfsWorld(), &LFSWorldService::requestFinished, [&] { updated = true; });
    timeStep(
        QStringLiteral("world-record update"),
        [&] { window->action(CommandId::ActLFSWUpdateWR)->trigger(); }, [&] { return updated; },
        300);

    QFile::remove(answers.saveAs);
    timeStep(
        QStringLiteral("CSV export of every row"),
        [&] { window->action(CommandId::ActGridExportCSV)->trigger(); },
        [&] { return QFile::exists(answers.saveAs); });

    QLineEdit *search = list->searchField();
    const QString typed = QStringLiteral("xfg blackwood");
    int keys = 0;
    QTimer typing;
    typing.setInterval(40);
    QObject::connect(&typing, &QTimer::timeout, [&] {
        if (keys < typed.size())
            search->insert(typed.mid(keys++, 1));
    });
    timeStep(
        QStringLiteral("typing \"%1\" in the search field").arg(typed), [&] { typing.start(); },
        [&] { return keys == typed.size(); });
    typing.stop();
    timeStep(
        QStringLiteral("clearing the search"), [&] { search->clear(); }, [] { return true; });

    int sorts = 0;
    timeStep(
        QStringLiteral("sorting by file, then by car, then by lap"),
        [&] {
            list->sortBy(SprTableModel::File, Qt::AscendingOrder);
            QTimer::singleShot(20, [&] {
                list->sortBy(SprTableModel::Car, Qt::DescendingOrder);
                QTimer::singleShot(20, [&] {
                    list->sortBy(SprTableModel::BLT, Qt::AscendingOrder);
                    sorts = 3;
                });
            });
        },
        [&] { return sorts == 3; });
    bool grouped = false;
    timeStep(
        QStringLiteral("grouping by track, then no grouping"),
        [&] {
            list->setGroupingArea(true);
            list->setGroupColumn(SprTableModel::Track);
            QTimer::singleShot(20, [&] {
                list->setGroupingArea(false);
                grouped = true;
            });
        },
        [&] { return grouped; });

    const QList<int> pair = twoLapsOfOneCombination(*list->model());
    timeStep(
        QStringLiteral("opening Lap Compare"),
        [&] {
            list->selectRows(pair);
            window->action(CommandId::ActToolsLapCompare)->trigger();
        },
        [&] {
            auto *compare = window->findChild<LapCompareWindow *>();
            return compare && compare->isVisible();
        });

    out << QStringLiteral("window with %1 cached replays; start-up before its loop runs: %2 ms\n")
               .arg(ManyReplays)
               .arg(beforeLoopMs, 0, 'f', 1);
    const double baseline = steps.first().longestMs;
    bool allDone = true;
    for (const Step &step : std::as_const(steps)) {
        out << QStringLiteral("  %1: longest wait %2 ms (target <= %3; idle %4 ms), took %5 ms%6\n")
                   .arg(step.name)
                   .arg(step.longestMs, 0, 'f', 1)
                   .arg(TargetMs, 0, 'f', 0)
                   .arg(baseline, 0, 'f', 1)
                   .arg(step.tookMs, 0, 'f', 0)
                   .arg(step.done ? QString() : QStringLiteral(" - DID NOT FINISH"));
        allDone = allDone && step.done;
    }
    out.flush();
    // The window goes while the rows it shows are still there.
    window->hide();
    window.reset();
    return allDone ? 0 : 1;
}

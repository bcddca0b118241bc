// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/IniStore.h"
#include "catalogue/DriverNames.h"
#include "catalogue/RafTrace.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"
#include "replay/RafFile.h"
#include "replay/ValueTexts.h"
#include "settings/Settings.h"

#include <cmath>
#include <optional>

namespace {

// The lap of a file argument, or nothing after the reason was reported.
std::optional<RafLap> lapOf(const QString &argument, CliContext &context)
{
    // RafReader needs the reference data and the carinfo path to read the lap.
    const QString path = replayPath(argument);
    RafRead read = RafReader(context.reference(), context.carInfoPath()).readLap(path);
    // On success the lap is moved out of the read result rather than copied.
    if (read.ok())
        return std::move(read.lap);
    // A file that is missing or not a RAF gets the shared not-a-replay explanation. Any other
    // failure is prefixed with the path so the reader's reason can be placed.
    context.error(read.result == RafRead::Result::Missing
                      ? whyNotAReplay(path)
                      : path + QStringLiteral(": ") + read.reason);
    return std::nullopt;
}

// The files of a command and its --step; false after a usage error was reported.
bool filesAndStep(const CliCommand &command, const QStringList &arguments, int fileCount,
                  QStringList *files, double *step, CliContext &context)
{
    *step = RafTrace::DefaultStep;
    // --step may appear anywhere among the files, for example "--step 5 a.raf" or "a.raf --step
    // 5". The default step is set before the loop, so it holds when no --step is given.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--step")) {
            bool ok = false;
            const double value = arguments.value(i + 1).toDouble(&ok);
            // The range test is written negated so that NaN, which fails every comparison, is
            // refused too.
            if (!ok || !(value >= RafTrace::MinimumStep && value <= RafTrace::MaximumStep)) {
                context.error(QStringLiteral("--step takes a distance in metres from %1 to %2")
                                  .arg(RafTrace::MinimumStep)
                                  .arg(RafTrace::MaximumStep));
                return false;
            }
            *step = value;
            // Skips the value just consumed so it is not taken as a file.
            ++i;
        } else if (argument.startsWith(QLatin1String("--")) || argument.isEmpty() ||
                   files->size() == fileCount) {
            context.error(QStringLiteral("unexpected argument \"") + argument +
                          QStringLiteral("\"; see tarvane-cli ") + command.name +
                          QStringLiteral(" --help"));
            return false;
        } else {
            files->append(argument);
        }
    }
    // Fewer files than fileCount gives the general usage message instead of an "unexpected
    // argument" one.
    if (files->size() == fileCount)
        return true;
    context.error(command.name + QStringLiteral(" takes ") + command.arguments +
                  QStringLiteral("; see tarvane-cli --help"));
    return false;
}

QString fixed(double value, int decimals)
{
    // No "-0.000": a value that rounds to zero is zero.
    const double unit = std::pow(10.0, -decimals) / 2;
    return QString::number(std::abs(value) < unit ? 0.0 : value, 'f', decimals);
}

// Prints lines in pieces: a fine step over a long lap makes many.
class Lines final
{
public:
    // Holds the context by reference, so a Lines object must not outlive the command's context.
    explicit Lines(CliContext &context) : m_context(context) {}
    // Text still buffered is printed when the object is destroyed. For runTrace and runDelta that
    // happens as they return, after the last add.
    ~Lines() { m_context.print(m_text); }
    // Copying is deleted so that the buffered text is printed exactly once.
    Lines(const Lines &) = delete;
    Lines &operator=(const Lines &) = delete;

    void add(const QStringList &fields)
    {
        m_text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
        // Flushes once the buffer reaches 64 KiB of QString characters. This bounds memory when a
        // small step over a long lap produces many rows.
        if (m_text.size() >= 64 * 1024) {
            m_context.print(m_text);
            m_text.clear();
        }
    }

private:
    CliContext &m_context;
    QString m_text;
};

// Loads the program's settings file, with the key derived from the program data folder, only to
// read the colour-code option. The printed player name therefore follows the same display setting.
bool stripsColourCodes(CliContext &context)
{
    IniStore store;
    Settings settings(store, context.dataFolder() + QStringLiteral("Tarvane.ini"),
                      Settings::cipherKeyFromInstallation(context.programDataFolder()));
    context.loadSettings(settings, store);
    return settings.display.stripPlrColourCodes;
}

// Reads one RAF lap and prints its header as caption-and-value rows; any read failure is reported
// by lapOf and gives Failure.
int runRaf(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    const QString argument = singleFileArgument(command, arguments, context);
    if (argument.isEmpty())
        return CliExit::Usage;
    const std::optional<RafLap> lap = lapOf(argument, context);
    if (!lap)
        return CliExit::Failure;
    const RafHeader &h = lap->header;
    DriverNameOptions names;
    names.stripPlrColourCodes = stripsColourCodes(context);

    QList<QStringList> rows{
        {QStringLiteral("Player"), DriverNames::shownPlayerName(h.playerName, names)},
        {QStringLiteral("Car"), h.car},
        {QStringLiteral("Track"), h.trackCode},
        {QStringLiteral("Game Version"), h.gameVersion},
        {QStringLiteral("Lap Time"), h.lapMs() && *h.lapMs() > 0
                                         ? ValueTexts::formatMilliseconds(*h.lapMs())
                                         : ValueTexts::NoTime}};
    // The last entry of splitsMs is not printed as a split; for example, three entries give Split
    // 1 and Split 2. Writing the test as i + 1 < size avoids unsigned underflow when the vector is
    // empty.
    for (std::size_t i = 0; i + 1 < h.splitsMs.size(); ++i)
        rows.append(
            {QStringLiteral("Split %1").arg(i + 1), ValueTexts::formatMilliseconds(h.splitsMs[i])});
    rows.append({QStringLiteral("Hotlap"), RafFile::hotlapText(h.hotlap)});
    rows.append({QStringLiteral("Interval"), QStringLiteral("%1 ms").arg(h.intervalMs)});
    rows.append({QStringLiteral("Frames"), QString::number(h.blockCount)});
    rows.append({QStringLiteral("Track Length"), fixed(h.trackLength, 1) + QStringLiteral(" m")});
    QString text;
    // Only the value goes through terminalText; the captions are fixed text.
    for (const QStringList &row : std::as_const(rows))
        text += row.at(0) + QLatin1Char('\t') + terminalText(row.at(1)) + QLatin1Char('\n');
    context.print(text);
    return CliExit::Ok;
}

int runTrace(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    QStringList files;
    double step = 0;
    if (!filesAndStep(command, arguments, 1, &files, &step, context))
        return CliExit::Usage;
    const std::optional<RafLap> lap = lapOf(files.first(), context);
    if (!lap)
        return CliExit::Failure;
    // Samples the lap at every step metres along the track; all sample arrays share the length
    // s.size().
    const RafTrace::Samples s = RafTrace::sample(*lap, step);
    Lines lines(context);
    lines.add({QStringLiteral("Distance"), QStringLiteral("Time"), QStringLiteral("Speed"),
               QStringLiteral("Throttle"), QStringLiteral("Brake"), QStringLiteral("Gear"),
               QStringLiteral("X"), QStringLiteral("Y")});
    for (std::size_t n = 0; n < s.size(); ++n)
        lines.add({fixed(s.distance[n], 2), fixed(s.time[n], 3), fixed(s.speedKmh[n], 1),
                   fixed(s.throttle[n], 3), fixed(s.brake[n], 3), RafFile::gearText(s.gear[n]),
                   fixed(s.x[n], 2), fixed(s.y[n], 2)});
    return CliExit::Ok;
}

int runDelta(const CliCommand &command, const QStringList &arguments, CliContext &context)
{
    QStringList files;
    double step = 0;
    if (!filesAndStep(command, arguments, 2, &files, &step, context))
        return CliExit::Usage;
    const std::optional<RafLap> first = lapOf(files.at(0), context);
    // The second file is read only when the first succeeded, so a bad first file is reported once
    // and the second is left unread. The !second test covers both failures.
    const std::optional<RafLap> second = first ? lapOf(files.at(1), context) : std::nullopt;
    if (!second)
        return CliExit::Failure;
    const RafTrace::Delta delta = RafTrace::delta(*first, *second, step);
    // A non-empty refusal means the two laps could not be compared, for example laps of different
    // tracks, and no table is printed.
    if (!delta.refusal.isEmpty()) {
        context.error(delta.refusal);
        return CliExit::Failure;
    }
    Lines lines(context);
    lines.add({QStringLiteral("Distance"), QStringLiteral("Delta")});
    for (std::size_t n = 0; n < delta.distance.size(); ++n)
        lines.add({fixed(delta.distance[n], 2), fixed(delta.seconds[n], 3)});
    return CliExit::Ok;
}

} // namespace

CliCommand rafCommand()
{
    CliCommand command;
    command.name = QStringLiteral("raf");
    command.arguments = QStringLiteral("FILE");
    command.summary = QStringLiteral(
        "Prints the header of a RAF lap (the game's analyser telemetry, data/raf) as\n"
        "\"Caption<TAB>Value\" lines: Player, Car, Track, Game Version, Lap Time, the\n"
        "splits before the lap (Split 1 to N), Hotlap (Legal, Illegal or -), Interval,\n"
        "Frames and Track Length. A file that is damaged or does not add up to its own\n"
        "sizes is refused with the reason.");
    // The lambda captures the command by value so that the usage messages inside can use its name
    // and arguments text.
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runRaf(command, arguments, context);
    };
    return command;
}

CliCommand traceCommand()
{
    CliCommand command;
    command.name = QStringLiteral("trace");
    command.arguments = QStringLiteral("FILE [--step METRES]");
    command.summary = QStringLiteral(
        "Prints a RAF lap at every step (10 m unless given, 0.1 to 10000) of the distance\n"
        "along the track, each value mixed from the frames around the step: a header,\n"
        "then TAB-separated Distance (m, 2 decimals), Time (s from the lap start, 3),\n"
        "Speed (km/h, 1), Throttle and Brake (0-1, 3), Gear (R, N, 1, 2, ... of the nearer\n"
        "frame), X and Y (m, 2; the frame of the track path files). Frames that fall\n"
        "back (a spin) are passed over until the car is further than before.");
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runTrace(command, arguments, context);
    };
    return command;
}

CliCommand deltaCommand()
{
    CliCommand command;
    command.name = QStringLiteral("delta");
    command.arguments = QStringLiteral("A.raf B.raf [--step METRES]");
    command.summary = QStringLiteral(
        "Compares two RAF laps of one track at every step of the distance along it, as\n"
        "trace samples them: a header, then TAB-separated Distance (m, 2 decimals) and\n"
        "Delta, B's time to that distance minus A's (s, 3 decimals; positive where B is\n"
        "behind). Laps of different tracks are refused.");
    command.run = [command](const QStringList &arguments, CliContext &context) {
        return runDelta(command, arguments, context);
    };
    return command;
}

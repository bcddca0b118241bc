// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCatalogue.h"
#include "cli/CliCommand.h"
#include "cli/CliContext.h"

namespace {

// Each category prints as "axis<TAB>category<TAB>count". value(i) yields 0 for an index past the
// end of values, so a category without a count prints 0.
QString chartLines(const QString &axis, const UsageChart &chart)
{
    QString out;
    for (qsizetype i = 0; i < chart.categories.size(); ++i)
        out += axis + QLatin1Char('\t') + terminalText(chart.categories.at(i)) + QLatin1Char('\t') +
               QString::number(chart.values.value(i)) + QLatin1Char('\n');
    return out;
}

int runUsage(const QStringList &arguments, CliContext &context)
{
    // value(0) is empty when no argument was given, which falls into the usage error. Everything
    // after the kind goes to prepare as options.
    const QString kind = arguments.value(0);
    if (kind != QLatin1String("spr") && kind != QLatin1String("mpr")) {
        context.error(QStringLiteral("usage takes spr or mpr; see tarvane-cli --help"));
        return CliExit::Usage;
    }
    CliCatalogue catalogue(context);
    const int status = catalogue.prepare(arguments.mid(1));
    if (status != CliExit::Ok)
        return status;

    // Only the list of the requested kind is built. Its car chart prints before its track chart.
    const UsageCharts charts = kind == QLatin1String("spr") ? catalogue.buildSprList().usage
                                                            : catalogue.buildMprList().usage;
    context.print(chartLines(QStringLiteral("car"), charts.cars) +
                  chartLines(QStringLiteral("track"), charts.tracks));
    return CliExit::Ok;
}

} // namespace

CliCommand usageCommand()
{
    CliCommand command;
    command.name = QStringLiteral("usage");
    command.arguments = QStringLiteral("spr|mpr [--game-folder DIR] [--no-cache]");
    command.summary = QStringLiteral(
        "Prints the car and track usage charts of the single-player or multiplayer\n"
        "replays: one line per chart category, \"car\" or \"track\", the category and the\n"
        "count, TAB-separated; cars in category order, then tracks. The options are those\n"
        "of list.");
    command.run = [](const QStringList &arguments, CliContext &context) {
        return runUsage(arguments, context);
    };
    return command;
}

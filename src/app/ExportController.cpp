// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ExportController.h"

#include "app/ControllerLog.h"
#include "app/ListRebuildController.h"
#include "app/ReplayInfoController.h"
#include "base/WholeFileWriter.h"
#include "base/ports/UserInterface.h"
#include "commands/CommandEnabling.h"
#include "commands/CommandTable.h"
#include "export/ListCsvExport.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct FormatDialog
{
    QString caption;
    QString filter;
    QString suffix;
};

FormatDialog dialogOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return {QStringLiteral("Export as CSV..."), QStringLiteral("CSV Files (*.csv)"),
                QStringLiteral("csv")};
    case ExportFormat::Html:
        return {QStringLiteral("Export as HTML..."), QStringLiteral("HTML Files (*.html *.htm)"),
                QStringLiteral("html")};
    case ExportFormat::Xml:
        break;
    }
    return {QStringLiteral("Export as XML..."), QStringLiteral("XML Files (*.xml)"),
            QStringLiteral("xml")};
}

// The chosen name without its extension: the base of the file and of the images folder.
QString baseName(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
}

ExportFormat formatOf(GridExportOptions::Type type)
{
    switch (type) {
    case GridExportOptions::Type::Html:
        return ExportFormat::Html;
    case GridExportOptions::Type::Xml:
        return ExportFormat::Xml;
    case GridExportOptions::Type::Csv:
        break;
    }
    return ExportFormat::Csv;
}

} // namespace

ExportController::ExportController(Services services, QObject *parent)
    : QObject(parent), m_services(services), m_replayInfoRows(ReplayInfo::emptyRows())
{
    connect(&m_services.replayInfo, &ReplayInfoController::replayInfoReady, this,
            [this](const QList<ReplayInfo::Row> &rows, bool) { m_replayInfoRows = rows; });
    m_services.commands.setHandler(CommandId::ActReplayInfoExportHTML,
                                   [this] { actReplayInfoExportHTML(); });
}

void ExportController::setWindow(Window window)
{
    m_window = std::move(window);
    CommandTable &commands = m_services.commands;
    commands.setHandler(CommandId::ActGridExportCSV, [this] { actGridExportCSV(); });
    commands.setHandler(CommandId::ActGridExportHTML, [this] { actGridExportHTML(); });
    commands.setHandler(CommandId::ActGridExportXML, [this] { actGridExportXML(); });
    commands.setHandler(CommandId::ActChartExportHTML, [this] { actChartExportHTML(); });
    commands.setHandler(CommandId::ActGridExport, [this] { actGridExport(); });
}

QString ExportController::askExportFile(ExportFormat format)
{
    const FormatDialog dialog = dialogOf(format);
    FileDialogRequest request;
    request.caption = dialog.caption;
    request.filter = dialog.filter;
    request.defaultSuffix = dialog.suffix;
    return m_services.ui.askSaveFileName(request);
}

void ExportController::reportFailure(const QString &path, const QString &reason)
{
    m_services.ui.showMessage(MessageKind::Error, ListCsvExport::Failure{path, reason}.text());
}

bool ExportController::writeTable(const ExportTable &table, ExportFormat format,
                                  const QString &path)
{
    QString reason;
    if (ExportDocument::write(table, format, path, &reason))
        return true;
    reportFailure(path, reason);
    return false;
}

ListId ExportController::listOf(MainTab tab) const
{
    switch (tab) {
    case MainTab::SinglePlayer:
        switch (m_services.view.activeLevel(tab)) {
        case CommandEnabling::SprPersonalRecords:
            return ListId::PersonalRecords;
        case CommandEnabling::SprTelemetry:
            return ListId::Telemetry;
        default:
            return ListId::SinglePlayer;
        }
    case MainTab::Multiplayer:
        return ListId::Multiplayer;
    case MainTab::Ranks:
        break;
    }
    return m_services.view.activeLevel(MainTab::Ranks) == 0 ? ListId::HotlapChart
                                                            : ListId::MyHotlaps;
}

GridExportOptions::Target ExportController::targetOf(MainTab tab) const
{
    switch (listOf(tab)) {
    case ListId::SinglePlayer:
        return GridExportOptions::Target::SinglePlayer;
    case ListId::Multiplayer:
        return GridExportOptions::Target::Multiplayer;
    case ListId::HotlapChart:
        return GridExportOptions::Target::HotlapChart;
    case ListId::PersonalRecords:
        return GridExportOptions::Target::PersonalRecords;
    case ListId::Telemetry:
        return GridExportOptions::Target::Telemetry;
    default:
        return GridExportOptions::Target::None;
    }
}

QList<int> ExportController::selectedInShownOrder(ListId list) const
{
    const QList<int> selected = m_services.view.selectedRows(list);
    QList<int> rows;
    for (int row : m_window.shownRows(list)) {
        if (selected.contains(row))
            rows.append(row);
    }
    return rows;
}

void ExportController::actGridExportCSV()
{
    exportGrid(ExportFormat::Csv);
}

void ExportController::actGridExportHTML()
{
    exportGrid(ExportFormat::Html);
}

void ExportController::actGridExportXML()
{
    exportGrid(ExportFormat::Xml);
}

void ExportController::exportGrid(ExportFormat format)
{
    const QString path = askExportFile(format);
    if (path.isEmpty())
        return;
    static const QString tags[] = {LogCategory::ExportGridCsv, LogCategory::ExportGridHtml,
                                   LogCategory::ExportGridXml};
    writeControllerLog(m_services.log, tags[int(format)],
                       QStringLiteral("Exporting grid as: ") + path);
    // The quick CSV export writes the selected rows, HTML and XML the whole grid.
    const bool onlySelected = format == ExportFormat::Csv;
    writeTable(m_window.gridTable(m_services.view.activeTab(), onlySelected, false), format, path);
}

void ExportController::actChartExportHTML()
{
    const MainTab tab = m_services.view.activeTab();
    if (tab == MainTab::Ranks ||
        !CommandEnabling::isChartLevel(tab, m_services.view.activeLevel(tab)))
        return;
    const QString path = askExportFile(ExportFormat::Html);
    if (path.isEmpty())
        return;
    writeControllerLog(m_services.log, LogCategory::ExportChartHtml,
                       QStringLiteral("Exporting chart as: ") + path);

    const QString base = baseName(path);
    const QString name = QFileInfo(base).fileName();
    const QString imagesFolder = base + QStringLiteral(".images");
    const QString pictureName = name + QStringLiteral("_0.png");
    const QString picturePath = imagesFolder + QLatin1Char('/') + pictureName;
    ExportTable table = m_window.chartTable(tab);

    const QByteArray png = m_window.chartPicture(tab);
    QString reason;
    if (png.isEmpty())
        reason = QStringLiteral("the chart could not be drawn");
    else if (!QDir().mkpath(imagesFolder))
        reason = QStringLiteral("the folder ") + QDir::toNativeSeparators(imagesFolder) +
                 QStringLiteral(" could not be created");
    else if (WholeFileWriter::write(picturePath, png, &reason))
        table.picture = QFileInfo(imagesFolder).fileName() + QLatin1Char('/') + pictureName;
    if (!writeTable(table, ExportFormat::Html, path))
        return;
    if (table.picture.isEmpty()) {
        m_services.ui.showMessage(MessageKind::Warning,
                                  QStringLiteral("The chart's picture could not be written to ") +
                                      QDir::toNativeSeparators(picturePath) + QStringLiteral(": ") +
                                      reason +
                                      QStringLiteral("\nThe page was written without it."));
    }
}

void ExportController::exportTable(const ExportTable &table, ExportFormat format)
{
    const QString path = askExportFile(format);
    if (!path.isEmpty())
        writeTable(table, format, path);
}

void ExportController::exportPicture(const QByteArray &png)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Export as PNG...");
    request.filter = QStringLiteral("PNG Images (*.png)");
    request.defaultSuffix = QStringLiteral("png");
    savePicture(png, request);
}

void ExportController::exportDrawing(const QByteArray &svg)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Export as SVG...");
    request.filter = QStringLiteral("SVG Drawings (*.svg)");
    request.defaultSuffix = QStringLiteral("svg");
    savePicture(svg, request);
}

void ExportController::savePicture(const QByteArray &bytes, const FileDialogRequest &request)
{
    const QString path = m_services.ui.askSaveFileName(request);
    if (path.isEmpty())
        return;
    QString reason;
    if (bytes.isEmpty())
        reportFailure(path, QStringLiteral("the picture could not be drawn"));
    else if (!WholeFileWriter::write(path, bytes, &reason))
        reportFailure(path, reason);
}

ExportTable ExportController::replayInfoTable(const QList<ReplayInfo::Row> &rows)
{
    ExportTable table;
    table.title = QStringLiteral("Replay Info");
    table.captions = {QStringLiteral("Property"), QStringLiteral("Value")};
    for (const ReplayInfo::Row &row : rows) {
        if (!row.visible)
            continue;
        if (row.category)
            table.rows.append(ExportRow::groupRow(row.caption));
        else
            table.rows.append(ExportRow::dataRow({row.caption, row.value}));
    }
    return table;
}

void ExportController::actReplayInfoExportHTML()
{
    const QString path = askExportFile(ExportFormat::Html);
    if (path.isEmpty())
        return;
    if (!writeTable(replayInfoTable(m_replayInfoRows), ExportFormat::Html, path))
        return;
    UserInterface &ui = m_services.ui;
    if (ui.showMessage(MessageKind::Confirmation,
                       QStringLiteral("Grid exported. Open the file in your browser?"),
                       {MessageButton::Yes, MessageButton::No}) == MessageButton::Yes)
        ui.openWithDesktop(path);
}

void ExportController::actGridExport()
{
    const MainTab tab = m_services.view.activeTab();
    if (tab == MainTab::Multiplayer &&
        m_services.view.selectedRows(ListId::Multiplayer).isEmpty()) {
        m_services.ui.showMessage(MessageKind::Error,
                                  QStringLiteral("Please select at least 1 replay to export."));
        return;
    }
    const GridExportOptions::Target target = targetOf(tab);
    const int selected = target == GridExportOptions::Target::None
                             ? 0
                             : int(m_services.view.selectedRows(listOf(tab)).size());
    GridExportOptions options(target, selected, m_window.isGrouped(tab));
    m_window.showExportWindow(
        options, [this](const GridExportOptions &chosen) { return exportFromWindow(chosen); });
}

bool ExportController::exportFromWindow(const GridExportOptions &options)
{
    const MainTab tab = m_services.view.activeTab();
    const ExportFormat format = formatOf(options.type());
    const QString file = options.outputFile();
    QStringList toOpen{file};
    // The records and the RAF laps have no CSV layout of their own: every type writes the grid
    // as shown.
    const ListId list = listOf(tab);
    if (format != ExportFormat::Csv || list == ListId::PersonalRecords ||
        list == ListId::Telemetry) {
        if (!writeTable(m_window.gridTable(tab, options.onlySelected(), options.expandGroups()),
                        format, file))
            return false;
    } else if (tab == MainTab::SinglePlayer) {
        const std::vector<SprRow> &all = m_services.lists.sprList().rows;
        QList<const SprRow *> rows;
        const QList<int> order = options.onlySelected() ? selectedInShownOrder(ListId::SinglePlayer)
                                                        : m_window.shownRows(ListId::SinglePlayer);
        for (int row : order) {
            if (row >= 0 && size_t(row) < all.size())
                rows.append(&all[size_t(row)]);
        }
        ListCsvExport writer;
        if (!writer.exportSPRList(rows, file)) {
            reportFailure(writer.failure().path, writer.failure().reason);
            return false;
        }
    } else if (tab == MainTab::Multiplayer) {
        const std::vector<MprRow> &all = m_services.lists.mprList().rows;
        QList<const MprRow *> races;
        for (int row : selectedInShownOrder(ListId::Multiplayer)) {
            if (row >= 0 && size_t(row) < all.size())
                races.append(&all[size_t(row)]);
        }
        const Settings::DisplaySection &display = m_services.settings.display;
        ListCsvExport writer;
        const bool written = writer.exportMPRList(
            races, options.outputFolder(),
            DriverNameOptions{display.useLocalPlrName, display.stripPlrColourCodes});
        if (!writer.renamed().isEmpty()) {
            m_services.ui.showMessage(
                MessageKind::Warning,
                QStringLiteral("Files of this export that would have overwritten each other "
                               "were named apart:\n") +
                    writer.renamed().join(QLatin1Char('\n')));
        }
        if (!written) {
            reportFailure(writer.failure().path, writer.failure().reason);
            return false;
        }
        // In pairs: each race's file, then its results when it has them.
        toOpen = writer.written();
    } else {
        return true; // no CSV writer for the ranks lists; the window does not offer it
    }
    if (options.openAfterExport()) {
        for (const QString &path : toOpen)
            m_services.ui.openWithDesktop(path);
    }
    return true;
}

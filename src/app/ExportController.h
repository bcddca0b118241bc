// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ViewState.h"
#include "export/ExportDocument.h"
#include "export/GridExportOptions.h"
#include "ops/ReplayInfo.h"

#include <QList>
#include <QObject>

#include <functional>

class CommandTable;
struct FileDialogRequest;
class DebugLog;
class ListRebuildController;
class ReplayInfoController;
class Settings;
class UserInterface;

// The exports: the quick ones of the active tab's grid (CSV, HTML, XML), of the shown chart
// (HTML with its picture), of the replay info panel (HTML), and the Export window. The window
// lends what only it can see (the grid as shown, the chart's picture, the Export window); until
// it does, the commands have no handlers and stay disabled.
class ExportController final : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        CommandTable &commands;
        UserInterface &ui;
        ViewState &view;
        DebugLog &log;
        const Settings &settings;
        const ListRebuildController &lists;
        const ReplayInfoController &replayInfo;
    };

    using RunExport = std::function<bool(const GridExportOptions &options)>;
    struct Window
    {
        // The grid of a tab as shown: visible columns, rows in the shown order (only the
        // selected ones when asked), group rows, footer; collapsed groups' rows when expanding.
        std::function<ExportTable(MainTab tab, bool onlySelected, bool expandGroups)> gridTable;
        // The core rows of a list in the order shown.
        std::function<QList<int>(ListId list)> shownRows;
        std::function<bool(MainTab tab)> isGrouped;
        // The chart of the tab's active level as a table of its values, and as a PNG picture
        // (empty when it could not be drawn).
        std::function<ExportTable(MainTab tab)> chartTable;
        std::function<QByteArray(MainTab tab)> chartPicture;
        // Shows the Export window over the options; its "Export" calls run and closes the
        // window when run returns true.
        std::function<void(GridExportOptions &options, const RunExport &run)> showExportWindow;
    };

    explicit ExportController(Services services, QObject *parent = nullptr);

    void setWindow(Window window);

    // Another window's table or picture: asks for the file, writes it whole, and tells the
    // user the path and the reason when that failed.
    void exportTable(const ExportTable &table, ExportFormat format);
    void exportPicture(const QByteArray &png);
    void exportDrawing(const QByteArray &svg);

    void actGridExportCSV();
    void actGridExportHTML();
    void actGridExportXML();
    void actChartExportHTML();
    void actReplayInfoExportHTML();
    void actGridExport();

    // What the Export window's "Export" does; true when every file was written.
    bool exportFromWindow(const GridExportOptions &options);

    // The replay info panel's rows as an export table: categories as group rows.
    static ExportTable replayInfoTable(const QList<ReplayInfo::Row> &rows);

private:
    // The save dialog of a quick export; empty when cancelled.
    QString askExportFile(ExportFormat format);
    // Asks for the file and writes the bytes of a picture in the format the request names.
    void savePicture(const QByteArray &bytes, const FileDialogRequest &request);
    void exportGrid(ExportFormat format);
    bool writeTable(const ExportTable &table, ExportFormat format, const QString &path);
    void reportFailure(const QString &path, const QString &reason);
    ListId listOf(MainTab tab) const;
    GridExportOptions::Target targetOf(MainTab tab) const;
    // The selected rows of a list in the order shown.
    QList<int> selectedInShownOrder(ListId list) const;

    Services m_services;
    Window m_window;
    QList<ReplayInfo::Row> m_replayInfoRows;
};

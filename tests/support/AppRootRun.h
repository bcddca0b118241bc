// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeUserInterface.h"
#include "FakeViewState.h"
#include "TestFiles.h"
#include "app/AppRoot.h"
#include "app/ListRebuildController.h"
#include "base/IniStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// An application root over a game folder of its own with its lists built, so that command handlers
// run without a window. fillGame writes the replays into the game folder (ending with a
// separator) before the application root starts; fillData, when given, writes into the data folder
// (wr.ini, pb.ini) before start-up reads it.
struct AppRootRun
{
    QTemporaryDir dir;
    QString game;
    FakeUserInterface ui;
    FakeViewState view;
    std::unique_ptr<AppRoot> appRoot;

    explicit AppRootRun(const std::function<void(const QString &game)> &fillGame,
                        AppRoot::StartOptions options = {},
                        const std::function<void(const QString &dataFolder)> &fillData = {})
    {
        game = createGameFolder(dir.filePath(QStringLiteral("game")));
        fillGame(game);
        const QString appData = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(appData + QStringLiteral("/.vnk/Tarvane"));
        if (fillData)
            fillData(appData + QStringLiteral("/.vnk/Tarvane/"));
        IniStore ini(appData + QStringLiteral("/.vnk/Tarvane/Tarvane.ini"));
        ini.writeInteger(QStringLiteral("Data"), QStringLiteral("Version"), 2);
        ini.writeString(QStringLiteral("Application"), QStringLiteral("LFSRootPath"), game);
        ini.save();

        if (options.arguments.isEmpty())
            options.arguments = {QStringLiteral("tarvane")};
        options.executableDir = QStringLiteral(TARVANE_BINARY_DIR);
        options.appDataPath = appData;
        appRoot = std::make_unique<AppRoot>(ui, view, std::move(options));
        appRoot->startUp();
        appRoot->timerInitScan().stop();
    }
    ~AppRootRun() { appRoot->shutDown(); }

    // Builds both lists and forgets what start-up said.
    void buildLists()
    {
        appRoot->windowServices().lists.rebuildAllLists();
        ui.messages.clear();
    }
    int sprRowOf(const QString &file) const
    {
        const std::vector<SprRow> &rows = appRoot->windowServices().lists.sprList().rows;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].file == file)
                return int(i);
        }
        return -1;
    }
    int mprRowOf(const QString &file) const
    {
        const std::vector<MprRow> &rows = appRoot->windowServices().lists.mprList().rows;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].file == file)
                return int(i);
        }
        return -1;
    }
};

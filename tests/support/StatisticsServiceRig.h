// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeUserInterface.h"
#include "FakeViewState.h"
#include "LoopbackHttpServer.h"
#include "app/LFSWorldService.h"
#include "base/IniStore.h"
#include "commands/CommandTable.h"
#include "replay/ReferenceData.h"
#include "settings/Settings.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Everything the statistics service works with: a fresh data folder, settings with an account
// and no pause between requests pointing at a loopback server, the tables and the fakes. A test
// derives its rig from it and calls startService() once its own files and settings are in place.
struct StatisticsServiceRig
{
    static inline const QString IdentKey = QStringLiteral("S3cretKey42");

    QTemporaryDir dir;
    LoopbackHttpServer server;
    IniStore settingsStore;
    Settings settings{settingsStore, dir.filePath(QStringLiteral("Tarvane.ini")), QString()};
    CommandTable commands;
    IniStore iniWR;
    IniStore iniPB;
    FakeUserInterface ui;
    FakeViewState view;
    ReferenceData reference;
    std::unique_ptr<LFSWorldService> service;

    StatisticsServiceRig()
    {
        QVERIFY(dir.isValid());
        QVERIFY(server.listen());
        settings.lfsWorld.identKey = IdentKey;
        settings.lfsWorld.username = QStringLiteral("racer");
        settings.lfsWorld.serviceURL = server.url();
        settings.lfsWorld.requestPauseMs = 0;
        iniWR.setFileName(path(QStringLiteral("wr.ini")));
        iniPB.setFileName(path(QStringLiteral("pb.ini")));
    }

    void startService()
    {
        service =
            std::make_unique<LFSWorldService>(commands, settings, iniWR, iniPB, ui, view, reference,
                                              dataFolder(), path(QStringLiteral("trackinfo.ini")));
    }

    QString dataFolder() const { return dir.path() + QLatin1Char('/'); }
    QString path(const QString &name) const { return dataFolder() + name; }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/LFSWorldService.h"
#include "base/ports/ViewState.h"

class CliContext;
class Settings;

// What the commands that talk to LFSWorld share: their exit statuses beyond the common ones,
// the check of the account settings, and the view state of a run without a window.
namespace CliExit {
constexpr int Tarpit = 3;  // LFSWorld asked to wait
constexpr int NotData = 4; // LFSWorld's answer was not what was asked for
} // namespace CliExit

// No window: the ranks views the enabling rule asks about do not exist.
class NoViewState final : public ViewState
{
public:
    MainTab activeTab() const override { return MainTab::SinglePlayer; }
    int activeLevel(MainTab) const override { return -1; }
    QList<int> selectedRows(ListId) const override { return {}; }
    int focusedRow(ListId) const override { return -1; }
    ListId focusedList(MainTab) const override { return ListId::SinglePlayer; }
    QString ranksCarFilter() const override { return {}; }
    QString ranksTrackFilter() const override { return {}; }
};

// TARVANE_IDENT_KEY, when set, replaces the stored ident key.
void applyIdentKeyOverride(Settings &settings);
// Reports what the request needs and the settings lack: the ident key, and the user name when
// needsUsername.
bool hasAccount(const Settings &settings, bool needsUsername, CliContext &context);
// The exit status of a finished request: Ok, Tarpit, NotData, or Failure for every other outcome.
int exitStatusOf(LFSWorldService::Outcome outcome);

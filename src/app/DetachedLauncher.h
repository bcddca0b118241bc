// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ports/ProgramLauncher.h"

// Starts the program detached: it outlives this one and is never waited for.
class DetachedLauncher final : public ProgramLauncher
{
public:
    bool start(const LaunchRequest &request, QString *error) override;
};

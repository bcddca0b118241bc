// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DebugLog.h"
#include "base/LogCategories.h"

#include <QString>

// A debug-log entry of the application root and its controllers: the category is the root's log
// name "DMod" followed by the tag text, e.g. " : REPLAY".
inline void writeControllerLog(DebugLog &log, const QString &tag, const QString &message)
{
    log.write(LogCategory::DataModule + tag, message);
}

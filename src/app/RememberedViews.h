#pragma once

#include "app/Settings.h"
#include "app/ViewState.h"

#include <QRect>
#include <QString>

// Which level each grid showed last and where the main window stood, so the next run opens as
// this one was left.
namespace RememberedViews {

// A grid of the tab switched to the level with this index and caption.
void levelChanged(Settings &settings, MainTab tab, int index, const QString &caption);
// The level to show at start: the stored index, or the first level when it is out of range.
int levelToRestore(const Settings &settings, MainTab tab, int levelCount);

// The main window's place, kept in the settings file in sections of its own.
struct FormState
{
    QRect geometry; // invalid when nothing is stored
    bool maximized = false;
    int activePage = 0;
};

FormState readFormState(const QString &settingsPath);
// Adds the form state to the settings file as it is on disk.
bool writeFormState(const QString &settingsPath, const FormState &state);

} // namespace RememberedViews

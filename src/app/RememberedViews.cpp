#include "app/RememberedViews.h"

#include "app/IniStore.h"

namespace RememberedViews {

namespace {
const QString FormSection = QStringLiteral("FrmMain");
const QString PagesSection = QStringLiteral("FrmMain.PgMain");
constexpr int WindowStateMaximized = 2;
} // namespace

void levelChanged(Settings &settings, MainTab tab, int index, const QString &caption)
{
    switch (tab) {
    case MainTab::SinglePlayer:
        settings.grid.activeView = caption;
        settings.application.activeSPRTab = index;
        break;
    case MainTab::Multiplayer:
        settings.grid.activeView = caption;
        settings.application.activeMPRTab = index;
        break;
    case MainTab::Ranks:
        settings.application.activeRanksTab = index;
        break;
    }
}

int levelToRestore(const Settings &settings, MainTab tab, int levelCount)
{
    int index = 0;
    switch (tab) {
    case MainTab::SinglePlayer:
        index = settings.application.activeSPRTab;
        break;
    case MainTab::Multiplayer:
        index = settings.application.activeMPRTab;
        break;
    case MainTab::Ranks:
        index = settings.application.activeRanksTab;
        break;
    }
    return index >= 0 && index < levelCount ? index : 0;
}

FormState readFormState(const QString &settingsPath)
{
    IniStore ini(settingsPath);
    FormState state;
    if (!ini.load() || !ini.hasSection(FormSection))
        return state;
    const int left = ini.readInteger(FormSection, QStringLiteral("Left"), 0);
    const int top = ini.readInteger(FormSection, QStringLiteral("Top"), 0);
    const int width = ini.readInteger(FormSection, QStringLiteral("Width"), 0);
    const int height = ini.readInteger(FormSection, QStringLiteral("Height"), 0);
    if (width > 0 && height > 0)
        state.geometry = QRect(left, top, width, height);
    state.maximized =
        ini.readInteger(FormSection, QStringLiteral("WindowState"), 0) == WindowStateMaximized;
    state.activePage = qBound(0, ini.readInteger(PagesSection, QStringLiteral("ActivePage"), 0), 2);
    return state;
}

bool writeFormState(const QString &settingsPath, const FormState &state)
{
    IniStore ini(settingsPath);
    ini.load();
    ini.writeInteger(FormSection, QStringLiteral("Height"), state.geometry.height());
    ini.writeInteger(FormSection, QStringLiteral("Left"), state.geometry.left());
    ini.writeInteger(FormSection, QStringLiteral("Top"), state.geometry.top());
    ini.writeInteger(FormSection, QStringLiteral("Width"), state.geometry.width());
    ini.writeInteger(FormSection, QStringLiteral("WindowState"),
                     state.maximized ? WindowStateMaximized : 0);
    ini.writeInteger(PagesSection, QStringLiteral("ActivePage"), state.activePage);
    return ini.save();
}

} // namespace RememberedViews

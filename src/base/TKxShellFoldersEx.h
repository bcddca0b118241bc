#pragma once

#include <QString>

// Answers named per-user folders. The program reads only "AppData" (the per-user configuration
// location, which honours XDG_CONFIG_HOME); the other names it knows answer the nearest
// standard location where the platform has one, and empty text otherwise.
class TKxShellFoldersEx final
{
public:
    // Path ending with a separator, or empty text for a name it does not know (exact match).
    QString GetShellFolderPath(const QString &name) const;
    // The shell folder number a name stands for, -1 for an unknown name.
    static int folderNumber(const QString &name);
};

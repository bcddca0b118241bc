// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The three folders the program works with: the game folder (from the settings), the program
// data folder (reference data shipped with the program) and the per-user data folder.
namespace AppFolders {

// The maker folder and product folder below the per-user configuration location.
inline constexpr const char *MakerFolder = ".vnk";
inline constexpr const char *ProductFolder = "Tarvane";

QString withTrailingSeparator(const QString &path);

// The per-user configuration location (honouring XDG_CONFIG_HOME), ending with a separator.
QString configFolder();

// Makes every missing level of <appDataPath>/.vnk/Tarvane/, the base included, readable by the
// owner only (it holds the ident key), and returns that folder (ending with a separator). A level
// that cannot be made is named with the reason in problem; otherwise problem is emptied.
QString createDataFolder(const QString &appDataPath, QString *problem = nullptr);

// The first of <exeDir>/data/ and <exeDir>/../share/tarvane/data/ that exists; the first when
// neither does.
QString programDataFolder(const QString &executableDir);

// A candidate game folder is valid when it is not empty and holds "LFS.exe".
bool isValidGameFolder(const QString &candidate);

} // namespace AppFolders

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "replay/ReferenceData.h"

class IniStore;
class Settings;

#include <QString>

// How text from outside the program (file, driver and track names, notes) is printed: each
// control character (C0, DEL, C1) as \xNN, so that no escape sequence reaches the terminal and
// no TAB or line break splits a field of a TAB-separated line. Lines keeps line feeds, for text
// that is printed as lines of its own (a note).
enum class TerminalShape
{
    Field,
    Lines
};
QString terminalText(const QString &text, TerminalShape shape = TerminalShape::Field);

// What every command of the command-line tool works with: the program data folder, the reference
// look-ups over it, and the two output streams (UTF-8, written byte for byte).
class CliContext final
{
public:
    explicit CliContext(const QString &programDataFolder);

    QString programDataFolder() const { return m_programDataFolder; }
    QString trackInfoPath() const;
    QString carInfoPath() const;
    ReferenceData &reference() { return m_reference; }

    // Writes text to stdout exactly as given.
    void print(const QString &text);
    // One line on stderr: "tarvane-cli: " + message, line breaks as "; ", other control
    // characters escaped as terminalText does.
    void error(const QString &message);
    // Loads the settings file into settings (through its store) and reads every value. A file
    // that cannot be read is said on stderr, and one of a data version the program would reset
    // counts as no settings; both leave the defaults. True when the file's values are in use.
    bool loadSettings(Settings &settings, IniStore &store);
    // The per-user data folder (created when missing), ending with a separator.
    QString dataFolder() const;

private:
    QString m_programDataFolder;
    ReferenceData m_reference;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliContext.h"

#include "base/AppFolders.h"
#include "base/IniStore.h"
#include "replay/FileAccess.h"
#include "settings/Settings.h"

#include <QDir>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void writeUtf8(std::FILE *stream, const QString &text)
{
    // Bytes of a file name that are no text show as replacement characters.
    const QByteArray bytes = FileAccess::shownText(text).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool needsEscape(char16_t unit, TerminalShape shape)
{
    if (unit == u'\n')
        return shape == TerminalShape::Field;
    return unit < 0x20 || (unit >= 0x7f && unit <= 0x9f);
}

} // namespace

QString terminalText(const QString &text, TerminalShape shape)
{
    // Tens of thousands of list cells: a text without a control character is passed on as is.
    const auto escaped = [shape](QChar c) { return needsEscape(c.unicode(), shape); };
    if (std::none_of(text.cbegin(), text.cend(), escaped))
        return text;
    static constexpr char Digits[] = "0123456789abcdef";
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!escaped(c)) {
            out += c;
            continue;
        }
        const char16_t unit = c.unicode();
        out += QLatin1String("\\x");
        out += QLatin1Char(Digits[unit >> 4]);
        out += QLatin1Char(Digits[unit & 0xf]);
    }
    return out;
}

CliContext::CliContext(const QString &programDataFolder) : m_programDataFolder(programDataFolder)
{
#ifdef Q_OS_WIN
    // Result lines end with CR LF of their own; text mode would double the CR.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}

QString CliContext::trackInfoPath() const
{
    return m_programDataFolder + QStringLiteral("trackinfo.ini");
}

QString CliContext::carInfoPath() const
{
    return m_programDataFolder + QStringLiteral("carinfo.ini");
}

void CliContext::print(const QString &text)
{
    writeUtf8(stdout, text);
}

QString CliContext::dataFolder() const
{
    return AppFolders::createDataFolder(AppFolders::configFolder());
}

bool CliContext::loadSettings(Settings &settings, IniStore &store)
{
    const bool current = settings.load() &&
                         store.readInteger(QStringLiteral("Data"), QStringLiteral("Version"), -1) >=
                             Settings::CurrentVersion;
    if (settings.fileUnreadable())
        error(QStringLiteral("the settings file could not be read: %1 (%2); using the defaults")
                  .arg(QDir::toNativeSeparators(settings.iniPath()), settings.unreadableReason()));
    if (!current)
        store.clear();
    settings.readAll();
    return current;
}

void CliContext::error(const QString &message)
{
    // Multi-line messages (a fingerprint failure) stay on one line.
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1String("; "));
    writeUtf8(stderr, QStringLiteral("tarvane-cli: ") + terminalText(line) + QLatin1Char('\n'));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ops/AboutInfo.h"

#include "base/IniStore.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QSysInfo>

#include <cmath>

namespace AboutInfo {

namespace {

// "key<TAB>: value" lines; the value of the first line with the key.
QString fieldValue(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == key)
            return QString::fromUtf8(line.mid(colon + 1).trimmed());
    }
    return {};
}

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    // The proc files announce no size; 1 MiB holds them on any machine.
    return file.open(QIODevice::ReadOnly) ? file.read(1024 * 1024) : QByteArray();
}

} // namespace

QString ComputerInfo::platformText() const
{
    return architecture.isEmpty() ? vendor : vendor + QLatin1Char(' ') + architecture;
}

QString ComputerInfo::cpuText() const
{
    return processorSpeed.isEmpty()
               ? processorName
               : processorName + QStringLiteral(" (") + processorSpeed + QLatin1Char(')');
}

QString ComputerInfo::memoryText() const
{
    if (memoryBytes < 0)
        return QStringLiteral("Unknown");
    constexpr qint64 Megabyte = 1024 * 1024;
    return QStringLiteral("%1 Mb").arg((memoryBytes + Megabyte - 1) / Megabyte);
}

void readCpuInfo(const QByteArray &cpuinfo, ComputerInfo &info)
{
    // Only the first processor's block.
    const qsizetype blockEnd = cpuinfo.indexOf("\n\n");
    const QByteArray first = blockEnd < 0 ? cpuinfo : cpuinfo.left(blockEnd);
    const QString name = fieldValue(first, "model name");
    if (!name.isEmpty())
        info.processorName = name;
    bool ok = false;
    const double mhz = fieldValue(first, "cpu MHz").toDouble(&ok);
    if (ok && mhz > 0)
        info.processorSpeed = speedText(mhz);
    const QString vendor = fieldValue(first, "vendor_id");
    if (!vendor.isEmpty())
        info.vendor = vendorText(vendor);
}

void readMemInfo(const QByteArray &meminfo, ComputerInfo &info)
{
    // "MemTotal:       16314480 kB"
    const QStringList words =
        fieldValue(meminfo, "MemTotal").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const qint64 kilobytes = words.value(0).toLongLong(&ok);
    if (ok && kilobytes > 0 && words.value(1) == QLatin1String("kB"))
        info.memoryBytes = kilobytes * 1024;
}

ComputerInfo currentComputer()
{
    ComputerInfo info;
    readCpuInfo(readSmallFile(QStringLiteral("/proc/cpuinfo")), info);
    readMemInfo(readSmallFile(QStringLiteral("/proc/meminfo")), info);
    info.architecture = architectureText(QSysInfo::currentCpuArchitecture());
    const QString system = QSysInfo::prettyProductName();
    if (!system.isEmpty())
        info.operatingSystem = system;
    info.build = QSysInfo::kernelVersion();
    return info;
}

QString versionLabel(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    const auto part = [&parts](int i) {
        const QString text = parts.value(i).trimmed();
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    return QStringLiteral("Version: ") + part(0) + QLatin1Char('.') + part(1) + QLatin1Char('.') +
           part(2) + QStringLiteral("     Build: ") + part(3);
}

QString speedText(double megahertz)
{
    if (megahertz > 1000) {
        // Three significant digits, shown with two decimals.
        const double gigahertz = megahertz * 0.001;
        const double scale = std::pow(10.0, 2 - std::floor(std::log10(gigahertz)));
        return QString::number(std::round(gigahertz * scale) / scale, 'f', 2) +
               QStringLiteral("GHz");
    }
    return QString::number(qRound(megahertz)) + QStringLiteral("MHz");
}

QString vendorText(const QString &identifier)
{
    if (identifier == QLatin1String("GenuineIntel"))
        return QStringLiteral("Intel");
    if (identifier == QLatin1String("AuthenticAMD"))
        return QStringLiteral("AMD");
    return identifier;
}

QString architectureText(const QString &qtArchitecture)
{
    if (qtArchitecture == QLatin1String("x86_64"))
        return QStringLiteral("x64");
    if (qtArchitecture == QLatin1String("i386"))
        return QStringLiteral("x86");
    return qtArchitecture;
}

Notices Notices::load(const QString &programDataFolder)
{
    IniStore ini(programDataFolder + QLatin1String(AboutFileName));
    ini.load();
    const QString section = QStringLiteral("About");
    Notices notices;
    notices.copyright = ini.readString(section, QStringLiteral("Copyright"));
    notices.licence = ini.readString(section, QStringLiteral("Licence"));
    notices.webAddress = ini.readString(section, QStringLiteral("Web"));
    notices.mailAddress = ini.readString(section, QStringLiteral("Mail"));
    return notices;
}

} // namespace AboutInfo

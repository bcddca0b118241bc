// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the About window shows: the program's version and notices, and a short description of
// the computer, read from the system each time the window opens.
namespace AboutInfo {

inline constexpr const char *AboutFileName = "about.ini";

struct ComputerInfo
{
    QString processorName = QStringLiteral("Unknown");
    QString processorSpeed;
    QString vendor = QStringLiteral("Unknown");
    QString architecture;
    QString operatingSystem = QStringLiteral("Unknown");
    QString build;
    qint64 memoryBytes = -1;

    // "Platform:", "OS:", "CPU:" and "Memory:" as shown.
    QString platformText() const;
    QString cpuText() const;
    QString memoryText() const;
};

// The texts of /proc/cpuinfo (its first processor) and /proc/meminfo; what they lack keeps its
// initial value.
void readCpuInfo(const QByteArray &cpuinfo, ComputerInfo &info);
void readMemInfo(const QByteArray &meminfo, ComputerInfo &info);
// This computer: the two files on Linux, QSysInfo for the system and architecture.
ComputerInfo currentComputer();

// "Version: a.b.c     Build: d" from a dotted version; missing parts show as 0.
QString versionLabel(const QString &version);
// Above 1000 MHz in GHz with two decimals ("2.39GHz"), else "800MHz".
QString speedText(double megahertz);
// "GenuineIntel" is Intel, "AuthenticAMD" AMD; any other identifier stays as it is.
QString vendorText(const QString &identifier);
// The processor architecture as the system names it, x86 ones as "x64" and "x86".
QString architectureText(const QString &qtArchitecture);

// The notices and links of <program data folder>/about.ini, section [About]; empty when absent.
struct Notices
{
    QString copyright;
    QString licence;
    QString webAddress;
    QString mailAddress;

    static Notices load(const QString &programDataFolder);
};

} // namespace AboutInfo

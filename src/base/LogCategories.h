// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The categories of debug-log entries: a module name followed by a tag. Tags differ in their
// spacing (a blank before the colon or not) and whoever reads the log matches them as they are,
// so each is one constant here.
namespace LogCategory {

// Module names.
inline const QString DataModule = QStringLiteral("DMod");
inline const QString LFSWorldModule = QStringLiteral("KxLFSWorld");

// Tags.
inline const QString Init = QStringLiteral(": INIT");
inline const QString InitSpaced = QStringLiteral(" : INIT");
inline const QString Deinit = QStringLiteral(": DEINIT");
inline const QString DeinitSpaced = QStringLiteral(" : DEINIT");
inline const QString Replay = QStringLiteral(" : REPLAY");
inline const QString CarInfo = QStringLiteral(" : CAR_INFO");
inline const QString TrackInfo = QStringLiteral(" : TRACK_INFO");
inline const QString WRDownload = QStringLiteral(": WRDOWNLOAD");
inline const QString PBDataDownload = QStringLiteral(": PBDATADOWNLOAD");
inline const QString PBDataConvert = QStringLiteral(": PBDATACONVERT");
inline const QString SPRDownload = QStringLiteral(": SPRDOWNLOAD");
inline const QString HotlapRankDataDownload = QStringLiteral(": HLRANKDATADOWNLOAD");
inline const QString MyHotlapDataDownload = QStringLiteral(": MYHLDATADOWNLOAD");
inline const QString MyHotlapDownload = QStringLiteral(": MYHLDOWNLOAD");
inline const QString ExportGridCsv = QStringLiteral(" : EXPORT_GRID (CSV)");
inline const QString ExportGridHtml = QStringLiteral(" : EXPORT_GRID (HTML)");
inline const QString ExportGridXml = QStringLiteral(" : EXPORT_GRID (XML)");
inline const QString ExportChartHtml = QStringLiteral(" : EXPORT_CHART (HTML)");

} // namespace LogCategory

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ExportTable;

// An export table as a UTF-8 XML document: one <row> element per data row whose children are
// named after the column captions, <group> elements for group rows, and the captions and the
// footer alongside. The layout is described in the README.
namespace XmlExport {

QByteArray document(const ExportTable &table);

// Element names for the captions: characters a name cannot hold become "_", a name that cannot
// start as it does gets a leading "_", and a repeated name a suffix "_2", "_3"...
QStringList elementNames(const QStringList &captions);

} // namespace XmlExport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportTable.h"

#include <QByteArray>
#include <QString>

enum class ExportFormat
{
    Csv,
    Html,
    Xml
};

namespace ExportDocument {

// The table in the format's layout.
QByteArray bytes(const ExportTable &table, ExportFormat format);
// Writes the table as a whole file (see WholeFileWriter); false with *reason when it failed.
bool write(const ExportTable &table, ExportFormat format, const QString &path, QString *reason);

} // namespace ExportDocument

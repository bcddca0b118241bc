// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportDocument.h"

#include "base/WholeFileWriter.h"
#include "export/CsvText.h"
#include "export/HtmlExport.h"
#include "export/XmlExport.h"

namespace ExportDocument {

QByteArray bytes(const ExportTable &table, ExportFormat format)
{
    // Csv and Html return at once; Xml, and any other value, falls through to the XML writer after
    // the switch.
    switch (format) {
    case ExportFormat::Csv:
        return CsvText::tableDocument(table);
    case ExportFormat::Html:
        return HtmlExport::document(table);
    case ExportFormat::Xml:
        break;
    }
    return XmlExport::document(table);
}

bool write(const ExportTable &table, ExportFormat format, const QString &path, QString *reason)
{
    // The whole document is built in memory first, and WholeFileWriter then writes it, setting
    // *reason when it fails.
    return WholeFileWriter::write(path, bytes(table, format), reason);
}

} // namespace ExportDocument

// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/CsvText.h"

#include "export/ExportTable.h"

namespace CsvText {

// Other writers share this constant, so every CSV line ends the same way.
const QString LineEnd = QStringLiteral("\r\n");

QString field(const QString &value, bool time)
{
    QString text = value;
    // A quote is doubled: a"b becomes "a""b" once wrapped.
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // For a time value, 1:23 is written as a quote, a blank, 1:23 and a quote.
    return QLatin1Char('"') + (time ? QStringLiteral(" ") : QString()) + text + QLatin1Char('"');
}

QString line(const QStringList &fields)
{
    return fields.join(QLatin1Char(',')) + LineEnd;
}

QByteArray tableDocument(const ExportTable &table)
{
    QStringList fields;
    for (const QString &caption : table.captions)
        fields.append(field(caption));
    QString text = line(fields);
    for (const ExportRow &row : table.rows) {
        if (row.group)
            continue;
        fields.clear();
        // Each line gets exactly one field per caption: cells missing from a short row become
        // empty quoted fields through value(), and extra cells are dropped.
        for (int column = 0; column < table.captions.size(); ++column)
            fields.append(field(row.cells.value(column).text));
        text += line(fields);
    }
    return text.toUtf8();
}

} // namespace CsvText

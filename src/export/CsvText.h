// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ExportTable;

// The CSV layout every export writes: each value in double quotes with a quote inside doubled,
// values joined by commas, every line ending with CR LF, UTF-8 without a byte-order mark.
namespace CsvText {

// A time value gets a blank before it, inside the quotes.
QString field(const QString &value, bool time = false);
// Fields joined, with the line end.
QString line(const QStringList &fields);
extern const QString LineEnd;

// A table as the window shows it: a line of quoted captions, then one line per data row.
// Group rows are left out, so that every line has the same columns.
QByteArray tableDocument(const ExportTable &table);

} // namespace CsvText

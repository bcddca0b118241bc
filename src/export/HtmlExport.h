// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct ExportTable;

// One self-contained HTML page (UTF-8) of an export table: the title as heading, the picture
// when there is one, the table with its captions, group rows and footer, styled in the page.
namespace HtmlExport {

QByteArray document(const ExportTable &table);

} // namespace HtmlExport

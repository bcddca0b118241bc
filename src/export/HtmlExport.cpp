// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/HtmlExport.h"

#include "export/ExportTable.h"
#include "export/ExportText.h"

namespace HtmlExport {

namespace {

QString escaped(const QString &text)
{
    // Control characters are replaced first, then toHtmlEscaped escapes &, <, > and ". Every text
    // taken from the table goes through here before it enters the page.
    return ExportText::markupSafe(text).toHtmlEscaped();
}

} // namespace

QByteArray document(const ExportTable &table)
{
    // The title is escaped once and used three times: in the page title, the heading and the
    // picture's alt text.
    const QString title = escaped(table.title);
    const int columns = int(table.captions.size());
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>") +
            title + QStringLiteral("</title>\n");
    html += QStringLiteral(
        "<style>\n"
        "body { font-family: Tahoma, Verdana, sans-serif; font-size: 10pt; color: #000000; "
        "background: #ffffff }\n"
        "h1 { font-size: 14pt }\n"
        "table { border-collapse: collapse }\n"
        "th, td { border: 1px solid #a0a0a0; padding: 2px 6px }\n"
        "th { background: #dde4ee; text-align: left }\n"
        "tr.group td { background: #eeeeee; font-weight: bold }\n"
        "tfoot td { background: #f4f4f4 }\n"
        "</style>\n</head>\n<body>\n");
    html += QStringLiteral("<h1>") + title + QStringLiteral("</h1>\n");
    if (!table.picture.isEmpty()) {
        // The picture path is escaped, since it stands inside an attribute value.
        html += QStringLiteral("<p><img src=\"") + escaped(table.picture) +
                QStringLiteral("\" alt=\"") + title + QStringLiteral("\"/></p>\n");
    }
    // With no captions there are no columns, so the page ends after the heading and picture, and
    // any rows are not written.
    if (columns == 0) {
        html += QStringLiteral("</body>\n</html>\n");
        return html.toUtf8();
    }

    html += QStringLiteral("<table>\n<thead>\n<tr>");
    for (const QString &caption : table.captions)
        html += QStringLiteral("<th>") + escaped(caption) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (const ExportRow &row : table.rows) {
        if (row.group) {
            // A group row spans every column and is indented 6 px plus 16 per level, so level 2
            // gives 38 px.
            html += QStringLiteral("<tr class=\"group\"><td colspan=\"%1\" "
                                   "style=\"padding-left: %2px\">")
                        .arg(columns)
                        .arg(6 + 16 * row.level) +
                    escaped(row.groupText) + QStringLiteral("</td></tr>\n");
            continue;
        }
        html += QStringLiteral("<tr>");
        for (int column = 0; column < columns; ++column) {
            // value() returns an empty cell for a column the row lacks, so short rows are padded
            // with plain empty cells and extra cells are dropped.
            const ExportCell cell = row.cells.value(column);
            html += cell.background.isEmpty()
                        ? QStringLiteral("<td>")
                        : QStringLiteral("<td style=\"background: ") + escaped(cell.background) +
                              QStringLiteral("\">");
            html += escaped(cell.text) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n");
    // The footer is written only when some column has text; missing columns become empty cells.
    if (table.hasFooter()) {
        html += QStringLiteral("<tfoot>\n<tr>");
        for (int column = 0; column < columns; ++column)
            html += QStringLiteral("<td>") + escaped(table.footer.value(column)) +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n</tfoot>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    // Encoded as UTF-8, matching the charset declared in the head.
    return html.toUtf8();
}

} // namespace HtmlExport

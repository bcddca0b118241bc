// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What an HTML or XML export writes: a titled table as a view shows it, with the column
// captions, data and group rows in the shown order and the footer summaries. The writers know
// nothing of lists or widgets; the window and the command line fill this.
struct ExportCell
{
    QString text;
    QString background; // "#rrggbb" for a highlighted cell, empty for the normal colours
};

struct ExportRow
{
    bool group = false; // a group row: text in groupText, no cells
    int level = 0;      // nesting of a group row, 0 for the outermost
    QString groupText;
    QList<ExportCell> cells;

    static ExportRow groupRow(const QString &text, int level = 0)
    {
        ExportRow row;
        row.group = true;
        row.level = level;
        row.groupText = text;
        return row;
    }
    static ExportRow dataRow(const QStringList &texts)
    {
        ExportRow row;
        for (const QString &text : texts)
            row.cells.append(ExportCell{text, QString()});
        return row;
    }
};

struct ExportTable
{
    QString title;
    QStringList captions;
    QList<ExportRow> rows;
    QStringList footer; // one text per column; empty when the view shows no footer
    QString picture;    // a picture shown above the table, relative to the HTML file; or empty

    bool hasFooter() const
    {
        for (const QString &text : footer) {
            if (!text.isEmpty())
                return true;
        }
        return false;
    }
};

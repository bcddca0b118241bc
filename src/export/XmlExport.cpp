// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/XmlExport.h"

#include "export/ExportTable.h"
#include "export/ExportText.h"

#include <QSet>
#include <QXmlStreamWriter>

namespace XmlExport {

namespace {

// Only letters and "_" may open a name; digits, "-" and "." are allowed inside one, so elementName
// puts a "_" in front when one of them comes first.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ||
           c == QLatin1Char('.');
}

// Trims the caption and swaps every character that cannot be in a name for "_", so "Best Lap (s)"
// becomes "Best_Lap__s_". A name that is empty, starts with a digit ("1st" becomes "_1st") or
// starts with "xml" in any case gets a leading "_".
QString elementName(const QString &caption)
{
    QString name;
    for (const QChar c : caption.trimmed())
        name += isNameChar(c) ? c : QLatin1Char('_');
    // Names beginning with "xml" in any case are reserved.
    if (name.isEmpty() || !isNameStart(name.front()) ||
        name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        name.prepend(QLatin1Char('_'));
    return name;
}

} // namespace

// Each name is checked against the names taken before it. Captions "Lap", "Lap", "Lap_2" give
// "Lap", "Lap_2", then "Lap_2_2", because the third caption's own name is already taken.
QStringList elementNames(const QStringList &captions)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString &caption : captions) {
        const QString base = elementName(caption);
        QString name = base;
        for (int n = 2; taken.contains(name); ++n)
            name = base + QStringLiteral("_%1").arg(n);
        taken.insert(name);
        names.append(name);
    }
    return names;
}

QByteArray document(const ExportTable &table)
{
    using ExportText::markupSafe;
    // The names are worked out once and used for the columns list, each row and the footer, so a
    // row's children match the <column> entries by position.
    const QStringList names = elementNames(table.captions);
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("export"));
    xml.writeAttribute(QStringLiteral("title"), markupSafe(table.title));
    if (!table.picture.isEmpty())
        xml.writeAttribute(QStringLiteral("picture"), markupSafe(table.picture));

    xml.writeStartElement(QStringLiteral("columns"));
    for (int column = 0; column < names.size(); ++column) {
        xml.writeEmptyElement(QStringLiteral("column"));
        xml.writeAttribute(QStringLiteral("name"), names.at(column));
        xml.writeAttribute(QStringLiteral("caption"), markupSafe(table.captions.at(column)));
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("rows"));
    for (const ExportRow &row : table.rows) {
        // A group row writes only its level and text and no cells.
        if (row.group) {
            xml.writeStartElement(QStringLiteral("group"));
            xml.writeAttribute(QStringLiteral("level"), QString::number(row.level));
            xml.writeCharacters(markupSafe(row.groupText));
            xml.writeEndElement();
            continue;
        }
        xml.writeStartElement(QStringLiteral("row"));
        for (int column = 0; column < names.size(); ++column) {
            // value() gives an empty cell past the end of a short row, so every <row> still has
            // one child per column.
            const ExportCell cell = row.cells.value(column);
            xml.writeStartElement(names.at(column));
            if (!cell.background.isEmpty())
                xml.writeAttribute(QStringLiteral("background"), markupSafe(cell.background));
            xml.writeCharacters(markupSafe(cell.text));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();

    if (table.hasFooter()) {
        xml.writeStartElement(QStringLiteral("footer"));
        for (int column = 0; column < names.size(); ++column) {
            // value() covers a footer shorter than the captions. Footer cells without text are
            // left out, so <footer> holds only the columns that have a value.
            if (!table.footer.value(column).isEmpty())
                xml.writeTextElement(names.at(column), markupSafe(table.footer.at(column)));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace XmlExport

// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTable.h"
#include "export/HtmlExport.h"
#include "export/XmlExport.h"

#include <QXmlStreamReader>
#include <QtTest>

namespace {

// A table with the characters markup must escape in every place a text goes.
ExportTable trickyTable()
{
    ExportTable table;
    // The title mixes <, &, > and double quotes; each reader below unescapes entities, so getting
    // this exact text back shows the writer escaped it.
    table.title = QStringLiteral("Laps <&> \"quoted\"");
    table.captions = {QStringLiteral("File"), QStringLiteral("Best Lap Time"),
                      QStringLiteral("WR %")};
    // The second argument shows up as the group's level attribute in the XML, so this row reads
    // back as "group 0" and the car row as "group 1".
    table.rows.append(ExportRow::groupRow(QStringLiteral("Track: A & B"), 0));
    ExportRow first = ExportRow::dataRow(
        {QStringLiteral("a<b>.spr"), QStringLiteral("1:00.000"), QStringLiteral("+0.5%")});
    // Only this one cell gets a background, so both readers expect exactly one coloured cell.
    first.cells[2].background = QStringLiteral("#bdefba");
    table.rows.append(first);
    table.rows.append(ExportRow::groupRow(QStringLiteral("Car: \"X\""), 1));
    // This name holds an apostrophe, a non-ASCII letter and U+0001, which XML 1.0 cannot carry;
    // both tests expect it to come back as U+FFFD.
    table.rows.append(
        ExportRow::dataRow({QStringLiteral("Jürgen's\x01.spr"), QStringLiteral("-"), QString()}));
    // Only the first footer cell has text, and the XML test expects only that cell to appear as a
    // footer element.
    table.footer = {QStringLiteral("Replays: 2"), QString(), QString()};
    return table;
}

// What a reader finds in the HTML: the heading, the header cells, each body row's cells
// (a group row as one cell), the footer cells.
struct HtmlContent
{
    QString title;
    QStringList headers;
    QList<QStringList> bodyRows;
    QStringList footer;
    // The src of every img element, in document order.
    QStringList images;
    // Only td styles that contain the test's one background colour, so other inline styles do not
    // count.
    QStringList backgrounds;
};

// Parses the HTML with an XML reader, so the export must be well-formed XML. A parse error stops
// the loop and its message goes to *error, which is written only in that case.
HtmlContent readHtml(const QByteArray &html, QString *error)
{
    HtmlContent content;
    QXmlStreamReader xml(html);
    // Holds the last thead, tbody or tfoot opened, so a closing tr knows which list its cells go
    // to. It is never reset at the section's end tag.
    QString section;
    // Collects the td texts of the current tr. th texts go to headers instead, so the header row
    // closes with an empty row, which is dropped.
    QStringList row;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            if (name == QLatin1String("thead") || name == QLatin1String("tbody") ||
                name == QLatin1String("tfoot"))
                section = name;
            else if (name == QLatin1String("h1"))
                content.title = xml.readElementText();
            else if (name == QLatin1String("img"))
                content.images.append(xml.attributes().value(QLatin1String("src")).toString());
            else if (name == QLatin1String("th"))
                content.headers.append(xml.readElementText());
            else if (name == QLatin1String("td")) {
                const QString style = xml.attributes().value(QLatin1String("style")).toString();
                if (style.contains(QLatin1String("#bdefba")))
                    content.backgrounds.append(style);
                // Reading the text moves the reader to the cell's end tag, so the next token is
                // the following cell or the closing tr.
                row.append(xml.readElementText());
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("tr")) {
            if (section == QLatin1String("tbody"))
                content.bodyRows.append(row);
            else if (section == QLatin1String("tfoot"))
                content.footer = row;
            row.clear();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return content;
}

} // namespace

class TestMarkupExport final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void htmlShowsTheTableEscaped();
    void htmlOfAChartRefersToItsPicture();
    void xmlRowsCarryTheCells();
    void elementNames_data();
    void elementNames();
};

void TestMarkupExport::htmlShowsTheTableEscaped()
{
    // The escaping is checked by round trip: the document is parsed back and the texts are
    // compared with the input, not with the raw bytes.
    const QByteArray html = HtmlExport::document(trickyTable());
    QString error;
    const HtmlContent content = readHtml(html, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Checked on the raw bytes because meta is a void element; it must be self-closed, or
    // readHtml's XML parse would stop with an error.
    QVERIFY(html.contains("<meta charset=\"utf-8\"/>"));
    QCOMPARE(content.title, QStringLiteral("Laps <&> \"quoted\""));
    QCOMPARE(content.headers, trickyTable().captions);
    QCOMPARE(content.bodyRows.size(), 4);
    // A group row comes back as a single cell holding only its text.
    QCOMPARE(content.bodyRows.at(0), QStringList{QStringLiteral("Track: A & B")});
    QCOMPARE(content.bodyRows.at(1), (QStringList{"a<b>.spr", "1:00.000", "+0.5%"}));
    QCOMPARE(content.bodyRows.at(2), QStringList{QStringLiteral("Car: \"X\"")});
    // The empty third cell compares equal to QString(), because a null QString equals an empty
    // one.
    QCOMPARE(content.bodyRows.at(3),
             (QStringList{QStringLiteral("Jürgen's\uFFFD.spr"), QStringLiteral("-"), QString()}));
    QCOMPARE(content.backgrounds.size(), 1);
    QCOMPARE(content.footer, (QStringList{"Replays: 2", QString(), QString()}));
    // With no picture set, the document has no img element.
    QVERIFY(content.images.isEmpty());
}

void TestMarkupExport::htmlOfAChartRefersToItsPicture()
{
    ExportTable chart;
    chart.title = QStringLiteral("Car Trends");
    // A relative path, expected back in src exactly as given.
    chart.picture = QStringLiteral("trends.images/trends_0.png");
    chart.captions = {QStringLiteral("Car"), QStringLiteral("Replays")};
    chart.rows.append(ExportRow::dataRow({QStringLiteral("XF GTi"), QStringLiteral("3")}));
    QString error;
    const HtmlContent content = readHtml(HtmlExport::document(chart), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(content.images, QStringList{chart.picture});
    QCOMPARE(content.bodyRows, QList<QStringList>{(QStringList{"XF GTi", "3"})});
    // Without a footer set, the reader collects no footer cells.
    QVERIFY(content.footer.isEmpty());
}

void TestMarkupExport::xmlRowsCarryTheCells()
{
    const ExportTable table = trickyTable();
    const QByteArray bytes = XmlExport::document(table);
    QXmlStreamReader xml(bytes);
    // The first token is the XML declaration, which is where documentEncoding is read from.
    QCOMPARE(xml.readNext(), QXmlStreamReader::StartDocument);
    QCOMPARE(xml.documentEncoding(), QLatin1String("UTF-8"));
    // Moves to the root element; its title attribute comes back unescaped.
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QLatin1String("export"));
    QCOMPARE(xml.attributes().value(QLatin1String("title")), table.title);

    QStringList captions;
    QList<QPair<QString, QString>> rows; // group texts and joined cells, in order
    QStringList backgrounds;
    QStringList footer;
    // Plays the same part as section in readHtml: the last columns, rows or footer element opened.
    QString where;
    // Ends on a parse error (Invalid) as well as at the end of the document, so the hasError check
    // after the loop catches a broken document.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("columns") || name == QLatin1String("rows") ||
            name == QLatin1String("footer")) {
            where = name;
        } else if (name == QLatin1String("column")) {
            captions.append(xml.attributes().value(QLatin1String("caption")).toString());
        } else if (name == QLatin1String("group")) {
            // A group becomes "group " plus its level, paired with its text; readElementText
            // consumes it whole.
            rows.append({QStringLiteral("group ") +
                             xml.attributes().value(QLatin1String("level")).toString(),
                         xml.readElementText()});
        } else if (name == QLatin1String("row")) {
            QStringList cells;
            // Each child of a row is one cell, named after its column. readNextStartElement
            // returns false at </row>, which ends the inner loop.
            while (xml.readNextStartElement()) {
                const QString bg = xml.attributes().value(QLatin1String("background")).toString();
                if (!bg.isEmpty())
                    backgrounds.append(xml.name().toString() + QLatin1Char('=') + bg);
                // Records name=text, so the expected strings check both the column mapping and the
                // cell text.
                cells.append(xml.name().toString() + QLatin1Char('=') + xml.readElementText());
            }
            rows.append({QStringLiteral("row"), cells.join(QLatin1Char('|'))});
        } else if (where == QLatin1String("footer")) {
            footer.append(name + QLatin1Char('=') + xml.readElementText());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(captions, table.captions);
    // The element names come from elementNames: "Best Lap Time" becomes Best_Lap_Time and "WR %"
    // becomes WR__. The empty last cell is still written, with empty text.
    const QList<QPair<QString, QString>> expected{
        {"group 0", "Track: A & B"},
        {"row", "File=a<b>.spr|Best_Lap_Time=1:00.000|WR__=+0.5%"},
        {"group 1", "Car: \"X\""},
        {"row", QStringLiteral("File=Jürgen's\uFFFD.spr|Best_Lap_Time=-|WR__=")},
    };
    QCOMPARE(rows, expected);
    // The background is an attribute of the cell element, so it is recorded per column.
    QCOMPARE(backgrounds, QStringList{QStringLiteral("WR__=#bdefba")});
    QCOMPARE(footer, QStringList{QStringLiteral("File=Replays: 2")});
}

void TestMarkupExport::elementNames_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("names");

    // Blanks, % and the apostrophe each become "_", while the period is kept, so "Intake Res. %"
    // becomes "Intake_Res.__".
    QTest::newRow("blanks and signs")
        << QStringList{"Best Lap Time", "Intake Res. %", "H'cap Mass"}
        << QStringList{"Best_Lap_Time", "Intake_Res.__", "H_cap_Mass"};
    // A leading digit, a leading hyphen, an empty caption, and a leading "xml" in any case each
    // get an "_" prefix; the rest is kept, as in "_-x".
    QTest::newRow("bad first characters") << QStringList{"1st", "-x", "", "xmlData", "XML"}
                                          << QStringList{"_1st", "_-x", "_", "_xmlData", "_XML"};
    // Repeats get "_2". The third caption, "Username_2", then clashes with the renamed second one
    // and becomes "Username_2_2".
    QTest::newRow("repeated captions") << QStringList{"Username", "Username", "Username_2"}
                                       << QStringList{"Username", "Username_2", "Username_2_2"};
    // Letters outside ASCII stay as they are.
    QTest::newRow("letters beyond ASCII") << QStringList{"Durée"} << QStringList{"Durée"};
}

void TestMarkupExport::elementNames()
{
    QFETCH(QStringList, captions);
    QFETCH(QStringList, names);
    QCOMPARE(XmlExport::elementNames(captions), names);
}

// Only byte arrays are written and parsed, so no GUI application object is created.
QTEST_GUILESS_MAIN(TestMarkupExport)
#include "tst_markupexport.moc"

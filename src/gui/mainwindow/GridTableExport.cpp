// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/GridTableExport.h"

#include "gui/mainwindow/FooterBar.h"
#include "gui/mainwindow/GridView.h"
#include "gui/mainwindow/GroupedListModel.h"
#include "gui/mainwindow/ListModel.h"
#include "gui/mainwindow/ListPanel.h"
#include "gui/mainwindow/UsageChartView.h"

#include <QBrush>
#include <QBuffer>
#include <QChartView>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>

namespace GridTableExport {

namespace {

// The logical columns shown, in the order the header shows them.
QList<int> shownColumns(const GridView &view)
{
    const QHeaderView *header = view.header();
    QList<int> columns;
    // Visual positions mapped to logical columns, so the export keeps the order the user has
    // dragged the columns into.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

ExportRow dataRow(const QAbstractItemModel &model, int row, const QModelIndex &parent,
                  const QList<int> &columns)
{
    ExportRow out;
    for (int column : columns) {
        const QModelIndex index = model.index(row, column, parent);
        ExportCell cell;
        cell.text = index.data(Qt::DisplayRole).toString();
        // A picture column says in its hint what the picture means.
        if (cell.text.isEmpty() && index.data(Qt::DecorationRole).isValid())
            cell.text = index.data(Qt::ToolTipRole).toString();
        const QVariant background = index.data(Qt::BackgroundRole);
        // Only a brush with a fill style is taken, written as its colour's name; a cell without
        // one keeps the default background.
        if (background.canConvert<QBrush>() && background.value<QBrush>().style() != Qt::NoBrush)
            cell.background = background.value<QBrush>().color().name();
        out.cells.append(cell);
    }
    return out;
}

} // namespace

ExportTable table(const ListPanel &panel, const QString &title, bool onlySelected,
                  bool expandGroups)
{
    // Rows come from the view's model, which may group them, while captions and footer sums come
    // from the panel's list model.
    const GridView &view = *panel.view();
    const QAbstractItemModel &model = *view.model();
    const QItemSelectionModel *selection = view.selectionModel();
    const ListModel &list = *panel.model();
    const QList<int> columns = shownColumns(view);

    ExportTable out;
    out.title = title;
    for (int column : columns) {
        // An empty header caption falls back to the caption in the column definition.
        QString caption = list.headerData(column, Qt::Horizontal).toString();
        if (caption.isEmpty())
            caption = list.columns().value(column).caption;
        out.captions.append(caption);
    }
    const auto *grouped = qobject_cast<const GroupedListModel *>(&model);
    // The core rows written: the footer of a part of the list sums up that part.
    QList<int> written;
    // Each row taken also records its core row through sourceRow, so a footer recomputed for the
    // selection sums up exactly the rows written.
    const auto take = [&](int row, const QModelIndex &parent, QList<ExportRow> &into) {
        if (onlySelected && !selection->isRowSelected(row, parent))
            return;
        into.append(dataRow(model, row, parent, columns));
        written.append(panel.sourceRow(model.index(row, 0, parent)));
    };
    // Top-level rows that are not group rows are written directly; a group row is written as a
    // heading followed by the children taken from it.
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        if (!grouped || !grouped->isGroupRow(index)) {
            take(row, {}, out.rows);
            continue;
        }
        QList<ExportRow> children;
        // A collapsed group's children are left out unless expandGroups is set; without
        // onlySelected its heading is still written, with no rows under it.
        if (expandGroups || view.isExpanded(index)) {
            for (int child = 0; child < model.rowCount(index); ++child)
                take(child, index, children);
        }
        // A group none of whose rows is written stays out when only selected rows are asked.
        if (onlySelected && children.isEmpty())
            continue;
        out.rows.append(ExportRow::groupRow(index.data().toString()));
        out.rows.append(children);
    }
    // isVisibleTo the panel asks whether the footer is shown within the panel, whether or not the
    // panel itself is on screen now.
    if (panel.footer()->isVisibleTo(&panel)) {
        for (int column : columns)
            out.footer.append(onlySelected ? list.footerText(column, written)
                                           : panel.footer()->text(column));
    }
    return out;
}

QList<int> shownRows(const ListPanel &panel)
{
    QList<int> rows;
    // Positions run over the proxy's rows and are mapped through rowAt, so the order is the order
    // the proxy shows.
    for (int position = 0; position < panel.proxy()->rowCount(); ++position)
        rows.append(panel.rowAt(position));
    return rows;
}

ExportTable chartTable(const UsageChartView &chart, const QString &title,
                       const QString &categoryCaption)
{
    ExportTable out;
    out.title = title;
    // The second column's caption is fixed, whatever the category caption is.
    out.captions = {categoryCaption, QStringLiteral("Replays")};
    // Every category, whichever page of a long chart is shown.
    const QStringList &categories = chart.usage().categories;
    for (int index = 0; index < categories.size(); ++index)
        out.rows.append(ExportRow::dataRow({categories.at(index), chart.valueLabel(index)}));
    return out;
}

QByteArray chartPicture(const UsageChartView &chart)
{
    // The chart widget is rendered as it stands; a null image and a failed PNG encoding both give
    // an empty array, so callers see one result for either failure.
    const QImage image = chart.chartView()->grab().toImage();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer writes straight into png, so the bytes are ready once save returns.
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace GridTableExport

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/ReplayInfoDock.h"

#include "gui/mainwindow/GridView.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStandardItem>
#include <QStandardItemModel>

// Builds the panel around one GridView, which owns its two-column item model. The close callback
// is kept for closeEvent. Every other method relies on column 0 holding captions and column 1
// holding values.
ReplayInfoDock::ReplayInfoDock(RefuseClose refuseClose, QWidget *parent)
    : QDockWidget(tr("Replay Info"), parent), m_refuseClose(std::move(refuseClose)),
      m_sheet(new GridView(this))
{
    setObjectName(QStringLiteral("DockReplayInfo"));
    // DockWidgetFloatable is left out of the features, so the panel can move between edges but
    // cannot be torn off into a window of its own.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    m_sheet->setObjectName(QStringLiteral("VGridReplayInfo"));
    auto *rows = new QStandardItemModel(0, 2, m_sheet);
    rows->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    m_sheet->setModel(rows);
    m_sheet->setAlternatingRowColors(false);
    m_sheet->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sheet->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A note of several lines shows whole.
    m_sheet->setUniformRowHeights(false);
    // The captions keep their design width, the values take the rest; the user may move the
    // line between them.
    m_sheet->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The caption column opens at CaptionWidth. Because the last section stretches, the value
    // column takes whatever width the panel has left.
    m_sheet->header()->resizeSection(0, CaptionWidth);
    m_sheet->header()->setStretchLastSection(true);
    m_sheet->header()->setSortIndicatorShown(false);
    m_sheet->setEmptyText(tr("The details of a single-player replay show here: file, game "
                             "version, driver, car, track, conditions, laps, best lap and split "
                             "times, the world record and benchmark, and the replay's note."));
    setWidget(m_sheet);
}

// The event is always ignored, so the dock stays open even though it shows a close button. Only
// the callback, when one was given, reacts to the request.
void ReplayInfoDock::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (m_refuseClose)
        m_refuseClose();
}

// Clears the model and appends one caption and value pair per entry, so model row i is rows[i].
// setRowHidden relies on that match.
void ReplayInfoDock::showRows(const QList<ReplayInfo::Row> &rows)
{
    auto *model = static_cast<QStandardItemModel *>(m_sheet->model());
    model->setRowCount(0);
    for (int i = 0; i < rows.size(); ++i) {
        const ReplayInfo::Row &row = rows.at(i);
        auto *caption = new QStandardItem(row.caption);
        auto *value = new QStandardItem(row.value);
        for (QStandardItem *item : {caption, value}) {
            item->setEditable(false);
            // Both cells carry the row's name under UserRole; value() searches for it in column 0.
            item->setData(row.name, Qt::UserRole);
        }
        // Category rows get a bold caption and the palette's alternate base as background, read
        // when showRows runs.
        if (row.category) {
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
            for (QStandardItem *item : {caption, value})
                item->setBackground(palette().alternateBase());
        }
        model->appendRow({caption, value});
        // A hidden row stays in the model, so value() still finds it.
        m_sheet->setRowHidden(i, QModelIndex(), !row.visible);
    }
}

// SelectItems lets either cell be current; the sibling in column 1 gives the value even when the
// caption cell has focus.
QString ReplayInfoDock::focusedValue() const
{
    const QModelIndex current = m_sheet->currentIndex();
    if (!current.isValid())
        return {};
    return current.sibling(current.row(), 1).data().toString();
}

// A linear scan over column 0 that includes hidden rows. On duplicate names the first match wins.
QString ReplayInfoDock::value(const QString &name) const
{
    const QAbstractItemModel *model = m_sheet->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(Qt::UserRole).toString() == name)
            return model->index(row, 1).data().toString();
    }
    return {};
}

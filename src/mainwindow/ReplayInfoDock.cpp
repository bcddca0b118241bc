#include "mainwindow/ReplayInfoDock.h"

#include "mainwindow/GridView.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStandardItemModel>

ReplayInfoDock::ReplayInfoDock(RefuseClose refuseClose, QWidget *parent)
    : QDockWidget(tr("Replay Info"), parent), m_refuseClose(std::move(refuseClose)),
      m_sheet(new GridView(this))
{
    setObjectName(QStringLiteral("DockReplayInfo"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    m_sheet->setObjectName(QStringLiteral("VGridReplayInfo"));
    auto *rows = new QStandardItemModel(0, 2, m_sheet);
    rows->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    m_sheet->setModel(rows);
    m_sheet->setAlternatingRowColors(false);
    m_sheet->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sheet->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_sheet->header()->resizeSection(0, 240);
    m_sheet->header()->setStretchLastSection(true);
    m_sheet->header()->setSortIndicatorShown(false);
    m_sheet->setEmptyText(tr("Double-click a replay in the list\nto see everything about it."));
    setWidget(m_sheet);
}

void ReplayInfoDock::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (m_refuseClose)
        m_refuseClose();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/mainwindow/FirstPaintReport.h"

#include "base/PosixCalls.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

#include <cstdio>

FirstPaintReport::FirstPaintReport(QAbstractItemView *view, Report report)
    : QObject(view), m_view(view), m_report(std::move(report))
{
    m_view->viewport()->installEventFilter(this);
}

FirstPaintReport *FirstPaintReport::installIfRequested(QAbstractItemView *view)
{
    if (qEnvironmentVariable("TARVANE_REPORT_FIRST_LIST_PAINT") != QLatin1String("1"))
        return nullptr;
    return new FirstPaintReport(view, [](qint64 ms) {
        std::printf("first-list-paint %lld\n", static_cast<long long>(ms));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

bool FirstPaintReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || watched != m_view->viewport() || !m_view->model() ||
        m_view->model()->rowCount() == 0)
        return QObject::eventFilter(watched, event);
    // The view paints its rows now, so the time includes that paint but not the work that may
    // follow it in the same pass of the event loop (another list's build, say).
    watched->removeEventFilter(this);
    QCoreApplication::sendEvent(watched, event);
    m_report(PosixCalls::msSinceProcessStart());
    deleteLater();
    return true;
}

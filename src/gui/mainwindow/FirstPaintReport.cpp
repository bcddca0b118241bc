#include "gui/mainwindow/FirstPaintReport.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <unistd.h>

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

qint64 FirstPaintReport::msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The program name in brackets may hold spaces; the fields after it do not. The first of
    // them is the third field, so the start time (the 22nd) is the 20th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool ok = false;
    const qulonglong startTicks = fields.value(19).toULongLong(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!ok || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    // The start time counts whole clock ticks since boot: the figure may be up to one tick long.
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - qint64(startTicks * 1000 / qulonglong(ticksPerSecond));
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
    m_report(msSinceProcessStart());
    deleteLater();
    return true;
}

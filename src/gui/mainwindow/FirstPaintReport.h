// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

// For the start-up benchmark: notices the first time a list view paints while its model has
// rows, that is the moment the user first sees a filled list, and reports the milliseconds since
// the process started. Off unless the environment asks for it, so a normal run is untouched.
class FirstPaintReport final : public QObject
{
    Q_OBJECT
public:
    using Report = std::function<void(qint64 msSinceProcessStart)>;

    // Watches the view from now on; report runs once, as soon as that paint has finished.
    FirstPaintReport(QAbstractItemView *view, Report report);

    // With TARVANE_REPORT_FIRST_LIST_PAINT=1 in the environment: watches the view, writes
    // "first-list-paint <ms>" as one line to standard output and quits the application, which
    // then shuts down as on any other quit. Returns the report, or nullptr without the variable.
    static FirstPaintReport *installIfRequested(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
    Report m_report;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/ReplayInfo.h"

#include <QDockWidget>

#include <functional>

class GridView;

// The "Replay Info" side panel of the single-player tab. It can be docked at the left, right or
// bottom edge but never floats and never closes: a close request is refused with a message.
class ReplayInfoDock final : public QDockWidget
{
    Q_OBJECT
public:
    using RefuseClose = std::function<void()>;

    // The captions' column, and the width the panel opens with: room for short values beside
    // them, while the list keeps the lap comparison in view at 1280 pixels.
    static constexpr int CaptionWidth = 240;
    static constexpr int OpeningWidth = CaptionWidth + 110;

    explicit ReplayInfoDock(RefuseClose refuseClose, QWidget *parent = nullptr);

    // The property sheet the panel shows.
    GridView *sheet() const { return m_sheet; }

    // Shows the rows of one replay, replacing every value and every row's visibility.
    void showRows(const QList<ReplayInfo::Row> &rows);
    // The value of the row of that name (ReplayInfo's row names); empty when there is none.
    QString value(const QString &name) const;
    // The value of the focused row as text; empty when no row is focused.
    QString focusedValue() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    RefuseClose m_refuseClose;
    GridView *m_sheet;
};

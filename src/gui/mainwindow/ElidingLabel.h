// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A status-bar panel: as wide as its design or its text when there is room, narrower when there
// is not, its text then cut with an ellipsis instead of running into the next panel.
class ElidingLabel final : public QLabel
{
    Q_OBJECT
public:
    ElidingLabel(const QString &text, int preferredWidth, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as it is drawn now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_preferredWidth;
};

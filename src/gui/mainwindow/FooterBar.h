// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QTreeView;

// The footer row under a list: each column's summary drawn under that column, following the
// header as columns are resized, moved or scrolled.
class FooterBar final : public QWidget
{
    Q_OBJECT
public:
    using TextOf = std::function<QString(int column)>;

    FooterBar(QTreeView *view, TextOf textOf, QWidget *parent = nullptr);

    QString text(int column) const { return m_textOf ? m_textOf(column) : QString(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTreeView *m_view;
    TextOf m_textOf;
};

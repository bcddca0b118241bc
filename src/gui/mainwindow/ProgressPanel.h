// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;

// The centred "Progress" panel every long operation shows: a caption bar and one text line.
class ProgressPanel final : public QFrame
{
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget *parent);

    void setText(const QString &text);
    QString text() const;
    // Centres the panel in its parent and raises it above everything else.
    void placeCentred();

private:
    QLabel *m_text;
};

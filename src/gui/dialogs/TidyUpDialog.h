// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/TidyPlan.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// "Tidy Up": every replay that would go to the trash and the space it frees, before anything
// moves.
class TidyUpDialog final : public QDialog
{
    Q_OBJECT
public:
    TidyUpDialog(const TidyPlan &plan, int keepBest, QWidget *parent = nullptr);

    QListWidget *files() const { return m_files; }
    QPushButton *moveButton() const { return m_move; }

private:
    QListWidget *m_files;
    QPushButton *m_move;
};

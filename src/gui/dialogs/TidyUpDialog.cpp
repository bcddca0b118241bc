// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/TidyUpDialog.h"

#include "base/DisplayTexts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a confirmation only: the summary gives the plan's file count, its size as DisplayTexts
// formats it and the keepBest number, and the list shows the plan's files; accepting or rejecting
// is reported to the caller, and nothing here moves a file.
TidyUpDialog::TidyUpDialog(const TidyPlan &plan, int keepBest, QWidget *parent)
    : QDialog(parent), m_files(new QListWidget(this))
{
    setObjectName(QStringLiteral("FrmTidyUp"));
    setWindowTitle(tr("Tidy Up"));
    resize(520, 420);

    auto *summary = new QLabel(
        tr("%1 single-player replays go to the trash, freeing %2.\n"
           "Kept: the best %3 laps of each car and track, every favourite and every replay "
           "with a note. The trash can give the files back.")
            .arg(plan.files.size())
            .arg(DisplayTexts::formatFileSize64(plan.bytes))
            .arg(keepBest),
        this);
    summary->setObjectName(QStringLiteral("LblSummary"));
    summary->setWordWrap(true);
    summary->setBuddy(m_files);

    m_files->setObjectName(QStringLiteral("LstFiles"));
    m_files->setUniformItemSizes(true);
    m_files->addItems(plan.files);
    // Sorted ascending by text, so the list reads the same whatever order the plan holds the files
    // in.
    m_files->sortItems();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    // The AcceptRole ties this button to accepted(), so pressing it closes the dialog through
    // accept().
    m_move = buttons->addButton(tr("&Move to Trash"), QDialogButtonBox::AcceptRole);
    m_move->setObjectName(QStringLiteral("BtnMoveToTrash"));
    // Enter alone keeps the files.
    m_move->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    // Stretch 1 gives the list all the height the window gains when resized.
    layout->addWidget(m_files, 1);
    layout->addWidget(buttons);
}

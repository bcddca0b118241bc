// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/RenameByPatternDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// m_preview is called with the whole pattern each time the text changes, and returns the renames
// it would make.
RenameByPatternDialog::RenameByPatternDialog(const QString &pattern, Preview preview,
                                             QWidget *parent)
    : QDialog(parent), m_preview(std::move(preview)), m_pattern(new QLineEdit(pattern, this)),
      m_problem(new QLabel(this)), m_names(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FrmRenameByPattern"));
    setWindowTitle(tr("Rename by Pattern"));
    resize(720, 440);

    m_pattern->setObjectName(QStringLiteral("EdtPattern"));
    auto *fieldsRow = new QHBoxLayout;
    fieldsRow->setSpacing(2);
    // A click puts the field where the cursor is, so no name has to be typed right.
    for (const QString &field : RenamePattern::fieldNames()) {
        auto *insert = new QToolButton(this);
        const QString token = QLatin1Char('{') + field + QLatin1Char('}');
        insert->setText(token);
        insert->setToolTip(tr("Insert %1 at the cursor").arg(token));
        insert->setAutoRaise(true);
        connect(insert, &QToolButton::clicked, this, [this, token] {
            m_pattern->insert(token);
            m_pattern->setFocus();
        });
        fieldsRow->addWidget(insert);
    }
    auto *reset = new QToolButton(this);
    reset->setText(tr("The game's naming"));
    reset->setToolTip(RenamePattern::DefaultPattern);
    reset->setAutoRaise(true);
    // setText emits textChanged, so the preview refreshes after a reset as well.
    connect(reset, &QToolButton::clicked, this,
            [this] { m_pattern->setText(RenamePattern::DefaultPattern); });
    fieldsRow->addStretch(1);
    fieldsRow->addWidget(reset);

    auto *form = new QFormLayout;
    auto *patternLabel = new QLabel(tr("&Pattern:"), this);
    patternLabel->setBuddy(m_pattern);
    form->addRow(patternLabel, m_pattern);
    form->addRow(tr("Fields:"), fieldsRow);

    m_problem->setObjectName(QStringLiteral("LblProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000;"));

    m_names->setObjectName(QStringLiteral("LstNames"));
    m_names->setRootIsDecorated(false);
    m_names->setUniformRowHeights(true);
    m_names->setHeaderLabels({tr("Current Name"), tr("New Name")});
    m_names->header()->setSectionResizeMode(QHeaderView::Stretch);

    // Rename has the accept role, so clicking it emits accepted, which closes the dialog through
    // accept().
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_rename = buttons->addButton(tr("&Rename"), QDialogButtonBox::AcceptRole);
    m_rename->setObjectName(QStringLiteral("BtnRename"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(m_names, 1);
    layout->addWidget(buttons);

    // The connection comes after the field was filled, so the first preview is requested directly.
    connect(m_pattern, &QLineEdit::textChanged, this, &RenameByPatternDialog::updatePreview);
    updatePreview();
    // All the text is selected so that typing replaces the starting pattern.
    m_pattern->setFocus();
    m_pattern->selectAll();
}

QString RenameByPatternDialog::pattern() const
{
    return m_pattern->text();
}

void RenameByPatternDialog::updatePreview()
{
    // When the pattern has a problem, the preview is not asked for. The list stays empty and
    // Rename is disabled.
    const QString problem = RenamePattern::problem(m_pattern->text());
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_names->clear();
    int changes = 0;
    if (problem.isEmpty()) {
        QList<QTreeWidgetItem *> items;
        for (const RenamePattern::Step &step : m_preview(m_pattern->text())) {
            auto *item = new QTreeWidgetItem({step.oldName, step.newName});
            // Unchanged names are greyed out and left out of the count, so they never enable
            // Rename.
            if (step.newName == step.oldName) {
                item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
                item->setToolTip(1, tr("Keeps its name"));
            } else {
                ++changes;
            }
            items.append(item);
        }
        // All rows are added in one call after the list has been built.
        m_names->addTopLevelItems(items);
    }
    // Example: three steps with one unchanged name give "&Rename 2 Replays". A count of zero
    // disables the button and restores its plain caption.
    m_rename->setEnabled(changes > 0);
    if (changes == 0)
        m_rename->setText(tr("&Rename"));
    else if (changes == 1)
        m_rename->setText(tr("&Rename 1 Replay"));
    else
        m_rename->setText(tr("&Rename %1 Replays").arg(changes));
}

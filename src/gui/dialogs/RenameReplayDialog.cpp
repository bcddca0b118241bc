// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/RenameReplayDialog.h"

#include "ops/ReplayFiles.h"
#include "replay/FileAccess.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The old-name box shows FileAccess::displayName of the file, while m_oldName keeps the name
// unchanged for canRename and the callback. The new-name box starts from that unchanged name.
RenameReplayDialog::RenameReplayDialog(const QString &fileName, int index, Rename rename,
                                       QWidget *parent)
    : QDialog(parent, Qt::Tool), m_index(index), m_oldName(fileName), m_rename(std::move(rename)),
      m_editOldName(new QLineEdit(FileAccess::displayName(fileName), this)),
      m_editNewName(new QLineEdit(fileName, this)), m_problem(new QLabel(this)),
      m_btnRename(new QPushButton(tr("Rename"), this)),
      m_btnSkip(new QPushButton(tr("Skip"), this)), m_btnAbort(new QPushButton(tr("Abort"), this))
{
    setObjectName(QStringLiteral("FrmRenameReplay"));
    setWindowTitle(tr("Rename Replay"));

    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QIcon::fromTheme(QStringLiteral("document-edit"),
                                      style()->standardIcon(QStyle::SP_FileIcon))
                         .pixmap(32, 32));
    auto *heading = new QLabel(tr("Enter a new filename"), this);

    m_editOldName->setObjectName(QStringLiteral("EditOldName"));
    m_editOldName->setReadOnly(true);
    m_editNewName->setObjectName(QStringLiteral("EditNewName"));
    m_btnRename->setObjectName(QStringLiteral("BtnRename"));
    m_btnRename->setDefault(true);
    // Starts disabled; the call to newNameChanged below sets the real state.
    m_btnRename->setEnabled(false);
    m_btnSkip->setObjectName(QStringLiteral("BtnSkip"));
    // Without auto-default, Rename stays the default button even while Skip or Abort has the
    // focus, so Enter means Rename.
    m_btnSkip->setAutoDefault(false);
    m_btnAbort->setObjectName(QStringLiteral("BtnAbort"));
    m_btnAbort->setAutoDefault(false);

    m_problem->setObjectName(QStringLiteral("LblProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    connect(m_editNewName, &QLineEdit::textChanged, this, &RenameReplayDialog::newNameChanged);
    connect(m_btnRename, &QPushButton::clicked, this, &RenameReplayDialog::rename);
    // Escape rejects the dialog, as Skip does.
    connect(m_btnSkip, &QPushButton::clicked, this, &QDialog::reject);
    // The outcome is set before reject, so the caller reads Aborted. Skip and Escape leave
    // NotRenamed.
    connect(m_btnAbort, &QPushButton::clicked, this, [this] {
        m_outcome = Outcome::Aborted;
        reject();
    });

    auto *top = new QHBoxLayout;
    top->addWidget(image);
    top->addWidget(heading, 1);
    auto *fields = new QFormLayout;
    fields->addRow(tr("Old Name:"), m_editOldName);
    fields->addRow(tr("New Name:"), m_editNewName);
    fields->addRow(QString(), m_problem);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnRename);
    buttons->addWidget(m_btnSkip);
    buttons->addWidget(m_btnAbort);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The dialog is held at its size hint, so showing or hiding the problem label resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_editNewName->setMinimumWidth(320);
    // The initial text was set before the connection above, so the check is run once by hand.
    newNameChanged(m_editNewName->text());
    selectNamePart();

    if (parent) {
        const QRect host = parent->window()->frameGeometry();
        // The dialog is not yet shown, so its size hint, not its geometry, is used to centre it on
        // the parent's window.
        move(host.center() - QRect(QPoint(), sizeHint()).center());
    }
}

void RenameReplayDialog::selectNamePart()
{
    // Typing replaces the name and keeps the extension.
    const QString name = m_editNewName->text();
    const QString suffix = QFileInfo(name).suffix();
    // For "race.raf" the suffix is "raf", and 8 - 3 - 1 = 4 selects "race". QFileInfo::suffix
    // gives only the last suffix, so "a.tar.gz" selects "a.tar". With no suffix, the whole name is
    // selected.
    const int length = suffix.isEmpty() ? int(name.size()) : int(name.size() - suffix.size() - 1);
    m_editNewName->setSelection(0, length);
}

void RenameReplayDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_editNewName->setFocus();
    // Repeated once the window is shown and the edit has the focus, so the name part is what is
    // selected for typing.
    selectNamePart();
}

void RenameReplayDialog::newNameChanged(const QString &text)
{
    const QString problem = ReplayFiles::newNameProblem(text);
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    // canRename also takes the old name, so the button can be disabled while no problem text is
    // shown.
    m_btnRename->setEnabled(ReplayFiles::canRename(m_oldName, text));
}

void RenameReplayDialog::rename()
{
    // Checked again so the callback only ever receives a name that canRename accepts.
    if (!ReplayFiles::canRename(m_oldName, m_editNewName->text()))
        return;
    const QString newName = ReplayFiles::trimmedName(m_editNewName->text());
    // Success or not, the walk goes on with the next replay.
    if (m_rename(m_oldName, newName)) {
        m_outcome = Outcome::Renamed;
        m_newName = newName;
    }
    // Accepted whether or not the callback succeeded; after a failure the outcome stays
    // NotRenamed.
    accept();
}

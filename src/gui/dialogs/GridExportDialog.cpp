// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/GridExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// m_options is the caller's object, edited in place. Every widget change writes into it first,
// then showOptions reads all of it back, so the enabled and checked states GridExportOptions
// derives show at once.
GridExportDialog::GridExportDialog(GridExportOptions &options, Run run, AskFolder askFolder,
                                   QWidget *parent)
    : QDialog(parent, Qt::Tool), m_options(options), m_run(std::move(run)),
      m_askFolder(std::move(askFolder)), m_cboType(new QComboBox(this)),
      m_editFolder(new QLineEdit(this)), m_btnBrowse(new QToolButton(this)),
      m_chkGrpOpts(new QGroupBox(tr(" Options "), this)),
      m_checks{new QCheckBox(tr("Only export selected record(s)"), m_chkGrpOpts),
               new QCheckBox(tr("Include collapsed data"), m_chkGrpOpts),
               new QCheckBox(tr("Open file(s) after exporting"), m_chkGrpOpts)},
      m_btnExport(new QPushButton(tr("Export"), this)),
      m_btnCancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("FrmGridExport"));
    setWindowTitle(tr("Export"));

    m_cboType->setObjectName(QStringLiteral("CboType"));
    // Each item carries its type as an int, which onTypeChanged reads back. If the current type is
    // not in types(), findData gives -1 and nothing is selected.
    for (GridExportOptions::Type type : m_options.types())
        m_cboType->addItem(GridExportOptions::typeText(type), int(type));
    m_cboType->setCurrentIndex(m_cboType->findData(int(m_options.type())));
    m_editFolder->setObjectName(QStringLiteral("EditFolder"));
    // The folder is read-only, so it changes only through onBrowse's setText, which fires
    // textChanged and stores the folder.
    m_editFolder->setReadOnly(true);
    m_editFolder->setText(m_options.folder());
    m_btnBrowse->setObjectName(QStringLiteral("BtnBrowse"));
    m_btnBrowse->setText(QStringLiteral("..."));
    m_chkGrpOpts->setObjectName(QStringLiteral("ChkGrpOpts"));
    m_btnExport->setObjectName(QStringLiteral("BtnExport"));
    m_btnExport->setDefault(true);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    m_btnCancel->setAutoDefault(false);

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_editFolder, 1);
    folderRow->addWidget(m_btnBrowse);
    auto *form = new QFormLayout;
    form->addRow(tr("Export Type:"), m_cboType);
    form->addRow(tr("Output Folder:"), folderRow);
    auto *optionsLayout = new QVBoxLayout(m_chkGrpOpts);
    for (QCheckBox *check : m_checks)
        optionsLayout->addWidget(check);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnExport);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_chkGrpOpts);
    layout->addLayout(buttons);

    // The check at index i stands for GridExportOptions::Item(i), in the order m_checks was built.
    for (int item = 0; item < 3; ++item) {
        connect(m_checks[item], &QCheckBox::toggled, this, [this, item](bool checked) {
            m_options.setChecked(GridExportOptions::Item(item), checked);
            showOptions();
        });
    }
    connect(m_cboType, &QComboBox::currentIndexChanged, this, &GridExportDialog::onTypeChanged);
    connect(m_btnBrowse, &QToolButton::clicked, this, &GridExportDialog::onBrowse);
    connect(m_editFolder, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_options.setFolder(text);
        showOptions();
    });
    connect(m_btnExport, &QPushButton::clicked, this, &GridExportDialog::onExport);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // One sync after the connections, so the checks and the Export button start out matching the
    // options.
    showOptions();
}

void GridExportDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_editFolder->setFocus();
}

void GridExportDialog::showOptions()
{
    for (int item = 0; item < 3; ++item) {
        const GridExportOptions::Option &option = m_options.option(GridExportOptions::Item(item));
        // Without the blocker, setChecked would emit toggled, write the value back to the options
        // and call showOptions again from inside itself.
        const QSignalBlocker blocker(m_checks[item]);
        m_checks[item]->setEnabled(option.enabled);
        m_checks[item]->setChecked(option.checked);
    }
    m_btnExport->setEnabled(m_options.canExport());
}

void GridExportDialog::onTypeChanged(int index)
{
    m_options.setType(GridExportOptions::Type(m_cboType->itemData(index).toInt()));
    showOptions();
}

void GridExportDialog::onBrowse()
{
    // The trimmed folder is where the folder dialog starts. An empty answer means cancelled, and
    // the folder stays as it was.
    const QString folder = m_askFolder(m_editFolder->text().trimmed());
    if (folder.isEmpty())
        return;
    // A folder ending in neither "/" nor the native separator gets QDir::separator() added. Where
    // that is "/", "/home/u/out" becomes "/home/u/out/".
    const bool ends = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator());
    m_editFolder->setText(ends ? folder : folder + QDir::separator());
}

void GridExportDialog::onExport()
{
    // canExport is checked again before running. The window closes only when run returns true, so
    // after a failed export the choices stay on screen.
    if (!m_options.canExport())
        return;
    if (m_run(m_options))
        accept();
}

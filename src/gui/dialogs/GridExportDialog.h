// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/GridExportOptions.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// "Export": the type, output folder and options of an export of the active tab's list. The
// rules between the choices are GridExportOptions'; "Export" hands them to run and closes the
// window only when run wrote everything (run told the user otherwise).
class GridExportDialog final : public QDialog
{
    Q_OBJECT
public:
    using Run = std::function<bool(const GridExportOptions &options)>;
    // The folder dialog, starting at the given folder; empty when cancelled.
    using AskFolder = std::function<QString(const QString &start)>;

    GridExportDialog(GridExportOptions &options, Run run, AskFolder askFolder,
                     QWidget *parent = nullptr);

    QComboBox *typeBox() const { return m_cboType; }
    QLineEdit *folderEdit() const { return m_editFolder; }
    QToolButton *browseButton() const { return m_btnBrowse; }
    QCheckBox *option(GridExportOptions::Item item) const { return m_checks[item]; }
    QPushButton *exportButton() const { return m_btnExport; }
    QPushButton *cancelButton() const { return m_btnCancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showOptions();
    void onTypeChanged(int index);
    void onBrowse();
    void onExport();

    GridExportOptions &m_options;
    Run m_run;
    AskFolder m_askFolder;
    QComboBox *m_cboType;
    QLineEdit *m_editFolder;
    QToolButton *m_btnBrowse;
    QGroupBox *m_chkGrpOpts;
    QCheckBox *m_checks[3];
    QPushButton *m_btnExport;
    QPushButton *m_btnCancel;
};

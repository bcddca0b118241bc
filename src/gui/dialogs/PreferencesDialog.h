// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PrefsValues.h"

#include <QDialog>

class GameFolderController;
class PreferencesController;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// "Preferences": six pages of settings. It shows the values the controller gives, keeps the
// live rules between its controls, and hands the values back on OK or Apply; the rules of
// applying are the controller's.
class PreferencesDialog final : public QDialog
{
    Q_OBJECT
public:
    // A plain enum, so its values run from 0 to 5 in the order written. There is one value for
    // each of the six create…Page builders declared below.
    enum Page
    {
        General,
        Display,
        LFS,
        LFSWorld,
        Grid,
        TrendsCharts,
    };

    // Both controllers are held by reference, bound once here and never null. Each must outlive
    // the dialog, which does not own them.
    PreferencesDialog(PreferencesController &controller, GameFolderController &gameFolder,
                      QWidget *parent = nullptr);

    // The values the controls hold now.
    PrefsValues values() const;

    // These pointers are non-owning. Like every widget member below, they stay nullptr until
    // something assigns them.
    QListWidget *pageList() const { return m_pageList; }
    QPushButton *okButton() const { return m_btnOK; }
    QPushButton *applyButton() const { return m_btnApply; }
    QPushButton *cancelButton() const { return m_btnCancel; }

    // accept() and reject() both end in done() with their result code, so this override sees every
    // outcome through one place.
    void done(int result) override;

protected:
    // Qt calls this for each object the dialog was installed on as a filter. Returning true stops
    // the event there; returning false lets it go on to the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createGeneralPage();
    QWidget *createDisplayPage();
    QWidget *createLFSPage();
    QWidget *createLFSWorldPage();
    QWidget *createGridPage();
    QWidget *createTrendsPage();
    QCheckBox *addCheckBox(QGroupBox *group, const char *name, const QString &caption);

    // FormShow: every control from the controller's values, the page shown last.
    void fillControls();
    void setPrefsModified();
    void applyLiveRules();
    void apply();
    void premiumClicked(bool checked);
    void clearCache(bool singlePlayer);

    void browseGameFolder();
    void browseWindowsRunner();
    void showDetectedFolders();
    void useDetectedFolder();
    void setExecutables(const QList<PrefsValues::Executable> &rows);
    void addExecutable();
    void deleteExecutable();
    void browseExecutable();
    void executableEdited();
    void updateExecutablesPlaceholder();

    // These are reference members, so they cannot be rebound after construction. The objects they
    // name must stay alive as long as the dialog.
    PreferencesController &m_controller;
    GameFolderController &m_gameFolder;
    // Both flags start false in a newly built dialog. Nothing declared here sets them, so their
    // meaning lies in the methods that use them.
    bool m_loading = false;
    bool m_modified = false;

    // Every widget pointer below starts as nullptr, so code that runs before the pages are built
    // must not use them.
    QListWidget *m_pageList = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnApply = nullptr;
    QPushButton *m_btnCancel = nullptr;

    // General
    QCheckBox *m_chkRememberFormState = nullptr;
    QCheckBox *m_chkCloseOnLaunch = nullptr;
    QCheckBox *m_chkMinimiseToTray = nullptr;
    QCheckBox *m_chkRecycleBin = nullptr;
    QComboBox *m_cboCompression = nullptr;
    QCheckBox *m_chkZipInMemory = nullptr;
    QCheckBox *m_chkCacheSPR = nullptr;
    QCheckBox *m_chkCacheMPR = nullptr;
    QPushButton *m_btnClearSPRCache = nullptr;
    QPushButton *m_btnClearMPRCache = nullptr;
    // Display
    QCheckBox *m_chkUseLocalPlrName = nullptr;
    QCheckBox *m_chkStripColourCodes = nullptr;
    // LFS
    QLineEdit *m_editLFSRootPath = nullptr;
    QComboBox *m_cboDetected = nullptr;
    QPushButton *m_btnUseDetected = nullptr;
    QLabel *m_lblDetected = nullptr;
    QLineEdit *m_editWindowsRunner = nullptr;
    QTableWidget *m_tblExes = nullptr;
    QLabel *m_lblNoExes = nullptr;
    QPushButton *m_btnDeleteExe = nullptr;
    QPushButton *m_btnBrowseExe = nullptr;
    // LFSWorld
    QLineEdit *m_editUsername = nullptr;
    QLineEdit *m_editIdentKey = nullptr;
    QCheckBox *m_chkPremium = nullptr;
    // Grid
    QCheckBox *m_chkAllowGrouping = nullptr;
    QCheckBox *m_chkShowLines = nullptr;
    QCheckBox *m_chkShowNavigator = nullptr;
    QCheckBox *m_chkFitInWindow = nullptr;
    QCheckBox *m_chkShowFooter = nullptr;
    QCheckBox *m_chkHighlightBenchmark = nullptr;
    QComboBox *m_cboStyleSheet = nullptr;
    // Trends Charts
    QCheckBox *m_chkVaryColours = nullptr;
    QCheckBox *m_chkCalculateOnlyMe = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/PreferencesDialog.h"

#include "app/GameFolderController.h"
#include "app/PreferencesController.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Column indexes of the executables table: setExecutables, values, browseExecutable and the
// sorting all rely on the version in column 0 and the path in column 1.
constexpr int VersionColumn = 0;
constexpr int PathColumn = 1;

// Each group box gets an empty QVBoxLayout; the page builders cast layout() to QVBoxLayout to add
// rows, which holds only because it is made here.
QGroupBox *group(const QString &title, const char *name, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    new QVBoxLayout(box);
    return box;
}

// The group boxes are moved onto a new widget that has no parent; the QStackedWidget takes it over
// in the constructor. The final stretch keeps the groups packed at the top of the page.
QWidget *page(const QList<QWidget *> &groups)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *box : groups) {
        box->setParent(widget);
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return widget;
}

// A read-only path that offers no context menu.
class PathEdit final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // Ignoring the event keeps QLineEdit's standard edit menu from appearing.
    void contextMenuEvent(QContextMenuEvent *event) override { event->ignore(); }
};

} // namespace

// Builds the six pages, loads the controller's values into them with fillControls, then starts the
// search for game folders; its result reaches the LFS page through showDetectedFolders.
PreferencesDialog::PreferencesDialog(PreferencesController &controller,
                                     GameFolderController &gameFolder, QWidget *parent)
    : QDialog(parent), m_controller(controller), m_gameFolder(gameFolder),
      m_pageList(new QListWidget(this)), m_pages(new QStackedWidget(this)),
      m_btnOK(new QPushButton(tr("OK"), this)), m_btnApply(new QPushButton(tr("Apply"), this)),
      m_btnCancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("FrmPrefs"));
    setWindowTitle(tr("Preferences"));

    // The order of this array sets both the list row and the stack index of each page, so row i
    // always shows page i; the remembered last page is stored as this row number.
    const struct
    {
        QString caption;
        QStyle::StandardPixmap icon;
        QWidget *widget;
    } pages[] = {
        {tr("General"), QStyle::SP_ComputerIcon, createGeneralPage()},
        {tr("Display"), QStyle::SP_DesktopIcon, createDisplayPage()},
        {tr("LFS"), QStyle::SP_DirHomeIcon, createLFSPage()},
        {tr("LFSWorld"), QStyle::SP_DriveNetIcon, createLFSWorldPage()},
        {tr("Grid"), QStyle::SP_FileDialogDetailedView, createGridPage()},
        {tr("Trends Charts"), QStyle::SP_FileDialogInfoView, createTrendsPage()},
    };
    m_pageList->setObjectName(QStringLiteral("PgPrefs"));
    m_pageList->setIconSize(QSize(24, 24));
    for (const auto &p : pages) {
        m_pageList->addItem(new QListWidgetItem(style()->standardIcon(p.icon), p.caption));
        m_pages->addWidget(p.widget);
    }
    // The list is as wide as its widest caption plus 24 pixels, so it does not grow with the
    // dialog.
    m_pageList->setFixedWidth(m_pageList->sizeHintForColumn(0) + 24);
    connect(m_pageList, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);

    m_btnOK->setObjectName(QStringLiteral("BtnOK"));
    m_btnOK->setDefault(true);
    m_btnApply->setObjectName(QStringLiteral("BtnApply"));
    m_btnApply->setAutoDefault(false);
    m_btnCancel->setObjectName(QStringLiteral("BtnCancel"));
    m_btnCancel->setAutoDefault(false);
    // OK writes the values only when something changed since loading or since the last Apply, then
    // closes the dialog.
    connect(m_btnOK, &QPushButton::clicked, this, [this] {
        if (m_modified)
            apply();
        accept();
    });
    connect(m_btnApply, &QPushButton::clicked, this, &PreferencesDialog::apply);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *body = new QHBoxLayout;
    body->addWidget(m_pageList);
    body->addWidget(m_pages, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnApply);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // With a fixed size constraint the dialog takes its size hint and cannot be resized; hidden
    // groups take no room in it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected before detection starts, so its finish updates the LFS page; until then
    // fillControls shows the searching text.
    connect(&m_gameFolder, &GameFolderController::detectionFinished, this,
            &PreferencesDialog::showDetectedFolders);
    fillControls();
    m_gameFolder.startDetection();

    if (parent) {
        // adjustSize fixes the final size first, so rect() gives the real centre when the dialog
        // is placed over the parent.
        adjustSize();
        const QRect host = parent->window()->frameGeometry();
        move(host.center() - rect().center());
    }
}

// Every check box made here marks the preferences as changed when toggled; setPrefsModified
// ignores the toggles that fillControls causes.
QCheckBox *PreferencesDialog::addCheckBox(QGroupBox *box, const char *name, const QString &caption)
{
    auto *check = new QCheckBox(caption, box);
    check->setObjectName(QLatin1String(name));
    box->layout()->addWidget(check);
    connect(check, &QCheckBox::toggled, this, &PreferencesDialog::setPrefsModified);
    return check;
}

QWidget *PreferencesDialog::createGeneralPage()
{
    QGroupBox *general = group(tr(" General Application Settings "), "GrpGeneral", this);
    m_chkRememberFormState =
        addCheckBox(general, "ChkAppGeneralRememberFormState", tr("Remember window state"));
    m_chkCloseOnLaunch =
        addCheckBox(general, "ChkAppGeneralCloseOnLaunch", tr("Close Tarvane when launching LFS"));
    // Neither has a setting; they stay out of sight.
    m_chkMinimiseToTray = addCheckBox(general, "ChkAppGeneralMinimiseToTray",
                                      tr("Minimise to SysTray instead of closing"));
    m_chkMinimiseToTray->hide();
    m_chkRecycleBin = addCheckBox(general, "ChkAppGeneralRecycleBin",
                                  tr("Use Recycle Bin when deleting replays"));
    m_chkRecycleBin->hide();
    connect(m_chkCloseOnLaunch, &QCheckBox::toggled, this, &PreferencesDialog::applyLiveRules);

    QGroupBox *archive = group(tr(" Archive Settings "), "GrpArchive", this);
    m_cboCompression = new QComboBox(archive);
    m_cboCompression->setObjectName(QStringLiteral("CboAppZipCompressionLevel"));
    // The combo index is cast to and from PrefsValues::Compression in fillControls and values, so
    // the order of the captions must match the enum's values.
    m_cboCompression->addItems(PrefsValues::compressionCaptions());
    connect(m_cboCompression, &QComboBox::currentIndexChanged, this,
            &PreferencesDialog::setPrefsModified);
    auto *level = new QFormLayout;
    level->addRow(tr("Compression level"), m_cboCompression);
    // The cast holds because group() gave the box a QVBoxLayout.
    static_cast<QVBoxLayout *>(archive->layout())->addLayout(level);
    m_chkZipInMemory = addCheckBox(archive, "ChkAppZipInMemory", tr("Archive in memory"));

    QGroupBox *cache = group(tr("Replay Cache"), "GrpReplayCache", this);
    // Builds one cache row: addCheckBox puts the check box straight into the group's layout, so it
    // is taken out again and placed beside its Clear Cache button in a row of its own.
    const auto cacheRow = [this, cache](const char *name, const QString &caption,
                                        const char *buttonName, bool singlePlayer) {
        QCheckBox *check = addCheckBox(cache, name, caption);
        cache->layout()->removeWidget(check);
        auto *button = new QPushButton(tr("Clear Cache"), cache);
        button->setObjectName(QLatin1String(buttonName));
        button->setAutoDefault(false);
        // singlePlayer is captured by value, so each button clears its own kind of cache.
        connect(button, &QPushButton::clicked, this,
                [this, singlePlayer] { clearCache(singlePlayer); });
        auto *row = new QHBoxLayout;
        row->addWidget(check, 1);
        row->addWidget(button);
        static_cast<QVBoxLayout *>(cache->layout())->addLayout(row);
        return std::pair{check, button};
    };
    // std::tie unpacks the returned pair into the check box and button members.
    std::tie(m_chkCacheSPR, m_btnClearSPRCache) =
        cacheRow("ChkAppCacheSPRFiles", tr("Cache SPR Files"), "BtnCacheClearSPR", true);
    std::tie(m_chkCacheMPR, m_btnClearMPRCache) =
        cacheRow("ChkAppCacheMPRFiles", tr("Cache MPR Files"), "BtnCacheClearMPR", false);
    return page({general, archive, cache});
}

QWidget *PreferencesDialog::createDisplayPage()
{
    QGroupBox *display = group(tr(" General Display Settings "), "GrpDisplay", this);
    m_chkUseLocalPlrName = addCheckBox(display, "ChkDisplayUseLocalPlrName",
                                       tr("Use local Player Name instead of LFS Username"));
    m_chkStripColourCodes =
        addCheckBox(display, "ChkDisplayStripPlrColourCodes", tr("Strip colour codes"));
    connect(m_chkUseLocalPlrName, &QCheckBox::toggled, this, &PreferencesDialog::applyLiveRules);
    return page({display});
}

QWidget *PreferencesDialog::createLFSPage()
{
    QGroupBox *root = group(tr(" Root Path "), "GrpRootPath", this);
    // The path cannot be typed in; it changes only through Browse, the Use button, fillControls or
    // apply.
    m_editLFSRootPath = new PathEdit(root);
    m_editLFSRootPath->setObjectName(QStringLiteral("EditLFSRootPath"));
    m_editLFSRootPath->setReadOnly(true);
    m_editLFSRootPath->setMinimumWidth(360);
    // A path set by Browse or Use marks the preferences as changed; the setText in fillControls is
    // ignored while loading.
    connect(m_editLFSRootPath, &QLineEdit::textChanged, this, &PreferencesDialog::setPrefsModified);
    auto *browse = new QToolButton(root);
    browse->setObjectName(QStringLiteral("BtnLFSRootPathBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(tr("Browse..."));
    connect(browse, &QToolButton::clicked, this, &PreferencesDialog::browseGameFolder);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(tr("LFS root path"), root));
    pathRow->addWidget(m_editLFSRootPath, 1);
    pathRow->addWidget(browse);
    auto *rootLayout = static_cast<QVBoxLayout *>(root->layout());
    rootLayout->addLayout(pathRow);

    // The copies of the game found on this computer, to take over with one click.
    m_lblDetected = new QLabel(tr("Looking for Live for Speed on this computer..."), root);
    m_lblDetected->setObjectName(QStringLiteral("LblDetectedGameFolders"));
    m_cboDetected = new QComboBox(root);
    m_cboDetected->setObjectName(QStringLiteral("CboDetectedGameFolders"));
    m_btnUseDetected = new QPushButton(tr("Use"), root);
    m_btnUseDetected->setObjectName(QStringLiteral("BtnUseDetectedGameFolder"));
    m_btnUseDetected->setAutoDefault(false);
    connect(m_btnUseDetected, &QPushButton::clicked, this, &PreferencesDialog::useDetectedFolder);
    auto *detectedRow = new QHBoxLayout;
    detectedRow->addWidget(m_cboDetected, 1);
    detectedRow->addWidget(m_btnUseDetected);
    rootLayout->addWidget(m_lblDetected);
    rootLayout->addLayout(detectedRow);
    // What the search says depends on whether a folder is chosen.
    connect(m_editLFSRootPath, &QLineEdit::textChanged, this,
            &PreferencesDialog::showDetectedFolders);

    // The game is a Windows program: elsewhere a runner such as Wine starts it.
    QGroupBox *runner = group(tr(" Windows Programs "), "GrpWindowsRunner", this);
    m_editWindowsRunner = new QLineEdit(runner);
    m_editWindowsRunner->setObjectName(QStringLiteral("EditWindowsRunner"));
    m_editWindowsRunner->setToolTip(
        tr("The program that starts LFS, a Windows program: a name found on the search path, "
           "such as wine, or the full path of a program"));
    connect(m_editWindowsRunner, &QLineEdit::textChanged, this,
            &PreferencesDialog::setPrefsModified);
    auto *browseRunner = new QToolButton(runner);
    browseRunner->setObjectName(QStringLiteral("BtnWindowsRunnerBrowse"));
    browseRunner->setText(QStringLiteral("..."));
    browseRunner->setToolTip(tr("Browse..."));
    connect(browseRunner, &QToolButton::clicked, this, &PreferencesDialog::browseWindowsRunner);
    auto *runnerRow = new QHBoxLayout;
    runnerRow->addWidget(new QLabel(tr("Windows runner"), runner));
    runnerRow->addWidget(m_editWindowsRunner, 1);
    runnerRow->addWidget(browseRunner);
    static_cast<QVBoxLayout *>(runner->layout())->addLayout(runnerRow);
#ifdef Q_OS_WIN
    // Windows starts the game itself.
    runner->hide();
#endif

    QGroupBox *exes = group(tr(" Version Specific Executables "), "GrpExecutables", this);
    auto *add = new QPushButton(tr("Click here to add a new entry"), exes);
    add->setObjectName(QStringLiteral("BtnExeAdd"));
    add->setAutoDefault(false);
    add->setFlat(true);
    connect(add, &QPushButton::clicked, this, &PreferencesDialog::addExecutable);
    // The table starts empty with two columns; rows come from setExecutables and addExecutable.
    m_tblExes = new QTableWidget(0, 2, exes);
    m_tblExes->setObjectName(QStringLiteral("TblAppLFSExes"));
    m_tblExes->setHorizontalHeaderLabels({tr("LFS Version"), tr("Path")});
    m_tblExes->verticalHeader()->hide();
    m_tblExes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tblExes->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tblExes->horizontalHeader()->setMinimumSectionSize(100);
    m_tblExes->horizontalHeader()->resizeSection(VersionColumn, 100);
    m_tblExes->horizontalHeader()->setStretchLastSection(true);
    m_tblExes->setMinimumHeight(130);
    connect(m_tblExes, &QTableWidget::itemChanged, this, &PreferencesDialog::executableEdited);
    // The placeholder is a child of the viewport, so it lies over the empty table; being
    // transparent to the mouse, clicks still reach the table. The event filter keeps it the size
    // of the viewport.
    m_lblNoExes = new QLabel(tr("<No executables defined>"), m_tblExes->viewport());
    m_lblNoExes->setObjectName(QStringLiteral("LblNoExecutables"));
    m_lblNoExes->setAlignment(Qt::AlignCenter);
    m_lblNoExes->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tblExes->viewport()->installEventFilter(this);
    m_btnDeleteExe = new QPushButton(tr("Delete"), exes);
    m_btnDeleteExe->setObjectName(QStringLiteral("BtnExeDelete"));
    m_btnDeleteExe->setAutoDefault(false);
    connect(m_btnDeleteExe, &QPushButton::clicked, this, &PreferencesDialog::deleteExecutable);
    m_btnBrowseExe = new QPushButton(tr("Path..."), exes);
    m_btnBrowseExe->setObjectName(QStringLiteral("BtnExeBrowse"));
    m_btnBrowseExe->setToolTip(tr("Locate the executable of the selected version"));
    m_btnBrowseExe->setAutoDefault(false);
    connect(m_btnBrowseExe, &QPushButton::clicked, this, &PreferencesDialog::browseExecutable);
    auto *exeButtons = new QHBoxLayout;
    exeButtons->addStretch(1);
    exeButtons->addWidget(m_btnBrowseExe);
    exeButtons->addWidget(m_btnDeleteExe);
    exes->layout()->addWidget(add);
    exes->layout()->addWidget(m_tblExes);
    static_cast<QVBoxLayout *>(exes->layout())->addLayout(exeButtons);
    return page({root, runner, exes});
}

QWidget *PreferencesDialog::createLFSWorldPage()
{
    QGroupBox *lfsWorld = group(tr(" LFSWorld "), "GrpLFSWorld", this);
    m_editUsername = new QLineEdit(lfsWorld);
    m_editUsername->setObjectName(QStringLiteral("EditLFSWUsername"));
    m_editIdentKey = new QLineEdit(lfsWorld);
    m_editIdentKey->setObjectName(QStringLiteral("EditLFSWIDKey"));
    m_editIdentKey->setEchoMode(QLineEdit::Password);
    // Both fields mark the preferences as changed; the username also decides below whether
    // "Calculate only my replays" is offered.
    for (QLineEdit *edit : {m_editUsername, m_editIdentKey})
        connect(edit, &QLineEdit::textChanged, this, &PreferencesDialog::setPrefsModified);
    connect(m_editUsername, &QLineEdit::textChanged, this, &PreferencesDialog::applyLiveRules);
    auto *form = new QFormLayout;
    form->addRow(tr("Username"), m_editUsername);
    form->addRow(tr("ID Key"), m_editIdentKey);
    static_cast<QVBoxLayout *>(lfsWorld->layout())->addLayout(form);
    m_chkPremium = addCheckBox(lfsWorld, "ChkAppGeneralLFSWPremium", tr("Use premium account"));
    // clicked, unlike toggled, fires only on a user action, so the setChecked in fillControls does
    // not call premiumClicked.
    connect(m_chkPremium, &QCheckBox::clicked, this, &PreferencesDialog::premiumClicked);
    // The address is HTML-escaped before it goes into the link markup, and activating the link
    // asks the controller to open it.
    auto *createKey = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(m_controller.statisticsSettingsUrl().toHtmlEscaped(), tr("Create an IDKey")),
        lfsWorld);
    createKey->setObjectName(QStringLiteral("LblCreateIDKey"));
    createKey->setToolTip(tr("Create an LFSWorld IDKey"));
    createKey->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(createKey, &QLabel::linkActivated, this,
            [this] { m_controller.openStatisticsSettings(); });
    lfsWorld->layout()->addWidget(createKey);
    return page({lfsWorld});
}

QWidget *PreferencesDialog::createGridPage()
{
    QGroupBox *grid = group(tr(" General Grid Settings "), "GrpGrid", this);
    m_chkAllowGrouping = addCheckBox(grid, "ChkGridAllowGrouping", tr("Allow grouping"));
    m_chkShowLines = addCheckBox(grid, "ChkGridShowLines", tr("Show grid lines"));
    m_chkShowNavigator = addCheckBox(grid, "ChkGridShowNavigator", tr("Show navigator"));
    m_chkFitInWindow = addCheckBox(grid, "ChkGridFitInWindow", tr("Fit grid in window"));
    m_chkShowFooter = addCheckBox(grid, "ChkGridShowFooter", tr("Show footer summaries"));
    m_chkHighlightBenchmark =
        addCheckBox(grid, "ChkGridHighlightBenchmark", tr("Highlight benchmark comparison"));

    QGroupBox *styles = group(tr(" Grid Styles "), "GrpGridStyles", this);
    m_cboStyleSheet = new QComboBox(styles);
    m_cboStyleSheet->setObjectName(QStringLiteral("CboStyleSheet"));
    m_cboStyleSheet->addItems(PrefsValues::styleSheetCaptions());
    connect(m_cboStyleSheet, &QComboBox::currentIndexChanged, this,
            &PreferencesDialog::setPrefsModified);
    auto *form = new QFormLayout;
    form->addRow(tr("StyleSheet"), m_cboStyleSheet);
    static_cast<QVBoxLayout *>(styles->layout())->addLayout(form);
    // A style chosen here would last only until the program ends: the choice stays out of sight.
    styles->hide();
    return page({grid, styles});
}

QWidget *PreferencesDialog::createTrendsPage()
{
    QGroupBox *trends = group(tr(" General Settings "), "GrpTrends", this);
    m_chkVaryColours = addCheckBox(trends, "ChkChartVaryColours", tr("Vary value colours"));
    m_chkCalculateOnlyMe =
        addCheckBox(trends, "ChkChartCalculateOnlyMe", tr("Calculate only my replays"));
    return page({trends});
}

void PreferencesDialog::fillControls()
{
    // While m_loading is set, setPrefsModified ignores the change signals that the setters below
    // emit.
    m_loading = true;
    const PrefsValues v = m_controller.values();
    m_chkRememberFormState->setChecked(v.rememberFormState);
    m_chkCloseOnLaunch->setChecked(v.closeOnLaunch);
    m_cboCompression->setCurrentIndex(int(v.compression));
    m_chkZipInMemory->setChecked(v.zipInMemory);
    m_chkCacheSPR->setChecked(v.cacheSPRFiles);
    m_chkCacheMPR->setChecked(v.cacheMPRFiles);
    // The Clear Cache buttons follow whether the cache holds records, not whether caching is
    // switched on.
    m_btnClearSPRCache->setEnabled(m_controller.cacheHasRecords(CacheKind::SinglePlayer));
    m_btnClearMPRCache->setEnabled(m_controller.cacheHasRecords(CacheKind::Multiplayer));
    m_chkUseLocalPlrName->setChecked(v.useLocalPlrName);
    m_chkStripColourCodes->setChecked(v.stripPlrColourCodes);
    m_editLFSRootPath->setText(v.lfsRootPath);
    m_editWindowsRunner->setText(v.windowsRunner);
    setExecutables(v.executables);
    m_editUsername->setText(v.username);
    m_editIdentKey->setText(v.identKey);
    m_chkPremium->setChecked(v.usePremiumStats);
    m_chkAllowGrouping->setChecked(v.allowGrouping);
    m_chkShowLines->setChecked(v.showLines);
    m_chkShowNavigator->setChecked(v.showNavigator);
    m_chkFitInWindow->setChecked(v.fitInWindow);
    m_chkShowFooter->setChecked(v.showFooterSummaries);
    m_chkHighlightBenchmark->setChecked(v.highlightBenchmarkComparison);
    m_cboStyleSheet->setCurrentIndex(v.styleSheet);
    m_chkVaryColours->setChecked(v.varyValueColours);
    m_chkCalculateOnlyMe->setChecked(v.calculateOnlyMe);
    applyLiveRules();
    showDetectedFolders();
    const int last = m_controller.lastPage();
    // A remembered page outside the list, such as -1 or 6 with six pages, falls back to the first
    // page; setting the row also switches the stack through the currentRowChanged connection.
    m_pageList->setCurrentRow(last >= 0 && last < m_pageList->count() ? last : 0);
    // Apply starts disabled, whatever the setters above did.
    m_modified = false;
    m_btnApply->setEnabled(false);
    m_loading = false;
}

PrefsValues PreferencesDialog::values() const
{
    PrefsValues v;
    v.rememberFormState = m_chkRememberFormState->isChecked();
    v.closeOnLaunch = m_chkCloseOnLaunch->isChecked();
    v.compression = PrefsValues::Compression(m_cboCompression->currentIndex());
    v.zipInMemory = m_chkZipInMemory->isChecked();
    v.cacheSPRFiles = m_chkCacheSPR->isChecked();
    v.cacheMPRFiles = m_chkCacheMPR->isChecked();
    v.useLocalPlrName = m_chkUseLocalPlrName->isChecked();
    v.stripPlrColourCodes = m_chkStripColourCodes->isChecked();
    v.lfsRootPath = m_editLFSRootPath->text();
    v.windowsRunner = m_editWindowsRunner->text();
    // Rows whose version is blank after trimming are left out, for example a new entry never typed
    // in; the path is taken as shown, and a row with no path item gets an empty path.
    for (int row = 0; row < m_tblExes->rowCount(); ++row) {
        const QTableWidgetItem *version = m_tblExes->item(row, VersionColumn);
        const QTableWidgetItem *path = m_tblExes->item(row, PathColumn);
        if (version && !version->text().trimmed().isEmpty())
            v.executables.append({version->text().trimmed(), path ? path->text() : QString()});
    }
    v.username = m_editUsername->text();
    v.identKey = m_editIdentKey->text();
    v.usePremiumStats = m_chkPremium->isChecked();
    v.allowGrouping = m_chkAllowGrouping->isChecked();
    v.showLines = m_chkShowLines->isChecked();
    v.showNavigator = m_chkShowNavigator->isChecked();
    v.fitInWindow = m_chkFitInWindow->isChecked();
    v.showFooterSummaries = m_chkShowFooter->isChecked();
    v.highlightBenchmarkComparison = m_chkHighlightBenchmark->isChecked();
    v.styleSheet = m_cboStyleSheet->currentIndex();
    v.varyValueColours = m_chkVaryColours->isChecked();
    // A disabled "Calculate only my replays" is saved as off, even if it is still ticked.
    v.calculateOnlyMe = m_chkCalculateOnlyMe->isEnabled() && m_chkCalculateOnlyMe->isChecked();
    return v;
}

void PreferencesDialog::setPrefsModified()
{
    if (m_loading)
        return;
    m_modified = true;
    m_btnApply->setEnabled(true);
}

// Sets which controls can be used, from the current state of the ones they depend on; it runs on
// load and whenever those controls change, and it does not mark the preferences as changed.
void PreferencesDialog::applyLiveRules()
{
    m_chkStripColourCodes->setEnabled(m_chkUseLocalPlrName->isChecked());
    m_chkCalculateOnlyMe->setEnabled(PrefsValues::calculateOnlyMeOffered(m_editUsername->text()));
    m_chkMinimiseToTray->setEnabled(m_chkCloseOnLaunch->isChecked());
}

void PreferencesDialog::apply()
{
    // The controller receives the complete set of values read from the controls, not just the
    // changed ones.
    m_controller.applyPrefs(values());
    // The controller may have taken the folder by its rule, or kept the one in use: the fields
    // show what it holds now.
    const PrefsValues applied = m_controller.values();
    {
        // Blocking the signals keeps the refresh from marking the preferences as changed again;
        // showDetectedFolders is then called directly, since its connection is blocked too.
        const QSignalBlocker quiet(m_editLFSRootPath);
        m_editLFSRootPath->setText(applied.lfsRootPath);
    }
    // This blocker lasts until the end of the method; it only needs to cover the setText below.
    const QSignalBlocker quiet(m_editWindowsRunner);
    m_editWindowsRunner->setText(applied.windowsRunner);
    showDetectedFolders();
    m_modified = false;
    m_btnApply->setEnabled(false);
}

// Runs for OK, Cancel and closing the window alike, so the page in view is remembered in every
// case.
void PreferencesDialog::done(int result)
{
    m_controller.setLastPage(m_pageList->currentRow());
    QDialog::done(result);
}

void PreferencesDialog::premiumClicked(bool checked)
{
    // A tick while loading is ignored, and unticking never calls the controller.
    if (checked && !m_loading)
        m_controller.tellPremiumNeedsCredit();
}

void PreferencesDialog::clearCache(bool singlePlayer)
{
    const CacheKind kind = singlePlayer ? CacheKind::SinglePlayer : CacheKind::Multiplayer;
    QPushButton *button = singlePlayer ? m_btnClearSPRCache : m_btnClearMPRCache;
    // The button is disabled only when the controller reports that the cache was cleared; on
    // failure it stays enabled for another try.
    if (m_controller.clearCache(kind))
        button->setEnabled(false);
}

void PreferencesDialog::browseGameFolder()
{
    const QString chosen = m_controller.browseGameFolder(m_editLFSRootPath->text());
    // An empty result means the browse was cancelled, and the current path is kept.
    if (!chosen.isEmpty())
        m_editLFSRootPath->setText(chosen);
}

void PreferencesDialog::browseWindowsRunner()
{
    const QString chosen = m_controller.browseWindowsRunner(m_editWindowsRunner->text());
    if (!chosen.isEmpty())
        m_editWindowsRunner->setText(chosen);
}

// Rebuilds the detected list from scratch each time, so repeated calls from detection, path edits
// and apply leave no duplicates.
void PreferencesDialog::showDetectedFolders()
{
    const QStringList &found = m_gameFolder.detectedFolders();
    m_cboDetected->clear();
    for (const QString &folder : found)
        m_cboDetected->addItem(QDir::toNativeSeparators(folder));
    m_cboDetected->setVisible(!found.isEmpty());
    m_btnUseDetected->setVisible(!found.isEmpty());
    // An empty search says so only while no folder is chosen.
    const bool noFolder = m_editLFSRootPath->text().trimmed().isEmpty();
    // The label shows while the search runs, when folders were found, or when nothing was found
    // and no folder is chosen. It hides only once the search is over with no results and a root
    // path is set.
    m_lblDetected->setVisible(!m_gameFolder.detectionDone() || !found.isEmpty() || noFolder);
    if (!m_gameFolder.detectionDone())
        m_lblDetected->setText(tr("Looking for Live for Speed on this computer..."));
    else if (found.isEmpty())
        m_lblDetected->setText(tr("No Live for Speed folder was found on this computer."));
    else
        m_lblDetected->setText(tr("Live for Speed was found on this computer in:"));
}

void PreferencesDialog::useDetectedFolder()
{
    // currentIndex is -1 when nothing was found, and then the path is left alone.
    if (m_cboDetected->currentIndex() >= 0)
        m_editLFSRootPath->setText(m_cboDetected->currentText());
}

// Signals are blocked so that filling the table does not trigger executableEdited. Sorting is
// switched off while rows are inserted, so they stay in place until they are sorted once at the
// end.
void PreferencesDialog::setExecutables(const QList<PrefsValues::Executable> &rows)
{
    const QSignalBlocker quiet(m_tblExes);
    m_tblExes->setSortingEnabled(false);
    m_tblExes->setRowCount(0);
    for (const PrefsValues::Executable &exe : rows) {
        const int row = m_tblExes->rowCount();
        m_tblExes->insertRow(row);
        m_tblExes->setItem(row, VersionColumn, new QTableWidgetItem(exe.version));
        auto *path = new QTableWidgetItem(QDir::toNativeSeparators(exe.path));
        // Paths cannot be edited in the table; browseExecutable is the only way to change them.
        path->setFlags(path->flags() & ~Qt::ItemIsEditable);
        m_tblExes->setItem(row, PathColumn, path);
    }
    // The rows are sorted by version text in ascending order, as plain strings.
    m_tblExes->sortItems(VersionColumn);
    updateExecutablesPlaceholder();
}

// Inserts a blank row at the top and opens its version cell for editing. It does not mark the
// preferences as changed itself: committing the edit emits itemChanged, which reaches
// executableEdited. A row left blank is dropped by values().
void PreferencesDialog::addExecutable()
{
    const QSignalBlocker quiet(m_tblExes);
    m_tblExes->insertRow(0);
    m_tblExes->setItem(0, VersionColumn, new QTableWidgetItem);
    auto *path = new QTableWidgetItem;
    path->setFlags(path->flags() & ~Qt::ItemIsEditable);
    m_tblExes->setItem(0, PathColumn, path);
    updateExecutablesPlaceholder();
    m_tblExes->setCurrentCell(0, VersionColumn);
    m_tblExes->editItem(m_tblExes->item(0, VersionColumn));
}

void PreferencesDialog::deleteExecutable()
{
    // currentRow is -1 when no row is selected, and then there is nothing to delete.
    const int row = m_tblExes->currentRow();
    if (row < 0)
        return;
    m_tblExes->removeRow(row);
    updateExecutablesPlaceholder();
    setPrefsModified();
}

void PreferencesDialog::browseExecutable()
{
    const int row = m_tblExes->currentRow();
    if (row < 0)
        return;
    QTableWidgetItem *path = m_tblExes->item(row, PathColumn);
    const QString chosen = m_controller.browseExecutable(path ? path->text() : QString());
    // On a cancelled browse the cell keeps its path.
    if (chosen.isEmpty() || !path)
        return;
    // This setText is not blocked: it emits itemChanged, so executableEdited re-sorts the table
    // and marks the preferences as changed.
    path->setText(chosen);
}

void PreferencesDialog::executableEdited()
{
    // A posted row takes its place in the order of versions.
    const QSignalBlocker quiet(m_tblExes);
    // The current item is kept so that the selection follows the edited row after the sort moves
    // it.
    QTableWidgetItem *current = m_tblExes->currentItem();
    m_tblExes->sortItems(VersionColumn);
    if (current)
        m_tblExes->setCurrentItem(current);
    // Every committed cell edit counts as a change, even if the text is the same as before.
    setPrefsModified();
}

bool PreferencesDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the placeholder the size of the viewport whenever the table is resized; the event
    // still goes on to the base filter.
    if (watched == m_tblExes->viewport() && event->type() == QEvent::Resize)
        m_lblNoExes->setGeometry(m_tblExes->viewport()->rect());
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::updateExecutablesPlaceholder()
{
    // The placeholder shows only while the table has no rows, and it is resized at once, since a
    // row change alone does not resize the viewport.
    m_lblNoExes->setVisible(m_tblExes->rowCount() == 0);
    m_lblNoExes->setGeometry(m_tblExes->viewport()->rect());
}

#include "mainwindow/TFrmMain.h"

#include "mainwindow/ProgressPanel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>

namespace {

struct StatusPanelDesign
{
    int width;
    const char *initialText;
};

constexpr StatusPanelDesign StatusPanels[] = {
    {260, ""},
    {80, ""},
    {160, "WR Updated: Never"},
    {190, "Online PB Updated: Never"},
    {210, "Replays: 0 (SPR: 0, MPR: 0)"},
};

QMessageBox::StandardButton toStandardButton(MessageButton button)
{
    switch (button) {
    case MessageButton::Ok:
        return QMessageBox::Ok;
    case MessageButton::Cancel:
        return QMessageBox::Cancel;
    case MessageButton::Yes:
        return QMessageBox::Yes;
    case MessageButton::No:
        return QMessageBox::No;
    case MessageButton::Abort:
        return QMessageBox::Abort;
    case MessageButton::Retry:
        return QMessageBox::Retry;
    case MessageButton::Ignore:
        return QMessageBox::Ignore;
    case MessageButton::None:
        break;
    }
    return QMessageBox::NoButton;
}

MessageButton fromStandardButton(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageButton::Ok;
    case QMessageBox::Cancel:
        return MessageButton::Cancel;
    case QMessageBox::Yes:
        return MessageButton::Yes;
    case QMessageBox::No:
        return MessageButton::No;
    case QMessageBox::Abort:
        return MessageButton::Abort;
    case QMessageBox::Retry:
        return MessageButton::Retry;
    case QMessageBox::Ignore:
        return MessageButton::Ignore;
    default:
        return MessageButton::None;
    }
}

QMessageBox::Icon iconFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

TFrmMain::TFrmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QApplication::applicationName());
    resize(1100, 700);
    createPages();
    createStatusBar();
    m_pnlProgress = new ProgressPanel(this);
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::createPages()
{
    m_pgMain = new QTabWidget(this);
    m_pgMain->setObjectName(QStringLiteral("PgMain"));
    m_pgMain->setDocumentMode(true);
    const QList<QPair<QString, QString>> tabs = {{QStringLiteral("TabSPR"), tr("Single Player")},
                                                 {QStringLiteral("TabMPR"), tr("Multiplayer")},
                                                 {QStringLiteral("TabRanks"), tr("Ranks")}};
    for (const auto &[name, caption] : tabs) {
        auto *page = new QWidget(m_pgMain);
        page->setObjectName(name);
        m_pgMain->addTab(page, caption);
    }
    setCentralWidget(m_pgMain);
}

void TFrmMain::createStatusBar()
{
    auto *bar = statusBar();
    bar->setObjectName(QStringLiteral("SBar"));
    bar->setSizeGripEnabled(true);
    for (const auto &design : StatusPanels) {
        auto *panel = new QLabel(QString::fromLatin1(design.initialText), bar);
        panel->setFixedWidth(design.width);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        m_statusPanels.append(panel);
        bar->addWidget(panel);
    }
    m_progressBar = new QProgressBar(m_statusPanels[StatusPanel::Progress]);
    m_progressBar->setTextVisible(false);
    m_progressBar->setGeometry(2, 2, StatusPanels[StatusPanel::Progress].width - 4, 14);
    m_progressBar->hide();
}

QLabel *TFrmMain::statusPanel(int panel) const
{
    return m_statusPanels.value(panel);
}

void TFrmMain::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->raise();
        modal->activateWindow();
    }
}

MessageButton TFrmMain::showMessage(MessageKind kind, const QString &text,
                                    const MessageButtons &buttons)
{
    QMessageBox box(iconFor(kind), QApplication::applicationName(), text, QMessageBox::NoButton,
                    isVisible() ? this : nullptr);
    for (MessageButton button : buttons)
        box.addButton(toStandardButton(button));
    if (buttons.isEmpty())
        box.addButton(QMessageBox::Ok);
    return fromStandardButton(box.exec());
}

int TFrmMain::showTaskDialog(MessageKind kind, const TaskDialog &dialog)
{
    QMessageBox box(iconFor(kind), dialog.caption, QString(), QMessageBox::NoButton,
                    isVisible() ? this : nullptr);
    box.setText(QStringLiteral("<b>%1</b>").arg(dialog.heading.toHtmlEscaped()));
    box.setInformativeText(dialog.text);
    if (!dialog.details.isEmpty())
        box.setDetailedText(dialog.details);
    QList<QAbstractButton *> commandButtons;
    for (const QString &caption : dialog.commandButtons)
        commandButtons.append(box.addButton(caption, QMessageBox::AcceptRole));
    if (commandButtons.isEmpty())
        box.addButton(QMessageBox::Ok);
    else
        box.setDefaultButton(qobject_cast<QPushButton *>(commandButtons.first()));
    box.exec();
    return commandButtons.indexOf(box.clickedButton());
}

QString TFrmMain::askSaveFileName(const FileDialogRequest &request)
{
    QFileDialog dialog(this, request.caption, request.fileName, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString TFrmMain::askOpenFileName(const FileDialogRequest &request)
{
    return QFileDialog::getOpenFileName(this, request.caption, request.fileName, request.filter);
}

QString TFrmMain::askFolder(const FileDialogRequest &request)
{
    return QFileDialog::getExistingDirectory(this, request.caption, request.fileName);
}

void TFrmMain::openWithDesktop(const QString &pathOrUrl)
{
    const QUrl url = QUrl::fromUserInput(pathOrUrl);
    QDesktopServices::openUrl(url);
}

void TFrmMain::showProgressPanel(bool show, const QString &text, int maximum)
{
    if (show) {
        m_pnlProgress->setText(text);
        startProgress(maximum);
        if (m_pnlProgress->isHidden()) {
            m_pnlProgress->placeCentred();
            m_pnlProgress->show();
        }
        m_pnlProgress->raise();
        m_pnlProgress->repaint();
    } else if (m_pnlProgress->isVisible()) {
        m_pnlProgress->hide();
        hideProgress();
    }
}

void TFrmMain::startProgress(int maximum)
{
    m_progressBar->setMaximum(qMax(maximum, 0));
    m_progressBar->setValue(0);
    m_progressBar->show();
}

int TFrmMain::stepProgress(int step)
{
    m_progressBar->setValue(qMin(m_progressBar->value() + step, m_progressBar->maximum()));
    m_progressBar->repaint();
    return m_progressBar->value();
}

void TFrmMain::hideProgress()
{
    m_progressBar->hide();
    m_progressBar->setValue(0);
}

void TFrmMain::setStatusText(int panel, const QString &text)
{
    if (QLabel *label = statusPanel(panel))
        label->setText(text);
}

void TFrmMain::beginBusy()
{
    if (m_busyDepth++ > 0)
        return;
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    for (QToolBar *bar : findChildren<QToolBar *>())
        bar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFrmMain::endBusy()
{
    if (m_busyDepth == 0 || --m_busyDepth > 0)
        return;
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    for (QToolBar *bar : findChildren<QToolBar *>())
        bar->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TFrmMain::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

MainTab TFrmMain::activeTab() const
{
    return static_cast<MainTab>(qBound(0, m_pgMain->currentIndex(), 2));
}

int TFrmMain::activeLevel(MainTab) const
{
    return 0;
}

QList<int> TFrmMain::selectedRows(ListId) const
{
    return {};
}

int TFrmMain::focusedRow(ListId) const
{
    return -1;
}

QString TFrmMain::ranksCarFilter() const
{
    return {};
}

QString TFrmMain::ranksTrackFilter() const
{
    return {};
}

void TFrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_pnlProgress && m_pnlProgress->isVisible())
        m_pnlProgress->placeCentred();
}

void TFrmMain::changeEvent(QEvent *event)
{
    // The hint panel is emptied while the window is not the active one.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        setStatusText(StatusPanel::Hint, QString());
    QMainWindow::changeEvent(event);
}

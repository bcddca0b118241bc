#pragma once

#include "app/UserInterface.h"
#include "app/ViewState.h"

#include <QMainWindow>

class ProgressPanel;
class QLabel;
class QProgressBar;
class QTabWidget;

// The program's main window: three tabs, the status bar and the progress panel. It presents
// what the data module decides and answers the data module's questions to the user.
class TFrmMain final : public QMainWindow, public UserInterface, public ViewState
{
    Q_OBJECT
public:
    explicit TFrmMain(QWidget *parent = nullptr);
    ~TFrmMain() override;

    QTabWidget *pages() const { return m_pgMain; }
    QLabel *statusPanel(int panel) const;
    QProgressBar *progressBar() const { return m_progressBar; }
    ProgressPanel *progressPanel() const { return m_pnlProgress; }

    // Brings the window to the front, restored if minimised, its open dialog on top.
    void bringToFront();

    // UserInterface
    MessageButton showMessage(MessageKind kind, const QString &text,
                              const MessageButtons &buttons) override;
    int showTaskDialog(MessageKind kind, const TaskDialog &dialog) override;
    QString askSaveFileName(const FileDialogRequest &request) override;
    QString askOpenFileName(const FileDialogRequest &request) override;
    QString askFolder(const FileDialogRequest &request) override;
    void openWithDesktop(const QString &pathOrUrl) override;
    void showProgressPanel(bool show, const QString &text, int maximum) override;
    void startProgress(int maximum) override;
    int stepProgress(int step) override;
    void hideProgress() override;
    void setStatusText(int panel, const QString &text) override;
    void beginBusy() override;
    void endBusy() override;
    void processEvents() override;

    // ViewState
    MainTab activeTab() const override;
    int activeLevel(MainTab tab) const override;
    QList<int> selectedRows(ListId list) const override;
    int focusedRow(ListId list) const override;
    QString ranksCarFilter() const override;
    QString ranksTrackFilter() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createPages();
    void createStatusBar();

    QTabWidget *m_pgMain = nullptr;
    QList<QLabel *> m_statusPanels;
    QProgressBar *m_progressBar = nullptr;
    ProgressPanel *m_pnlProgress = nullptr;
    int m_busyDepth = 0;
};

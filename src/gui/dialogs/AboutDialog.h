// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AboutController.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// "About Tarvane": version, notices, links and this computer, with the way to the update check.
class AboutDialog final : public QDialog
{
    Q_OBJECT
public:
    AboutDialog(const AboutController::Contents &contents, std::function<void()> checkForUpdates,
                QWidget *parent = nullptr);

    QPushButton *checkForUpdatesButton() const { return m_btnCheckUpdates; }

private:
    std::function<void()> m_checkForUpdates;
    QPushButton *m_btnCheckUpdates;
};

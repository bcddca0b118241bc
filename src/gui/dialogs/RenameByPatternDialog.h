// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ops/RenamePattern.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Rename by Pattern": the pattern, the fields it may name, and every old and new name as the
// pattern is typed. Nothing moves until "Rename" is pressed.
class RenameByPatternDialog final : public QDialog
{
    Q_OBJECT
public:
    using Preview = std::function<QList<RenamePattern::Step>(const QString &pattern)>;

    RenameByPatternDialog(const QString &pattern, Preview preview, QWidget *parent = nullptr);

    QString pattern() const;
    QLineEdit *patternField() const { return m_pattern; }
    QTreeWidget *names() const { return m_names; }
    QLabel *problemLabel() const { return m_problem; }
    QPushButton *renameButton() const { return m_rename; }

private:
    void updatePreview();

    Preview m_preview;
    QLineEdit *m_pattern;
    QLabel *m_problem;
    QTreeWidget *m_names;
    QPushButton *m_rename;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>
#include <QPixmap>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct ReferenceSheet;

// The common frame of the car and track information windows: the name as a large bold title,
// the values under their labels, the description, the picture and "OK".
class ReferenceInfoDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel *title() const { return m_title; }
    QLabel *picture() const { return m_picture; }
    QPlainTextEdit *description() const { return m_description; }
    QPushButton *okButton() const { return m_btnOk; }
    // The value shown under a label; empty when the window has no such label.
    QString valueOf(const QString &label) const;

    // A picture file as it is; null when unreadable.
    static QImage readPicture(const QString &path);
    // A picture file fitted into the picture area, proportions kept; null when unreadable.
    static QPixmap fittedPicture(const QString &path, int side);

protected:
    // A picture of the sheet's fixed size at the side; the window keeps its size.
    ReferenceInfoDialog(const ReferenceSheet &sheet, const QPixmap &picture, QWidget *parent);
    // A picture that takes the room the window gives it; the window can be resized.
    ReferenceInfoDialog(const ReferenceSheet &sheet, QLabel *growingPicture, QWidget *parent);

private:
    void build(const ReferenceSheet &sheet, bool pictureGrows);

    QLabel *m_title;
    QLabel *m_picture;
    QPlainTextEdit *m_description;
    QPushButton *m_btnOk;
    QList<QPair<QLabel *, QLabel *>> m_values;
};

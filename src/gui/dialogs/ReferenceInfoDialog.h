#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct ReferenceSheet;
struct TrackOutline;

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

    // A picture file fitted into the picture area, proportions kept; null when unreadable.
    static QPixmap fittedPicture(const QString &path, int side);
    // The track drawn from above, as every track picture is drawn.
    static QPixmap outlinePicture(const TrackOutline &outline, int side);

protected:
    ReferenceInfoDialog(const ReferenceSheet &sheet, const QPixmap &picture, QWidget *parent);

private:
    QLabel *m_title;
    QLabel *m_picture;
    QPlainTextEdit *m_description;
    QPushButton *m_btnOk;
    QList<QPair<QLabel *, QLabel *>> m_values;
};

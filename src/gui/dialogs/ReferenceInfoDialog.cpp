// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/ReferenceInfoDialog.h"

#include "ops/ReferenceSheet.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// The picture is a fixed square of ReferenceSheet::PictureSide, centred, beside the values.
ReferenceInfoDialog::ReferenceInfoDialog(const ReferenceSheet &sheet, const QPixmap &picture,
                                         QWidget *parent)
    : QDialog(parent), m_title(new QLabel(sheet.title, this)), m_picture(new QLabel(this)),
      m_description(new QPlainTextEdit(sheet.description, this)),
      m_btnOk(new QPushButton(tr("OK"), this))
{
    m_picture->setObjectName(QStringLiteral("ImgPicture"));
    m_picture->setFixedSize(ReferenceSheet::PictureSide, ReferenceSheet::PictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setPixmap(picture);
    build(sheet, false);
}

// The caller builds the label. Reparenting it here makes the dialog own it and delete it with
// itself.
ReferenceInfoDialog::ReferenceInfoDialog(const ReferenceSheet &sheet, QLabel *growingPicture,
                                         QWidget *parent)
    : QDialog(parent), m_title(new QLabel(sheet.title, this)), m_picture(growingPicture),
      m_description(new QPlainTextEdit(sheet.description, this)),
      m_btnOk(new QPushButton(tr("OK"), this))
{
    m_picture->setParent(this);
    build(sheet, true);
}

void ReferenceInfoDialog::build(const ReferenceSheet &sheet, bool pictureGrows)
{
    m_title->setObjectName(QStringLiteral("LblTitle"));
    // The title uses the dialog's own font, made bold and 1.6 times larger.
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    m_title->setFont(big);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *values = new QFormLayout;
    // Rows appear in the order of sheet.values. Each caption gets a colon, and valueOf relies on
    // that colon.
    for (const auto &[label, value] : sheet.values) {
        auto *caption = new QLabel(label + QLatin1Char(':'), this);
        auto *shown = new QLabel(value, this);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The buddy links each caption to its value label.
        caption->setBuddy(shown);
        values->addRow(caption, shown);
        m_values.append(qMakePair(caption, shown));
    }

    m_description->setObjectName(QStringLiteral("MemoDescription"));
    m_description->setReadOnly(true);
    m_description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The description is exactly five lines tall, with vertical scrolling for longer text.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 5);
    m_description->setMinimumWidth(420);

    m_btnOk->setObjectName(QStringLiteral("BtnOK"));
    m_btnOk->setDefault(true);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    auto *text = new QVBoxLayout;
    text->addWidget(m_title);
    text->addLayout(values);
    text->addStretch(1);
    // The stretch factors decide which side takes spare width: the picture when it grows, the text
    // column otherwise.
    if (pictureGrows) {
        // The picture takes whatever room the window gets beside the values.
        top->addLayout(text, 0);
        top->addWidget(m_picture, 1);
    } else {
        top->addLayout(text, 1);
        top->addWidget(m_picture, 0, Qt::AlignTop);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(new QLabel(tr("Description:"), this));
    layout->addWidget(m_description);
    layout->addLayout(buttons);
    QWidget *host = parentWidget();
    if (pictureGrows) {
        setSizeGripEnabled(true);
        // As large as the picture asks, within the screen; adjustSize would stop at two thirds
        // of it.
        QSize size = sizeHint();
        if (const QScreen *screen = (host ? host : this)->screen())
            size = size.boundedTo(screen->availableGeometry().size() * 0.9);
        resize(size);
    } else {
        // With a fixed size constraint, the window always matches its layout's size hint and
        // cannot be resized by the user.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        if (host)
            adjustSize();
    }
    // With a host, the dialog is centred over the host's top-level window. Without one, placement
    // is left to the window system.
    if (host)
        move(host->window()->frameGeometry().center() - rect().center());
}

QString ReferenceInfoDialog::valueOf(const QString &label) const
{
    for (const auto &[caption, value] : m_values) {
        // The label is compared with the colon the captions carry, so callers pass it without one.
        // The first matching row wins.
        if (caption->text() == label + QLatin1Char(':'))
            return value->text();
    }
    return {};
}

QImage ReferenceInfoDialog::readPicture(const QString &path)
{
    // An empty path gives a null image without touching the file system.
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // Auto-transform applies the file's orientation metadata, so a rotated photo comes out
    // upright.
    reader.setAutoTransform(true);
    return reader.read();
}

QPixmap ReferenceInfoDialog::fittedPicture(const QString &path, int side)
{
    const QImage image = readPicture(path);
    if (image.isNull())
        return {};
    // The image is fitted inside a side-by-side square. Example: 800×400 at side 200 becomes
    // 200×100.
    return QPixmap::fromImage(
        image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

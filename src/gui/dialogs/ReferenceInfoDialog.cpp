#include "gui/dialogs/ReferenceInfoDialog.h"

#include "ops/ReferenceSheet.h"
#include "ops/TrackPicture.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReferenceInfoDialog::ReferenceInfoDialog(const ReferenceSheet &sheet, const QPixmap &picture,
                                         QWidget *parent)
    : QDialog(parent), m_title(new QLabel(sheet.title, this)), m_picture(new QLabel(this)),
      m_description(new QPlainTextEdit(sheet.description, this)),
      m_btnOk(new QPushButton(tr("OK"), this))
{
    m_title->setObjectName(QStringLiteral("LblTitle"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    m_title->setFont(big);
    m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_picture->setObjectName(QStringLiteral("ImgPicture"));
    m_picture->setFixedSize(ReferenceSheet::PictureSide, ReferenceSheet::PictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setPixmap(picture);

    auto *values = new QFormLayout;
    for (const auto &[label, value] : sheet.values) {
        auto *caption = new QLabel(label + QLatin1Char(':'), this);
        auto *shown = new QLabel(value, this);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        caption->setBuddy(shown);
        values->addRow(caption, shown);
        m_values.append(qMakePair(caption, shown));
    }

    m_description->setObjectName(QStringLiteral("MemoDescription"));
    m_description->setReadOnly(true);
    m_description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    top->addLayout(text, 1);
    top->addWidget(m_picture, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(tr("Description:"), this));
    layout->addWidget(m_description);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (parent) {
        adjustSize();
        const QRect host = parent->window()->frameGeometry();
        move(host.center() - rect().center());
    }
}

QString ReferenceInfoDialog::valueOf(const QString &label) const
{
    for (const auto &[caption, value] : m_values) {
        if (caption->text() == label + QLatin1Char(':'))
            return value->text();
    }
    return {};
}

QPixmap ReferenceInfoDialog::fittedPicture(const QString &path, int side)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QPixmap::fromImage(
        image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QPixmap ReferenceInfoDialog::outlinePicture(const TrackOutline &outline, int side)
{
    const QImage image = TrackPicture::image(outline, side);
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

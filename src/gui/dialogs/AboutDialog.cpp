// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/AboutDialog.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Both the address and the shown text are HTML-escaped before they go into the anchor, so an "&"
// or "<" shows as itself and cannot break the markup. Rich text is forced so the anchor is drawn
// as a link.
QLabel *linkLabel(const QString &href, const QString &text, const QString &hint, QWidget *parent)
{
    auto *label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text.toHtmlEscaped()),
        parent);
    label->setToolTip(hint);
    label->setTextFormat(Qt::RichText);
    // The desktop opens the page or a new message.
    label->setOpenExternalLinks(true);
    return label;
}

// Accepts only http or https (the scheme is compared in lower case) with a non-empty host. A
// mailto address, or a bare host name with no scheme, which parses as a path, is refused.
bool isWebAddress(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

// Lays the window out from top to bottom: the icon and title, the version, the notices that are
// present, the computer rows, then the buttons. The update button calls the stored checkForUpdates
// on each click and is hidden unless contents.canCheckForUpdates.
AboutDialog::AboutDialog(const AboutController::Contents &contents,
                         std::function<void()> checkForUpdates, QWidget *parent)
    : QDialog(parent), m_checkForUpdates(std::move(checkForUpdates)),
      m_btnCheckUpdates(new QPushButton(tr("Check for Updates"), this))
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(contents.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *header = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(QGuiApplication::windowIcon().pixmap(64, 64));
    auto *title = new QLabel(QStringLiteral("Tarvane"), this);
    QFont big = title->font();
    // The title is twice the label's default point size.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    header->addWidget(picture);
    header->addWidget(title, 1);

    auto *version = new QLabel(contents.versionLabel, this);
    version->setObjectName(QStringLiteral("LblVersion"));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(version);
    const AboutInfo::Notices &notices = contents.notices;
    if (!notices.licence.isEmpty()) {
        auto *licence = new QLabel(notices.licence, this);
        licence->setFont(bold);
        licence->setWordWrap(true);
        layout->addWidget(licence);
    }
    if (!notices.copyright.isEmpty())
        layout->addWidget(new QLabel(notices.copyright, this));
    if (isWebAddress(notices.webAddress))
        layout->addWidget(linkLabel(notices.webAddress, notices.webAddress,
                                    tr("Visit %1").arg(QUrl(notices.webAddress).host()), this));
    if (notices.mailAddress.contains(QLatin1Char('@')))
        layout->addWidget(linkLabel(QStringLiteral("mailto:") + notices.mailAddress,
                                    notices.mailAddress, tr("Send e-mail to the developer"), this));

    auto *computer = new QFormLayout;
    const AboutInfo::ComputerInfo &info = contents.computer;
    const QList<std::pair<QString, QString>> rows = {{tr("Platform:"), info.platformText()},
                                                     {tr("OS:"), info.operatingSystem},
                                                     {tr("CPU:"), info.cpuText()},
                                                     {tr("Memory:"), info.memoryText()}};
    for (const auto &[caption, value] : rows) {
        auto *label = new QLabel(value, this);
        // The values can be selected so the user can copy them.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        computer->addRow(caption, label);
    }
    layout->addSpacing(8);
    layout->addLayout(computer);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setDefault(true);
    m_btnCheckUpdates->setObjectName(QStringLiteral("BtnCheckUpdates"));
    m_btnCheckUpdates->setToolTip(tr("Check for updates"));
    // The update button is never the default, so Enter presses OK.
    m_btnCheckUpdates->setAutoDefault(false);
    m_btnCheckUpdates->setVisible(contents.canCheckForUpdates);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCheckUpdates, &QPushButton::clicked, this, [this] { m_checkForUpdates(); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnCheckUpdates);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // SetFixedSize ties the dialog to its layout's size hint, so it cannot be resized, matching
    // the fixed-size window hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (parent) {
        // adjustSize runs first so rect() already has the final size when the dialog is centred on
        // the parent's top-level frame. Without a parent the window system places it.
        adjustSize();
        const QRect host = parent->window()->frameGeometry();
        move(host.center() - rect().center());
    }
}

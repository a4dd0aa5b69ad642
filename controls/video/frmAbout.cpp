#include "frmAbout.h"

#include "Ovidane.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace ovidane {

namespace {
// Twips at the design resolution of 15 twips per pixel.
int px(int twips)
{
    return twips / 15;
}
} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(" About Ovidane"));
    setFixedSize(px(4680), px(2424));
    setModal(true);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MediaPlay).pixmap(32, 32));
    icon->setGeometry(px(240), px(240), 32, 32);

    auto *title = new QLabel(QStringLiteral("Kelvadine Video Control"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setGeometry(px(1050), px(240), px(3360), px(300));

    auto *version = new QLabel(QStringLiteral("Version ") + Ovidane::versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setGeometry(px(1050), px(600), px(3360), px(225));

    auto *description = new QLabel(
        QStringLiteral("Programming interface for the video features contained in Microsoft's Windows Media Player "),
        this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    description->setGeometry(px(1050), px(900), px(3360), px(700));

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(px(120), px(1700), px(4440), 2);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setGeometry(px(3360), px(1860), px(1140), px(345));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace ovidane

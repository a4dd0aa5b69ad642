#include "editor/shell/frmAbout2.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace editor {

namespace {

// The splash picture, drawn rather than stored: a plain picture of the box's size.
QPixmap splashPicture()
{
    QPixmap picture(frmAbout2::PictureWidth, frmAbout2::PictureHeight);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, 0, frmAbout2::PictureHeight);
    ground.setColorAt(0, QColor(0x1f, 0x3a, 0x60));
    ground.setColorAt(1, QColor(0x0b, 0x16, 0x28));
    painter.fillRect(picture.rect(), ground);
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Verdana"));
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(24, 90, 430, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sorvanta"));
    QFont subtitle(QStringLiteral("Verdana"));
    subtitle.setPixelSize(16);
    painter.setFont(subtitle);
    painter.drawText(QRect(24, 140, 430, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Experiment Editor"));
    return picture;
}

} // namespace

QString frmAbout2::versionText(int major, int minor, int revision)
{
    return QStringLiteral("Experiment Editor v") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
           QLatin1Char('.') + QString::number(revision);
}

frmAbout2::frmAbout2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_picture(new QLabel(this)), m_version(new QLabel(this))
{
    setObjectName(QStringLiteral("frmAbout2"));
    setFixedSize(PictureWidth, PictureHeight);
    // Centred on the screen, not over the main window; a moved dialog keeps its place when shown.
    if (QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setGeometry(0, 0, PictureWidth, PictureHeight);
    m_picture->setPixmap(splashPicture());
    m_picture->installEventFilter(this);

    m_version->setObjectName(QStringLiteral("lblversion"));
    m_version->setText(versionText(QUILLET_VERSION_MAJOR, QUILLET_VERSION_MINOR, QUILLET_VERSION_PATCH));
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_version->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(7.8);
    font.setBold(true);
    m_version->setFont(font);
    // 1680, 360, 3732 x 372 twips at 15 twips per pixel.
    m_version->setGeometry(112, 24, 249, 25);
    m_version->installEventFilter(this);
}

void frmAbout2::keyPressEvent(QKeyEvent *)
{
    hide();
    accept();
}

void frmAbout2::mousePressEvent(QMouseEvent *)
{
    hide();
    accept();
}

bool frmAbout2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        hide();
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAboutBox(QWidget *parent)
{
    frmAbout2 box(parent);
    box.exec();
}

} // namespace editor

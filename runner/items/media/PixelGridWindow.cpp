#include "runner/items/media/PixelGridWindow.h"

#include "platform/DeferredDeletion.h"
#include "runner/engine/ColourNumber.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace runner::items {

namespace {

constexpr int PictureSide = 300;

QPixmap explanation(const QString &text)
{
    QPixmap picture(PictureSide, PictureSide);
    picture.fill(QColor(0x1F, 0x3F, 0x9F));
    QPainter painter(&picture);
    painter.setPen(QColor(0xF0, 0xF0, 0xFF));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    painter.setFont(font);
    painter.drawText(QRect(16, 16, PictureSide - 32, PictureSide - 32), Qt::AlignCenter | Qt::TextWordWrap, text);
    return picture;
}

void placeTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                         Twips::toPixelsY(height));
}

} // namespace

PixelGridWindow::PixelGridWindow(const QString &formName, const QString &caption, const QString &labelFont,
                                 const QString &pictureText)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(formName);
    setWindowTitle(caption);
    resize(Twips::toPixelsX(Twips::DesignWidth), Twips::toPixelsY(Twips::DesignHeight));

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setFont(QFont(QStringLiteral("Tahoma"), 10.8));
    placeTwips(ok, 8280, 6720, 732, 372);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setAutoFillBackground(true);
    placeTwips(m_picture1, 150, 150, 9285, 6465);

    m_image1 = new QLabel(m_picture1);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(explanation(pictureText));
    m_image1->resize(PictureSide, PictureSide);

    const QFont designFont(labelFont, 10.8);
    for (int i = 0; i <= 15; ++i) {
        auto *label = new QLabel(m_picture1);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setText(QString::number(i == 0 ? 0 : 100 * (i <= 7 ? i : i - 7)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setFont(designFont);
        placeTwips(label, 120, 0, 972, 396);
        m_labels << label;
    }
    m_labels.first()->hide();
}

QLabel *PixelGridWindow::Label1(int index) const
{
    return m_labels.value(index);
}

void PixelGridWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        platform::DeferredDeletion::deleteLater(this);
}

void PixelGridWindow::Load(const QWidget *mainWindow)
{
    show();
    const PreferenceSet &preferences = Session().Preferences;
    QFont font = preferences.QuestionFont.toQFont();
    for (int i = 1; i <= 15; ++i) {
        QLabel *label = m_labels.at(i);
        label->setFont(font);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, ColourNumber::toColor(preferences.QuestionTextColour));
        label->setPalette(colours);
        const QSize size = label->size();
        // The label's top-left corner sits on its mark.
        if (i <= 7)
            label->setGeometry(0, 100 * i, size.width(), size.height());
        else
            label->setGeometry(100 * (i - 7), 0, size.width(), size.height());
    }
    QPalette picture = m_picture1->palette();
    picture.setColor(QPalette::Window, ColourNumber::toColor(preferences.QuestionBackColour));
    m_picture1->setPalette(picture);
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, Qt::black);
    setPalette(own);
    m_image1->move(200, 100);

    if (mainWindow) {
        // The main window's place comes first, whatever its state: without
        // a window manager a maximised window keeps the place it has, and
        // the help window must then cover the main window all the same,
        // not stay at its design size.
        if (!mainWindow->isMinimized())
            setGeometry(mainWindow->geometry());
        if (mainWindow->isMaximized())
            showMaximized();
        else
            setWindowState(mainWindow->windowState() & ~Qt::WindowMaximized);
    }
    raise();
    activateWindow();
}

fPixels::fPixels()
    : PixelGridWindow(QStringLiteral("fPixels"), QStringLiteral("Setting Location Points"), QStringLiteral("Arial"),
                      QStringLiteral("Screen locations depend on your display settings. The number guides show "
                                     "where media appear for given top (t) and left (l) codes. This picture "
                                     "sits at top 100 and left 200."))
{
}

fPixels2::fPixels2()
    : PixelGridWindow(QStringLiteral("fPixels2"), QStringLiteral(" Sizing Movies and Images"), QStringLiteral("Tahoma"),
                      QStringLiteral("Movies and pictures are shown at their own size unless width (w) and height "
                                     "(h) codes are given. This picture is 300 pixels wide and 300 pixels high; "
                                     "w and h enlarge or shrink it."))
{
}

} // namespace runner::items

#include "runner/items/choice/RatingScaleWindow.h"

#include "platform/Clock.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/ParameterLists.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/TextFunctions.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/AnswerTags.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/ItemControls.h"

#include <QApplication>

#include <cmath>
#include <exception>

namespace runner::items {

namespace {

QFont designFont(const char *family, double size)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(size);
    font.setBold(true);
    return font;
}

} // namespace

RatingScaleWindow::RatingScaleWindow(const QString &formName, const QString &boxName, bool firstLabelOffset,
                                     int questionLeft, const QRectF &image1, bool withWarning)
    : ChoiceWindow(formName)
{
    placeControl(Picture1(), QStringLiteral("Picture1"), 150, 150, 9285, 6465);
    if (QLabel *image = Image1())
        placeControl(image, QStringLiteral("Image1"), int(image1.x()), int(image1.y()), int(image1.width()),
                     int(image1.height()));
    m_question = addLabel(Picture1(), QStringLiteral("lQuestion"), questionLeft, 300, 8448, 6012);
    m_question->setFont(designFont("Times New Roman", 14.4));
    m_question->setAttribute(Qt::WA_TranslucentBackground);
    for (int i = 1; i <= MaxPoints; ++i) {
        const bool offset = firstLabelOffset && i == 1;
        QLabel *label = addLabel(Picture1(), ItemControls::arrayName(QStringLiteral("lText"), i), offset ? 912 : 900,
                                 offset ? 1728 : 1710 + 390 * (i - 1), offset ? 7992 : 7995, 300);
        label->setFont(designFont("Arial", 9.6));
        label->hide();
        m_labels[size_t(i)] = label;
    }
    m_dummy = addControl<QPushButton>(this, QStringLiteral("bDummy"), 510, 1830, 375, 375);
    m_dummy->setFont(designFont("Arial", 9));
    m_dummy->setFocusPolicy(Qt::NoFocus);
    m_dummy->hide();
    // The point buttons lie above the focus button, which neither hides them
    // nor takes their clicks. None takes the keyboard focus: every key goes
    // to the window's own handler, as the window previews all keys.
    for (int i = 1; i <= MaxPoints; ++i) {
        auto *button =
            addControl<QPushButton>(this, ItemControls::arrayName(boxName, i), 510, 1830 + 390 * (i - 1), 375, 375);
        button->setText(QString::number(i));
        button->setCheckable(boxName == u"chkResponse");
        button->setFont(designFont("Arial", 9.6));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { PointClicked(i); });
        m_buttons[size_t(i)] = button;
    }
    if (withWarning && Bar1()) {
        m_warning = new QLabel(QStringLiteral("10"), Bar1());
        placeControl(m_warning, QStringLiteral("lWarning"), 4704, 144, 492, 300);
        m_warning->setAlignment(Qt::AlignCenter);
        m_warning->setFrameShape(QFrame::Box);
        m_warning->setStyleSheet(QStringLiteral("color: white;"));
        m_warning->setFont(designFont("Arial", 9.6));
        m_warning->hide();
    }
}

void RatingScaleWindow::StartItem()
{
    m_itemStarted = false;
    WaitForOnset(item().Onset, [this] {
        lQuestion()->setText(item().Wording2);
        lQuestion()->show();
        m_itemStarted = true;
        TakeOnset();
        // The limit's ticks count from the onset of the item as shown.
        if (item().Duration > 0)
            StartTimeLimit([this] { TimeLimitTick(); });
        setFocus(Qt::OtherFocusReason);
    });
}

void RatingScaleWindow::UpdateCountdown(const QString &warning)
{
    if (!m_warning)
        return;
    const ItemRecord &record = item();
    const double now = platform::timeGetTime();
    const double onset = Session().ItemOnsetTime;
    const double seconds = NumberRules::LeadingNumber(warning);
    const double warningMs = NumberRules::RoundHalfEven(seconds * 1000);
    double spanBegins = 0;
    if (warningMs <= 1000) {
        if (record.Duration <= 29000)
            return;
        spanBegins = onset + record.Duration - 10000;
    } else {
        spanBegins = onset + record.Duration - warningMs;
    }
    if (now <= spanBegins)
        return;
    const double startValue = seconds > 0 ? seconds : 10;
    const double shown = qMax(0.0, startValue - 1 - std::floor((now - spanBegins) / 1000));
    m_warning->setText(NumberRules::NumberText(shown));
    m_warning->show();
    if (!m_countdownShown) {
        m_countdownShown = true;
        if (warningMs > 1000 || shown == 9)
            QApplication::beep();
    }
}

void RatingScaleWindow::LayoutRatingScale(int points, bool moveByLeft)
{
    ItemRecord &record = item();
    SessionState &session = Session();
    const double tx = Twips::perPixelX();
    const double ty = Twips::perPixelY();
    const int shown = qBound(0, points, MaxPoints);

    std::array<QRectF, MaxPoints + 1> button;
    std::array<QRectF, MaxPoints + 1> label;
    std::array<QString, MaxPoints + 1> caption;
    for (int i = 1; i <= MaxPoints; ++i) {
        button[size_t(i)] = twips(bResponse(i));
        label[size_t(i)] = twips(lText(i));
    }
    const QRectF stage = twips(Picture1());
    const bool horizontal = record.Width > 0;
    const double shift = record.Top != 0 ? record.Top * ty - button[1].top() : 0;
    const double gap = record.Spacing > 1 ? (record.Spacing - 1) * button[1].height() : 0;

    for (int i = 1; i <= shown; ++i) {
        QRectF &b = button[size_t(i)];
        QRectF &l = label[size_t(i)];
        QString text = record.TL[size_t(i)];
        AnswerTags::SubstituteTags(text);
        record.TL[size_t(i)] = text;
        caption[size_t(i)] = RemoveAll(QStringLiteral("<specify>"), text);
        lText(i)->show();
        bResponse(i)->setText(record.PL[size_t(i)]);
        bResponse(i)->show();
        if (!horizontal) {
            l.moveTop(l.top() + shift + gap * (i - 1));
            l.setHeight(l.height() + gap);
            b.moveTop(b.top() + shift + gap * (i - 1));
            if (moveByLeft && record.Left >= 1) {
                l.moveLeft(record.Left * tx + (l.left() - b.left()));
                b.moveLeft(record.Left * tx);
            }
        } else {
            const double width = record.Width * tx;
            const double cell = width / points;
            const double x0 = (stage.width() - width) / 2;
            b.moveTop(record.Top >= 1 ? record.Top * ty : button[1].top());
            b.moveLeft(x0 + cell * (i - 1) + cell / 2 + 10 * tx - b.width() / 2);
            l.moveTop(button[1].top() + button[1].height());
            l.setWidth(0.9 * cell);
            l.moveLeft(x0 + cell * (i - 1) + 0.05 * cell);
            l.setHeight(2 * l.width());
            lText(i)->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
    }

    for (int i = 1; i <= shown; ++i)
        caption[size_t(i)] = ExtractBraceValue(caption[size_t(i)], i);

    for (int i = 1; i <= shown; ++i) {
        QRectF &b = button[size_t(i)];
        QRectF &l = label[size_t(i)];
        QString rest;
        try {
            rest = ParseParameterList(caption[size_t(i)]);
        } catch (const std::exception &) {
            continue; // a list of more than ten pieces: the label stays as written
        }
        for (int k = 1; k <= session.ParameterPieceCount; ++k) {
            const QString piece = session.ParameterPieces[size_t(k)];
            if (piece.isEmpty())
                continue;
            const QChar code = piece.at(0).toLower();
            const double v = NumberRules::LeadingNumber(piece.mid(1));
            if (v <= 0)
                continue;
            if (code == u'w') {
                double dx = 0;
                if (horizontal)
                    l.moveLeft(l.left() + (v * tx - b.width()) / 2);
                if (record.Width == 0)
                    dx = v * tx - b.width();
                b.setWidth(v * tx);
                l.moveLeft(l.left() + dx);
            } else if (code == u'h') {
                double dy = 0;
                if (horizontal)
                    dy = v * ty - b.height();
                b.setHeight(v * ty);
                l.moveTop(l.top() + dy);
            } else if (code == u't') {
                const double dy = v * ty - b.top();
                b.moveTop(b.top() + dy);
                l.moveTop(l.top() + dy);
            } else if (code == u'l') {
                const double dx = v * tx - b.left();
                b.moveLeft(b.left() + dx);
                l.moveLeft(l.left() + dx);
            } else {
                continue;
            }
            caption[size_t(i)] = rest;
        }
    }

    for (int i = 1; i <= shown; ++i) {
        lText(i)->setText(caption[size_t(i)]);
        setTwips(lText(i), label[size_t(i)]);
        setTwips(bResponse(i), button[size_t(i)]);
        bResponse(i)->raise();
    }

    QRectF dummy = twips(bDummy());
    if (dummy.height() > button[1].height())
        dummy.setHeight(button[1].height());
    if (dummy.width() > button[1].width())
        dummy.setWidth(button[1].width());
    dummy.moveTopLeft(button[1].topLeft());
    setTwips(bDummy(), dummy);
    bDummy()->show();
    bDummy()->lower();
}

} // namespace runner::items

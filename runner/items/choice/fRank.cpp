#include "runner/items/choice/fRank.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/ColourNumber.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/RandomSource.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/ItemControls.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace runner::items {

namespace {

bool isPictureName(const QString &label)
{
    const QString end = label.right(4).toLower();
    return end == u".jpg" || end == u".gif" || end == u".bmp" || end == u".ico";
}

} // namespace

fRank::fRank() : ChoiceWindow(QStringLiteral("fRank"))
{
    placeControl(Picture1(), QStringLiteral("Picture1"), 150, 150, 9285, 6468);
    m_shape = addControl<QFrame>(Picture1(), QStringLiteral("Shape2"), 4560, 0, 4812, 6492);
    m_shape->setAutoFillBackground(true);
    m_label2 = addLabel(Picture1(), QStringLiteral("Label2"), 4560, 120, 4692, 372);
    m_label3 = addLabel(Picture1(), QStringLiteral("Label3"), 4560, 6000, 4692, 372);
    for (QLabel *caption : {m_label2, m_label3})
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_question = addLabel(Picture1(), QStringLiteral("lQuestion"), 300, 300, 8448, 6012);
    m_question->hide();
    for (int k = 1; k <= TextLabels; ++k) {
        QLabel *label = addLabel(Picture1(), ItemControls::arrayName(QStringLiteral("Label1"), k), 0, 0, 1215, 375);
        label->setFrameShape(QFrame::Box);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(false);
        label->setAutoFillBackground(true);
        label->setCursor(Qt::OpenHandCursor);
        label->installEventFilter(this);
        label->hide();
        m_texts[size_t(k)] = label;
    }
    for (int k = 1; k <= MaxOptions; ++k) {
        QLabel *picture = addLabel(Picture1(), ItemControls::arrayName(QStringLiteral("Image2"), k), 0, 0, 612, 612);
        picture->setFrameShape(QFrame::Box);
        picture->setCursor(Qt::OpenHandCursor);
        picture->installEventFilter(this);
        picture->hide();
        m_pictures[size_t(k)] = picture;
    }
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setTimerType(Qt::PreciseTimer);
    m_timer2->setInterval(100);
    connect(m_timer2, &QTimer::timeout, this, &fRank::Timer2_Timer);
}

QLabel *fRank::option(int k) const
{
    if (k < 1 || k > MaxOptions)
        return nullptr;
    return m_pictureMode ? Image2(k) : Label1(k);
}

void fRank::Load()
{
    ItemRecord &record = item();
    m_pictureMode = isPictureName(record.TL[1]);
    if (record.ParVal == u"?") {
        platform::MsgBox(QStringLiteral("The current ranking item has no parameter value. ") +
                             QStringLiteral("Edit the current questionnaire and add a parameter value for this ") +
                             QStringLiteral("item.  For example, a value of (p5) would result in 5 ranking options."),
                         platform::Msg::OkOnly | platform::Msg::Information);
        // The item's own skip target: an earlier item's answer has no say here.
        EndItem(record.SkipTo);
        return;
    }
    m_optionFontSize = 0;
    m_optionCount = 0;
    m_optionSpacing = 20;
    m_orderChanged = false;
    m_spacingPending = true;

    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    BuildItemToolbar(true);
    // The column is filled with the answers' background colour, which the
    // default preferences share with the window's: its outline, in the
    // answers' text colour, shows the participant where to drop the options.
    m_shape->setFrameShape(QFrame::Box);
    m_shape->setFrameShadow(QFrame::Plain);
    m_shape->setLineWidth(2);
    QPalette outline = m_shape->palette();
    outline.setColor(QPalette::WindowText, ColourNumber::toColor(Session().Preferences.ResponseTextColour));
    m_shape->setPalette(outline);

    const QString caption = m_question->text();
    const qsizetype equals = caption.indexOf(u'=');
    const qsizetype comma = equals >= 0 ? caption.indexOf(u',', equals) : -1;
    if (equals >= 0 && comma > equals + 1 && caption.size() > comma + 2) {
        m_label3->setText(caption.mid(equals + 1, comma - equals - 1).trimmed());
        m_label2->setText(caption.mid(comma + 1).trimmed());
        m_question->setText(caption.left(equals).trimmed());
    }
    if (record.Spacing > 0)
        m_optionFontSize = record.Spacing;

    PlaceItemForm();
    ShowItem();
    TakeOnset();
    m_timer2->start();

    // An item time limit does not apply to a ranking.
    m_optionSpacing = 20;
    m_optionCount = qBound(0, int(NumberRules::LeadingNumber(record.ParVal)), int(MaxOptions));
    for (int k = 1; k <= m_optionCount; ++k) {
        const QString text = record.TL[size_t(k)];
        m_entries[size_t(k)].Text = (text.isEmpty() || text == u"none") ? QStringLiteral("<missing label>") : text;
    }
    std::array<bool, MaxOptions + 1> drawn{};
    RandomSource &random = RandomSource::instance();
    for (int i = 1; i <= m_optionCount; ++i) {
        int k = 0;
        do
            k = int(random.next() * float(m_optionCount)) + 1;
        while (k < 1 || k > m_optionCount || drawn[size_t(k)]);
        drawn[size_t(k)] = true;
        m_entries[size_t(i)].StartOption = k;
    }
    if (!m_pictureMode) {
        const PreferenceFont &font = Session().Preferences.ResponseFont;
        for (int i = 1; i <= m_optionCount; ++i) {
            if (record.Width >= 1) {
                Label1(i)->setWordWrap(true);
                Label1(i)->setFixedWidth(record.Width);
            }
            QLabel *label = Label1(m_entries[size_t(i)].StartOption);
            QFont qfont = font.toQFont();
            if (m_optionFontSize > 0)
                qfont.setPointSizeF(m_optionFontSize);
            label->setFont(qfont);
        }
    }
}

void fRank::Timer2_Timer()
{
    // The first layout waits until the window stands placed on the screen.
    if (m_laidOut || isUnloaded() || !isVisible())
        return;
    m_laidOut = true;
    double stackHeight = 0;
    for (int i = 1; i <= m_optionCount; ++i) {
        const int k = m_entries[size_t(i)].StartOption;
        QLabel *control = option(k);
        if (m_pictureMode) {
            const QString file = platform::PathHelper::resolve(platform::PathHelper::join(
                platform::PathHelper::toNative(Session().Identity.ExperimentFolder), m_entries[size_t(k)].Text));
            QPixmap picture(file);
            if (!picture.isNull()) {
                control->setPixmap(picture);
                control->resize(picture.size() + QSize(2, 2));
            }
        } else {
            control->setText(u' ' + m_entries[size_t(k)].Text + u' ');
            if (control->wordWrap())
                control->setFixedHeight(control->heightForWidth(control->width()));
            else
                control->adjustSize();
        }
        control->show();
        control->raise();
        stackHeight += twips(control).height() + m_optionSpacing;
    }
    const QRectF stage = twips(Picture1());
    const double stackTop = stage.height() / 2 - stackHeight / 2;
    double offset = 0;
    for (int i = 1; i <= m_optionCount; ++i) {
        QLabel *control = option(m_entries[size_t(i)].StartOption);
        QRectF rect = twips(control);
        rect.moveTop(stackTop + offset);
        offset += rect.height() + m_optionSpacing;
        rect.moveLeft((stage.width() / 2 - rect.width()) / 2);
        setTwips(control, rect);
    }
    const QString wording = m_question->text().trimmed();
    if (!wording.isEmpty())
        platform::MsgBox(m_question->text(), platform::Msg::OkOnly, QString());
    m_timer2->stop();
}

bool fRank::eventFilter(QObject *watched, QEvent *event)
{
    if (isUnloaded())
        return ChoiceWindow::eventFilter(watched, event);
    int k = 0;
    for (int i = 1; i <= m_optionCount && !k; ++i)
        if (option(i) == watched)
            k = i;
    if (!k)
        return ChoiceWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = k;
            Press(k, mouse->position());
            return true;
        }
    } else if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->buttons() & Qt::LeftButton) && m_dragging == k) {
            Drag(k, mouse->position());
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_dragging = 0;
    }
    return ChoiceWindow::eventFilter(watched, event);
}

void fRank::Press(int k, const QPointF &at)
{
    if (responseTime(k) == 0)
        StoreResponseTime(SinceOnset(), k);
    if (m_spacingPending) {
        m_optionSpacing = NumberRules::RoundHalfEven(double(height()) / 600.0 * m_optionSpacing);
        m_spacingPending = false;
    }
    m_press = at;
    option(k)->raise();
}

void fRank::Drag(int k, const QPointF &at)
{
    QLabel *control = option(k);
    QPoint position = control->pos();
    position.rx() += qRound(at.x() - m_press.x());
    const int top = position.y() + qRound(at.y() - m_press.y());
    if (top > 0)
        position.ry() = top;
    control->move(position);
    m_orderChanged = true;
}

void fRank::Bar1_ButtonDown(const QString &button, const QString &index)
{
    Q_UNUSED(index);
    if (isUnloaded())
        return;
    PlayClick();
    if (button == u"Continue") {
        Continue();
    } else if (button == u"GoBack") {
        EndItemGoBack();
    } else if (button == u"Instruct") {
        platform::MsgBox(m_question->text(), platform::Msg::OkOnly, QString());
    }
}

void fRank::Continue()
{
    SessionState &s = Session();
    for (int k = 1; k <= m_optionCount; ++k) {
        if (option(k)->x() < m_shape->x()) {
            platform::MsgBox(s.Message(118), platform::Msg::OkOnly | platform::Msg::Information, s.Message(111));
            return;
        }
    }
    if (m_orderChanged) {
        Tidy();
        if (!s.Message(119).isEmpty()) {
            platform::MsgBox(s.Message(119), platform::Msg::OkOnly | platform::Msg::Question, s.Message(111));
            m_orderChanged = false;
            return;
        }
    }
    for (int k = 1; k <= m_optionCount; ++k)
        StoreResponseValue(m_entries[size_t(k)].Rank, k);
    EndItem(item().SkipTo);
}

void fRank::Tidy()
{
    // Options in the order of their tops; equal tops by option number.
    std::vector<std::pair<int, int>> order;
    double stackHeight = 0;
    for (int k = 1; k <= m_optionCount; ++k) {
        const QRectF rect = twips(option(k));
        order.emplace_back(qRound(rect.top()), k);
        stackHeight += rect.height() + m_optionSpacing;
    }
    std::sort(order.begin(), order.end());
    const QRectF stage = twips(Picture1());
    const QRectF column = twips(m_shape);
    const double stackTop = stage.height() / 2 - stackHeight / 2;
    double offset = 0;
    for (size_t j = 0; j < order.size(); ++j) {
        const int k = order[j].second;
        m_entries[size_t(k)].Rank = int(j) + 1;
        QRectF rect = twips(option(k));
        rect.moveTop(stackTop + offset);
        offset += rect.height() + m_optionSpacing;
        rect.moveLeft(column.left() + (column.width() - rect.width()) / 2);
        setTwips(option(k), rect);
    }
}

void fRank::KeyDown(int &keyCode, int shift)
{
    if (keyCode == VirtualKey::Right) {
        ChoiceWindow::KeyDown(keyCode, shift);
        return;
    }
    if (shift != 0 || SinceOnset() < 200)
        return;
    if (PressBarKey(keyCode, QStringLiteral("1")))
        keyCode = 0;
}

} // namespace runner::items

#include "runner/items/framework/ItemWindow.h"

#include "platform/Clock.h"
#include "runner/engine/ResponseStore.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/AnswerTags.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/HtmlPanes.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/framework/ItemMedia.h"
#include "runner/items/framework/ItemPlacement.h"
#include "runner/items/framework/ItemPreparation.h"
#include "runner/items/framework/ItemPresentation.h"
#include "runner/items/framework/ItemStartActions.h"
#include "runner/items/framework/ItemToolbar.h"
#include "runner/items/framework/ItemWindowFactory.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QTimer>

namespace runner::items {

Q_LOGGING_CATEGORY(lcItemWindow, "sorvanta.itemwindow")
// Off by default; its debug lines say when an item is on the screen (for drivers of real runs).
Q_LOGGING_CATEGORY(lcItemShown, "sorvanta.items", QtInfoMsg)

namespace {
constexpr int BarHeightTwips = 600;
} // namespace

ItemWindow::ItemWindow(const QString &formName, int parts, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(formName);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(Twips::toPixelsX(Twips::DesignWidth), Twips::toPixelsY(Twips::DesignHeight));
    if (parts & WithPicture1) {
        auto *picture = new QFrame(this);
        picture->setObjectName(QStringLiteral("Picture1"));
        picture->setFrameShape(QFrame::NoFrame);
        picture->setGeometry(0, 0, width(), height());
        picture->setFocusPolicy(Qt::NoFocus);
        m_picture1 = picture;
        if (parts & WithImage1) {
            m_image1 = new QLabel(picture);
            m_image1->setObjectName(QStringLiteral("Image1"));
            m_image1->setGeometry(0, 0, 0, 0);
            m_image1->hide();
        }
    }
    if (parts & WithBar1) {
        m_bar1 = new ItemButtonBar(this);
        m_bar1->setGeometry(0, height() - Twips::toPixelsY(BarHeightTwips), width(), Twips::toPixelsY(BarHeightTwips));
        connect(m_bar1, &ItemButtonBar::ButtonDown, this,
                [this](const QString &name) { Bar1_ButtonDown(name, QString()); });
    }
}

ItemWindow::~ItemWindow() = default;

void ItemWindow::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    FormUnload();
    if (m_timer1)
        m_timer1->stop();
    m_afterOnset.clear();
    // The picture stays until the next item window is mapped over it (or the
    // event loop comes round without one): the participant never sees the
    // session window flash between two items. The caller may be one of this
    // window's own handlers: the object goes with the event loop (after the
    // next item's first frame), never here.
    ItemPresentation::instance().Retire(this);
}

void ItemWindow::SetTimer1Enabled(bool enabled)
{
    if (!m_timer1)
        return;
    if (enabled)
        m_timer1->start();
    else
        m_timer1->stop();
}

void ItemWindow::AddHtmlPane(int left, int top, int width, int height, const QString &pageFile)
{
    QString file = pageFile;
    const qint16 before = HtmlPanes::HtmlPaneCount();
    HtmlPanes::addPane(this, FrameworkSession::experimentFolder(), left, top, width, height, file);
    // A background page lies behind the item's wording and controls, above
    // a background picture only; screen-sized, it would hide them all.
    const QList<QPointer<QWidget>> boxes = HtmlPanes::HtmlPaneBoxes();
    if (HtmlPanes::HtmlPaneCount() > before && !boxes.isEmpty() && boxes.last()) {
        boxes.last()->lower();
        if (m_image1)
            m_image1->lower();
    }
}

void ItemWindow::SetActiveItemForm()
{
    FrameworkSession::setActiveItemForm(this);
}

void ItemWindow::PrepareItemForm()
{
    ItemPreparation::PrepareItemForm();
}

void ItemWindow::StartItemMedia()
{
    ItemMedia::StartItemMedia();
}

void ItemWindow::BuildItemToolbar(bool showContinue)
{
    ItemToolbar::BuildItemToolbar(showContinue);
}

void ItemWindow::ShowDelayedContinue()
{
    ItemToolbar::ShowDelayedContinue();
}

void ItemWindow::PlaceItemForm()
{
    ItemPlacement::PlaceItemForm();
}

QString ItemWindow::SubstituteTags(QString &text)
{
    return AnswerTags::SubstituteTags(text);
}

QLabel *ItemWindow::addLabel(QWidget *container, const QString &name, int left, int top, int width, int height,
                             const QString &caption)
{
    auto *label = addControl<QLabel>(container, name, left, top, width, height);
    // Item texts are shown as written, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(caption);
    return label;
}

void ItemWindow::placeControl(QWidget *control, const QString &name, int left, int top, int width, int height)
{
    control->setObjectName(name);
    control->setGeometry(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                         Twips::toPixelsY(height));
}

void ItemWindow::setSubstitutedCaption(QLabel *label, const QString &rawText)
{
    if (!label)
        return;
    QString text = rawText;
    AnswerTags::Insertions insertions;
    AnswerTags::SubstituteTags(text, &insertions);
    label->setText(text);
    AnswerTags::markResearcherText(label, text, insertions);
}

QTimer *ItemWindow::createTimer1(int intervalMs)
{
    if (!m_timer1) {
        m_timer1 = new QTimer(this);
        m_timer1->setObjectName(QStringLiteral("Timer1"));
        m_timer1->setTimerType(Qt::PreciseTimer);
    }
    m_timer1->setInterval(intervalMs);
    return m_timer1;
}

void ItemWindow::ShowItem()
{
    show();
    raise();
    // On the stage: the stage comes up with it.
    if (QWidget *top = window(); top != this) {
        top->show();
        top->raise();
    }
    // The keys go to the window in front; asking the display server again
    // for the window that has them already costs a round trip.
    if (!window()->windowHandle() || QGuiApplication::focusWindow() != window()->windowHandle())
        activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Mapped above the window of the item before, which may go now.
    ItemPresentation::instance().HideRetired();
}

void ItemWindow::TakeOnset()
{
    Session().ItemOnsetTime = platform::timeGetTime();
    m_onsetPending = true;
    const unsigned request = ++m_onsetRequest;
    ItemPresentation::instance().WhenPresented(this, [this, request](std::uint32_t onset) {
        if (m_unloaded || request != m_onsetRequest)
            return;
        Session().ItemOnsetTime = onset;
        m_onsetPending = false;
        qCDebug(lcItemShown) << objectName() << "on the screen";
        // The item's marker goes out with the frame that shows the item.
        ItemStartActions::sendPendingMarker();
        // While the participant looks at this item, the next window of its
        // kind is made (once the event loop is free).
        QTimer::singleShot(0, [name = objectName()] {
            if (ItemWindowFactory *factory = ItemWindowFactory::lastUsed())
                factory->BuildSpare(name);
        });
        std::vector<std::function<void()>> waiting;
        waiting.swap(m_afterOnset);
        for (const auto &then : waiting) {
            if (m_unloaded)
                return;
            then();
        }
    });
}

void ItemWindow::AfterOnset(std::function<void()> then)
{
    if (!then || m_unloaded)
        return;
    if (m_onsetPending)
        m_afterOnset.push_back(std::move(then));
    else
        then();
}

std::uint32_t ItemWindow::InputEventTime() const
{
    return ItemPresentation::instance().InputEventTime();
}

qint32 ItemWindow::StampedResponseTime()
{
    return ResponseStore::stampedTime();
}

qint32 ItemWindow::SinceOnset() const
{
    return ResponseStore::sinceOnset(InputEventTime());
}

qint32 ItemWindow::ResponseTimeAt(std::uint32_t moment)
{
    return ResponseStore::sinceOnset(moment);
}

qint32 ItemWindow::TakeResponseTime()
{
    SessionState &session = Session();
    session.ResponseStamp = InputEventTime();
    return StampedResponseTime();
}

bool ItemWindow::StoreResponse(const QVariant &answer, qint32 responseTime, int column)
{
    const SessionState &session = Session();
    const int col = column > 0 ? column : session.ResponseColumn;
    const int questionnaire = session.CurrentQuestionnaire;
    const int item = session.CurrentItem;
    if (!ResponseStore::store(questionnaire, item, col, answer, responseTime)) {
        qCWarning(lcItemWindow) << objectName() << "answer outside the response stores at" << questionnaire << item
                                << col;
        return false;
    }
    return true;
}

bool ItemWindow::StoreResponseValue(const QVariant &answer, int column)
{
    const SessionState &session = Session();
    return ResponseStore::storeAnswer(session.CurrentQuestionnaire, session.CurrentItem,
                                      column > 0 ? column : session.ResponseColumn, answer);
}

bool ItemWindow::StoreResponseTime(qint32 responseTime, int column)
{
    const SessionState &session = Session();
    return ResponseStore::storeTime(session.CurrentQuestionnaire, session.CurrentItem,
                                    column > 0 ? column : session.ResponseColumn, responseTime);
}

void ItemWindow::EndItem(const QString &skipTarget)
{
    FrameworkServices::instance().ShowSessionWindow();
    Unload();
    Session().SkipTarget = skipTarget;
    callSequencer();
}

void ItemWindow::EndItemGoBack()
{
    FrameworkServices::instance().ShowSessionWindow();
    Unload();
    SessionState &session = Session();
    session.GoBackRequest = -1;
    session.SkipTarget = QStringLiteral("none");
    callSequencer();
}

void ItemWindow::callSequencer()
{
    FrameworkServices &services = FrameworkServices::instance();
    if (FrameworkSession::currentItem() > 0)
        services.NextQuestion();
    else
        services.NextFile();
}

bool ItemWindow::ButtonKeyReady(const QString &button) const
{
    return SinceOnset() >= 200 && m_bar1 && m_bar1->ButtonState(button) == 0;
}

bool ItemWindow::PressBarKey(int keyCode, const QString &index)
{
    const QString button = keyCode == VirtualKey::Space  ? QStringLiteral("Continue")
                           : keyCode == VirtualKey::Back ? QStringLiteral("GoBack")
                                                         : QString();
    if (button.isEmpty() || !ButtonKeyReady(button))
        return false;
    Bar1_ButtonDown(button, index);
    return true;
}

bool ItemWindow::PressBarKey(int keyCode, int shift, const QString &index, BarKeys keys)
{
    if (keys == BarKeys::ContinueAndGoBack && keyCode == VirtualKey::Space &&
        ButtonKeyReady(QStringLiteral("Continue"))) {
        Bar1_ButtonDown(QStringLiteral("Continue"), index);
        return true;
    }
    const bool goBack = (keyCode == VirtualKey::Back && ButtonKeyReady(QStringLiteral("GoBack"))) ||
                        (keyCode == VirtualKey::Left && (shift & VirtualKey::Ctrl) &&
                         FrameworkSession::currentItem() > 1 && SinceOnset() >= 200);
    if (!goBack)
        return false;
    Bar1_ButtonDown(QStringLiteral("GoBack"), index);
    return true;
}

void ItemWindow::BarKeysOnly(int &keyCode, int shift, const QString &index)
{
    if (keyCode == VirtualKey::Right)
        ItemWindow::KeyDown(keyCode, shift);
    else if (shift == 0)
        PressBarKey(keyCode, index);
}

bool ItemWindow::KeysIgnored() const
{
    const ItemRecord *record = FrameworkSession::currentRecord();
    return record && record->Variables == -1;
}

void ItemWindow::KeyDown(int &keyCode, int shift)
{
    if (keyCode == VirtualKey::Right) {
        SetActiveItemForm();
        FrameworkServices::instance().HandleExperimenterKeys(keyCode, shift);
    }
}

void ItemWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_unloaded || KeysIgnored()) {
        event->accept();
        return;
    }
    int keyCode = VirtualKey::code(event);
    const int shift = VirtualKey::shiftMask(event->modifiers());
    if (keyCode == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    try {
        KeyDown(keyCode, shift);
    } catch (const RoutineError &error) {
        qCWarning(lcItemWindow) << objectName() << "key handler failed:" << error.number() << error.description();
    }
    event->accept();
}

bool ItemWindow::event(QEvent *event)
{
    if (!ItemPresentation::IsTimedInput(event->type()))
        return QWidget::event(event);
    ItemPresentation::InputScope input(static_cast<const QInputEvent *>(event));
    return QWidget::event(event);
}

bool ItemWindow::focusNextPrevChild(bool next)
{
    if (isWindow())
        return QWidget::focusNextPrevChild(next);
    // On the stage the focus chain runs on through the stage and the window
    // itself; a window of its own is never its own tab stop.
    QWidget *from = focusWidget() ? focusWidget() : this;
    for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w != this && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) &&
            w->isEnabled() && !w->focusProxy()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void ItemWindow::closeEvent(QCloseEvent *event)
{
    if (m_unloaded)
        event->accept();
    else
        event->ignore();
}

} // namespace runner::items

#include "runner/items/framework/testing/ScriptedItemWindow.h"

#include "platform/Clock.h"
#include "platform/DeferredDeletion.h"
#include "runner/engine/ExperimenterKeys.h"
#include "runner/engine/ResponseStore.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/fMain.h"
#include "runner/items/framework/testing/ScriptedItemWindowFactory.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace runner::items {

ScriptedItemWindow::ScriptedItemWindow(const QString &formName, ScriptedItemWindowFactory &factory)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_formName(formName), m_factory(factory),
      m_picture1(new QWidget(this)), m_image1(new QLabel(m_picture1))
{
    setObjectName(formName);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(0, 0, 640, 480);
    m_image1->setObjectName(QStringLiteral("Image1"));
    resize(640, 480);
}

ScriptedItemWindow::~ScriptedItemWindow()
{
    if (m_modalLoop)
        m_modalLoop->quit();
}

void ScriptedItemWindow::Load()
{
    SessionState &s = Session();
    // The on-line rating window uses none of the framework, so it is never
    // the window the experimenter keys or the time limit act on.
    if (m_formName != u"fOnLine") {
        s.ActiveItemForm = this;
        s.CurrentItemForm = this;
    }
    m_item = s.CurrentItem;
    m_questionnaire = s.CurrentQuestionnaire;
    m_column = s.ResponseColumn;

    ScriptedItemWindowFactory::LoadRecord record;
    record.form = m_formName;
    record.item = s.CurrentItem;
    record.position = s.ItemPosition;
    record.skipTarget = s.SkipTarget;
    record.onLineActive = s.OnLineRatingActive;
    if (s.CurrentItem > 0 && s.CurrentItem < s.ItemTable.size())
        record.name = s.ItemTable.at(s.CurrentItem).VarName;
    else if (s.CurrentFileEntry >= 0 && s.CurrentFileEntry < s.FileList.size())
        record.name = s.FileList.at(s.CurrentFileEntry).File;
    if (m_formName == u"fImage")
        record.input = s.ImageFile;
    else if (m_formName == u"fHtml")
        record.input = s.PageFile;
    else if (m_formName == u"fSound")
        record.input = s.SoundFile;
    else if (m_formName == u"fExecutable")
        record.input = s.ProgramFile + u' ' + s.ProgramParameters;
    else if (m_formName == u"fDocument")
        record.input = s.DocumentFile;
    m_factory.loads.append(record);
    m_factory.setCurrent(this);

    show();
    s.ItemOnsetTime = platform::timeGetTime();

    if (m_formName == u"fOnLine") {
        // The rating window stays over the item that follows it.
        s.OnLineRatingActive = -1;
        s.OnLineRatingCloseAt = qint16(s.ItemPosition + 2);
        if (fMain *window = fMain::instance())
            window->NextQuestion();
        return;
    }
    const Reply reply = m_factory.replyFor(record.name);
    if (m_factory.answerAtOnce && !reply.stayOpen)
        QTimer::singleShot(0, this, [this, reply] { Answer(reply); });
}

void ScriptedItemWindow::ShowModal()
{
    Load();
    if (m_unloaded)
        return;
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
    m_modalLoop = nullptr;
}

void ScriptedItemWindow::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    hide();
    if (m_modalLoop)
        m_modalLoop->quit();
    platform::DeferredDeletion::deleteLater(this);
}

void ScriptedItemWindow::Answer(const Reply &reply)
{
    if (m_unloaded || m_answered)
        return;
    m_answered = true;
    SessionState &s = Session();
    s.ResponseStamp = s.ItemOnsetTime + std::uint32_t(reply.responseTime);
    if (m_item > 0) {
        ResponseStore::store(m_questionnaire, m_item, m_column, reply.value, reply.responseTime);
        if (reply.goBack) {
            s.GoBackRequest = -1;
            s.SkipTarget = QStringLiteral("none");
        } else if (m_item < s.ItemTable.size()) {
            s.SkipTarget = reply.skipTarget.isNull() ? s.ItemTable.at(m_item).SkipTo : reply.skipTarget;
        }
    }
    finish();
}

void ScriptedItemWindow::finish()
{
    const bool itemLevel = m_item > 0;
    Unload();
    if (fMain *window = fMain::instance()) {
        if (itemLevel)
            window->NextQuestion();
        else
            window->NextFile();
    }
}

void ScriptedItemWindow::Bar1_ButtonDown(const QString &button, const QString &index)
{
    // The questionnaire's time limit ("0") takes an empty essay as one blank.
    if (button == u"Continue" && (!m_essayText.isEmpty() || index == u"0")) {
        Reply reply;
        reply.value = m_essayText.isEmpty() ? QStringLiteral(" ") : m_essayText;
        Answer(reply);
    }
}

void ScriptedItemWindow::keyPressEvent(QKeyEvent *event)
{
    if (VirtualKey::code(event) != VirtualKey::Right || m_formName == u"fOnLine")
        return;
    Session().ActiveItemForm = this;
    qint16 keyCode = VirtualKey::Right;
    qint16 shift = qint16(VirtualKey::shiftMask(event->modifiers()));
    HandleExperimenterKeys(keyCode, shift);
}

} // namespace runner::items

#include "runner/items/framework/fMain.h"

#include "platform/Clock.h"
#include "platform/DeferredDeletion.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/TextCodec.h"
#include "runner/engine/ColourNumber.h"
#include "runner/engine/DataOutputServices.h"
#include "runner/engine/DeviceServices.h"
#include "runner/engine/ErrorTrap.h"
#include "runner/engine/ExperimenterKeys.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/FileSequencer.h"
#include "runner/engine/ItemSequencer.h"
#include "runner/engine/MessageLoader.h"
#include "runner/engine/RandomSource.h"
#include "runner/engine/SessionEnd.h"
#include "runner/engine/SessionShell.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/engine/VirtualKey.h"
#include "runner/items/framework/BackgroundMedia.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/ItemWindowFactory.h"

#include <QDebug>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace runner::items {

namespace {

QString experimentFile(const QString &name)
{
    return Session().Identity.ExperimentFolder + u'\\' + name;
}

} // namespace

fMain *fMain::LoadSessionWindow(ItemWindowFactory *factory)
{
    if (fMain *loaded = instance())
        loaded->UnloadSessionWindow();
    auto *window = new fMain(factory ? factory : &ItemWindowFactory::instance());
    setCurrent(window);
    window->Load();
    return window;
}

fMain *fMain::instance()
{
    // The session window the engine knows is this one: fMain is the runner's.
    return static_cast<fMain *>(current());
}

fMain::fMain(ItemWindowFactory *factory)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_factory(factory), m_files(new FileSequencer(*this)),
      m_items(new ItemSequencer(*this))
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("Sorvanta_Main"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(Twips::toPixelsX(Twips::DesignWidth), Twips::toPixelsY(Twips::DesignHeight));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setGeometry(Twips::toPixelsX(150), Twips::toPixelsY(150), Twips::toPixelsX(9285),
                            Twips::toPixelsY(6465));
    m_picture1->setEnabled(false);
    m_picture1->setAutoFillBackground(true);
    m_image1 = new QLabel(m_picture1);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setEnabled(false);
    m_image1->resize(0, 0);

    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer2.setTimerType(Qt::PreciseTimer);
    m_timer2.setInterval(1000);
    connect(&m_timer2, &QTimer::timeout, this, &fMain::Timer2_Timer);
    m_tachyraTimer.setObjectName(QStringLiteral("TachyraTimer"));
    m_tachyraTimer.setTimerType(Qt::PreciseTimer);
    m_tachyraTimer.setInterval(2000);
    connect(&m_tachyraTimer, &QTimer::timeout, this, [this] { m_files->TachyraTimer_Timer(); });
}

fMain::~fMain()
{
    delete m_items;
    delete m_files;
}

QWidget *fMain::Picture1()
{
    return m_picture1;
}

QLabel *fMain::Image1()
{
    return m_image1;
}

void fMain::Load()
{
    SessionState &s = Session();
    ErrorTrap::quiet([&] { s.SessionWindowHandle = this; });
    ErrorTrap::quiet([&] { lower(); });
    ErrorTrap::quiet([&] {
        if (FileExists(experimentFile(QStringLiteral("comport.txt"))) != 0)
            DeviceServices::instance().LoadComPortWindow();
    });
    ErrorTrap::quiet([&] {
        QString styles = experimentFile(QStringLiteral("sv.styles.txt"));
        if (FileExists(styles) == 0)
            styles = platform::PathHelper::programPath(QStringLiteral("\\styles\\sv.styles.txt"));
        if (FileExists(styles) == 0)
            return;
        QStringList lines;
        if (!platform::TextCodec::readLines(platform::PathHelper::resolve(styles), lines))
            return;
        s.WebStyleText.clear();
        for (const QString &line : std::as_const(lines))
            s.WebStyleText += line + u'\n';
    });
    ErrorTrap::quiet([&] {
        s.MissingValueCode.clear();
        const QString missing = experimentFile(QStringLiteral("missing.txt"));
        QStringList lines;
        if (FileExists(missing) == 0 || !platform::TextCodec::readLines(platform::PathHelper::resolve(missing), lines))
            lines.clear();
        s.MissingValueCode = MissingValueCode(lines);
    });
    m_timer2.start();
}

void fMain::Unload()
{
    // Closing the session window through the experimenter keys keeps it:
    // its sequencers are called right after, and the session lives on in it.
}

void fMain::UnloadSessionWindow()
{
    m_timer2.stop();
    m_tachyraTimer.stop();
    DeviceServices::instance().RemoveCopyDataHook();
    if (current() == this)
        setCurrent(nullptr);
    hide();
    platform::DeferredDeletion::deleteLater(this);
}

bool fMain::LoadForm(const QString &formName, bool modal, QPointer<QObject> *created)
{
    ItemForm *form = m_factory->create(formName);
    if (!form) {
        // Every item kind has its window: a name without one is a kind that
        // the document names and this program does not know. The
        // experimenter is told, and the item or file is skipped.
        qWarning().noquote() << "Sorvanta: no item window" << formName << "exists; the item is skipped.";
        platform::MsgBox(u"The document names an item kind that Sorvanta does not know (no item window '" + formName +
                             u"' exists).  This item will be skipped.",
                         platform::Msg::OkOnly | platform::Msg::Exclamation, QString());
        return false;
    }
    if (created)
        *created = form->formWidget();
    if (modal)
        form->ShowModal();
    else
        form->Load();
    return true;
}

void fMain::StartExperiment()
{
    SessionState &s = Session();
    SessionShell::instance().LoadPreferences(QString());
    if (s.Preferences.DisableSystemKeys)
        s.SystemKeysPrevious = 0; // full-screen frameless windows stand in for locked task-switching keys
    ErrorTrap::quiet([] { RandomSource::instance().seedFromClock(); });

    ErrorTrap::quiet([&] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
        setAutoFillBackground(true);
        QPalette stage = m_picture1->palette();
        stage.setColor(QPalette::Window, ColourNumber::toColor(s.Preferences.QuestionBackColour));
        m_picture1->setPalette(stage);
    });
    ErrorTrap::quiet([&] { WriteCurrentSubjectInfo(); });
    // A session without questionnaires never writes its question-order
    // texts; they must not run on into the next session's record.
    s.FileOrderText.clear();
    s.ItemOrderText.clear();
    ErrorTrap::quiet([&] {
        if (s.ResponsesXLSActive == -1)
            DataOutputServices::instance().LoadResponsesXLS();
    });
    ErrorTrap::quiet([&] {
        // The session window takes the main window's place, as every item window does.
        s.ActiveItemForm = this;
        s.CurrentItemForm = this;
        const MainWindowGeometry &g = s.Geometry;
        if (g.Width > 0 && g.Height > 0)
            setGeometry(Twips::toPixelsX(g.Left), Twips::toPixelsY(g.Top), Twips::toPixelsX(g.Width),
                        Twips::toPixelsY(g.Height));
        m_picture1->setGeometry(0, 0, width(), height());
    });
    ErrorTrap::quiet([&] { s.AnswerCount = 0; });
    ErrorTrap::quiet([&] {
        SessionShell::instance().SetStatusBarVisible(false);
        if (s.Geometry.WindowState == 2)
            showFullScreen();
        else
            show();
        SessionShell::instance().SetMainWindowState(1);
    });
    ErrorTrap::quiet([] { LoadMessages(); });
    ErrorTrap::quiet([&] {
        s.SessionStartTime = platform::timeGetTime();
        s.LastStampTime = s.SessionStartTime;
    });
    ErrorTrap::quiet([&] {
        if (s.CopyDataHookActive == -1)
            DeviceServices::instance().InstallCopyDataHook();
    });
    NextFile();
}

void fMain::NextFile()
{
    m_files->NextFile();
}

void fMain::NextQuestion()
{
    m_items->NextQuestion();
}

void fMain::PowerPoint()
{
    m_files->PowerPoint();
}

void fMain::WriteCurrentSubjectInfo()
{
    m_files->WriteCurrentSubjectInfo();
}

qint16 fMain::CheckRating()
{
    return m_items->CheckRating();
}

void fMain::EndSession()
{
    SessionEnd::Run(*this);
}

void fMain::Timer2_Timer()
{
    // A tick that arrives while this handler's own message box is open must
    // not end the questionnaire a second time.
    if (m_timeLimitBusy)
        return;
    SessionState &s = Session();
    lower();
    if (s.CurrentFileEntry <= 0 || s.CurrentItem <= 0 || s.CurrentFileEntry >= s.FileList.size())
        return;
    if (SessionShell::instance().MainWindowState() != 1)
        SessionShell::instance().SetMainWindowState(1);
    const qint32 duration = s.FileList.at(s.CurrentFileEntry).Duration;
    if (duration == 0)
        return;
    const std::uint32_t limit = std::uint32_t(qAbs(qint64(duration)));
    if (platform::timeGetTime() - s.QuestionnaireStartTime <= limit)
        return;

    // An essay without text stays open past the limit; its message is shown once.
    const bool firstTick = m_limitShownFor != s.QuestionnaireStartTime || m_limitShownEntry != s.CurrentFileEntry;
    m_limitShownFor = s.QuestionnaireStartTime;
    m_limitShownEntry = s.CurrentFileEntry;
    if (firstTick && !s.Message(107).isEmpty()) {
        m_timeLimitBusy = true;
        s.Answer = platform::MsgBox(s.Message(107), platform::Msg::OkOnly | platform::Msg::Information, QString());
        m_timeLimitBusy = false;
    }
    s.ItemPosition = s.ItemCount;
    if (duration < 0 && s.CountdownShown == -1) {
        ErrorTrap::quiet([] { SessionShell::instance().UnloadCountdownWindow(); });
        s.CountdownShown = 0;
    }
    auto *form = dynamic_cast<ItemForm *>(s.CurrentItemForm.data());
    // The essay is taken as it stands; an untouched one ends as a single
    // blank, as at its own time-out, instead of holding the session at the limit.
    if (form && form->formName() == u"fEssay") {
        ErrorTrap::quiet([&] { form->Bar1_ButtonDown(QStringLiteral("Continue"), QStringLiteral("0")); });
        return;
    }
    if (form)
        ErrorTrap::quiet([&] { form->Unload(); });
    NextQuestion();
}

void fMain::PauseTimeLimits()
{
    SessionState &s = Session();
    if (s.CurrentFileEntry > 0 && s.CurrentFileEntry < s.FileList.size() &&
        s.FileList.at(s.CurrentFileEntry).Duration != 0)
        m_timer2.stop();
    if (s.CurrentItem > 0 && s.CurrentItem < s.ItemTable.size() && s.ItemTable.at(s.CurrentItem).Duration != 0)
        if (auto *form = dynamic_cast<ItemForm *>(s.ActiveItemForm.data()))
            form->SetTimer1Enabled(false);
}

void fMain::ResumeTimeLimits()
{
    SessionState &s = Session();
    if (s.CurrentFileEntry > 0 && s.CurrentFileEntry < s.FileList.size() &&
        s.FileList.at(s.CurrentFileEntry).Duration != 0)
        m_timer2.start();
    if (s.CurrentItem > 0 && s.CurrentItem < s.ItemTable.size() && s.ItemTable.at(s.CurrentItem).Duration != 0)
        if (auto *form = dynamic_cast<ItemForm *>(s.ActiveItemForm.data()))
            form->SetTimer1Enabled(true);
}

void fMain::SendToBack()
{
    lower();
}

void fMain::PlayBackgroundSound(const QString &file)
{
    BackgroundMedia::PlayBackgroundSound(file);
}

bool fMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::FocusIn)
        SendToBack();
    return QWidget::event(event);
}

void fMain::keyPressEvent(QKeyEvent *event)
{
    if (VirtualKey::code(event) != VirtualKey::Right)
        return;
    Session().ActiveItemForm = this;
    qint16 keyCode = VirtualKey::Right;
    qint16 shift = qint16(VirtualKey::shiftMask(event->modifiers()));
    HandleExperimenterKeys(keyCode, shift);
}

void fMain::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    SendToBack();
}

void fMain::closeEvent(QCloseEvent *event)
{
    DeviceServices::instance().RemoveCopyDataHook();
    QWidget::closeEvent(event);
}

} // namespace runner::items

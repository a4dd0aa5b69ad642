#include "runner/items/program/fExecutable.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/program/ProgramCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>

namespace runner::items {

Q_LOGGING_CATEGORY(lcProgramItem, "sorvanta.programitem")

namespace {

constexpr qint32 ContinueLockMs = 5000;
constexpr qint32 LaunchWaitMs = 10000;
const QString AppPathsKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\");

QTimer *windowTimer(QObject *owner, const char *name, int intervalMs)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

fExecutable::fExecutable()
    : ItemWindow(QStringLiteral("fExecutable")), m_timer2(windowTimer(this, "Timer2", 1000)),
      m_inquisitTimer(windowTimer(this, "InquisitTimer", 3000)), m_launchWait(windowTimer(this, "LaunchWait", 50))
{
    createTimer1(100);
    connect(Timer1(), &QTimer::timeout, this, &fExecutable::Timer1_Timer);
    connect(m_timer2, &QTimer::timeout, this, &fExecutable::Timer2_Timer);
    connect(m_inquisitTimer, &QTimer::timeout, this, &fExecutable::InquisitTimer_Timer);
    connect(m_launchWait, &QTimer::timeout, this, &fExecutable::LaunchWaitTick);

    // A centred, transparent, bold line across the middle of the item area.
    m_label1 = addLabel(Picture1(), QStringLiteral("Label1"), 0, 3300, Twips::DesignWidth, 400);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.8);
    font.setBold(true);
    m_label1->setFont(font);
    m_label1->hide();

    setMouseTracking(true);
    Picture1()->setMouseTracking(true);
    Picture1()->installEventFilter(this);
}

void fExecutable::Load()
{
    SessionState &s = Session();
    m_toolbarBlinking = true;
    m_inquisitStarted = false;
    SetActiveItemForm();
    PrepareItemForm();
    StartItemMedia();
    const bool inquisit = ProgramCommand::IsInquisit(s.ProgramFile);
    if (!inquisit)
        BuildItemToolbar(s.ProgramDuration == 0);
    PlaceItemForm();
    m_label1->setText(s.Message(114));
    ShowItem();
    TakeOnset();
    AfterOnset([this, inquisit] {
        if (isUnloaded())
            return;
        if (Session().ProgramDuration > 0)
            Timer1()->start();
        if (inquisit) {
            m_inquisitTimer->start();
            m_label1->setText(QStringLiteral("Please wait..."));
            m_label1->show();
        } else {
            Executable();
        }
    });
}

QString fExecutable::locateProgram(const QString &file) const
{
    if (file.isEmpty())
        return {};
    // Relative names are taken against the current folder (the experiment
    // folder), then looked up on PATH, then in the App Paths records. Programs
    // here rarely carry the ".exe" that documents name them with.
    platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    QStringList names{file};
    if (file.endsWith(u".exe", Qt::CaseInsensitive))
        names.append(file.chopped(4));
    for (const QString &name : std::as_const(names)) {
        const QFileInfo here(platform::PathHelper::resolve(platform::PathHelper::toNative(name)));
        if (here.isFile() && here.isExecutable())
            return here.absoluteFilePath();
        const QString found = launcher.findProgram(name);
        if (!found.isEmpty())
            return found;
    }
    const QString folder =
        ReadRegistryValue(RegistryRoot::LocalMachine, AppPathsKey + file, QStringLiteral("Path"), QString()).toString();
    if (folder.isEmpty())
        return {};
    const QString separator = folder.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
    return launcher.findProgram(folder + separator + file);
}

bool fExecutable::startProgram(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return false;
    const bool started = platform::ProcessLauncher::instance().start(program, arguments, QDir::currentPath());
    if (!started)
        qCWarning(lcProgramItem) << "could not start" << program << arguments;
    return started;
}

void fExecutable::Executable()
{
    SessionState &s = Session();
    bool maximised = false;
    // Programs here choose their own window state; the word only stays off
    // their command line.
    s.ProgramParameters = ProgramCommand::WindowStyle(s.ProgramParameters, maximised);
    QStringList arguments;
    if (ProgramCommand::IsLauncher(s.ProgramFile)) {
        s.ProgramParameters =
            ProgramCommand::LauncherArgument(s.Identity.SubjectId, s.Identity.ConditionCode, s.ProgramParameters);
        arguments = QStringList{s.ProgramParameters};
    } else {
        arguments = ProgramCommand::Arguments(s.ProgramParameters);
    }

    // The onset of a program is the moment it is started.
    s.ItemOnsetTime = platform::timeGetTime();
    const QString program = locateProgram(s.ProgramFile);
    if (program.isEmpty()) {
        platform::MsgBox(u"The file '" + platform::PathHelper::toNative(s.ProgramFile) +
                             u"' was requested but not found.  This item will be skipped.",
                         platform::Msg::OkOnly | platform::Msg::Information, QString());
        // Nothing ran, so nothing is stored: the data show the item as not answered.
        if (isUnloaded())
            return;
        const ItemRecord *record = FrameworkSession::currentRecord();
        if (FrameworkSession::currentItem() <= 0 || !record)
            EndItem(s.SkipTarget);
        else
            EndItem(record->SkipTo);
        return;
    }
    // A program that is there but does not start is handled as one that
    // never comes to the front: the wait ends after 10 s.
    startProgram(program, arguments);
    m_launchWait->start();
}

void fExecutable::LaunchWaitTick()
{
    if (isUnloaded()) {
        m_launchWait->stop();
        return;
    }
    const qint32 waited = qint32(platform::timeGetTime() - Session().ItemOnsetTime);
    // Another program's window in front takes the activation from this one.
    const bool otherInFront = QGuiApplication::applicationState() != Qt::ApplicationActive;
    if (waited > LaunchWaitMs || otherInFront)
        EndLaunchWait();
}

void fExecutable::EndLaunchWait()
{
    m_launchWait->stop();
    m_timer2->start();
    m_label1->show();
}

void fExecutable::InquisitTimer_Timer()
{
    SessionState &s = Session();
    if (m_inquisitStarted) {
        m_label1->setText(s.Message(114));
        m_inquisitTimer->stop();
        return;
    }
    const QStringList arguments = ProgramCommand::InquisitArguments(s.ProgramParameters, s.Identity.SubjectId);
    SetActiveItemForm();
    BuildItemToolbar(true);

    platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    bool started = startProgram(locateProgram(s.ProgramFile), arguments);
    if (!started) {
        const QString command =
            ReadRegistryValue(RegistryRoot::ClassesRoot, QStringLiteral("Inquisit Experiment\\shell\\open\\command"),
                              QString(), QString())
                .toString();
        started = startProgram(launcher.findProgram(ProgramCommand::OpenCommandProgram(command)), arguments);
    }
    if (!started) {
        const QString path = platform::SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                                                 InquisitSettingKey());
        started = startProgram(launcher.findProgram(path), arguments);
    }
    if (!started)
        qCWarning(lcProgramItem) << "the experiment program" << s.ProgramFile << "could not be started";
    m_inquisitStarted = true;
}

void fExecutable::FinishProgramItem(bool refuseEarly)
{
    const qint32 responseTime = TakeResponseTime();
    if (refuseEarly && responseTime < ContinueLockMs)
        return;
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (FrameworkSession::currentItem() <= 0 || !record) {
        EndItem(Session().SkipTarget);
        return;
    }
    StoreResponse(QStringLiteral("ok"), responseTime);
    EndItem(record->SkipTo);
}

void fExecutable::Timer1_Timer()
{
    const SessionState &s = Session();
    if (qint32(platform::timeGetTime() - s.ItemOnsetTime) > s.ProgramDuration)
        FinishProgramItem();
}

void fExecutable::Timer2_Timer()
{
    if (!Bar1())
        return;
    if (m_toolbarBlinking)
        Bar1()->setVisible(!Bar1()->isVisible());
    else
        Bar1()->setVisible(true);
}

void fExecutable::Bar1_ButtonDown(const QString &button, const QString &index)
{
    (void)index;
    if (isUnloaded())
        return;
    if (button == u"GoBack")
        EndItemGoBack();
    else if (button == u"Continue")
        FinishProgramItem();
}

void fExecutable::KeyDown(int &keyCode, int shift)
{
    BarKeysOnly(keyCode, shift, QStringLiteral("1"));
}

void fExecutable::participantMoved()
{
    if (m_label1 && m_label1->isVisible())
        m_toolbarBlinking = false;
}

void fExecutable::mouseMoveEvent(QMouseEvent *event)
{
    participantMoved();
    ItemWindow::mouseMoveEvent(event);
}

bool fExecutable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture1() && event->type() == QEvent::MouseMove)
        participantMoved();
    return ItemWindow::eventFilter(watched, event);
}

void fExecutable::FormUnload()
{
    m_launchWait->stop();
    m_timer2->stop();
    m_inquisitTimer->stop();
}

} // namespace runner::items

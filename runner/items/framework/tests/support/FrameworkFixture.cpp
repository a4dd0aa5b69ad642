#include "FrameworkFixture.h"

#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "runner/engine/ItemForm.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/items/framework/HtmlPanes.h"
#include "runner/items/framework/ItemPresentation.h"

#include <QDir>

using namespace runner::engine;
using namespace runner::items;

void RecordingServices::ShowBackgroundFile(const QString &file, qint16 &left, qint16 &top, qint16 &width,
                                           qint16 &height)
{
    calls << QStringLiteral("ShowBackgroundFile(%1,%2,%3,%4,%5)").arg(file).arg(left).arg(top).arg(width).arg(height);
}

void RecordingServices::PlayBackgroundSound(const QString &file)
{
    calls << QStringLiteral("PlayBackgroundSound(%1)").arg(file);
}

void RecordingServices::HandleExperimenterKeys(int &keyCode, int &shift)
{
    const auto *active = qobject_cast<const QWidget *>(Session().ActiveItemForm);
    calls << QStringLiteral("HandleExperimenterKeys(%1,%2,%3)")
                 .arg(keyCode)
                 .arg(shift)
                 .arg(active ? active->objectName() : QStringLiteral("-"));
}

void RecordingServices::NextQuestion()
{
    calls << QStringLiteral("NextQuestion");
    if (onNextQuestion)
        onNextQuestion();
}

void RecordingServices::NextFile()
{
    calls << QStringLiteral("NextFile");
}

void RecordingServices::ShowSessionWindow()
{
    calls << QStringLiteral("ShowSessionWindow");
}

void RecordingServices::PlayItemVideo()
{
    calls << QStringLiteral("PlayItemVideo");
}

void RecordingServices::StartProbe(qint16 probeSet)
{
    calls << QStringLiteral("StartProbe(%1)").arg(probeSet);
}

void RecordingServices::SendTTL(qint16 port, qint16 value, double durationMs)
{
    calls << QStringLiteral("SendTTL(%1,%2,%3)").arg(port).arg(value).arg(durationMs);
}

void RecordingServices::MSC_Send(QString &text)
{
    calls << QStringLiteral("MSC_Send(%1)").arg(text);
}

void RecordingServices::ReplaceTextXLS(QString &text)
{
    calls << QStringLiteral("ReplaceTextXLS(%1)").arg(text);
}

void RecordingShell::LoadPreferences(const QString &styleName)
{
    loaded << styleName;
    if (onLoad)
        onLoad(styleName);
}

FrameworkFixture::FrameworkFixture(int items, int columns)
{
    m_clock = std::make_unique<platform::ScopedClock>(&clock);
    m_dialogs = std::make_unique<platform::ScopedDialogService>(&dialogs);
    platform::ProcessLauncher::setInstance(&launcher);
    platform::SettingsStore::setRoot(folder.filePath(QStringLiteral("settings")));
    FrameworkServices::setInstance(&services);
    SessionShell::setInstance(&shell);
    Twips::setPerPixel(15, 15);
    // The bar's bitmaps as installed beside the program.
    platform::PathHelper::setProgramFolder(QStringLiteral(SUITE_SOURCE_DIR "/install"));

    SessionState &s = Session();
    s = SessionState();
    s.Identity.ExperimentFolder = folder.path();
    s.Identity.DataRoot = folder.path();
    s.Identity.SubjectId = QStringLiteral("S01");
    s.QuestionnaireCount = 1;
    s.QuestionnaireList = {QString(), QStringLiteral("q.que")};
    s.CurrentQuestionnaire = 1;
    s.FileCount = 1;
    s.FileList = QList<FileEntry>(2);
    s.FileList[1].File = QStringLiteral("q.que");
    s.CurrentFileEntry = 1;
    s.ItemCount = qint16(items);
    s.ItemTable = QList<ItemRecord>(items + 1);
    for (int i = 1; i <= items; ++i) {
        ItemRecord &r = s.ItemTable[i];
        r.Type = QStringLiteral("scale response");
        r.VarName = QStringLiteral("v%1").arg(i);
        r.Wording = QStringLiteral("Question %1").arg(i);
        r.ParVal = QStringLiteral("5");
        r.BG.FileName = QStringLiteral("none");
        r.BS.FileName = QStringLiteral("none");
        r.BV.FileName = QStringLiteral("none");
    }
    s.MaxItemCount = qint16(items);
    s.MaxColumnCount = qint16(columns);
    s.Responses.allocate(1, items, columns);
    s.ResponseTimes.allocate(1, items, columns);
    s.AnswerList = QList<AnswerEntry>(1);
    s.AnswerCount = 0;
    s.Geometry.Width = 9600;
    s.Geometry.Height = 7200;
    s.SessionStartTime = clock.milliseconds();
    s.LastStampTime = s.SessionStartTime;
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    present(1);
}

FrameworkFixture::~FrameworkFixture()
{
    // Windows a failed case left go, with the stage, before the next case.
    for (QWidget *window : ItemPresentation::ItemWindows())
        if (auto *form = dynamic_cast<ItemForm *>(window))
            form->Unload();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Twips::setPerPixel(0, 0);
    HtmlPanes::ClearHtmlPanes();
    FrameworkState::instance() = FrameworkState();
    if (Session().CursorState == -1)
        QGuiApplication::restoreOverrideCursor();
    Session() = SessionState();
    SessionShell::setInstance(nullptr);
    FrameworkServices::setInstance(nullptr);
    platform::ProcessLauncher::setInstance(nullptr);
    platform::SettingsStore::setRoot(QString());
    platform::PathHelper::setProgramFolder(QString());
}

void FrameworkFixture::present(int index)
{
    Session().CurrentItem = qint16(index);
    Session().ItemPosition = qint16(index);
    Session().ResponseColumn = 1;
}

void FrameworkFixture::presentFile()
{
    Session().CurrentItem = 0;
    Session().ResponseColumn = 0;
}

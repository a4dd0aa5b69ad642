#include "runner/items/program/fCustom.h"

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/program/CustomHandOver.h"
#include "runner/items/program/ProgramCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

namespace runner::items {

Q_LOGGING_CATEGORY(lcCustomItem, "sorvanta.customitem")

namespace {

QPointer<fCustom> loadedWindow;

QString nativeFolder(const QString &itemFolder)
{
    return platform::PathHelper::resolve(platform::PathHelper::toNative(itemFolder));
}

// An answer sent just before the program ended may still be on its way.
constexpr int AnswerGraceMs = 500;

} // namespace

fCustom::fCustom() : ItemWindow(QStringLiteral("fCustom")), m_timer2(new QTimer(this)), m_programEnded(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Custom"));
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setTimerType(Qt::PreciseTimer);
    m_timer2->setInterval(250);
    m_timer2->setSingleShot(true);
    connect(m_timer2, &QTimer::timeout, this, &fCustom::Timer2_Timer);
    m_programEnded->setInterval(AnswerGraceMs);
    m_programEnded->setSingleShot(true);
    connect(m_programEnded, &QTimer::timeout, this, [this] {
        if (isUnloaded())
            return;
        qCWarning(lcCustomItem) << "the item program ended without sending an answer: the item "
                                   "ends with none";
        EndItem(QStringLiteral("none"));
    });
}

fCustom *fCustom::loaded()
{
    return loadedWindow && !loadedWindow->isUnloaded() ? loadedWindow.data() : nullptr;
}

void fCustom::Load()
{
    SessionState &s = Session();
    const ItemRecord *record = FrameworkSession::currentRecord();
    const ItemRecord item = record ? *record : ItemRecord();
    loadedWindow = this;

    // The file is written before the framework applies the item's own
    // QuickStyle, so it carries the look in force before this item.
    m_customFolder = CustomHandOver::ItemFolder(item.File, s.Identity.ExperimentFolder);
    m_token = CustomHandOver::NewToken();
    const QString folder = nativeFolder(m_customFolder);
    const QString itemFile = QDir(folder).filePath(CustomHandOver::ItemFileName());
    const bool written =
        QFileInfo(folder).isDir() &&
        platform::TextCodec::writeText(
            itemFile,
            CustomHandOver::ItemFileText(CustomHandOver::ItemLines(s.Identity, s.Preferences, item), m_token));

    SetActiveItemForm();
    PrepareItemForm();
    BuildItemToolbar(true);
    PlaceItemForm();
    ShowItem();
    TakeOnset();

    // An item file that could not be written (a stale one may still lie
    // there) counts as missing.
    if (!written || !QFileInfo(itemFile).isFile()) {
        m_pathErrorKind = ItemFileMissing;
        AfterOnset([this] { m_timer2->start(); });
        return;
    }
    const QFileInfo program(platform::PathHelper::resolve(platform::PathHelper::toNative(item.File)));
    if (!program.isFile()) {
        m_pathErrorKind = ProgramMissing;
        AfterOnset([this] { m_timer2->start(); });
        return;
    }
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                         QStringLiteral("customPath"), m_customFolder);
    // The program is not waited for; one that does not start leaves the
    // item to the experimenter keys. One that ends without answering ends
    // the item.
    const QPointer<fCustom> self(this);
    if (!platform::ProcessLauncher::instance().start(program.absoluteFilePath(),
                                                     ProgramCommand::Arguments(item.ComLinePar), QDir::currentPath(),
                                                     [self](int exitCode) {
                                                         if (self)
                                                             self->ProgramEnded(exitCode);
                                                     }))
        qCWarning(lcCustomItem) << "the item program" << program.absoluteFilePath() << "did not start";
}

void fCustom::Timer2_Timer()
{
    if (isUnloaded())
        return;
    const ItemRecord *record = FrameworkSession::currentRecord();
    const QString file = record ? record->File : QString();
    const QString text = m_pathErrorKind == ItemFileMissing
                             ? QString(u"Could not find or modify files in the custom item path: " +
                                       platform::PathHelper::toNative(m_customFolder) +
                                       u".  Make sure the path exists and is not write protected.")
                             : QString(u"The requested custom item '" + platform::PathHelper::toNative(file) +
                                       u"' was not found.  The required file 'current_question.txt' has been "
                                       u"written to the folder "
                                       u"so that the item can now be developed.");
    platform::MsgBox(text, platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Path Error"));
    if (!isUnloaded())
        EndItem(QStringLiteral("none"));
}

void fCustom::ProgramEnded(int exitCode)
{
    if (isUnloaded())
        return;
    qCInfo(lcCustomItem) << "the item program ended with exit code" << exitCode;
    m_programEnded->start();
}

void fCustom::SignalContinue()
{
    platform::SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                         QStringLiteral("customContinue"), QStringLiteral("True"));
}

void fCustom::Bar1_ButtonDown(const QString &button, const QString &index)
{
    (void)index;
    if (!isUnloaded() && button == u"Continue")
        SignalContinue();
}

void fCustom::KeyDown(int &keyCode, int shift)
{
    BarKeysOnly(keyCode, shift, QStringLiteral("1"));
}

bool fCustom::ReceiveCustomResponses(const QByteArray &token, const QByteArray &data)
{
    if (isUnloaded() || m_pathErrorKind != NoPathError || token.isEmpty() || token != m_token.toLatin1()) {
        qCWarning(lcCustomItem) << "an answer without this item's token was refused";
        return false;
    }
    const ItemRecord *record = FrameworkSession::currentRecord();
    const int variables = record ? record->Variables : 1;
    const CustomHandOver::Answer answer = CustomHandOver::SplitAnswer(data, variables);
    for (int i = 0; i < answer.responses.size(); ++i)
        StoreResponse(answer.responses.at(i), answer.responseTimes.at(i), i + 1);
    EndItem(answer.skipTarget);
    return true;
}

void fCustom::FormUnload()
{
    m_timer2->stop();
    m_programEnded->stop();
    if (loadedWindow == this)
        loadedWindow.clear();
}

} // namespace runner::items

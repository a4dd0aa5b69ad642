#include "runner/items/framework/FrameworkServices.h"

#include "runner/engine/DataOutputServices.h"
#include "runner/engine/ExperimenterKeys.h"
#include "runner/engine/SessionHooks.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/BackgroundMedia.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/fMain.h"

#include <QLoggingCategory>

namespace runner::items {

Q_LOGGING_CATEGORY(lcServices, "sorvanta.framework")

namespace {

std::function<void()> &itemVideoPlayer()
{
    static std::function<void()> player;
    return player;
}

// Every service is built; one that is called without its implementation
// installed is a fault of the program's wiring, not a missing feature.
void missingService(const char *what)
{
    qCWarning(lcServices,
              "%s: no implementation is installed (a wiring fault: the program did not install the "
              "services of "
              "the library that provides it); the call does nothing",
              what);
}

} // namespace

void FrameworkServices::ShowBackgroundFile(const QString &file, qint16 &left, qint16 &top, qint16 &width,
                                           qint16 &height)
{
    BackgroundMedia::ShowBackgroundFile(file, left, top, width, height);
}

void FrameworkServices::PlayBackgroundSound(const QString &file)
{
    BackgroundMedia::PlayBackgroundSound(file);
}

void FrameworkServices::HandleExperimenterKeys(int &keyCode, int &shift)
{
    qint16 code = qint16(keyCode);
    qint16 mask = qint16(shift);
    engine::HandleExperimenterKeys(code, mask);
    keyCode = code;
    shift = mask;
}

void FrameworkServices::NextQuestion()
{
    if (fMain *session = fMain::instance())
        session->NextQuestion();
    else
        Hooks().NextQuestion();
}

void FrameworkServices::NextFile()
{
    if (fMain *session = fMain::instance())
        session->NextFile();
    else
        missingService("NextFile without a session window");
}

void FrameworkServices::ShowSessionWindow()
{
    if (fMain *session = fMain::instance())
        session->show();
}

void FrameworkServices::PlayItemVideo()
{
    if (const std::function<void()> &player = itemVideoPlayer())
        player();
    else
        qCDebug(lcServices, "PlayItemVideo: no video player in this build");
}

void FrameworkServices::setItemVideoPlayer(std::function<void()> player)
{
    itemVideoPlayer() = std::move(player);
}

void FrameworkServices::StartProbe(qint16 probeSet)
{
    Q_UNUSED(probeSet);
    missingService("StartProbe");
}

void FrameworkServices::SendTTL(qint16 port, qint16 value, double durationMs)
{
    Q_UNUSED(port);
    Q_UNUSED(value);
    Q_UNUSED(durationMs);
    missingService("SendTTL");
}

void FrameworkServices::MSC_Send(QString &text)
{
    Q_UNUSED(text);
    missingService("MSC_Send");
}

void FrameworkServices::ReplaceTextXLS(QString &text)
{
    DataOutputServices::instance().ReplaceTextXLS(text);
}

void FrameworkServices::ReplaceTextXLSInPage(QString &text)
{
    DataOutputServices::instance().ReplaceTextXLS(text, true);
}

FrameworkServices &FrameworkServices::fallback()
{
    static FrameworkServices missing;
    return missing;
}

} // namespace runner::items

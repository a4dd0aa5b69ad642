#include "runner/items/framework/FrameworkServices.h"

#include "runner/engine/SessionHooks.h"
#include "runner/engine/SessionState.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServices, "sorvanta.framework")

namespace {

FrameworkServices *installed = nullptr;

void notYet(const char *what)
{
    qCWarning(lcServices, "%s: not yet available in this build", what);
}

} // namespace

void FrameworkServices::ShowBackgroundFile(const QString &file, qint16 &left, qint16 &top,
                                           qint16 &width, qint16 &height)
{
    Q_UNUSED(left);
    Q_UNUSED(top);
    Q_UNUSED(width);
    Q_UNUSED(height);
    if (file != QLatin1String("none") && !file.isEmpty())
        notYet("ShowBackgroundFile");
}

void FrameworkServices::PlayBackgroundSound(const QString &file)
{
    if (file != QLatin1String("none") && !file.isEmpty())
        notYet("PlayBackgroundSound");
}

void FrameworkServices::HandleExperimenterKeys(int &keyCode, int &shift)
{
    Q_UNUSED(keyCode);
    Q_UNUSED(shift);
    notYet("HandleExperimenterKeys");
}

void FrameworkServices::NextQuestion()
{
    Hooks().NextQuestion();
}

void FrameworkServices::NextFile()
{
    notYet("NextFile");
}

void FrameworkServices::ShowSessionWindow()
{
    if (QWidget *session = Session().SessionWindowHandle)
        session->show();
}

void FrameworkServices::PlayItemVideo()
{
    qCDebug(lcServices, "PlayItemVideo: not yet available in this build");
}

void FrameworkServices::StartProbe(qint16 probeSet)
{
    Q_UNUSED(probeSet);
    notYet("StartProbe");
}

void FrameworkServices::SendTTL(qint16 port, qint16 value, double durationMs)
{
    Q_UNUSED(port);
    Q_UNUSED(value);
    Q_UNUSED(durationMs);
    notYet("SendTTL");
}

void FrameworkServices::MSC_Send(QString &text)
{
    Q_UNUSED(text);
    notYet("MSC_Send");
}

void FrameworkServices::ReplaceTextXLS(QString &text)
{
    Q_UNUSED(text);
    notYet("ReplaceTextXLS");
}

FrameworkServices &FrameworkServices::instance()
{
    static FrameworkServices fallback;
    return installed ? *installed : fallback;
}

void FrameworkServices::setInstance(FrameworkServices *services)
{
    installed = services;
}

#include "runner/items/web/WebWindows.h"

#include "platform/ProcessIdentity.h"
#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/items/web/fDocument.h"
#include "runner/items/web/fHtml.h"

#include <QLoggingCategory>

namespace runner::items {

Q_LOGGING_CATEGORY(lcWebWindows, "sorvanta.web")

void WebWindows::Register(ItemWindowFactory &factory)
{
    PrepareBrowserEngine();
    factory.registerWindow(QStringLiteral("fHtml"), [] { return new fHtml; });
    factory.registerWindow(QStringLiteral("fDocument"), [] { return new fDocument; });
}

void WebWindows::Register()
{
    Register(ItemWindowFactory::instance());
}

void WebWindows::PrepareBrowserEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (!platform::runningAsRoot())
        return;
    static const QByteArray flag("--no-sandbox");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains(flag)) {
        flags = flags.isEmpty() ? flag : flags + ' ' + flag;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    qCWarning(lcWebWindows, "running as root: the web pages' sandbox is switched off, since Chromium "
                            "cannot start it for root");
}

} // namespace runner::items

#include "runner/engine/SessionWindow.h"

namespace runner::engine {

namespace {

SessionWindow *loadedWindow = nullptr;

std::function<SessionWindow *()> &windowLoader()
{
    static std::function<SessionWindow *()> loader;
    return loader;
}

} // namespace

SessionWindow::~SessionWindow()
{
    if (loadedWindow == this)
        loadedWindow = nullptr;
}

SessionWindow *SessionWindow::current()
{
    return loadedWindow;
}

SessionWindow &SessionWindow::currentOrLoad()
{
    if (loadedWindow)
        return *loadedWindow;
    const auto &loader = windowLoader();
    SessionWindow *window = loader ? loader() : nullptr;
    if (!window)
        qFatal("Sorvanta: no session window can be loaded (no loader is installed).");
    return *window;
}

void SessionWindow::setLoader(std::function<SessionWindow *()> loader)
{
    windowLoader() = std::move(loader);
}

void SessionWindow::setCurrent(SessionWindow *window)
{
    loadedWindow = window;
}

} // namespace runner::engine

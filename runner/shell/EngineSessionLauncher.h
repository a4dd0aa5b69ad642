#pragma once

#include "runner/shell/SessionLauncher.h"

namespace runner::items {
class ItemWindowFactory;
} // namespace runner::items

namespace runner::shell {

// Hands the codes dialog's run to the session engine: the session window
// fMain and the experiment reader.
class EngineSessionLauncher final : public SessionLauncher
{
public:
    // factory: where the session window gets its item windows (null: the program's own).
    explicit EngineSessionLauncher(items::ItemWindowFactory *factory = nullptr) : m_factory(factory) {}

    void LoadSessionWindow() override;
    void ReadExperimentInfo(const QString &condition) override;

private:
    items::ItemWindowFactory *m_factory;
};

} // namespace runner::shell

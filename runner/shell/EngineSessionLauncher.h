#pragma once

#include "runner/shell/SessionLauncher.h"

class ItemWindowFactory;

// Hands the codes dialog's run to the session engine: the session window
// fMain and the experiment reader.
class EngineSessionLauncher final : public SessionLauncher
{
public:
    // factory: where the session window gets its item windows (null: the program's own).
    explicit EngineSessionLauncher(ItemWindowFactory *factory = nullptr) : m_factory(factory) {}

    void LoadSessionWindow() override;
    void ReadExperimentInfo(const QString &condition) override;

private:
    ItemWindowFactory *m_factory;
};

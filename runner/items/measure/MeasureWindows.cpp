#include "runner/items/measure/MeasureWindows.h"

#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/items/measure/clVoxTime.h"
#include "runner/items/measure/fOnLine.h"
#include "runner/items/measure/fVoiceResponse.h"

#include <memory>

namespace runner::items {

namespace {

std::unique_ptr<clVoxTime> &voiceKeyObject()
{
    static std::unique_ptr<clVoxTime> voiceKey;
    return voiceKey;
}

} // namespace

void MeasureWindows::Register(ItemWindowFactory &factory)
{
    factory.registerWindow(QStringLiteral("fVoiceResponse"), [] { return new fVoiceResponse(VoiceKey()); });
    factory.registerWindow(QStringLiteral("fOnLine"), [] { return new fOnLine; });
}

void MeasureWindows::Register()
{
    Register(ItemWindowFactory::instance());
}

void MeasureWindows::InitialiseVoiceKey()
{
    auto &voiceKey = voiceKeyObject();
    if (voiceKey)
        return;
    voiceKey = std::make_unique<clVoxTime>();
    voiceKey->voxTimeinitialize();
}

clVoxTime &MeasureWindows::VoiceKey()
{
    InitialiseVoiceKey();
    return *voiceKeyObject();
}

void MeasureWindows::ReleaseVoiceKey()
{
    auto &voiceKey = voiceKeyObject();
    if (voiceKey)
        voiceKey->voxTimeCleanUp();
    voiceKey.reset();
}

} // namespace runner::items

#pragma once

#include "platform/CopyDataChannel.h"
#include "runner/engine/DeviceServices.h"
#include "runner/items/framework/EngineNames.h"

namespace runner::items {

// Receives the item programs' answer messages for the session window
// "Sorvanta_Main" while a session with custom items runs: started by
// InstallCopyDataHook, stopped by RemoveCopyDataHook. An answer (code 3) is
// taken only from the program of the custom item on screen, by the token of
// its item file; the sender's call returns once the next item has started.
class CustomAnswerReceiver : public DeviceServices
{
public:
    static constexpr quint32 AnswerCode = 3;

    CustomAnswerReceiver();

    void InstallCopyDataHook() override;
    void RemoveCopyDataHook() override;

    bool isReceiving() const { return m_server.isListening(); }

private:
    bool CopyDataWindowProc(quint32 dwData, const QByteArray &key, const QByteArray &data);

    platform::CopyDataServer m_server;
};

} // namespace runner::items

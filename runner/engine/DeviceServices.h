#pragma once

#include "platform/ServiceSlot.h"

namespace runner::engine {

// The services of the measurement items and devices that the session
// engine calls: the voice key, the port and probe windows, the serial port
// and the custom-item answer hook. Installed with setInstance() by the
// measurement subsystem; until then every call does nothing.
class DeviceServices : public platform::ServiceSlot<DeviceServices>
{
public:
    virtual ~DeviceServices() = default;

    // Experiment and questionnaire readers (through SessionHooks).
    virtual void InitialiseVoiceKey() {}
    virtual void LoadPortWindow() {}
    virtual void LoadProbeWindow() {}

    // Session window load: opens the serial port from "comport.txt".
    virtual void LoadComPortWindow() {}
    // Start of the session / query-unload of the session window.
    virtual void InstallCopyDataHook() {}
    virtual void RemoveCopyDataHook() {}

    // End of the session: fProbe.WriteProbeData then unload fProbe;
    // fComPort.MSC_SaveComDump.
    virtual void WriteProbeData() {}
    virtual void UnloadProbeWindow() {}
    virtual void SaveComDump() {}

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): a service that does nothing.
    static DeviceServices &fallback();
};

} // namespace runner::engine

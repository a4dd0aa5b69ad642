#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

namespace runner::engine {

// The calls of the session engine's readers and of the session reset into
// the neighbouring subsystems: the data output, the measurement devices, the
// runner shell and the session window. These hooks make each call on the
// subsystem's own service (DataOutputServices, DeviceServices, SessionShell)
// or on the session window; a program installs nothing here. Tests that
// observe the readers install a RecordingSessionHooks in their place.
//
// A call may throw (RoutineError, platform::DatabaseError): the caller's own
// error handling applies, as it does for the original's unguarded calls.
class SessionHooks : public platform::ServiceSlot<SessionHooks>
{
public:
    virtual ~SessionHooks() = default;

    // ---- Data output ----
    // Lays out the data columns of every listed questionnaire; its errors
    // reach the experiment reader's failure path.
    virtual void BuildDataLayout();
    // Creates the data folders and writes the headers; never fails to its caller.
    virtual void PrepareDataFiles();
    // Empties the data layout's column names and flags and the by-variable
    // tables at the end of a session.
    virtual void ClearDataOutputTables();

    // ---- Measurement devices ----
    // Creates the voice-key object when there is none and initialises it
    // (clVoxTime.voxTimeinitialize); never fails to its caller.
    virtual void InitialiseVoiceKey();
    // Loads the hidden port-marker window fTTL (not shown).
    virtual void LoadPortWindow();
    // Loads the probe-task window fProbe (not shown); it reads "probes.csv".
    virtual void LoadProbeWindow();

    // ---- Runner shell ----
    // Starts Word ("doc") or WordPerfect ("wpd") before the session and sets
    // DocumentProgramAvailable; never fails to its caller.
    virtual void LaunchDocumentProgram(const QString &mode, const QString &extension);
    // Unloads the codes dialog fCodes after a failed experiment read.
    virtual void CloseCodesDialog();

    // ---- Session window ----
    virtual void StartExperiment();
    virtual void NextQuestion();
    // Ends the running session as it ends past its last file: data written,
    // state reset, main window back. Used when a questionnaire cannot be read,
    // so that the participant is never left before an empty session window.
    virtual void EndSession();

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): these hooks themselves.
    static SessionHooks &fallback();
};

inline SessionHooks &Hooks()
{
    return SessionHooks::instance();
}

// Installs hooks for the lifetime of the object (tests).
class ScopedSessionHooks
{
public:
    explicit ScopedSessionHooks(SessionHooks *hooks) { SessionHooks::setInstance(hooks); }
    ~ScopedSessionHooks() { SessionHooks::setInstance(nullptr); }
    ScopedSessionHooks(const ScopedSessionHooks &) = delete;
    ScopedSessionHooks &operator=(const ScopedSessionHooks &) = delete;
};

} // namespace runner::engine

#pragma once

#include "platform/ServiceSlot.h"

#include <QString>

namespace runner::engine {

// The services of the neighbouring subsystems that the session engine's
// readers and the session reset call: the data output, the measurement
// devices, the runner shell and the session window. The runner installs one
// implementation at start-up that forwards to each of them; tests install a
// RecordingSessionHooks. Without an installed one, every call does nothing
// and logs a wiring fault.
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
    virtual void BuildDataLayout() = 0;
    // Creates the data folders and writes the headers; never fails to its caller.
    virtual void PrepareDataFiles() = 0;
    // Empties the data layout's column names and flags and the by-variable
    // tables at the end of a session.
    virtual void ClearDataOutputTables() = 0;

    // ---- Measurement devices ----
    // Creates the voice-key object when there is none and initialises it
    // (clVoxTime.voxTimeinitialize); never fails to its caller.
    virtual void InitialiseVoiceKey() = 0;
    // Loads the hidden port-marker window fTTL (not shown).
    virtual void LoadPortWindow() = 0;
    // Loads the probe-task window fProbe (not shown); it reads "probes.csv".
    virtual void LoadProbeWindow() = 0;

    // ---- Runner shell ----
    // Starts Word ("doc") or WordPerfect ("wpd") before the session and sets
    // DocumentProgramAvailable; never fails to its caller.
    virtual void LaunchDocumentProgram(const QString &mode, const QString &extension) = 0;
    // Unloads the codes dialog fCodes after a failed experiment read.
    virtual void CloseCodesDialog() = 0;

    // ---- Session window ----
    virtual void StartExperiment() = 0;
    virtual void NextQuestion() = 0;
    // Ends the running session as it ends past its last file: data written,
    // state reset, main window back. Used when a questionnaire cannot be read,
    // so that the participant is never left before an empty session window.
    virtual void EndSession() = 0;

    // instance() and setInstance() come from ServiceSlot; while nothing is
    // installed, instance() answers fallback(): hooks that log each call as a
    // wiring fault.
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

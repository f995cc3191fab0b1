#pragma once
// Whether a generation or optimiser run is active, and the end of the program. Long runs let
// window events through, so while one is active the commands that re-read or resize the shared
// model are refused, and a close waits for the run to stop.
#include "platform/os/installed.h"

// Marks a generation or optimiser run for its lifetime; runs nest (the generation calls the
// optimiser).
class RunScope {
public:
    RunScope();
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
};
bool RunActive();
// Told once the outermost run has ended: the main window, whose close waited for it.
class RunsEndedWatcher {
public:
    virtual ~RunsEndedWatcher() = default;
    virtual void runsEnded() = 0;
};
// A watcher; removed by the shell's reset.
inline InstalledWatcher<RunsEndedWatcher> runsEndedWatcher;
// While a run is active: says so (OK only) and returns true, and the caller does nothing.
bool RefuseDuringRun();

// Set by End; nothing of the program may run after it.
inline bool AppEnded = false;
// Ends the program: from now on no handler runs. The main window that called it leaves its own
// event loop.
void End();

// No run, not ended, nothing installed (part of the shell's reset).
void resetLifecycle();

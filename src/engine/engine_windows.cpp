/*
 * A named slot for the engine windows: installEngineWindows and uninstallEngineWindows pass their
 * pointer to it, engineWindows() returns it.
 */
#include "engine/engine_windows.h"

#include "shell/installed.h"

namespace {

Installed<EngineWindows> g_windows("EngineWindows");

}  // namespace

void installEngineWindows(EngineWindows* windows)
{
    g_windows.install(windows);
}

void uninstallEngineWindows(const EngineWindows* windows)
{
    g_windows.uninstall(windows);
}

EngineWindows& engineWindows()
{
    return g_windows();
}

#include "engine/engine_windows.h"

#include "shell/installed.h"

namespace {

EngineWindows* g_windows = nullptr;

}  // namespace

void installEngineWindows(EngineWindows* windows)
{
    g_windows = windows;
}

void uninstallEngineWindows(const EngineWindows* windows)
{
    if (g_windows == windows)
        g_windows = nullptr;
}

EngineWindows& engineWindows()
{
    return installed(g_windows, "EngineWindows");
}

#include "optimise/optimiser_windows.h"

#include "shell/installed.h"

namespace {

OptimiserWindows* g_windows = nullptr;

}  // namespace

void installOptimiserWindows(OptimiserWindows* windows)
{
    g_windows = windows;
}

void uninstallOptimiserWindows(const OptimiserWindows* windows)
{
    if (g_windows == windows)
        g_windows = nullptr;
}

OptimiserWindows& optimiserWindows()
{
    return installed(g_windows, "OptimiserWindows");
}

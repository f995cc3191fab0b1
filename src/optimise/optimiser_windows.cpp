/*
 * Forwards installing, removing and fetching the one OptimiserWindows implementation to a
 * file-local Installed holder.
 */
#include "optimise/optimiser_windows.h"

#include "shell/installed.h"

namespace {

Installed<OptimiserWindows> g_windows("OptimiserWindows");

}  // namespace

void installOptimiserWindows(OptimiserWindows* windows)
{
    g_windows.install(windows);
}

void uninstallOptimiserWindows(const OptimiserWindows* windows)
{
    g_windows.uninstall(windows);
}

OptimiserWindows& optimiserWindows()
{
    return g_windows();
}

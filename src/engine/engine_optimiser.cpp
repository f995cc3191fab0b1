/*
 * Holds the installed optimiser in a named slot; installOptimiser fills it and optimiser() returns
 * it.
 */
#include "engine/engine_optimiser.h"

#include "shell/installed.h"

namespace {

Installed<EngineOptimiser> g_optimiser("EngineOptimiser");

}  // namespace

void installOptimiser(EngineOptimiser* optimiser)
{
    g_optimiser.install(optimiser);
}

EngineOptimiser& optimiser()
{
    return g_optimiser();
}

#include "engine/engine_optimiser.h"

#include "shell/installed.h"

namespace {

EngineOptimiser* g_optimiser = nullptr;

}  // namespace

void installOptimiser(EngineOptimiser* optimiser)
{
    g_optimiser = optimiser;
}

EngineOptimiser& optimiser()
{
    return installed(g_optimiser, "EngineOptimiser");
}

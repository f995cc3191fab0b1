#pragma once
// The program's logic without its windows: its own condition model and optimiser, and the headless
// windows where the main window would be. install() puts them in; every reset takes them out again.
#include "engine/conditions.h"
#include "engine/engine_windows.h"
#include "optimise/install.h"
#include "optimise/optimiser_windows.h"

class HeadlessProgram {
public:
    void install()
    {
        conditionModel.install(model_);
        optimiser.install(routines_);
        engineWindows.install(engineView_);
        optimiserWindows.install(optimiserView_);
    }

private:
    ConditionModelRoutines model_;
    OptimiserRoutines routines_;
    HeadlessEngineWindows engineView_;
    HeadlessOptimiserWindows optimiserView_;
};

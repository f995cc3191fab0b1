/*
 * Returns every engine global to its start-up value in one call: the shell layer and condition
 * model first, then the run windows, kept grid, flags, timing counters and logs, and last the
 * installed engine windows and optimiser.
 */
#include "engine/state.h"

#include "engine/analysis.h"
#include "engine/candidate_choice.h"
#include "engine/day_placement.h"
#include "engine/engine_optimiser.h"
#include "engine/engine_windows.h"
#include "engine/fixed_conflicts.h"
#include "engine/generation.h"
#include "engine/kept_grid.h"
#include "engine/model.h"
#include "engine/run_window.h"
#include "engine/rule_timing.h"
#include "engine/rules.h"
#include "engine/time_limit.h"
#include "shell/state.h"

void resetEngineState()
{
    resetShellState();
    resetConditionModel();
    progwin.reset();
    optwin.reset();
    forgetKeptGrid();
    timeLimitExceeded = false;
    noDisplayWait = false;
    generationTiming = {};
    dayPlacementFailures = {};
    dayPlacementLog.clear();
    forgetFixedLayer();
    分析結果_Ans = 0;
    weeklyWorkDaysRefusal = {};
    RuleTiming::enabled = false;
    RuleTiming::ns = 0;
    RuleTiming::depth = 0;
    engineWindows.reset();
    optimiser.reset();
}

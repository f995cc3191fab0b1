/*
 * Resets the lower engine layer first, then clears the optimiser's kept best-shift table, times
 * and period, and its windows holder.
 */
#include "optimise/state.h"

#include "engine/state.h"
#include "optimise/best_shift.h"
#include "optimise/optimiser_windows.h"

void resetOptimiseState()
{
    resetEngineState();
    BestShift_Table = {};
    BestShift_Time.clear();
    BestShift_Period = {};
    optimiserWindows.reset();
}

#pragma once
// Every global of the engine and of the layers below back to how a fresh start leaves it: the
// condition model, the last run's flags, counters and logs; what the higher layers installed (the
// optimiser, the engine's windows, the views of the run windows) is uninstalled.
void resetEngineState();

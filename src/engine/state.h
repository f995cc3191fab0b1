#pragma once
// Every global of the engine and of the layers below back to how a fresh start leaves it: the
// condition model, the last run's flags, counters and logs; the optimiser and the windows the
// higher layers installed are uninstalled. The views of the run windows stay.
void resetEngineState();

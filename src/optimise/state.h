#pragma once
// Every global of the optimiser and of the layers below back to how a fresh start leaves it: the
// kept best shifts; the windows installed for the optimiser are uninstalled.
void resetOptimiseState();

#pragma once
// Every global of the shell and of the layers below back to how a fresh start leaves it: the
// program's start and every test fixture of the shell call this. What the layers above installed
// into the shell and below is uninstalled: the condition model, the status windows, the watchers
// of a run's and the program's end, and the platform's watchers.
void resetShellState();

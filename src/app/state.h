#pragma once
// Every global of the program back to how a fresh start leaves it: the program's start and every
// test of its windows call this. Everything the layers below were given to call is uninstalled
// (the condition model, the optimiser, the main window as their windows and watcher, the status
// windows, the views of the run windows, the workbook windows); open windows and the dialogs
// behind the prompts (a seam for tests) stay.
void resetAppState();

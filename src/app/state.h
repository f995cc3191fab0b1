#pragma once
// Every global of the program back to how a fresh start leaves it: the program's start and every
// test of its windows call this. What the layers below were given to call (the condition model,
// the optimiser, the main window as their windows) is uninstalled; open windows and the windows
// behind the logic's headers stay.
void resetAppState();

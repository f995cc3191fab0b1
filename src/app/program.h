#pragma once
#include <QString>
// The windowed program as a whole: what it installs once, and its life from start-up to End.

// The windows behind the logic's headers (dialogs, status windows, the workbook window) and the
// services the lower layers leave to the higher ones (the condition model, the optimiser); the
// main window installs itself as the engine's and the optimiser's windows. Once, after the
// QApplication exists.
void installProgram();
// All of it but the windows that ask and show status, which tests answer and leave headless.
void installProgramServices();

// Puts every global back as a fresh start leaves it with the program folder as AppPath, installs,
// starts up, runs the event loop until End and takes everything down again; the process's exit
// code. The application's version is set by the caller.
int runProgram(const QString& programFolder);
// All of runProgram after its reset: for tests, which reset with a process table and a lock
// folder of their own.
int runProgramAfterReset(const QString& programFolder);

#include "app/program.h"

#include "engine/conditions.h"
#include "engine/forms/progress_form.h"
#include "app/state.h"
#include "optimise/forms/optimiser_window_form.h"
#include "optimise/install.h"
#include "platform/xl/widgets/sheet_window.h"
#include "app/main_window.h"
#include "shell/forms/shell_windows.h"
#include "shell/globals.h"
#include "shell/excel_layer.h"
#include "shell/rs_db.h"

#include <QApplication>
#include <memory>

void installProgram()
{
    installShellWindows();
    installProgramServices();
}

void installProgramServices()
{
    // Neither keeps state of its own: one of each serves every run of the process.
    static ConditionModelRoutines model;
    static OptimiserRoutines routines;
    xl::widgets::setProgramTitle(stAppTitle);
    xl::widgets::install();
    conditionModel.install(model);
    optimiser.install(routines);
    installOptimiserWindow();
    installProgressWindow();
}

int runProgram(const QString& programFolder)
{
    resetAppState();
    return runProgramAfterReset(programFolder);
}

int runProgramAfterReset(const QString& programFolder)
{
    AppPath = programFolder;
    installProgram();
    // Only End ends the program: a window closing on its own does not.
    QApplication::setQuitOnLastWindowClosed(false);
    auto main = std::make_unique<frm勤務管理>();
    int code = 0;
    if (main->Form_Initialize()) {
        main->show();
        // The frame's size is known once the window is shown.
        main->placeWindow();
        code = main->runEventLoop();
    }
    main.reset();
    DbClose();
    resetXlGlobals();
    return code;
}

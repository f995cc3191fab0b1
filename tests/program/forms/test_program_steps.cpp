// The program's own start-up fills every step the lower layers leave to the higher ones: a step
// it forgot would otherwise be skipped quietly in the running program while every test passed.
#include "app/program.h"
#include "engine/conditions.h"
#include "engine/main_window_steps.h"
#include "optimise/install.h"
#include "optimise/optimiser_windows.h"
#include "program_fixture.h"
#include "shell/myfunc_main.h"

#include <QScopeGuard>

namespace {

using Step = std::function<void()>;
// A step added to a table is listed below too, or this stops compiling.
static_assert(sizeof(MainWindowSteps) == 4 * sizeof(Step));

template <class F>
void expectFilled(const std::function<F>& step, const char* name)
{
    EXPECT_TRUE(step) << name;
}

using ProgramSteps = ProgramTest;

TEST_F(ProgramSteps, TheProgramsStartUpFillsEveryStep)
{
    resetAppState();
    installProgram();
    // The windows that ask and show status go again, so that no later test meets one.
    const auto headless = qScopeGuard([] {
        ui::setMessageHandler({});
        for (const ui::Kind k : {ui::Kind::Custom, ui::Kind::Input, ui::Kind::Folder, ui::Kind::OpenFile,
                                 ui::Kind::SaveFile, ui::Kind::Notice, ui::Kind::Dialog})
            ui::setDialogHandler(k, {});
        setStatusWindows(nullptr);
    });
    // The main window fills its own steps when it is made.
    window_ = std::make_unique<frm勤務管理>();

    EXPECT_NE(dynamic_cast<OptimiserRoutines*>(&optimiser()), nullptr);
    const MainWindowSteps& m = mainWindowSteps;
    expectFilled(m.setCaption, "setCaption");
    expectFilled(m.setBestShiftRestorable, "setBestShiftRestorable");
    expectFilled(m.adjustRestRuns, "adjustRestRuns");
    expectFilled(m.leaveTopmost, "leaveTopmost");
    EXPECT_EQ(&optimiserWindows(), static_cast<OptimiserWindows*>(window_.get()));
    EXPECT_NE(dynamic_cast<ConditionModelRoutines*>(&conditionModel()), nullptr);
}

}  // namespace

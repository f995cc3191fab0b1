// The program's start-up installs what the lower layers call of the higher ones, and the main
// window, which stands behind their windows, can no longer be called once it has gone.
#include "app/program.h"
#include "engine/conditions.h"
#include "engine/engine_optimiser.h"
#include "engine/engine_windows.h"
#include "engine/forms/analysis_form.h"
#include "engine/run_window.h"
#include "optimise/install.h"
#include "optimise/optimiser_windows.h"
#include "platform/ui/handlers_ended.h"
#include "platform/ui/widgets/message_box.h"
#include "platform/xl/application.h"
#include "program_fixture.h"
#include "shell/condition_model.h"
#include "shell/lifecycle.h"
#include "shell/status.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gmock/gmock.h>
#include <stdexcept>

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
using ProgramServices = ProgramTest;

TEST_F(ProgramServices, TheStartUpInstallsTheProgramsOwnImplementations)
{
    resetAppState();
    installProgram();
    window_ = std::make_unique<frm勤務管理>();

    EXPECT_NE(dynamic_cast<ConditionModelRoutines*>(&conditionModel()), nullptr);
    EXPECT_NE(dynamic_cast<OptimiserRoutines*>(&optimiser()), nullptr);
    EXPECT_EQ(&engineWindows(), static_cast<EngineWindows*>(window_.get()));
    EXPECT_EQ(&optimiserWindows(), static_cast<OptimiserWindows*>(window_.get()));
    EXPECT_EQ(runsEndedWatcher.ifInstalled(), static_cast<RunsEndedWatcher*>(window_.get()));
    EXPECT_EQ(ui::handlersEndedWatcher.ifInstalled(), static_cast<ui::HandlersEndedWatcher*>(window_.get()));
    EXPECT_NE(statusWindows.ifInstalled(), nullptr);
    EXPECT_NE(progwin.view.ifInstalled(), nullptr);
    EXPECT_NE(optwin.view.ifInstalled(), nullptr);
    EXPECT_NE(xl::applicationWindows.ifInstalled(), nullptr);
    EXPECT_NE(dynamic_cast<ui::WidgetDialogs*>(ui::modalWindows.ifInstalled()), nullptr);

    // The analysis the engine asks for is the dialog itself, answered here with its stop button.
    bool shown = false;
    QTimer::singleShot(0, qApp, [&] {
        if (auto* dialog = dynamic_cast<frm分析結果*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->cmdEnd[1]->click();
        }
    });
    AnalysisFigures figures;
    figures.要求人員総数 = 10;
    figures.動員可能人日 = 100;
    figures.要求率 = 0.1;
    EXPECT_EQ(engineWindows().analysisDialog(figures, judgeAnalysis(figures)), 1);
    EXPECT_TRUE(shown);

    // The program's reset takes the windows that ask out again: no later test meets one.
    resetAppState();
    EXPECT_EQ(ui::modalWindows.ifInstalled(), nullptr);
    EXPECT_EQ(statusWindows.ifInstalled(), nullptr);
}

TEST_F(ProgramServices, NothingOfTheMainWindowIsCalledOnceItHasGone)
{
    ASSERT_TRUE(start());
    window_.reset();
    EXPECT_THAT([] { engineWindows(); }, ThrowsMessage<std::logic_error>(StrEq("EngineWindows was not installed")));
    EXPECT_THAT([] { optimiserWindows(); },
                ThrowsMessage<std::logic_error>(StrEq("OptimiserWindows was not installed")));
    EXPECT_EQ(runsEndedWatcher.ifInstalled(), nullptr);
    EXPECT_EQ(ui::handlersEndedWatcher.ifInstalled(), nullptr);
    // What stays is the program's own, which has no window.
    EXPECT_NO_THROW(optimiser());
    EXPECT_NO_THROW(conditionModel());
}

// A main window that goes takes only its own place: a newer one stays installed.
TEST_F(ProgramServices, AnOlderMainWindowGoingLeavesTheNewerInstalled)
{
    ASSERT_TRUE(start());
    auto newer = std::make_unique<frm勤務管理>();
    window_.reset();
    EXPECT_EQ(&engineWindows(), static_cast<EngineWindows*>(newer.get()));
    EXPECT_EQ(&optimiserWindows(), static_cast<OptimiserWindows*>(newer.get()));
    EXPECT_EQ(runsEndedWatcher.ifInstalled(), static_cast<RunsEndedWatcher*>(newer.get()));
    EXPECT_EQ(ui::handlersEndedWatcher.ifInstalled(), static_cast<ui::HandlersEndedWatcher*>(newer.get()));
}

}  // namespace

// The engine's reset reaches the run's flags, counters and logs, what the higher layers installed,
// the model and the layers below.
#include "engine/analysis.h"
#include "engine/candidate_choice.h"
#include "engine/day_placement.h"
#include "engine/engine_optimiser.h"
#include "engine/engine_windows.h"
#include "engine/fixed_conflicts.h"
#include "engine/generation.h"
#include "engine/model.h"
#include "engine/rule_timing.h"
#include "engine/rules.h"
#include "engine/run_window.h"
#include "engine/state.h"
#include "engine/time_limit.h"
#include "no_optimiser.h"
#include "shell/globals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

// Each global is first moved off its reset value, so every expectation after the reset shows that
// resetEngineState itself cleared it; the weekly refusal is checked through its m field alone.
TEST(EngineState, ResetClearsEveryOwnerAndTheLayersBelow)
{
    HeadlessEngineWindows windows;
    NoOptimiser noOptimiser;
    timeLimitExceeded = true;
    noDisplayWait = true;
    generationTiming.tries = 3;
    dayPlacementFailures.ReDim(3);
    dayPlacementLog = QStringLiteral("log");
    分析結果_Ans = 6;
    // Both accessors are installed here, so the throws after the reset prove the reset uninstalled
    // them rather than that they were never set.
    engineWindows.install(windows);
    optimiser.install(noOptimiser);
    // A message and a shown window make loaded, visible and message all differ from their cleared
    // values.
    optwin.setMessage(QStringLiteral("running"));
    progwin.setMessage(QStringLiteral("failed day"));
    progwin.show();
    fixedConflicts.push_back(FixedConflict{});
    weeklyWorkDaysRefusal = {2, 5};
    RuleTiming::enabled = true;
    RuleTiming::ns = 7;
    Member_Cnt = 4;
    Sw_中止 = true;

    resetEngineState();
    EXPECT_FALSE(timeLimitExceeded);
    EXPECT_FALSE(noDisplayWait);
    EXPECT_EQ(generationTiming.tries, 0);
    EXPECT_TRUE(dayPlacementFailures.isEmpty());
    EXPECT_TRUE(dayPlacementLog.isEmpty());
    EXPECT_EQ(分析結果_Ans, 0);
    EXPECT_THROW(engineWindows(), std::logic_error);
    EXPECT_THROW(optimiser(), std::logic_error);
    EXPECT_FALSE(optwin.state().loaded);
    EXPECT_FALSE(progwin.state().loaded);
    EXPECT_FALSE(progwin.state().visible);
    EXPECT_TRUE(progwin.state().message.isEmpty());
    EXPECT_TRUE(fixedConflicts.empty());
    EXPECT_EQ(weeklyWorkDaysRefusal.m, 0);
    EXPECT_FALSE(RuleTiming::enabled);
    EXPECT_EQ(RuleTiming::ns, 0);
    EXPECT_EQ(Member_Cnt, 0);
    EXPECT_FALSE(Sw_中止);
}

TEST(EngineState, ResetUninstallsWhatTheLayersAboveInstalled)
{
    HeadlessEngineWindows windows;
    NoOptimiser noOptimiser;
    // A view that counts its apply calls shows whether a window still pushes its state to the view
    // once the reset has run.
    struct : RunWindowView {
        int applied = 0;
        void apply(const RunWindowState&) override { ++applied; }
    } view;
    engineWindows.install(windows);
    optimiser.install(noOptimiser);
    progwin.view.install(view);
    optwin.view.install(view);

    resetEngineState();
    using ::testing::StrEq;
    using ::testing::ThrowsMessage;
    // With nothing installed, each accessor throws std::logic_error naming the interface, rather
    // than returning a null reference.
    EXPECT_THAT([] { engineWindows(); }, ThrowsMessage<std::logic_error>(StrEq("EngineWindows was not installed")));
    EXPECT_THAT([] { optimiser(); }, ThrowsMessage<std::logic_error>(StrEq("EngineOptimiser was not installed")));
    EXPECT_EQ(progwin.view.ifInstalled(), nullptr);
    EXPECT_EQ(optwin.view.ifInstalled(), nullptr);
    // The windows' state is only kept.
    progwin.show();
    optwin.setMessage(QStringLiteral("running"));
    EXPECT_EQ(view.applied, 0);
    EXPECT_TRUE(progwin.state().visible);
    // The closing reset clears the shown window and message this test left behind.
    resetEngineState();
}

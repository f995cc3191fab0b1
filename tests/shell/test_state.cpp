// The shell's reset reaches every owner of shell state and the layers below.
#include "platform/text/vb.h"
#include "platform/ui/prompt.h"
#include "shell/condition_model.h"
#include "shell/do_events.h"
#include "shell/globals.h"
#include "shell/lifecycle.h"
#include "shell/process_list.h"
#include "shell/myfunc_main.h"
#include "shell/mylog.h"
#include "shell/excel_layer.h"
#include "shell/mymod.h"
#include "shell/rs_db.h"
#include "shell/state.h"
#include "shell/status.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Gives reset a condition model to uninstall: every override does nothing, and readAllConditions
// always returns 1.
struct IdleModel : ConditionModel {
    void resetShiftFactors() override {}
    int readAllConditions(bool) override { return 1; }
    void resizeToMaximum() override {}
};

// Counts what it is told.
struct Told : StatusWindows, RunsEndedWatcher {
    // Raised by every status call and by runsEnded. bootSplashLoaded alone leaves it, so a count
    // above zero means a call reached this object.
    int count = 0;
    void splash(const SplashState&) override { ++count; }
    void bootSplash(const QString&) override { ++count; }
    bool bootSplashLoaded() const override { return true; }
    void bootProgress(const QString&) override { ++count; }
    void progress(const ProgressState&) override { ++count; }
    void runsEnded() override { ++count; }
};

}  // namespace

// One value is set in each owner of shell state. The test then checks that a single reset brings
// all of them back: empty or false values, zero, "/proc" for ProcRoot, no pending answers and a
// null xlBook.
TEST(ShellState, ResetClearsEveryOwnerAndTheLayersBelow)
{
    IdleModel model;
    AppPath = QStringLiteral("/somewhere");
    Sw_中止 = true;
    DbDamaged = true;
    荷重_総勤務日数 = 5;
    conditionModel.install(model);
    AppEnded = true;
    MemLog(QStringLiteral("entry"));
    ProcRoot = QStringLiteral("/nonexistent");
    MyRnd(1);
    ui::setNextAnswer(ui::vbOK);
    DspSplash(QStringLiteral("working"));
    xl::Application app;
    xlBook = &app.workbooks().add();

    resetShellState();
    EXPECT_TRUE(AppPath.isEmpty());
    EXPECT_FALSE(Sw_中止);
    EXPECT_FALSE(DbDamaged);
    EXPECT_EQ(荷重_総勤務日数, 0);
    // With nothing installed, calling the model throws std::logic_error.
    EXPECT_THROW(conditionModel(), std::logic_error);
    EXPECT_FALSE(AppEnded);
    EXPECT_TRUE(MemLogEntries().isEmpty());
    EXPECT_EQ(ProcRoot, QStringLiteral("/proc"));
    EXPECT_EQ(MyRnd(0), 0.0f);
    EXPECT_EQ(ui::pendingAnswers(), 0u);
    EXPECT_FALSE(splashState().loaded);
    EXPECT_EQ(xlBook, nullptr);
}

TEST(ShellState, ResetUninstallsWhatTheLayersAboveInstalled)
{
    IdleModel model;
    Told told;
    conditionModel.install(model);
    // The same Told object serves as both the status windows and the runs-ended watcher, so one
    // count covers both installs.
    statusWindows.install(told);
    runsEndedWatcher.install(told);

    resetShellState();
    using ::testing::StrEq;
    using ::testing::ThrowsMessage;
    // Checks the exact message as well as the exception type.
    EXPECT_THAT([] { conditionModel(); }, ThrowsMessage<std::logic_error>(StrEq("ConditionModel was not installed")));
    EXPECT_EQ(statusWindows.ifInstalled(), nullptr);
    EXPECT_EQ(runsEndedWatcher.ifInstalled(), nullptr);
    // Nothing reaches the windows and watchers that went: the status is only kept.
    DspSplash(QStringLiteral("working"));
    showSharedProgress(QStringLiteral("step"));
    DspBootSplash(QStringLiteral("starting"));
    BootStepTime(QStringLiteral("step"), true);
    { const RunScope run; }
    // Stays at zero: none of the five calls above, including the RunScope ending, reached the
    // uninstalled object.
    EXPECT_EQ(told.count, 0);
    EXPECT_TRUE(splashState().loaded);
    // Clears the splash status those calls left, so later tests start from a reset state.
    resetShellState();
}

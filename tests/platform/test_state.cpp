// The platform's reset leaves what a fresh process has: no scripted answers or recorded
// messages, the random sequence from its start, and nothing the window layer installed.
#include "platform/state.h"
#include "platform/text/vb.h"
#include "platform/ui/handlers_ended.h"
#include "platform/ui/prompt.h"
#include "platform/xl/application.h"

#include <gtest/gtest.h>
#include <optional>

TEST(PlatformState, ResetClearsMessagesAndRestartsTheRandomSequence)
{
    // Resetting first means both pairs of reads start from the reset state, so the second reset
    // must replay the same two values.
    resetPlatformState();
    const double first = Rnd();
    const double second = Rnd();
    ui::setNextAnswer(ui::vbYes);
    ui::setNextAnswer(ui::vbNo);
    ui::showMessage(QStringLiteral("?"), ui::vbYesNo, QStringLiteral("T"));

    resetPlatformState();
    EXPECT_EQ(ui::pendingAnswers(), 0u);
    EXPECT_TRUE(ui::shownMessages().empty());
    EXPECT_EQ(Rnd(), first);
    EXPECT_EQ(Rnd(), second);
}

TEST(PlatformState, ResetUninstallsWhatTheWindowLayerInstalled)
{
    struct : ui::HandlersEndedWatcher {
        void handlersEnded() override {}
    } ended;
    struct : xl::ApplicationWindows {
        int count = 0;
        void created(xl::Application&) override { ++count; }
    } windows;
    // A modal window that answers No to any message.
    struct : ui::ModalWindows {
        std::optional<ui::Answer> answer(const ui::MessageRequest&) override { return ui::Answer{ui::vbNo, {}}; }
    } modal;
    ui::handlersEndedWatcher.install(ended);
    xl::applicationWindows.install(windows);
    ui::modalWindows.install(modal);

    resetPlatformState();
    EXPECT_EQ(ui::handlersEndedWatcher.ifInstalled(), nullptr);
    EXPECT_EQ(xl::applicationWindows.ifInstalled(), nullptr);
    EXPECT_EQ(ui::modalWindows.ifInstalled(), nullptr);
    // A new Application is not reported to the uninstalled watcher, so count stays at 0.
    const xl::Application app;
    EXPECT_EQ(windows.count, 0);
    // With the modal window uninstalled, the message gets Yes instead of the No that modal would
    // give.
    EXPECT_EQ(ui::showMessage(QStringLiteral("?"), ui::vbYesNo, QStringLiteral("T")), ui::vbYes);
    // Leaves the platform reset for any tests that run after this one in the same process.
    resetPlatformState();
}

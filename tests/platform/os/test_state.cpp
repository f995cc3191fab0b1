// The platform's reset leaves what a fresh process has: no scripted answers or recorded
// messages, the random sequence from its start, and nothing the window layer installed.
#include "platform/os/state.h"
#include "platform/text/vb.h"
#include "platform/ui/handlers_ended.h"
#include "platform/ui/prompt.h"
#include "platform/xl/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(PlatformState, ResetClearsMessagesAndRestartsTheRandomSequence)
{
    // Resetting first means the two values read are the sequence's start, which the second reset
    // must reproduce.
    resetPlatformState();
    const double first = Rnd();
    const double second = Rnd();
    ui::setNextAnswer(ui::vbYes);
    // Two answers are queued and the message uses one, so one is still pending until the reset
    // clears it.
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
    ui::handlersEndedWatcher.install(ended);
    xl::applicationWindows.install(windows);

    // After the reset, calling either holder throws a message that names its type.
    resetPlatformState();
    using ::testing::StrEq;
    using ::testing::ThrowsMessage;
    EXPECT_THAT([] { ui::handlersEndedWatcher(); },
                ThrowsMessage<std::logic_error>(StrEq("ui::HandlersEndedWatcher was not installed")));
    EXPECT_THAT([] { xl::applicationWindows(); },
                ThrowsMessage<std::logic_error>(StrEq("xl::ApplicationWindows was not installed")));
    const xl::Application app;
    // A new Application after the reset is not reported to the uninstalled windows watcher, so
    // count stays at 0.
    EXPECT_EQ(windows.count, 0);
}

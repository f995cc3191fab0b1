/*
 * Checks the order in which ui::ask picks an answer: a queued answer first, then an installed
 * ScriptedWindows handler for the request's kind, then the caller's show function, then the
 * style's default button. Every ask is logged in shownMessages. The fixture resets the shared
 * platform state before and after each test, so no installed windows carry over from one test to
 * the next.
 */
#include "platform/state.h"
#include "platform/ui/prompt.h"
#include "scripted_windows.h"

#include <gtest/gtest.h>

namespace {

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override { resetPlatformState(); }
    void TearDown() override { resetPlatformState(); }
};

}  // namespace

TEST_F(PromptTest, QueuedAnswerBeatsWindowsBeatShowBeatsDefault)
{
    int shown = 0;
    const auto show = [&] {
        ++shown;
        return ui::Answer{ui::vbRetry, {}};
    };
    ui::MessageRequest r(QStringLiteral("frm開始条件設定"), ui::vbOKCancel, QStringLiteral("frm開始条件設定"), ui::Kind::Dialog);

    // With no show function, no windows and nothing queued, OK/Cancel answers with its default
    // button, OK.
    EXPECT_EQ(ui::ask(r).result, ui::vbOK);  // headless default button
    EXPECT_EQ(ui::ask(r, show).result, ui::vbRetry);
    EXPECT_EQ(shown, 1);
    ScriptedWindows windows;
    windows.on(ui::Kind::Custom, [](const ui::MessageRequest&) { return ui::Answer{ui::vbAbort, {}}; });
    // Windows without a window of that kind leave it to the caller.
    EXPECT_EQ(ui::ask(r, show).result, ui::vbRetry);
    EXPECT_EQ(shown, 2);
    windows.on(ui::Kind::Dialog, [](const ui::MessageRequest&) { return ui::Answer{ui::vbIgnore, {}}; });
    EXPECT_EQ(ui::ask(r, show).result, ui::vbIgnore);
    // The queued answer wins over both the Dialog handler and show, and shown stays at 2.
    ui::setNextAnswer(ui::vbCancel);
    EXPECT_EQ(ui::ask(r, show).result, ui::vbCancel);
    EXPECT_EQ(shown, 2);
    // All five asks were logged, whoever answered them, and the last entry keeps its kind and
    // title.
    ASSERT_EQ(ui::shownMessages().size(), 5u);
    EXPECT_EQ(ui::shownMessages()[4].kind, ui::Kind::Dialog);
    EXPECT_EQ(ui::shownMessages()[4].title, QStringLiteral("frm開始条件設定"));
    // The platform's reset takes the windows out: the caller's own window answers again.
    resetPlatformState();
    EXPECT_EQ(ui::modalWindows.ifInstalled(), nullptr);
    EXPECT_EQ(ui::ask(r, show).result, ui::vbRetry);
}

TEST_F(PromptTest, StandardWindowAndQueuedAnswersInOrder)
{
    ScriptedWindows windows;
    // The handler answers Yes when buttons is 4 and OK otherwise. The first showMessage takes the
    // queued No instead, and the second, with nothing queued, reaches the handler.
    windows.onMessage([](const ui::MessageRequest& r) { return r.buttons == 4 ? ui::vbYes : ui::vbOK; });
    ui::setNextAnswer(ui::vbNo);
    ui::setNextText(QStringLiteral("入力"));
    EXPECT_EQ(ui::showMessage(QStringLiteral("a"), ui::vbYesNo, QStringLiteral("t")), ui::vbNo);
    bool ok = false;
    EXPECT_EQ(ui::inputBox(QStringLiteral("b"), QStringLiteral("t"), QString(), &ok), QStringLiteral("入力"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ui::showMessage(QStringLiteral("c"), ui::vbYesNo, QStringLiteral("t")), ui::vbYes);
    // The queued answer and the queued text have both been used.
    EXPECT_EQ(ui::pendingAnswers(), 0u);
    // No picker is installed: the input box, folder picker and file dialogs count as cancelled.
    EXPECT_EQ(ui::inputBox(QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("x"), &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(ui::browseFolder(QStringLiteral("e"), QStringLiteral("/")), QString());
    EXPECT_EQ(ui::openFileName(QStringLiteral("f"), QStringLiteral("/"), QString()), QString());
    EXPECT_EQ(ui::saveFileName(QStringLiteral("g"), QStringLiteral("/a.csv"), QString()), QString());
}

TEST_F(PromptTest, DefaultResults)
{
    // Each pair is a style value and the result expected with no window to ask. The values combine
    // flags, so 3 + 512 must give Cancel while 4 + 512 gives Yes.
    const std::pair<int, int> cases[] = {{0, ui::vbOK},      {1, ui::vbOK},     {3, ui::vbYes},   {4, ui::vbYes},
                                         {260, ui::vbNo},    {4096, ui::vbOK},  {4097, ui::vbOK}, {4353, ui::vbCancel},
                                         {4356, ui::vbNo},   {3 + 512, ui::vbCancel}, {4 + 512, ui::vbYes}};
    for (const auto& [style, result] : cases)
        EXPECT_EQ(ui::defaultResult(style), result) << style;
}

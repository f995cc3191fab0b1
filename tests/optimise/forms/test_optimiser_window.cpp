// frm最適化 drawn from the logic's window state: placement by 進行状況表示, the state's texts and
// bar, and the "中止" question answered through the scripted-answer hook.
#include "engine/run_window.h"
#include "optimise/forms/optimiser_window_form.h"
#include "optimise/state.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Each test starts and ends with the optimise state reset and the window unloaded, so no test sees
// another's window or answers.
class OptimiserWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetOptimiseState();
        installOptimiserWindow();
    }
    void TearDown() override
    {
        optwin.unload();
        // Flushing deferred deletes destroys the unloaded window now rather than at some later
        // event loop pass, before the state is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetOptimiseState();
    }
    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }
    // The window loaded afresh with the placement.
    frm最適化& fresh(long placement)
    {
        optwin.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The setting is set only after the old window is gone, so the window loaded by show()
        // reads the new placement.
        進行状況表示 = placement;
        optwin.show();
        frm最適化* w = loadedOptimiserWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
};

TEST_F(OptimiserWindowTest, PlacedByTheProgressSetting)
{
    const QRect s = screen();
    frm最適化& other = fresh(5);
    // Placement 5 yields the window's own designed position, kept to compare with the other
    // placements.
    const QPoint designed = other.pos();
    const QSize size = other.frameGeometry().size();
    // Centred on the screen. For example, a 1920x1080 screen and a 400x200 frame give (760, 440).
    EXPECT_EQ(fresh(0).pos(), QPoint((s.width() - size.width()) / 2, (s.height() - size.height()) / 2));
    // Placements 1 to 3 keep a 50-pixel margin from the right and bottom edges; placement 3 is
    // flush left.
    EXPECT_EQ(fresh(1).pos(), QPoint(s.width() - size.width() - 50, 0));
    EXPECT_EQ(fresh(2).pos(), QPoint(s.width() - size.width() - 50, s.height() - size.height() - 50));
    EXPECT_EQ(fresh(3).pos(), QPoint(0, s.height() - size.height() - 50));
    EXPECT_EQ(fresh(5).pos(), designed);
    // Guards the check on placement 5: if the designed position happened to be the centre, it
    // would prove nothing.
    EXPECT_NE(designed, fresh(0).pos());
}

TEST_F(OptimiserWindowTest, ShowsTheStateAndStartsWithItsOwnStageText)
{
    // Setting the score loads the window without showing it, and the text is kept exactly, spaces
    // included.
    optwin.setScore(QStringLiteral(" 12.5   "));
    frm最適化* w = loadedOptimiserWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());  // loaded, not yet shown
    EXPECT_EQ(w->lblMsg->text(), QStringLiteral("最適化しています！"));
    optwin.setRange(1, 0);  // an empty range is widened to its minimum
    optwin.show();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lbl標準偏差->text(), QStringLiteral(" 12.5   "));
    EXPECT_EQ(w->Prg->maximum(), 1);
    EXPECT_EQ(w->windowOpacity(), 1.0);
    optwin.hide();
    EXPECT_FALSE(w->isVisible());
    // Hiding keeps the same window object loaded.
    EXPECT_EQ(loadedOptimiserWindow(), w);
}

TEST_F(OptimiserWindowTest, CancelAsksFirstWithNoAsTheDefault)
{
    optwin.show();
    frm最適化* w = loadedOptimiserWindow();
    ASSERT_NE(w, nullptr);
    // The scripted answer is used by the next prompt, so the first click is declined without a
    // real dialog.
    ui::setNextAnswer(ui::vbNo);
    w->cmd中止->click();
    EXPECT_FALSE(Sw_中止);
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    const ui::MessageRequest& r = ui::shownMessages().front();
    EXPECT_EQ(r.prompt, QStringLiteral("中止しますか？"));
    EXPECT_EQ(r.title, QStringLiteral("中止確認"));
    EXPECT_EQ(r.buttons, 260);
    EXPECT_EQ(ui::defaultResult(r.buttons), ui::vbNo);

    ui::setNextAnswer(ui::vbYes);
    w->cmd中止->click();
    EXPECT_TRUE(Sw_中止);
    EXPECT_TRUE(w->isVisible());  // the running loop closes it
}

}  // namespace

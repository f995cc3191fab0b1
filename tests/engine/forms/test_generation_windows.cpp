/*
 * Drives the progress window and the analysis dialog by calling their timer handlers directly.
 * ManualClock sets the time and queued prompt answers reply to each question, so every countdown
 * and stop is checked at exact moments.
 */
#include "engine/analysis.h"
#include "engine/forms/analysis_form.h"
#include "engine/forms/progress_form.h"
#include "engine/run_window.h"
#include "engine/state.h"
#include "engine/time_limit.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include "manual_clock.h"
#include <gtest/gtest.h>

// The window follows the logic's state, sits where 進行状況表示 says, stops only after the
// question, counts the time down and raises the stop once the limit has passed.
TEST(ProgressWindow, ShowsProgressAndStops)
{
    // The engine state is reset first and last so that 進行状況表示, LimitTime and Sw_中止 set here do not
    // reach other tests.
    resetEngineState();
    進行状況表示 = 2;
    ManualClock clock;
    LimitTime = 10;
    作成開始時刻 = 0;
    installProgressWindow();
    progwin.show();
    progwin.setRange(0, 32);
    progwin.setValue(7);
    frm処理中* f = loadedProgressWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->PBar->value(), 7);
    EXPECT_FALSE(f->txtMsg->isVisible());
    EXPECT_EQ(f->txt残分->text(), QStringLiteral("10:00"));
    // 210000 ms is 3 min 30 s, so the limit shown as 10:00 leaves 6:30; the label changes only
    // when Timer1_Timer runs.
    clock.advance(210000);
    f->Timer1_Timer();
    EXPECT_EQ(f->txt残分->text(), QStringLiteral("6:30"));
    const QRect screen = f->screen()->geometry();
    // With 進行状況表示 at 2, the frame's right and bottom edges sit 50 pixels inside the screen's.
    EXPECT_EQ(f->frameGeometry().right(), screen.right() - 50);
    EXPECT_EQ(f->frameGeometry().bottom(), screen.bottom() - 50);
    progwin.setMessage(QStringLiteral("後処理中・・"));
    EXPECT_TRUE(f->txtMsg->isVisible());

    // The first answer refuses the stop question, so Sw_中止 stays down; only the OK answer raises
    // it.
    ui::setNextAnswer(ui::vbCancel);
    f->cmd中止->click();
    EXPECT_FALSE(Sw_中止);
    ui::setNextAnswer(ui::vbOK);
    f->cmd中止->click();
    EXPECT_TRUE(Sw_中止);
    EXPECT_EQ(ui::shownMessages().back().title, QStringLiteral("中止確認"));

    // Another 390000 ms makes exactly 600000 ms, the full limit, and nothing happens yet; one more
    // millisecond raises the stop and ends the timer.
    Sw_中止 = false;
    clock.advance(390000);
    f->Timer1_Timer();
    EXPECT_FALSE(Sw_中止);
    clock.advance(1);
    f->Timer1_Timer();
    EXPECT_TRUE(Sw_中止);
    EXPECT_TRUE(timeLimitExceeded);
    EXPECT_EQ(f->txt残分->text(), QStringLiteral("0:00"));
    EXPECT_FALSE(f->Timer1.isActive());
    progwin.unload();
    QApplication::processEvents();
    EXPECT_EQ(loadedProgressWindow(), nullptr);
    resetEngineState();
}

// The dialog shows the verdict, counts down to its default answer, and waits for a button once
// the user clicks it.
TEST(AnalysisDialog, CountsDownToTheDefaultAnswer)
{
    AnalysisFigures f;
    f.要求人員総数 = 601;
    f.動員可能人日 = 600;
    // 601 required against 600 available is about 100.17%, shown as 100%, and the verdict is drawn
    // in red.
    f.要求率 = 601.0 / 600.0;
    const AnalysisVerdict j = judgeAnalysis(f);
    frm分析結果 dialog(f, j);
    dialog.show();
    EXPECT_EQ(dialog.lblDt[4]->text(), QStringLiteral("100%"));
    EXPECT_TRUE(dialog.lbl[6]->text().isEmpty());
    EXPECT_EQ(dialog.lblAsk2->text(), QStringLiteral("中止まで "));
    EXPECT_EQ(dialog.lblResult->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Four ticks leave one second; the fifth hides the dialog with the default answer 1.
    for (int i = 0; i < 4; ++i)
        dialog.Timer1_Timer();
    EXPECT_EQ(dialog.lblAskTime->text(), QStringLiteral("1秒"));
    dialog.Timer1_Timer();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.answer(), 1);

    frm分析結果 waiting(f, j);
    waiting.show();
    // With the countdown stopped, only a button closes the dialog: cmdEnd[0] gives answer 0.
    waiting.stopCountdown();
    EXPECT_FALSE(waiting.Timer1.isActive());
    waiting.cmdEnd[0]->click();
    EXPECT_EQ(waiting.answer(), 0);
    EXPECT_FALSE(waiting.isVisible());
}

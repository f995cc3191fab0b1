// A conflict that lies wholly in fixed cells (a reserved 準 whose required 深 may not be followed
// by the 日 reserved the day after) fails no try: the first attempt is accepted, and the conflict
// is named in the analysis, the log and the end message.
#include "generation_fixture.h"

#include "engine/analysis.h"
#include "engine/day_placement.h"
#include "engine/fixed_conflicts.h"
#include "engine/fixed_layer.h"
#include "engine/generation.h"
#include "engine/generation_driver.h"
#include "engine/model.h"
#include "platform/ui/prompt.h"
#include "scripted_windows.h"
#include "shell/globals.h"
#include "shell/mylog.h"

#include "text.h"

using namespace genfx;

namespace {

QString promptOf(const QString& title)
{
    for (const ui::MessageRequest& m : ui::shownMessages())
        if (m.title == title)
            return m.prompt;
    return {};
}

// The optimiser run after staffing puts every member on target.
struct OnTarget : NoOptimiser {
    void 最適化実行(long passes, int, float) override
    {
        if (passes == 5)
            for (int m = 1; m <= Member_Cnt; ++m)
                Member_DayOff(m) = Member_WorkDays(m);
    }
};

// One run, no retry, accepted once staffed: every member on target, so the report carries the note.
void runAcceptedOnceStaffed()
{
    static OnTarget onTarget;
    optimiser.install(onTarget);
    ui::setNextAnswer(0);  // the analysis: go on
    cmd開始_Click({7});
}

}  // namespace

TEST_F(GenerationTest, FixedConflictsAreNamedNotRetried)
{
    open(kGeneral);
    set(u("基本設定"), u("必須パターン"), u("準"), 1, 1);
    set(u("基本設定"), u("必須パターン"), u("深"), 1, 2);
    set(u("予約表"), u("Member_Rsv"), u("準"), 4, 16);
    set(u("予約表"), u("Member_Rsv"), u("日"), 4, 18);
    set(u("基本設定"), u("自動再挑戦"), false);
    runAcceptedOnceStaffed();

    const QString line = u("01/18 日：連続勤務条件不可");
    EXPECT_EQ(作成状態, 1);
    EXPECT_EQ(generationTiming.attempts, 1);
    EXPECT_EQ(generationTiming.understaffedCount, 0);
    EXPECT_EQ(cell(4, 17), u("深"));
    ASSERT_EQ(fixedConflicts.size(), 1u);
    EXPECT_TRUE(promptOf(u("frm分析結果")).contains(fixedConflictHeading() + u("\r\n") + fixedConflictLines()));
    EXPECT_TRUE(fixedConflictLines().endsWith(line + u("\r\n"))) << fixedConflictLines().toStdString();
    EXPECT_EQ(promptOf(u("作成完了")).count(line), 1);
    EXPECT_EQ(MemLogEntries().filter(line).size(), 1);
}

// The record, count and chain conflicts of the fixed cells: a pair on 日 split by a reserved 深,
// nine reserved 深 where eight is the limit, a reserved 準 after a reserved 準 that needs its 深,
// and a must on 日 whose eight members are all excluded on the 10th. The must failed every try
// before; now the first attempt is accepted and each conflict is named once everywhere. The nine
// 深, each with a rest after it, and the run limit leave member 105 fewer work days than its
// target: named too.
TEST_F(GenerationTest, RecordCountAndChainConflictsAreNamedNotRetried)
{
    open(kGeneral);
    set(u("基本設定"), u("必須パターン"), u("準"), 1, 1);
    set(u("基本設定"), u("必須パターン"), u("深"), 1, 2);
    set(u("要員設定"), u("組合せ必須"), u("日勤"), 1, 1);
    set(u("要員設定"), u("組合せ必須"), 2, 1, 2);
    set(u("要員設定"), u("組合せ必須"), 112, 1, 4);
    set(u("要員設定"), u("組合せ必須"), 113, 1, 9);
    set(u("予約表"), u("Member_Rsv"), u("日"), 12, 5);
    set(u("予約表"), u("Member_Rsv"), u("深"), 13, 5);
    for (int d = 1; d <= 17; d += 2)
        set(u("予約表"), u("Member_Rsv"), u("深"), 5, d);
    set(u("予約表"), u("Member_Rsv"), u("準"), 4, 30);
    set(u("予約表"), u("Member_Rsv"), u("準"), 4, 31);
    set(u("要員設定"), u("組合せ必須"), u("日勤"), 2, 1);
    set(u("要員設定"), u("組合せ必須"), 1, 2, 2);
    int column = 4;
    for (int m : {8, 9, 10, 11, 15, 16, 17, 18}) {
        set(u("要員設定"), u("組合せ必須"), 100 + m, 2, column);
        set(u("スケジュール"), u("勤務不可"), u("日"), m, 10);
        column += 5;
    }
    set(u("基本設定"), u("自動再挑戦"), false);
    runAcceptedOnceStaffed();

    EXPECT_EQ(作成状態, 1) << MemLogEntries().join(u("\n")).toStdString();
    EXPECT_EQ(generationTiming.attempts, 1);
    EXPECT_EQ(cell(13, 5), u("深"));
    EXPECT_EQ(cell(4, 31), u("準"));
    ASSERT_EQ(fixedConflicts.size(), 5u) << fixedConflictLines().toStdString();
    for (const QString& line : {u("01/17 深：勤務回数オーバー"), u("01/31 準：必須パターンエラー"),
                                u("01/05 日：メンバー組合せ必須エラー"), u("01/10 日：組合せ必須メンバー該当者無し"),
                                u("105 伊藤 誠 01/30 休：休み数オーバー 11日")}) {
        EXPECT_EQ(promptOf(u("frm分析結果")).count(line), 1) << line.toStdString();
        EXPECT_EQ(promptOf(u("作成完了")).count(line), 1) << line.toStdString();
        EXPECT_EQ(MemLogEntries().filter(line).size(), 1) << line.toStdString();
    }
}

// A pair on 準 whose partner has the 深 after it excluded the day after the other member's
// reserved 準: it spun to the time limit before; now the first attempt is accepted and the split
// is named once everywhere. Beside it, a 深 excluded after a reserved 準 is named and laid, and
// the run limit of 5 still holds for the run's own days before it.
TEST_F(GenerationTest, ConflictsThroughAFollowerAreNamedNotRetried)
{
    open(kGeneral);
    set(u("基本設定"), u("必須パターン"), u("準"), 1, 1);
    set(u("基本設定"), u("必須パターン"), u("深"), 1, 2);
    set(u("基本設定"), u("連続勤務上限"), 5);
    set(u("要員設定"), u("組合せ必須"), u("準夜"), 1, 1);
    set(u("要員設定"), u("組合せ必須"), 2, 1, 2);
    set(u("要員設定"), u("組合せ必須"), 102, 1, 4);
    set(u("要員設定"), u("組合せ必須"), 103, 1, 9);
    set(u("予約表"), u("Member_Rsv"), u("準"), 2, 5);
    set(u("スケジュール"), u("勤務不可"), u("深"), 3, 6);
    set(u("予約表"), u("Member_Rsv"), u("準"), 6, 20);
    set(u("スケジュール"), u("勤務不可"), u("×"), 6, 21);
    set(u("基本設定"), u("自動再挑戦"), false);
    runAcceptedOnceStaffed();

    EXPECT_EQ(作成状態, 1) << MemLogEntries().join(u("\n")).toStdString();
    EXPECT_EQ(generationTiming.attempts, 1);
    EXPECT_NE(cell(3, 5), u("準"));
    EXPECT_EQ(cell(6, 21), u("深"));
    const auto rests = [this](int d) { return cell(6, d).isEmpty() || cell(6, d) == u("休"); };
    EXPECT_TRUE(rests(16) || rests(17) || rests(18) || rests(19)) << gridText().toStdString();
    for (const QString& line : {u("01/05 準：メンバー組合せ必須エラー"), u("01/21 深：個人不可条件と一致")}) {
        EXPECT_EQ(promptOf(u("frm分析結果")).count(line), 1) << line.toStdString() << fixedConflictLines().toStdString();
        EXPECT_EQ(promptOf(u("作成完了")).count(line), 1) << line.toStdString();
        EXPECT_EQ(MemLogEntries().filter(line).size(), 1) << line.toStdString();
    }
}

namespace {

// The optimiser run after staffing puts every member but one on target.
struct OnTargetBut : NoOptimiser {
    int left = 0;
    void 最適化実行(long passes, int, float) override
    {
        if (passes == 5)
            for (int m = 1; m <= Member_Cnt; ++m)
                if (m != left)
                    Member_DayOff(m) = Member_WorkDays(m);
    }
};

}  // namespace

// Five reserved 日 against a target of three work days: every attempt was discarded for too few
// rests. Now the target is named once and the member held to the five the reservations give: the
// first attempt is accepted, and the run gives the member no further day.
TEST_F(GenerationTest, AWorkDayTargetTheReservationsBreakIsNamedAndAccepted)
{
    open(kGeneral);
    for (int d : {1, 8, 15, 22, 29})
        set(u("予約表"), u("Member_Rsv"), u("日"), 4, d);
    set(u("スケジュール"), u("Member_DayOff"), 28, 4);
    set(u("基本設定"), u("自動再挑戦"), false);
    ScriptedWindows windows;
    windows.onMessage([](const ui::MessageRequest& r) {
        if (r.title == u("作成失敗"))
            Sw_中止 = true;
        return ui::vbOK;
    });
    OnTargetBut onTarget;
    onTarget.left = 4;
    optimiser.install(onTarget);
    ui::setNextAnswer(0);
    cmd開始_Click({7});
    windows.onMessage({});

    const QString line = u("01/22 日：出勤日数オーバー 5日（目標 3日）");
    EXPECT_EQ(作成状態, 1) << fixedConflictLines().toStdString();
    EXPECT_EQ(generationTiming.attempts, 1);
    EXPECT_EQ(Member_WorkDays(4), 5);
    EXPECT_EQ(promptOf(u("作成完了")).count(line), 1) << fixedConflictLines().toStdString();
}

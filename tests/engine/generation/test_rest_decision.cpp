// What a staffed attempt's rest-day counts decide, branch by branch: the notice or message shown,
// the final 作成状態 and whether another attempt follows. A stand-in optimiser sets the members'
// targets after the first staffed attempt so that someone has too many or too few rest days;
// every later attempt is on target and accepted. Where the time limit passes after the
// optimiser's day-count adjustment has set 作成状態 to 1, a table the counts refuse still fails.
#include "generation_fixture.h"

#include "engine/analysis.h"
#include "engine/generation.h"
#include "engine/generation_driver.h"
#include "engine/model.h"
#include "engine/time_limit.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"

#include "text.h"

using namespace genfx;

namespace {

struct Row {
    const char* label;
    int sign;           // +1: someone has more rest days than the target allows, -1: fewer
    bool adjust;        // 勤務日数調整
    bool retry;         // 自動再挑戦
    bool onScreen;      // notices are shown only on screen
    bool stop = false;  // the stop raised before the decision
    int analysis = 0;   // 分析結果_Ans left by an earlier analysis
    // Expected: the texts shown (title "frmMsgWait" for notices; the analysis dialog is left out,
    // and the final report is looked for exactly when the state is 1), 作成状態 and the attempts.
    QStringList shown = {};
    int state = 1;
    int attempts = 1;
    bool limit = false;  // the stop is the time limit's, after the optimiser set 作成状態 = 1
};

class RestDecision : public GenerationTest, public ::testing::WithParamInterface<Row> {};

// The first optimiser run after staffing leaves one member off target by the row's sign, every
// later one puts all on target; the stop is raised by the exchanges before the decision.
class Staffing : public NoOptimiser {
public:
    Staffing(const Row& row, ManualClock& clock) : row_(row), clock_(clock) {}
    void 最適化実行(long passes, int, float) override
    {
        if (passes != 5)
            return;
        ++staffed_;
        for (int m = 1; m <= Member_Cnt; ++m)
            Member_DayOff(m) = Member_WorkDays(m);
        if (staffed_ == 1)
            Member_DayOff(1) += float(row_.sign);
        if (row_.limit)
            作成状態 = 1;
    }
    void ランダム入替処理(int) override
    {
        Sw_中止 = Sw_中止 || row_.stop;
        if (row_.limit) {
            clock_.advance(qint64(timeLimitMinutes() * 60000) + 1);
            checkTimeLimit();
        }
    }

private:
    const Row& row_;
    ManualClock& clock_;
    int staffed_ = 0;
};

TEST_P(RestDecision, ShowsSetsAndRepeats)
{
    const Row& r = GetParam();
    open(kGeneral);
    set(u("Main"), u("バックグラウンド動作"), !r.onScreen);
    set(u("基本設定"), u("勤務日数調整"), r.adjust);
    set(u("基本設定"), u("自動再挑戦"), r.retry);
    ManualClock clock;
    Staffing staffing(r, clock);
    optimiser.install(staffing);
    if (r.onScreen)
        ui::setNextAnswer(0);  // the analysis: go on
    分析結果_Ans = r.analysis;
    cmd開始_Click({7});
    ASSERT_EQ(generationTiming.understaffedCount, 0) << "the sample staffs every attempt";
    QStringList shown;
    int reports = 0;
    for (const ui::MessageRequest& m : ui::shownMessages())
        if (m.title == u("作成完了"))
            ++reports;
        else if (m.title != u("frm分析結果"))
            shown << m.title + u(":") + m.prompt;
    EXPECT_EQ(shown, r.shown);
    EXPECT_EQ(reports, r.state == 1 ? 1 : 0);
    EXPECT_EQ(作成状態, r.state);
    EXPECT_EQ(generationTiming.attempts, r.attempts);
    EXPECT_EQ(generationTiming.accepted, r.state == 1 ? 1 : 0);
    EXPECT_EQ(generationTiming.tooManyRests + generationTiming.tooFewRests, r.attempts - generationTiming.accepted);
}

const QString kNotice = QStringLiteral("frmMsgWait:");
const QString kLimit = QStringLiteral("制限時間オーバー:制限時間の10分が過ぎました！\r\n処理を中止します。");

INSTANTIATE_TEST_SUITE_P(
    Rows, RestDecision,
    ::testing::Values(
        Row{"on target", 0, true, true, false},
        Row{"too many, adjusting, retrying", +1, true, true, true, false, 0,
            {kNotice + u("休みが多過ぎる人が出ました。再挑戦！！")}, 1, 2},
        Row{"too many, adjusting, not retrying", +1, true, false, false},
        Row{"too many, adjusting, not retrying, analysis said stop", +1, true, false, false, false, 1, {}, 0},
        Row{"too many, not adjusting, stopped", +1, false, true, false, true, 0, {}, -1},
        Row{"too many, not adjusting, not retrying", +1, false, false, false, false, 0, {}, -1},
        Row{"too many, not adjusting, retrying", +1, false, true, true, false, 0,
            {kNotice + u("休み数超過！再挑戦！！")}, 1, 2},
        Row{"too few, not adjusting", -1, false, true, false},
        // Without retries the message is shown and the run still tries again.
        Row{"too few, adjusting, not retrying", -1, true, false, false, false, 0,
            {u("作成失敗:休みが少な過ぎる人が出ました。")}, 1, 2},
        Row{"too few, adjusting, retrying", -1, true, true, true, false, 0,
            {kNotice + u("休みが少な過ぎる人が出ました。再挑戦！！")}, 1, 2},
        // The limit after the optimiser's adjustment: a refused table ends the run as failed.
        Row{"limit, too many, adjusting, retrying", +1, true, true, false, false, 0, {kLimit}, -1, 1, true},
        Row{"limit, too many, not adjusting", +1, false, false, false, false, 0, {kLimit}, -1, 1, true},
        // Accepted by the counts, the table stands.
        Row{"limit, too many, adjusting, not retrying", +1, true, false, false, false, 0, {kLimit}, 1, 1, true}),
    [](const ::testing::TestParamInfo<Row>& info) { return "row" + std::to_string(info.index); });

}  // namespace

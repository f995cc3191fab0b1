// Staffing a day: the candidate choice for one slot, required pairs, must records and carried
// sequences on small models, and whole months of the samples held against the validator.
#include "rules_fixture.h"

#include "engine/day_placement.h"
#include "engine/engine_windows.h"
#include "engine/rules_candidate.h"
#include "engine/state.h"
#include "engine/totals.h"
#include "platform/text/vb.h"
#include "shell/mylog.h"
#include "validator/validator.h"

#include <QDir>
#include <algorithm>
#include <limits>

using namespace rulesfx;
using validator::Rule;

namespace {

void model(int members, int days, int types = 3)
{
    makeModel(members, days, types);
    Sw_確保優先 = 0;
    for (int m = 1; m <= members; ++m)
        Member_RndIdx(m) = m;
}

// What the generation does once a day is secured: count the cells placed without a reservation.
void countSecuredDay(int d)
{
    for (int m = 1; m <= Member_Cnt; ++m)
        if (Rsv_Table(m, d) == 0 && Time_Table(m, d) > 0)
            勤務集計加算(m, Time_Table(m, d), d);
}

// Everything a try may change.
std::vector<double> state()
{
    std::vector<double> v;
    for (int m = 0; m <= Member_Cnt + 1; ++m) {
        for (int d = 0; d <= Day_Cnt + 1; ++d)
            v.insert(v.end(), {double(Time_Table(m, d)), double(Rsv_Table(m, d))});
        for (int c = 0; c <= 13; ++c)
            v.push_back(Member_Sum(m, c));
        v.insert(v.end(), {Member_WorkDays(m), Member_Sum_TTIME(m), Member_Sum_K(m)});
        for (std::uint32_t bits : shiftDayBits[size_t(m)])
            v.push_back(double(bits));
    }
    return v;
}

}  // namespace

TEST(CandidateChoice, RanksByTheKeyTheModeNames)
{
    model(3, 10);
    row(1, QStringLiteral("-夜夜夜"));
    row(2, QStringLiteral("夜夜--"));  // fewest days: the balance key's choice
    row(3, QStringLiteral("夜夜-夜"));  // one work day before and a blocked day ahead: the combined key's
    Member_Scdl(3, 6) = 1023;
    for (bool combined : {false, true}) {
        Sw_勤務集中 = combined;
        // Every call shuffles afresh: only the ranking gives the same member every time.
        for (int i = 0; i < 12; ++i) {
            QString reasons;
            ASSERT_EQ(候補理由一覧(5, 1, reasons), combined ? 3 : 2);
        }
    }
}

TEST(CandidateChoice, PairsBindEachOtherAndFailTheDayTogether)
{
    model(5, 5);
    addMust(1, 2, {1, 2});
    addMust(1, 2, {3, 4});
    addMust(1, 2, {1, 2, 5});  // two of three: placed before the shifts, no pair
    EXPECT_EQ(Pair_Check(1, 1), 2);
    EXPECT_EQ(Pair_Check(4, 1), 3);
    EXPECT_EQ(Pair_Check(5, 1), 0);
    EXPECT_EQ(Pair_Check(1, 2), 0);

    // A partner already on the shift keeps the pair.
    place(2, 1, 1);
    Rsv_Table(2, 1) = 1;
    Need_Table(1, 1) = 2;
    Member_Scdl(3, 1) = Member_Scdl(4, 1) = Member_Scdl(5, 1) = 1;
    EXPECT_TRUE(勤務別候補選定(1, {1, {0, 1}}));
    EXPECT_EQ(Time_Table(1, 1), 1);

    // A partner at the work-day target fails the day, although member 5 was allowed.
    Need_Table(1, 2) = 1;
    Member_Scdl(3, 2) = Member_Scdl(4, 2) = 1;
    Member_DayOff(2) = Member_WorkDays(2);
    place(5, 1, 1);
    place(5, 3, 2);  // more work days: ranked below member 1
    dayPlacementLog.clear();
    EXPECT_FALSE(勤務別候補選定(2, {1, {0, 1}}));
    EXPECT_EQ(dayPlacementLog, QStringLiteral("\r\n月日=01/02,勤務=1,メンバー組合せ必須エラー\r\n出勤日数オーバー\r\n"));

    // A partner excluded from the shift could only be split from: the member is refused and the
    // slot goes to member 5.
    Time_Table(1, 2) = 0;
    Member_DayOff(2) = 5;
    Member_Scdl(2, 2) = 1;
    EXPECT_EQ(勤務不可理由(1, 1, 2), QStringLiteral("メンバー組合せ必須エラー"));
    EXPECT_TRUE(勤務別候補選定(2, {1, {0, 1}}));
    EXPECT_EQ(Time_Table(5, 2), 1);
}

TEST(DayPlacement, CarriesRequiredSequences)
{
    model(3, 5);
    addRequired(2, 3);
    place(1, 1, 2);
    place(2, 1, 2);
    Rsv_Table(2, 2) = 1;  // a reservation stays
    place(2, 2, 1);
    EXPECT_EQ(日別配置(2, 1), 1.0f);
    EXPECT_EQ(Time_Table(1, 2), 3);
    EXPECT_EQ(Rsv_Table(1, 2), 3);
    EXPECT_EQ(Time_Table(2, 2), 1);
    EXPECT_TRUE(totalsMatchRecount());

    // Day 1 follows last month only when last month is used; a "*" follower fixes no shift.
    model(2, 5);
    addRequired(2, 3);
    addRequired(1, kAllShifts);
    Time_Table(1, 0) = 2;
    Time_Table(2, 0) = 1;
    EXPECT_EQ(日別配置(1, 1), 1.0f);
    EXPECT_EQ(Time_Table(1, 1), 0);
    Sw_初期値使用 = true;
    EXPECT_EQ(日別配置(1, 1), 1.0f);
    EXPECT_EQ(Time_Table(1, 1), 3);
    EXPECT_EQ(Time_Table(2, 1), 0);
}

TEST(DayPlacement, PlacesMustRecordsFirst)
{
    // Two of {1, empty, 2, 3} on 夜: the best-scored first (2 cannot take 日), then the later of
    // two equals; nobody else gets the shift.
    model(5, 5);
    addMust(2, 2, {1, 0, 2, 3});
    Need_Table(2, 3) = 2;
    Member_Scdl(2, 3) = 1;
    EXPECT_EQ(日別配置(3, 1), 1.0f);
    EXPECT_EQ(Time_Table(2, 3) + Time_Table(3, 3), 4);
    EXPECT_EQ(勤務回数(2, 3), 2);

    // A must member on a sequence's first shift is reserved and counted once; the next day
    // carries the sequence on.
    model(4, 5);
    addRequired(2, 3);
    addMust(2, 1, {1, 2});
    Need_Table(2, 1) = 1;
    ASSERT_EQ(日別配置(1, 1), 1.0f);
    countSecuredDay(1);
    EXPECT_EQ(Rsv_Table(2, 1), 2);
    EXPECT_TRUE(totalsMatchRecount());
    ASSERT_EQ(日別配置(2, 1), 1.0f);
    EXPECT_EQ(Time_Table(2, 2), 3);

    // "*": listed members on the shifts with room left, on a day that needs anybody.
    model(4, 5);
    addMust(kAllShifts, 2, {1, 2, 3});
    Need_Table(1, 1) = Need_Table(3, 1) = 1;
    Need_Table(0, 1) = 2;
    EXPECT_EQ(日別配置(1, 1), 1.0f);
    EXPECT_EQ(Time_Table(3, 1), 1);
    EXPECT_EQ(Time_Table(2, 1), 3);
}

TEST(DayPlacement, OrdersShiftTypesByTryBand)
{
    model(2, 5, 4);
    Type_Span(1, 2) = 3;
    Type_Span(3, 2) = 5;
    auto order = [](int tryNo) {
        const 勤務リスト l = dayShiftOrder(tryNo);
        return std::vector<int>(l.type + 1, l.type + 1 + l.n);
    };
    EXPECT_EQ(order(6), (std::vector<int>{3, 1, 4, 2}));   // S + k: 4, 2, 8, 4
    EXPECT_EQ(order(7), (std::vector<int>{4, 2, 1, 3}));   // k - S
    EXPECT_EQ(order(12), (std::vector<int>{1, 3, 2, 4}));  // S - k
    EXPECT_EQ(order(13), (std::vector<int>{2, 1, 4, 3}));  // -(S + k)
    std::vector<int> random = order(16);
    std::sort(random.begin(), random.end());
    EXPECT_EQ(random, (std::vector<int>{1, 2, 3, 4}));

    // Spans at a Long's edge still order, with nothing overflowing (the sanitizer build checks).
    Type_Span(1, 2) = std::numeric_limits<int>::max();
    Type_Span(3, 2) = std::numeric_limits<int>::min();
    for (const int tryNo : {6, 7, 12, 13}) {
        std::vector<int> o = order(tryNo);
        std::sort(o.begin(), o.end());
        EXPECT_EQ(o, (std::vector<int>{1, 2, 3, 4})) << tryNo;
    }
    EXPECT_EQ(order(6).front(), 1);
}

TEST(DayPlacement, AFailedTryTracesItselfAndLeavesNoTrace)
{
    model(2, 5);
    Need_Table(1, 1) = 1;
    Need_Table(2, 1) = 3;  // 夜 comes first in try 1 and runs out of members
    const std::vector<double> before = state();
    EXPECT_EQ(日別配置(1, 1), 0.0f);
    EXPECT_EQ(dayPlacementLog, QStringLiteral("\r\n月日=01/01,勤務=2(夜勤),適合無し\r\n→101:　　夜：割当済\r\n→102:　　夜：割当済\r\n"
                                       "\r\n勤務番号　必要人数　確保人数\r\n       1　       1　       0"
                                       "\r\n       2　       3　       2\r\n       3　       0　       0"));
    EXPECT_TRUE(MemLogEntries().first().endsWith(dayPlacementLog));
    EXPECT_EQ(dayPlacementFailures(1), 2);
    EXPECT_EQ(state(), before);
}

class SampleMonth : public ::testing::TestWithParam<const char*> {
    void TearDown() override { resetEngineState(); }

protected:
    HeadlessEngineWindows windows;
};

// Day by day as the generation walks a month (without its exchanges between tries): every secured
// day meets its need within the rules placement keeps, and an impossible try mid-month, after
// carried sequences and musts were placed, restores everything.
TEST_P(SampleMonth, SecuredDaysKeepTheRules)
{
    resetEngineState();
    engineWindows.install(windows);
    AppPath = QDir::homePath();
    ASSERT_TRUE(loadSampleModel(GetParam()));
    Randomize(20270101);
    for (int d = Start_Day; d <= Day_Cnt; ++d) {
        if (d == Start_Day + 10) {
            Need_Table(1, d) += Member_Cnt;
            const std::vector<double> before = state();
            ASSERT_EQ(日別配置(d, 1), 0.0f);
            EXPECT_EQ(state(), before);
            Need_Table(1, d) -= Member_Cnt;
        }
        bool secured = false;
        for (int tryNo = 1; tryNo <= 50 && !secured; ++tryNo)
            secured = 日別配置(d, tryNo) > 0;
        ASSERT_TRUE(secured) << "day " << d;
        countSecuredDay(d);
        // Rest runs and overstaffing are left to the optimiser.
        auto broken = validator::check({Start_Day, d});
        std::erase_if(broken, [](const auto& v) { return v.rule == Rule::Overstaffed || v.rule == Rule::RestRun; });
        ASSERT_TRUE(broken.empty()) << "day " << d << "\n" << validator::describe(broken).toStdString();
        ASSERT_TRUE(totalsMatchRecount()) << "day " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleMonth,
                         ::testing::Values(kGeneral, kCare, kLarge));

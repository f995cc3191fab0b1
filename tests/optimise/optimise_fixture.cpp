/*
 * Shared set-up and helpers for the optimiser tests. ModelTest resets the optimiser state and
 * installs headless engine and optimiser windows around each test. makeModel builds a small model
 * with every type's weight at 1.0, and loadSample opens a sample, reads its conditions and fills
 * empty cells with counted random shifts. The free helpers compare the table and the violations
 * against earlier snapshots and read back the sheet.
 */
#include "optimise_fixture.h"

#include "engine/run_window.h"
#include "engine/totals.h"
#include "optimise/state.h"
#include "platform/text/vb.h"

#include <QDir>
#include <algorithm>

namespace optfx {

using validator::Rule;

void ModelTest::SetUp()
{
    resetOptimiseState();
    engineWindows.install(engineView);
    optimiserWindows.install(optimiserView);
    AppPath = QDir::homePath();  // the boot log goes to the test's own folder
    // Unloading here and in TearDown keeps one test's window state from reaching the next.
    optwin.unload();
}

void ModelTest::TearDown()
{
    optwin.unload();
    resetOptimiseState();
}

void ModelTest::makeModel(int members, int days, int types)
{
    smallmodel::make(members, days, types);
    for (int t = 1; t <= types; ++t)
        最適化比重(t) = 1.0f;
}

bool ModelTest::loadSample(const char* relativeFile, unsigned seed)
{
    xl::Workbook* book = nullptr;
    if (!openSampleBook(sourceFile(relativeFile), &book).ok)
        return false;
    giveWorkDayRoom(*book, 2);   // a table of random shifts, not the month's balance
    // A negative result or any shown message counts as a failed load.
    if (全条件読込(-1) < 0 || !ui::shownMessages().empty())
        return false;
    Randomize(seed);
    // Start_Day is clamped to 1 so day 0 is never filled.
    for (int m = 1; m <= Member_Cnt; ++m)
        for (int d = std::max(1, Start_Day); d <= Day_Cnt; ++d)
            if (Time_Table(m, d) == 0) {
                // Rnd() lies in [0,1), so this gives 0..Type_Cnt; for example Type_Cnt 3 and Rnd
                // 0.6 give Int(2.4) = 2, while 0 stays a rest day and is not counted.
                const int t = int(Int(Rnd() * (Type_Cnt + 1)));
                Time_Table(m, d) = t;
                if (t > 0)
                    勤務集計加算(m, t, d);
            }
    return true;
}

bool earlyDaysEqual(const std::vector<int>& before)
{
    const std::vector<int> now = snapshot();
    for (int m = 0; m < Member_Cnt; ++m)
        for (int d = 0; d < Start_Day; ++d) {
            // Each member takes Day_Cnt+1 cells in the snapshot; for example Day_Cnt 6, m 1, d 2
            // gives index 9.
            const size_t i = size_t(m * (Day_Cnt + 1) + d);
            if (now[i] != before[i])
                return false;
        }
    return true;
}

std::vector<validator::Violation> newViolations(const std::vector<validator::Violation>& before,
                                                const std::vector<Rule>& rules)
{
    std::vector<validator::Violation> fresh;
    for (const auto& v : validator::only(validator::check(), rules))
        if (std::find(before.begin(), before.end(), v) == before.end())
            fresh.push_back(v);
    return fresh;
}

std::vector<Rule> assignmentRules()
{
    return {Rule::MemberSchedule, Rule::NextDayBan, Rule::禁止パターン, Rule::必須パターン, Rule::WorkRun,
            Rule::週間勤務日数, Rule::勤務回数, Rule::ShiftSpacing, Rule::組合せ禁止, Rule::Reservation,
            Rule::WorkDays, Rule::勤務時間};
}

std::vector<Rule> exchangeRules()
{
    return {Rule::MemberSchedule, Rule::NextDayBan, Rule::禁止パターン, Rule::必須パターン, Rule::WorkRun,
            Rule::週間勤務日数, Rule::勤務回数, Rule::ShiftSpacing, Rule::組合せ禁止, Rule::組合せ必須,
            Rule::Reservation, Rule::WorkDays};
}

QString sheetCell(int m, int d)
{
    return xlBook->worksheets(QStringLiteral("人員配置表"))
        .range(QStringLiteral("Time_Table"))
        .cells(m, d)
        .value()
        .toString();
}

}  // namespace optfx

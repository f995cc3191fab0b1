// The manual tools on a sample month put on the shift sheet: the assignability report, the
// exchange list with its filters, line format and rule keeping, and a re-adjustment applied,
// cancelled and undone.
#include "optimise_fixture.h"
#include "shift_sheet.h"

#include "engine/convert.h"
#include "engine/model.h"
#include "engine/reason.h"
#include "engine/rules.h"
#include "engine/totals.h"
#include "optimise/assignability.h"
#include "optimise/exchange_list.h"
#include "optimise/readjust.h"
#include "platform/text/cp932.h"
#include "platform/text/vb.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"

#include <algorithm>

namespace {

using validator::Rule;

// Every test starts from the kGeneral sample loaded by loadSample with 5 and written onto the
// sheet. A fatal failure in either step skips the test body, so no test runs against a half-built
// month.
class ManualTools : public optfx::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(loadSample(kGeneral, 5));
        ASSERT_TRUE(putTableOnSheet());
    }
    // Flattens each member's running totals into one vector: the sums for types 1 to Type_Cnt,
    // then the sum at index 11, work days, Member_Sum_K and Member_Sum_TTIME. Two snapshots are
    // equal only if no member's totals moved.
    static std::vector<float> totals()
    {
        std::vector<float> all;
        for (int m = 1; m <= Member_Cnt; ++m) {
            for (int t = 1; t <= Type_Cnt; ++t)
                all.push_back(Member_Sum(m, t));
            all.insert(all.end(), {Member_Sum(m, 11), Member_WorkDays(m), Member_Sum_K(m), Member_Sum_TTIME(m)});
        }
        return all;
    }
    // Every cell of the grid with a margin of one: its text and its look.
    static std::vector<std::pair<QString, xl::CellStyle>> sheetCells()
    {
        // Cells are stored member by member, then day by day, from 0 to the count plus one. Two
        // snapshots therefore compare with == cell for cell, and a write or a recolouring just
        // outside the grid also shows.
        std::vector<std::pair<QString, xl::CellStyle>> cells;
        for (int m = 0; m <= Member_Cnt + 1; ++m)
            for (int d = 0; d <= Day_Cnt + 1; ++d) {
                const xl::Range c = shiftCell(m, d);
                cells.emplace_back(c.text(), c.style());
            }
        return cells;
    }
};

// Checks day 5 for every type, rest (0) included. The single-member report and the all-member
// report (member 0) word the assignable case differently: 割り当て可 against 割当可.
TEST_F(ManualTools, TheAssignabilityReportGivesTheRuleOfEveryShift)
{
    for (int t = 0; t <= Type_Cnt; ++t) {
        const QString reason = 勤務不可理由(2, t, 5);
        const QString one = assignabilityReport(2, t, 5);
        EXPECT_TRUE(one.endsWith(QStringLiteral(" - ") + (reason.isEmpty() ? QStringLiteral("割り当て可") : reason))) << t;
        // The all-member report has four lines before the members, one line per member, and one
        // more line. Member m is therefore at index 3 + m; with 10 members, member 1 is at index 4
        // and the list has 15 entries.
        const QStringList all = assignabilityReport(0, t, 5).split(QStringLiteral("\r\n"));
        ASSERT_EQ(all.size(), 4 + Member_Cnt + 1);
        for (int m = 1; m <= Member_Cnt; ++m) {
            const QString r = 勤務不可理由(m, t, 5);
            EXPECT_TRUE(all[3 + m].endsWith(QStringLiteral(" - ") + (r.isEmpty() ? QStringLiteral("割当可") : r)));
            // Each member line starts with the member's number right-aligned in 4 columns by
            // RSetA, then a colon.
            EXPECT_TRUE(all[3 + m].startsWith(RSetA(QString::number(MemNo(m)), 4) + QLatin1Char(':')));
        }
    }
    EXPECT_TRUE(assignabilityReport(1, 0, 5).startsWith(QStringLiteral("5日 (") + Yasumi_Kigou + QStringLiteral(") の勤務可否判定")));
    EXPECT_TRUE(assignabilityReport(1, 1, 5).startsWith(QStringLiteral("5日 (日):日勤 の勤務可否判定")));
    // A period from the 21st: its fifth day is the 25th.
    基準開始日 = 21;
    EXPECT_TRUE(assignabilityReport(1, 1, 5).startsWith(QStringLiteral("25日 ")));
}

TEST_F(ManualTools, AnswersAreReadWithFullWidthDigitsAndTheirOptions)
{
    const QString first = QString::number(MemNo(3));
    QString wide;
    // Turns each ASCII digit into its full-width form by its offset from '0'; for example '3'
    // becomes '３'. This checks that the parser reads full-width digits, ideographic spaces and the
    // full-width asterisk.
    for (QChar c : first)
        wide += QChar(c.unicode() - u'0' + u'０');
    const ExchangeListRequest a = parseExchangeListAnswer(QStringLiteral("　") + wide + QStringLiteral("　＊"));
    EXPECT_EQ(a.member, 3);
    EXPECT_TRUE(a.includeForbidden);
    EXPECT_FALSE(a.restOnly);
    EXPECT_TRUE(parseExchangeListAnswer(first + QStringLiteral(" -")).restOnly);
    // A number that matches no member gives member −1.
    EXPECT_EQ(parseExchangeListAnswer(QStringLiteral("99999")).member, -1);
    EXPECT_EQ(exchangeListDefaultAnswer(), QString::number(MemNo(1)) + QStringLiteral(" -"));
}

TEST_F(ManualTools, TheListsLinesAreFilteredAndEveryListedExchangeKeepsTheRulesAndTotals)
{
    // Under the work-day target, so the member may take work as well as give it.
    const int m = 5;
    // The three requests are all lines including refused ones, allowed lines only, and allowed
    // lines where one side is a rest.
    const QStringList all = buildExchangeList({m, false, true});
    const QStringList allowed = buildExchangeList({m, false, false});
    const QStringList restOnly = buildExchangeList({m, true, false});
    QStringList allowedOfAll;
    int refused = 0;
    for (const QString& line : all) {
        const QStringList f = line.split(QLatin1Char('\t'));
        // Each line has nine tab-separated fields: the day right-aligned in 3 columns with 日,
        // member m's shift as "number:text", the mark, the partner's shift in field 4, the reason
        // in field 6, an empty field 7 and the day number in field 8.
        ASSERT_EQ(f.size(), 9);
        const int d = f[8].toInt();
        EXPECT_EQ(f[0], RSetA(QString::number(d), 3) + QStringLiteral("日"));
        EXPECT_EQ(f[1], QString::number(Time_Table(m, d)) + QLatin1Char(':') + TypeText2(Time_Table(m, d)));
        EXPECT_NE(f[1], f[4]);
        EXPECT_TRUE(f[7].isEmpty());
        // "<==>" marks an allowed exchange, whose reason field is 50 blanks. Every other line must
        // carry "<…>" and a reason.
        if (f[2] == QStringLiteral("<==>")) {
            EXPECT_EQ(f[6], QString(50, QLatin1Char(' ')));
            allowedOfAll << line;
            continue;
        }
        ++refused;
        EXPECT_EQ(f[2], QStringLiteral("<…>"));
        // The reason is the text after the last colon. The code is the last space-separated word
        // before that colon, and decoding the code with 理由コード分解 must give back the same text.
        const QString reason = f[6].section(QLatin1Char(':'), -1).trimmed();
        const QString number = f[6].section(QLatin1Char(':'), 0, -2).trimmed().section(QLatin1Char(' '), -1);
        long no = 0, c = 0, b = 0;
        EXPECT_EQ(reason, 理由コード分解(toLong(Val(number)), no, c, b)) << f[6].toStdString();
        EXPECT_FALSE(reason.isEmpty());
        // A refused line's reason field is padded to a LenA width of 50, the same width as an
        // allowed line's blanks.
        EXPECT_EQ(LenA(f[6]), 50);
    }
    // Keeping only the allowed lines of the full list, in order, must give the allowed list
    // exactly.
    EXPECT_EQ(allowedOfAll, allowed);
    EXPECT_GT(refused, 0);
    ASSERT_FALSE(restOnly.isEmpty());
    for (const QString& line : restOnly) {
        EXPECT_TRUE(allowed.contains(line));
        const QStringList f = line.split(QLatin1Char('\t'));
        // In a rest-only line, exactly one of the two sides is shift 0.
        EXPECT_TRUE(f[1].startsWith(QStringLiteral("0:")) != f[4].startsWith(QStringLiteral("0:"))) << line.toStdString();
    }

    const std::vector<Rule> rules = {Rule::MemberSchedule, Rule::NextDayBan, Rule::禁止パターン, Rule::WorkRun, Rule::RestRun,
                                     Rule::週間勤務日数, Rule::勤務回数, Rule::ShiftSpacing, Rule::組合せ禁止,
                                     Rule::組合せ必須, Rule::Reservation, Rule::WorkDays};
    // Only violations absent before the exchange count, so breaches already in the sample do not
    // fail the test.
    const auto before = validator::only(validator::check({1, 0}), rules);
    ASSERT_FALSE(allowed.isEmpty());
    for (const QString& line : allowed) {
        const std::optional<ExchangeLine> row = parseExchangeLine(line);
        ASSERT_TRUE(row);
        // 勤務変更 with the same arguments is applied again at the end of the loop, which puts the
        // table back before the next line is tried.
        勤務変更(m, row->memberB, row->day);
        std::vector<validator::Violation> fresh;
        for (const auto& v : validator::only(validator::check({1, 0}), rules))
            if (std::find(before.begin(), before.end(), v) == before.end())
                fresh.push_back(v);
        EXPECT_EQ(validator::describe(fresh).toStdString(), "") << line.toStdString();
        const std::vector<float> kept = totals();
        recalculateTotals();
        // The totals kept while exchanging must equal a full recalculation.
        EXPECT_EQ(totals(), kept);
        勤務変更(m, row->memberB, row->day);
    }
}

// With the start day after the 1st, the days before it are the user's: the list offers no
// exchange on them, refused or not, and a re-adjustment of a cell on them finds none.
TEST_F(ManualTools, DaysBeforeTheStartDayAreNotExchanged)
{
    const int m = 5;
    const auto firstDay = [](const QStringList& lines) {
        // An empty list gives Day_Cnt + 1.
        int first = Day_Cnt + 1;
        for (const QString& line : lines)
            first = std::min(first, line.section(QLatin1Char('\t'), 8, 8).toInt());
        return first;
    };
    // Before the start day moves, the list must offer a day before 10 and some cell before day 10
    // must find a chain. Without both, the checks after the move would prove nothing.
    ASSERT_LT(firstDay(buildExchangeList({m, false, true})), 10);
    int t = 0, d = 0;
    for (int x = 1; x <= Member_Cnt && t == 0; ++x)
        for (int day = 1; day < 10 && t == 0; ++day)
            if (Time_Table(x, day) != 0 && ReadjustChainSearch(100000).run(day, x) > 0)
                t = x, d = day;
    ASSERT_GT(t, 0);

    Start_Day = 10;
    const QStringList all = buildExchangeList({m, false, true});
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(firstDay(all), 10);
    EXPECT_EQ(ReadjustChainSearch(100000).run(d, t), 0);
}

TEST_F(ManualTools, AReadjustmentIsColouredCancelledAppliedAndUndoneExactly)
{
    // A working cell whose chain makes two exchanges on one day that share a member: undone in
    // the order they were made, they would not give the table back.
    int t = 0, d = 0;
    for (int m = 1; m <= Member_Cnt && t == 0; ++m)
        for (int day = 1; day < Day_Cnt && t == 0; ++day) {
            ReadjustChainSearch search(100000);
            if (Time_Table(m, day) == 0 || search.run(day, m) == 0)
                continue;
            const auto& r = search.records();
            // Looks for two consecutive records on one day where the later record's y or x equals
            // the earlier record's y.
            for (size_t i = 1; i < r.size(); ++i)
                if (r[i].day == r[i - 1].day && (r[i].y == r[i - 1].y || r[i].x == r[i - 1].y))
                    t = m, d = day;
        }
    ASSERT_GT(t, 0);
    const std::vector<int> table = optfx::snapshot();
    const auto sheet = sheetCells();

    // On Cancel, runReadjust returns false and shows its proposal. The table and every cell's text
    // and style stay as they were.
    ui::setNextAnswer(ui::vbCancel);
    ReadjustState state;
    EXPECT_FALSE(runReadjust(t, d, state));
    EXPECT_FALSE(state.applied);
    const ui::MessageRequest& proposal = ui::shownMessages().back();
    EXPECT_EQ(proposal.title, QStringLiteral("勤務調整"));
    EXPECT_EQ(proposal.buttons, ui::vbOKCancel | ui::vbSystemModal);
    EXPECT_TRUE(proposal.prompt.startsWith(QStringLiteral("以下のように勤務を入れ替えて調整します\r\n\r\n")));
    EXPECT_TRUE(proposal.prompt.endsWith(QStringLiteral("\r\n入れ替えますか？")));
    EXPECT_EQ(optfx::changedCells(table), 0);
    EXPECT_TRUE(sheetCells() == sheet);

    // On OK, the chosen cell becomes a rest. Each exchanged member's cell shows its new symbol
    // with interior colour index 5.
    ui::setNextAnswer(ui::vbOK);
    ASSERT_TRUE(runReadjust(t, d, state));
    EXPECT_EQ(Time_Table(t, d), 0);
    EXPECT_EQ(shiftCell(t, d).text(), Yasumi_Kigou);
    for (const ExchangeRecord& r : state.records)
        for (int member : {r.x, r.y}) {
            EXPECT_EQ(shiftCell(member, r.day).text(), shiftSymbol(Time_Table(member, r.day)));
            EXPECT_EQ(shiftCell(member, r.day).interior().colorIndex(), 5);
        }
    EXPECT_GT(optfx::changedCells(table), 0);

    // Undoing must restore both the table and the sheet exactly, colours included, since
    // sheetCells compares styles.
    undoReadjust(state);
    EXPECT_FALSE(state.applied);
    EXPECT_EQ(optfx::changedCells(table), 0);
    EXPECT_TRUE(sheetCells() == sheet);
}

}  // namespace

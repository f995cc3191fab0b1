// Every input check of the roster and of the full read, each with a workbook that breaks it.
#include "conditions_fixture.h"

#include "engine/conditions.h"
#include "engine/model.h"
#include "engine/shift_load.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"
#include "shell/excel_layer.h"
#include "workbook/layout.h"

#include "text.h"

#include <functional>

using condfx::ConditionTest;

namespace {

const QString kInput = u("入力エラー");
const QString kData = u("データエラー");

// One way to break the sample workbook, paired with the single message box the full read must show
// for it.
struct Broken {
    const char* name;
    std::function<void(ConditionTest&)> breakIt;
    QString title;
    QString text;  // the whole message
};

// Lets gtest print a parameter by its case name instead of dumping its bytes.
void PrintTo(const Broken& b, std::ostream* os)
{
    *os << b.name;
}

// Converts the C-string sheet and range names with u() so the case table can stay short.
void fill(ConditionTest& t, const char* sheet, const char* range, int row, int column, const QVariant& v)
{
    t.set(u(sheet), u(range), row, column, v);
}

const std::vector<Broken>& brokenBooks()
{
    // Built once on first use and returned by reference, so the instantiation below reads a table
    // that outlives every test.
    static const std::vector<Broken> cases = {
        {"BlankNumber", [](ConditionTest& t) { fill(t, "スケジュール", "Member_List", 3, 1, QVariant()); }, kInput,
         u("番号が空白です！\r\n[個人条件設定]を確認してください！")},
        {"BlankName", [](ConditionTest& t) { fill(t, "スケジュール", "Member_List", 3, 2, QVariant()); }, kInput,
         u("氏名が空白です！\r\n[個人条件設定]を確認してください！")},
        {"CountsDiffer",
         [](ConditionTest& t) {
             // Member count fields are derived cells, so recalculation is stopped first; otherwise
             // the workbook would overwrite the written value.
             t.manual();
             // The written name count no longer matches the number count, so the read refuses with
             // the mismatch message.
             fill(t, "スケジュール", "名前数", 1, 1, 19.0);
         },
         kInput,
         u("「個人条件設定」で[番号]と[名前]の数が一致しません！\r\n[番号]が空白になっていませんか？\r\n[番号]は入力必須です！")},
        {"DuplicateNumber", [](ConditionTest& t) { fill(t, "スケジュール", "Member_List", 5, 1, 102.0); }, kInput,
         u("番号5が重複しています！[個人条件設定]を確認してください！")},
        {"DuplicateByValue", [](ConditionTest& t) { fill(t, "スケジュール", "Member_List", 5, 1, u("'0102")); }, kInput,
         u("番号5が重複しています！[個人条件設定]を確認してください！")},
        {"TooManyTypes",
         [](ConditionTest& t) {
             t.manual();
             // One above the ten shift types the message gives as the limit.
             fill(t, "基本設定", "Type_Cnt", 1, 1, 11.0);
         },
         kInput, u("【基本設定】の勤務種別の数(11)が上限の10を超えています！")},
        {"TooManyMembers",
         [](ConditionTest& t) {
             t.manual();
             // Fifty-one members, one over the limit of 50 named in the message.
             fill(t, "スケジュール", "Member_Cnt", 1, 1, 51.0);
         },
         kInput, u("【個人条件設定】のメンバー数(51)が上限の50を超えています！")},
        {"TooManyDays",
         [](ConditionTest& t) {
             t.manual();
             // A 32-day period exceeds the 31-day limit.
             fill(t, "人員配置表", "Day_Cnt", 1, 1, 32.0);
         },
         kInput, u("期間の日数(32)が上限の31を超えています！")},
        {"TooManyPatterns",
         [](ConditionTest& t) {
             t.manual();
             // Twelve forbidden patterns against a limit of 11.
             fill(t, "基本設定", "Kinsi_Pattern_Cnt", 1, 1, 12.0);
         },
         kInput, u("【基本設定】の禁止パターンの数(12)が上限の11を超えています！")},
        {"BanCountAboveItsRows",
         [](ConditionTest& t) {
             t.manual();
             // Sixteen combination bans against the 15 the table allows.
             fill(t, "要員設定", "組合せ禁止数", 1, 1, 16.0);
         },
         kInput, u("【要員設定】の組合せ禁止の数(16)が上限の15を超えています！")},
        {"TooManyBanRecords",
         [](ConditionTest& t) {
             // Fills all fifteen ban rows with shift, count and member number in columns 1, 2 and
             // 4; the message counts 17 records once the group rows are included, one over the
             // limit of 16.
             for (int i = 1; i <= 15; ++i) {
                 fill(t, "要員設定", "組合せ禁止", i, 1, u("日勤"));
                 fill(t, "要員設定", "組合せ禁止", i, 2, 2.0);
                 fill(t, "要員設定", "組合せ禁止", i, 4, 101.0);
             }
             // A second group ban row pushes the combined count past the limit, although the
             // ungrouped count stays within it.
             fill(t, "要員設定", "組合せ禁止_grp", 2, 1, u("準夜"));
             fill(t, "要員設定", "組合せ禁止_grp", 2, 2, 2.0);
             fill(t, "要員設定", "組合せ禁止_grp", 2, 3, u("新人"));
         },
         kInput, u("【要員設定】の組合せ禁止の件数（グループ分を含む）(17)が上限の16を超えています！")},
        {"UnknownBanShift", [](ConditionTest& t) { fill(t, "要員設定", "組合せ禁止", 2, 1, u("夜勤")); }, kData,
         u("【要員設定】の【組合せ禁止パターン】で規定外の勤務種別が設定されています！")},
        {"UnknownMustShift",
         [](ConditionTest& t) {
             // The expected message says this shift name is not a defined type in the sample book.
             fill(t, "要員設定", "組合せ必須", 1, 1, u("夜勤"));
             // Count and member number complete the record, so the unknown shift is the only
             // fault.
             fill(t, "要員設定", "組合せ必須", 1, 2, 1.0);
             fill(t, "要員設定", "組合せ必須", 1, 4, 101.0);
         },
         kData, u("【要員設定】の【組合せ必須パターン】で規定外の勤務種別が設定されています！")},
        {"StarInRequiredPattern",
         [](ConditionTest& t) {
             // Row 1 of the required patterns gets an abbreviation followed by a star, which the
             // message reports by its row.
             fill(t, "基本設定", "必須パターン", 1, 1, u("日"));
             fill(t, "基本設定", "必須パターン", 1, 2, u("*"));
         },
         kInput, u("【基本設定】の必須パターンの1行目に「*」が入っています！\r\n必須パターンには勤務の略称を入力してください！")},
        {"StarReserved", [](ConditionTest& t) { fill(t, "予約表", "Member_Rsv", 1, 3, u("*")); }, kInput,
         u("【予約表】の1番目のメンバーの3日に「*」が入っています！\r\n予約には勤務の略称を入力してください！")},
        {"MissingNeedTable",
         [](ConditionTest&) { xlBook->deleteName(u("Need_Table"), &xlBook->worksheets(u("要員設定"))); }, kData,
         u("シート「要員設定」に名前「Need_Table」がありません！\r\nワークブックを確認してください！")},
        {"MissingSheet", [](ConditionTest&) { xlBook->worksheets(u("予約表")).setName(u("予約")); }, kData,
         u("シート「予約表」がありません！\r\nワークブックを確認してください！")},
        {"UnreadableSwitch", [](ConditionTest& t) { fill(t, "人員配置表", "初期値使用", 1, 1, u("たぶん")); }, kData,
         u("13 型が一致しません。")},
        {"StartDayOutsideThePeriod", [](ConditionTest&) { 作成開始日 = 40; }, kInput,
         u("作成開始日(40)が期間の外にあります！")},
        {"NeedNotANumber", [](ConditionTest& t) { fill(t, "要員設定", "Need_Table", 1, 3, u("=2+3")); }, kInput,
         u("【要員設定】の必要人数（日勤の3日、セルF5）が「=2+3」になっています！\r\n必要人数には0～50の数を入力してください！")},
        {"NeedTooLarge", [](ConditionTest& t) { fill(t, "要員設定", "Need_Table", 2, 31, 1e12); }, kInput,
         u("【要員設定】の必要人数（準夜の31日、セルAH6）が「1000000000000」になっています！\r\n必要人数には0～50の数を入力してください！")},
        {"WeekStartBeyondSunday", [](ConditionTest& t) { fill(t, "基本設定", "基点曜日", 1, 1, 8.0); }, kInput,
         u("【基本設定】の週の起点曜日(8)が正しくありません！\r\n1（月）～7（日）を入力してください（週の制限なしは0）！")},
        // FALSE is no weekday, and not the 0 that switches the weekly limit off.
        {"WeekStartFalse", [](ConditionTest& t) { fill(t, "基本設定", "基点曜日", 1, 1, false); }, kInput,
         u("【基本設定】の週の起点曜日(FALSE)が正しくありません！\r\n1（月）～7（日）を入力してください（週の制限なしは0）！")},
        {"NoMembers",
         [](ConditionTest& t) {
             // A member count of zero gives the no-members message rather than a range error.
             t.manual();
             fill(t, "スケジュール", "Member_Cnt", 1, 1, 0.0);
         },
         kInput, u("【個人条件設定】にメンバーが入力されていません！")},
        {"MemberCountNotANumber",
         [](ConditionTest& t) {
             t.manual();
             // Text where a count is expected is reported with the text itself in parentheses.
             fill(t, "スケジュール", "Member_Cnt", 1, 1, u("abc"));
         },
         kInput, u("【個人条件設定】のメンバー数(abc)が数ではありません！")},
        {"DayCountNotANumber",
         [](ConditionTest& t) {
             t.manual();
             // The day count is checked the same way as the member count.
             fill(t, "人員配置表", "Day_Cnt", 1, 1, u("abc"));
         },
         kInput, u("期間の日数(abc)が数ではありません！")},
        // Each value lands in a variable of the reading's own type; one it cannot hold names its cell.
        {"RunLimitBeyondInteger", [](ConditionTest& t) { fill(t, "基本設定", "連続勤務上限", 1, 1, 32768.0); }, kInput,
         u("シート「基本設定」のセルH59の値(32768)が扱える範囲（-32768 から 32767 まで）を超えています！")},
        {"WeeklyLimitAtLongEdge", [](ConditionTest& t) { fill(t, "基本設定", "週間勤務日数上限", 1, 1, 2147483647.0); }, kInput,
         u("シート「基本設定」のセルH62の値(2147483647)が扱える範囲（-32768 から 32767 まで）を超えています！")},
        {"SpanBeyondLong", [](ConditionTest& t) { fill(t, "基本設定", "Type_Span", 2, 1, 2147483648.0); }, kInput,
         u("シート「基本設定」のセルI6の値(2147483648)が扱える範囲（-2147483648 から 2147483647 まで）を超えています！")},
        {"DayOffTargetBeyondInteger", [](ConditionTest& t) { fill(t, "スケジュール", "Member_DayOff", 2, 1, 1e10); }, kInput,
         u("シート「スケジュール」のセルAJ6の値(10000000000)が扱える範囲（-32768 から 32767 まで）を超えています！")},
        {"HourLimitBeyondSingle", [](ConditionTest& t) { fill(t, "スケジュール", "Member_Time", 1, 1, 1e39); }, kInput,
         u("シート「スケジュール」のセルAK5の値(1e+39)が扱える範囲（±3.402823E+38 まで）を超えています！")},
        {"WeightBeyondSingle", [](ConditionTest& t) { fill(t, "基本設定", "最適化比重", 1, 2, -1e39); }, kInput,
         u("シート「基本設定」のセルD82の値(-1e+39)が扱える範囲（±3.402823E+38 まで）を超えています！")},
        {"MustCountBelowInteger",
         [](ConditionTest& t) {
             // A valid shift and member number make the count cell C41 the only bad value.
             fill(t, "要員設定", "組合せ必須", 1, 1, u("日勤"));
             // One below the lowest 32-bit value, so it fits no integer type; the message gives
             // the -32768 to 32767 range of the count's own variable.
             fill(t, "要員設定", "組合せ必須", 1, 2, -2147483649.0);
             fill(t, "要員設定", "組合せ必須", 1, 4, 101.0);
         },
         kInput, u("シート「要員設定」のセルC41の値(-2147483649)が扱える範囲（-32768 から 32767 まで）を超えています！")},
        {"MemberNumberBeyondInteger", [](ConditionTest& t) { fill(t, "スケジュール", "Member_List", 3, 1, 1e39); }, kInput,
         u("シート「スケジュール」のセルB7の番号(1e+39)が大きすぎます！\r\n番号は-32768 から 32767 までの数にしてください！\r\n"
           "[個人条件設定]を確認してください！")},
        {"EmptyStartDay", [](ConditionTest&) { 作成開始日 = 0; }, kInput,
         u("シート「Main」のセルC5（日）の値(0)が正しくありません！\r\n【開始条件設定】で1～31を設定してください！")},
        {"NoDays",
         [](ConditionTest& t) { fill(t, "Main", "月", 1, 1, 13.0); }, kInput,
         u("期間の日数が0日です！\r\n【開始条件】の年・月・期間の開始日を確認してください！")},
    };
    return cases;
}

}  // namespace

// Combines the fixture with a Broken parameter, so each case runs with its own fresh engine state.
class BrokenBook : public ConditionTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenBook, StopsWithItsMessage)
{
    const Broken& c = GetParam();
    open(kGeneral);
    // Grid snapshot taken before breaking the book, for the reservation check below.
    const QVariant gridBefore = named(u("人員配置表"), u("Time_Table")).value();
    c.breakIt(*this);
    // Cleared after the break, so only messages from the read itself are counted.
    ui::resetMessages();
    // The full read returns -1 when it refuses the workbook.
    EXPECT_EQ(全条件読込(-1), -1);
    // Exactly one box is expected: the read stops at its first failed check instead of reporting
    // several.
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(lastTitle(), c.title);
    EXPECT_EQ(lastText(), c.text);
    // Every refusal uses an OK-only, system-modal box.
    EXPECT_EQ(ui::shownMessages().back().buttons, ui::vbOKOnly | ui::vbSystemModal);
    // A refused read writes no reservation into the grid.
    if (QString::fromUtf8(c.name) == u("StarReserved")) {
        // For the starred reservation, the refused read must leave the grid exactly as it was.
        EXPECT_EQ(named(u("人員配置表"), u("Time_Table")).value(), gridBefore);
    }
}

// Names each instance after its case, for example
// Checks/BrokenBook.StopsWithItsMessage/BlankNumber.
INSTANTIATE_TEST_SUITE_P(Checks, BrokenBook, ::testing::ValuesIn(brokenBooks()),
                         [](const ::testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

// At start-up a missing range names itself and the sheet instead of ending the program.
TEST_F(ConditionTest, BaseInformationNamesAMissingRange)
{
    open(kGeneral);
    // The name is scoped to its sheet, so the sheet is passed along with it.
    xlBook->deleteName(u("Type_Cnt"), &xlBook->worksheets(u("基本設定")));
    ui::resetMessages();
    // The start-up read returns false instead of going on.
    EXPECT_FALSE(基本情報読込());
    EXPECT_EQ(lastTitle(), kData);
    // Only the opening is compared, because the message continues with further lines.
    EXPECT_TRUE(lastText().startsWith(u("シート「基本設定」に名前「Type_Cnt」がありません！")));
}

// The start-up reading ignores roster errors (the full read reports them).
TEST_F(ConditionTest, BaseInformationDropsTheRosterError)
{
    open(kGeneral);
    set(u("スケジュール"), u("Member_List"), 5, 1, 102.0);
    ui::resetMessages();
    // A duplicate member number does not fail the start-up read and shows no box.
    EXPECT_TRUE(基本情報読込());
    EXPECT_TRUE(ui::shownMessages().empty());
    // The roster read returns its message as a string instead of showing it, so the duplicate is
    // still detected.
    EXPECT_EQ(名簿読込(), u("番号5が重複しています！[個人条件設定]を確認してください！"));
}

// Sw_確保優先: a missing or unreadable cell keeps 2, a value beyond the three modes is held to them.
TEST_F(ConditionTest, GenerationModeDefaultsAndStaysInRange)
{
    open(kGeneral);
    // The main window ticks its menus from what was read.
    struct Menus : HeadlessEngineWindows {
        // -1 shows whether the callback ran at all, since every expected mode is 0 or above.
        int ticked = -1;
        void afterBasicInfoRead() override { ticked = Sw_確保優先; }
    } menus;
    // Swaps in the local windows object so the callback records the mode the read settled on.
    engineWindows.install(menus);
    // By these cases, 1 is kept, 5 is held to 2, -3 is raised to 0, and text or an empty cell both
    // give 0.
    for (const auto& [cell, expected] : std::vector<std::pair<QVariant, int>>{
             {1.0, 1}, {5.0, 2}, {-3.0, 0}, {u("abc"), 0}, {QVariant(), 0}}) {
        set(u("Main"), u("Sw_確保優先"), 1, 1, cell);
        ASSERT_TRUE(基本情報読込());
        // The cell value is printed, so a failure shows which input produced it.
        EXPECT_EQ(Sw_確保優先, expected) << cell.toString().toStdString();
        EXPECT_EQ(menus.ticked, expected);
    }
    xlBook->deleteName(u("Sw_確保優先"), &xlBook->worksheets(u("Main")));
    // With the name gone, the read still succeeds and the mode falls back to 2.
    ASSERT_TRUE(基本情報読込());
    EXPECT_EQ(Sw_確保優先, 2);
    // Puts the fixture's own windows back in place of the local object.
    engineWindows.install(windows);
}

// A shift type with a name and no abbreviation is refused, and an empty cell is never read as it:
// the reservations and the grid would otherwise fill with that type.
TEST_F(ConditionTest, TypeWithoutAbbreviationIsRefusedAndEmptyCellsStayRestDays)
{
    open(kGeneral);
    set(u("基本設定"), u("Type_Table_Input"), 4, 1, u("夜勤"));
    const QVariant gridBefore = named(u("人員配置表"), u("Time_Table")).value();
    ui::resetMessages();
    // The full read refuses, and the grid stays as it was.
    EXPECT_EQ(全条件読込(-1), -1);
    EXPECT_EQ(lastTitle(), kInput);
    EXPECT_EQ(lastText(), u("【基本設定】の勤務種別の4行目は勤務名か略称が空白です！\r\n勤務種別には勤務名と略称の両方を入力してください！"));
    EXPECT_EQ(named(u("人員配置表"), u("Time_Table")).value(), gridBefore);
    // The read also marks cell row 8, column 3 of 基本設定 with the bad-entry fill.
    EXPECT_EQ(xlBook->worksheets(u("基本設定")).styleAt(8, 3).fill, workbook::layout::kBadEntry);

    // The loop below relies on four types having been read, so the test stops here if that count
    // differs.
    ASSERT_EQ(Type_Cnt, 4);
    // Reads the grid over the whole period, from day 1 to Day_Cnt.
    シフト表読込(1, Day_Cnt, -1, 0);
    // Every member has zero work days and every grid cell is 0, so an empty cell was never taken
    // as the type without an abbreviation.
    for (int m = 1; m <= Member_Cnt; ++m) {
        EXPECT_EQ(Member_WorkDays(m), 0) << m;
        for (int d = 1; d <= Day_Cnt; ++d)
            ASSERT_EQ(Time_Table(m, d), 0) << m << "/" << d;
    }
}

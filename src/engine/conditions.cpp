/*
 * Reads a staffing workbook's conditions into the engine's global tables in two stages. 基本情報読込
 * reads the day, shift-type and member counts, then the shift-type, roster and group tables. 全条件読込
 * then reads the rules, the book-level names, the start day, personal conditions, last month's
 * totals, needs, combinations, reservations and last month's final days. Each stage runs inside
 * readShowingErrors, which turns a ReadStop, MissingRangeError or VbError into a message box and a
 * failure result. Order matters: the counts are stored and the tables redefined before anything is
 * filled up to them, and Start_Day is set before reservations and last month's days are read.
 */
#include "engine/conditions.h"

#include "engine/cells.h"
#include "engine/convert.h"
#include "engine/engine_windows.h"
#include "engine/model.h"
#include "engine/rules.h"
#include "engine/totals.h"
#include "engine/workbook_access.h"
#include "platform/text/text_constants.h"
#include "platform/text/vb.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"
#include "shell/msg_box.h"
#include "shell/excel_layer.h"
#include "shell/myfunc_main.h"
#include "shell/mylog.h"
#include "shell/status.h"
#include "workbook/sheet_names.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

using namespace cell_reading;

namespace {

// Looks in the application's active workbook; with no active workbook or no such sheet, it throws
// a MissingRangeError carrying the sheet name.
xl::Worksheet& appSheet(const QString& name)
{
    xl::Workbook* book = XlApp().activeWorkbook();
    if (xl::Worksheet* ws = book ? book->findSheet(name) : nullptr)
        return *ws;
    throw MissingRangeError(name, {});
}

// Like appSheet, but searches xlBook rather than the active workbook, so the two can find
// different sheets.
xl::Worksheet& bookSheet(const QString& name)
{
    if (xl::Worksheet* ws = xlBook ? xlBook->findSheet(name) : nullptr)
        return *ws;
    throw MissingRangeError(name, {});
}

// The count must lie in 0..limit.
void checkCount(int value, int limit, const QString& what)
{
    // A negative count and a count over the limit get different messages; for example, with limit
    // 31, a value of 32 names both numbers and the limit.
    if (value < 0)
        throw ReadStop::input(QStringLiteral("%1(%2)が正しくありません！").arg(what, QString::number(value)));
    if (value > limit)
        throw ReadStop::input(QStringLiteral("%1(%2)が上限の%3を超えています！").arg(what, QString::number(value), QString::number(limit)));
}

void show(const ReadStop& stop)
{
    // The stop carries its own title, so input and data stops are titled differently.
    MsgBox(stop.text, ui::vbOKOnly | ui::vbSystemModal, stop.title);
}

void showMissing(const MissingRangeError& e)
{
    MsgBox(e.description + kCrLf + QStringLiteral("ワークブックを確認してください！"), ui::vbOKOnly | ui::vbSystemModal,
           QStringLiteral("データエラー"));
}

// A cell the reading cannot convert, or another run-time error of the workbook.
void showError(const VbError& e)
{
    MsgBox(e.text(), ui::vbOKOnly | ui::vbSystemModal, QStringLiteral("データエラー"));
}

// Runs a reading; a stop, a missing range or another error of the workbook is shown, and false
// returned.
bool readShowingErrors(const std::function<void()>& reading)
{
    // Only these three exception types are caught and shown; an exception of any other type passes
    // through to the caller.
    try {
        reading();
        return true;
    } catch (const ReadStop& stop) {
        show(stop);
    } catch (const MissingRangeError& e) {
        showMissing(e);
    } catch (const VbError& e) {
        showError(e);
    }
    return false;
}

// Shows a stage of the reading in the splash window (unless the reading is quiet).
using Stage = std::function<void(const QString&)>;

// A count the workbook's formulas keep: a number in 0..limit.
int readCount(const QString& sheet, const QString& name, int limit, const QString& what)
{
    // The value's type decides whether the cell is a number, and its displayed text is what Val
    // converts; for example, a cell showing 30 gives 30. A TRUE/FALSE cell is refused along with
    // non-numeric ones.
    const xl::Range r = shiftBookRange(sheet, name);
    const QVariant v = r.value();
    const QString text = r.text();
    if (!isNumericCell(v) || v.typeId() == QMetaType::Bool)
        throw ReadStop::input(QStringLiteral("%1(%2)が数ではありません！").arg(what, text));
    const int n = integerAt(Val(text), cellPlace(r));
    // The tables and the masks have room for these many; more would overrun them.
    checkCount(n, limit, what);
    return n;
}

// A type without an abbreviation would be read from every empty cell of the grid and the
// reservations; one without a name cannot be named in a combination.
void checkTypeRows()
{
    // Runs after 勤務種別表読込 has filled Type_Table; a name or abbreviation made only of spaces counts
    // as empty because it is trimmed first.
    for (int i = 1; i <= Type_Cnt; ++i)
        if (Type_Table(i, TYPE_勤務).trimmed().isEmpty() || Type_Table(i, TYPE_略称).trimmed().isEmpty())
            throw ReadStop::input(QStringLiteral("【基本設定】の勤務種別の%1行目は勤務名か略称が空白です！").arg(i) + kCrLf
                                  + QStringLiteral("勤務種別には勤務名と略称の両方を入力してください！"));
}

// Reads the three counts, each from its own sheet with xlSheet pointed there first, then rebuilds
// the tables and reads the types, roster and groups. 基本情報読込済 is set only if every step returns
// without a throw.
void readBasicInfoBody()
{
    xlSheet = &bookSheet(kRosterSheet);
    BootLog(QStringLiteral("　基本情報読込: Set xlSheet = xlBook.Worksheets('人員配置表')"));
    const int days = readCount(kRosterSheet, QStringLiteral("Day_Cnt"), DAY_MAX, QStringLiteral("期間の日数"));
    BootLog(QStringLiteral("　基本情報読込: Day_Cnt = Val(xlSheet.Range('Day_Cnt').Text)"));
    xlSheet = &bookSheet(kSettingsSheet);
    BootLog(QStringLiteral("　基本情報読込: Set xlSheet = xlBook.Worksheets('基本設定')"));
    const int types = readCount(kSettingsSheet, QStringLiteral("Type_Cnt"), TYPE_MAX, QStringLiteral("【基本設定】の勤務種別の数"));
    BootLog(QStringLiteral("　基本情報読込: Type_Cnt = Val(xlSheet.Range('Type_Cnt').Text)"));
    xlSheet = &bookSheet(kScheduleSheet);
    BootLog(QStringLiteral("　基本情報読込: Set xlSheet = xlBook.Worksheets('スケジュール')"));
    const int members =
        readCount(kScheduleSheet, QStringLiteral("Member_Cnt"), MEM_MAX, QStringLiteral("【個人条件設定】のメンバー数"));
    BootLog(QStringLiteral("　基本情報読込: Member_Cnt = Val(xlSheet.Range('Member_Cnt').Text)"));
    // The counts are kept in locals until all three have passed readCount, so a refused count
    // leaves Day_Cnt, Type_Cnt and Member_Cnt as they were.
    Day_Cnt = days;
    Type_Cnt = types;
    Member_Cnt = members;

    BootLog(QStringLiteral("　基本情報読込: Call テーブル再定義"));
    // Called only after the counts are stored, since every table read below is filled up to them.
    テーブル再定義();
    BootLog(QStringLiteral("　基本情報読込: Call 勤務種別表読込"));
    勤務種別表読込();
    // Checked before the roster and groups are read, so a blank type row stops the reading before
    // anything depends on the abbreviations.
    checkTypeRows();
    BootLog(QStringLiteral("　基本情報読込: Call 名簿読込"));
    // The error text 名簿読込 returns is not used here; 全条件読込 calls it again and shows that text.
    名簿読込();
    BootLog(QStringLiteral("　基本情報読込: Call グループ読込"));
    グループ読込();

    Sw_バックグラウンド動作 = GetRangeBool(QStringLiteral("main"), QStringLiteral("バックグラウンド動作"));
    Sw_ベストシフト作成 = GetRangeBool(QStringLiteral("main"), QStringLiteral("ベストシフト作成"));
    // The default is set before the try, so a read that throws leaves 2.
    Sw_確保優先 = 2;
    try {
        // Three modes only: a value beyond them would select no menu item.
        Sw_確保優先 = std::clamp(toInteger(textVal(shiftBookRange(QStringLiteral("main"), QStringLiteral("Sw_確保優先")).value())), 0, 2);
        BootLog(QStringLiteral("Sw_確保優先 = Val(xlBook.Sheets('main').Range('Sw_確保優先'))"));
    } catch (const std::exception&) {
        Sw_確保優先 = 2;
    }
    // The engine windows are told only after the switches above are set.
    engineWindows().afterBasicInfoRead();
    BootLog(QStringLiteral("mnu単勤単休最少化(Sw_確保優先).Checked = True"));
    基本情報読込済 = true;
}

// One combination row of 組合せ禁止 / 組合せ必須 into rec; false when its shift name is unknown.
bool readCombinationRow(const Grid& g, int i, 組合せ記録& rec)
{
    // Reset first, so a short row keeps nothing from the previous record.
    rec = 組合せ記録{};
    // TypeIdxOrg gives -1 for a name it does not know, which makes the caller show the data-error
    // message.
    rec.勤務 = TypeIdxOrg(XlText(g(i, 1)));
    if (rec.勤務 == -1)
        return false;
    // Typed in column 2; column 3 is its copy.
    rec.人数 = integerAt(xl::cellNumber(g(i, 3)), g.place(i, 2));
    // Up to 40 members, each in the first column of a five-column block: k=1 reads column 4, k=2
    // reads column 9 and k=40 reads column 199. Empty or non-numeric cells are skipped, and slot 0
    // takes the last filled k rather than a count. For example, members in slots 1 and 3 give 3,
    // with slot 2 left at zero.
    for (int k = 1; k <= 40; ++k) {
        const int column = 5 * (k - 1) + 4;
        const QVariant& v = g(i, column);
        if (!isEmptyCell(v) && isNumericCell(v)) {
            rec.メンバー[size_t(k)] = integerAt(xl::cellNumber(v), g.place(i, column));
            // The member number is kept together with its roster index from MemIdx.
            rec.memberIndex[size_t(k)] = MemIdx(rec.メンバー[size_t(k)]);
            rec.メンバー[0] = k;
        }
    }
    return true;
}

// The roster members of a group, in roster order, into rec's list.
void fillGroupMembers(組合せ記録& rec, const QString& group)
{
    // Slot 0 ends up holding the number of matches, and slots 1..n hold the matching members'
    // numbers and roster positions.
    int n = 0;
    for (int m = 1; m <= Member_Cnt; ++m)
        if (Member_List(m, 3) == group) {
            ++n;
            // The member number comes from roster column 1 through Val.
            rec.メンバー[size_t(n)] = toInteger(Val(Member_List(m, 1)));
            rec.memberIndex[size_t(n)] = m;
        }
    rec.メンバー[0] = n;
}

// True as soon as one roster row's column 3 equals the group exactly.
bool groupHasMembers(const QString& group)
{
    for (int m = 1; m <= Member_Cnt; ++m)
        if (Member_List(m, 3) == group)
            return true;
    return false;
}

// Appends a group record to a combination table, unless it cannot act: a shift that is not in
// the list, or a group without members (an empty list would read as "everybody").
void appendGroupRecord(vb::OneDimArray<組合せ記録>& table, int& count, int limit, const 組合せ_grp記録& g,
                       bool starMeansAll, const QString& what)
{
    // This catches both -1 from TypeIdxOrg for an unknown name and 0.
    if (g.勤務 <= 0) {
        MemLog(QStringLiteral("%1: 規定外の勤務種別のため無視します（職制=%2）").arg(what, g.職制));
        return;
    }
    // "*" means everybody only when the caller allows it. That record keeps an empty member list,
    // and no group with that name is looked up.
    const bool all = starMeansAll && g.職制 == QStringLiteral("*");
    if (!all && !groupHasMembers(g.職制)) {
        MemLog(QStringLiteral("%1: 職制「%2」のメンバーがいないため無視します").arg(what, g.職制));
        return;
    }
    // This check always throws, since count + 1 already exceeds the limit; for example, with limit
    // 20 and count 20, 21 is refused.
    if (count + 1 > limit)
        checkCount(count + 1, limit, what + QStringLiteral("の件数（グループ分を含む）"));
    ++count;
    組合せ記録& rec = table(count);
    rec = 組合せ記録{};
    rec.勤務 = g.勤務;
    rec.人数 = g.人数;
    if (!all)
        fillGroupMembers(rec, g.職制);
}

// The sheet rows of 組合せ禁止 or 組合せ必須 into table, compacted (empty rows leave no record).
// False after the data-error message for an unknown shift name.
bool readCombinations(const QString& countName, const QString& rangeName, vb::OneDimArray<組合せ記録>& table,
                      int& count, int limit, const QString& what, const QString& unknownText)
{
    const xl::Range countRange = activeBookRange(kStaffSheet, countName);
    // The number of rows to read comes from its own cell, separate from the range that holds them.
    const int rows = integerAt(xl::cellNumber(countRange.value()), cellPlace(countRange));
    const xl::Range range = activeBookRange(kStaffSheet, rangeName);
    // The smaller of the range height and the table limit bounds the rows, so the Grid is never
    // read below the range and the table is never written past its limit.
    checkCount(rows, std::min(range.rowCount(), limit), what);
    const Grid g(range, kStaffSheet, rangeName);
    count = 0;
    // Rows whose first cell is empty are skipped, and count numbers only the records kept; for
    // example, rows 1 and 3 filled and row 2 empty give count 2.
    for (int i = 1; i <= rows; ++i) {
        if (isEmptyCell(g(i, 1)))
            continue;
        組合せ記録 rec;
        if (!readCombinationRow(g, i, rec)) {
            // The range is selected before the message so the user sees where the unknown name is.
            // On return count still holds the records read before that row.
            SheetSelect(kStaffSheet, rangeName);
            MsgBox(unknownText, ui::vbOKOnly | ui::vbSystemModal, QStringLiteral("データエラー"));
            return false;
        }
        table(++count) = rec;
    }
    return true;
}

// One pattern table of 基本設定 into table: each cell that `cell` turns into a shift number goes
// to its column, and column 0 counts them.
void readPatterns(const QString& countName, const QString& rangeName, int columns, const QString& what,
                  vb::TwoDimArray<int>& table, int& count,
                  const std::function<std::optional<int>(const QString& text, int row)>& cell)
{
    // Reads the number of patterns from its own cell and bounds it by the range height and
    // kMaxPatterns, the same way readCombinations does.
    const xl::Range countRange = activeBookRange(kSettingsSheet, countName);
    const int n = integerAt(xl::cellNumber(countRange.value()), cellPlace(countRange));
    const xl::Range r = activeBookRange(kSettingsSheet, rangeName);
    checkCount(n, std::min(r.rowCount(), kMaxPatterns), what);
    // count is stored before the table is filled, so it equals the number of rows read even where
    // a row yields no values.
    count = n;
    const Grid g(r, kSettingsSheet, rangeName);
    for (int p = 1; p <= n; ++p)
        for (int j = 1; j <= columns; ++j)
            if (const std::optional<int> v = cell(XlText(g(p, j)), p)) {
                table(p, j) = *v;
                table(p, 0) += 1;
            }
}

// Forbidden sequences: an abbreviation, "-" for a rest day; an empty cell is no day.
void readForbiddenPatterns()
{
    // Each pattern has up to five days, one per column.
    readPatterns(QStringLiteral("Kinsi_Pattern_Cnt"), QStringLiteral("禁止パターン"), 5,
                 QStringLiteral("【基本設定】の禁止パターンの数"), Kinsi_Pattern, Kinsi_Pattern_Cnt,
                 [](const QString& s, int) -> std::optional<int> {
                     if (s.isEmpty())
                         return std::nullopt;
                     // "-" is stored as 0, the rest day; any other text goes through TypeIdx
                     // unchanged.
                     return s == QStringLiteral("-") ? 0 : TypeIdx(s);
                 });
}

// Followers that lead back to where they started would be carried over day after day to the end
// of the period, past every exclusion and limit: such a table cannot be kept.
void refuseRequiredCycles()
{
    // Follows the required followers from each shift in turn.
    for (int s = 1; s <= Type_Cnt; ++s) {
        QString chain = Type_Table(s, TYPE_略称);
        int cur = s;
        // At most Type_Cnt steps are taken, so a chain that falls into a cycle not containing s
        // still ends. That cycle is reported when the loop starts from one of its own shifts. A
        // follower of 0 or less ends the chain.
        for (int k = 0; k < Type_Cnt && (cur = requiredFollower(cur)) > 0; ++k) {
            chain += QStringLiteral("→") + Type_Table(cur, TYPE_略称);
            // For example, A→B and B→A: starting from A, cur becomes B and then A again, and the
            // message shows "A→B→A".
            if (cur == s)
                throw ReadStop::input(QStringLiteral("【基本設定】の必須パターンが循環しています！（%1）").arg(chain) + kCrLf
                                      + QStringLiteral("必須パターンは元の勤務に戻らないように入力してください！"));
        }
    }
}

// Required successions: only shifts count.
void readRequiredPatterns()
{
    readPatterns(QStringLiteral("Hissu_Pattern_Cnt"), QStringLiteral("必須パターン"), 2,
                 QStringLiteral("【基本設定】の必須パターンの数"), Hissu_Pattern, Hissu_Pattern_Cnt,
                 [](const QString& s, int p) -> std::optional<int> {
                     // An unknown name or an empty cell gives no value, so only positive shift
                     // numbers are stored.
                     const int v = TypeIdx(s);
                     // A required follower must be one shift: "*" would be written into the table
                     // as a shift number that no total can hold.
                     if (v == kAllShifts)
                         throw ReadStop::input(QStringLiteral("【基本設定】の必須パターンの%1行目に「*」が入っています！").arg(p)
                                               + kCrLf + QStringLiteral("必須パターンには勤務の略称を入力してください！"));
                     return v > 0 ? std::optional<int>(v) : std::nullopt;
                 });
    // The cycle check runs only after the whole table is read, since a cycle can span any rows.
    refuseRequiredCycles();
}

xl::Range basicRange(const QString& name)
{
    return activeBookRange(kSettingsSheet, name);
}

// The switches of the day-count and hours adjustment, the shifts it may move, and the
// concentration switches.
// A switch of 基本設定 that is on only when its cell holds TRUE; off when the cell cannot be read.
bool basicSwitchOn(const QString& name)
{
    try {
        return equalsBool(basicRange(name).value(), true);
    } catch (const std::exception&) {
        return false;
    }
}

void readAdjustmentSwitches(xl::Worksheet& basic)
{
    // An adjustment switch keeps its default unless its cell holds the other truth value, which
    // 人員配置表's TimeSum then follows; the hours switch, read last, has the last word there.
    const auto adjustment = [](const QString& name, bool byDefault) {
        // A cell that cannot be read leaves the default, and so does a cell holding the same value
        // as the default.
        bool on = byDefault;
        try {
            if (equalsBool(basicRange(name).value(), !byDefault)) {
                on = !byDefault;
                shiftBookRange(kRosterSheet, QStringLiteral("TimeSum")).setValue(on);
            }
        } catch (const std::exception&) {
        }
        return on;
    };
    Sw_勤務日数調整 = adjustment(QStringLiteral("勤務日数調整"), true);
    Sw_勤務時間調整 = adjustment(QStringLiteral("勤務時間調整"), false);
    // When the range is absent, Sw_休日対象外 keeps whatever value it already had.
    if (RangeExist(basic, QStringLiteral("休日対象外")))
        Sw_休日対象外 = cellAsBool(basicRange(QStringLiteral("休日対象外")).value());
    // The list always starts with one empty entry, and stays that one entry when 勤務指定 is absent.
    指定勤務 = QStringList{QString()};
    if (RangeExist(basic, QStringLiteral("勤務指定"))) {
        // When 勤務指定 is off, every shift number 1..Type_Cnt is listed. When it is on, only the
        // parts of 指定勤務 whose Val is positive are kept, as typed; for example, "1,x,3" keeps "1"
        // and "3".
        if (!cellAsBool(basicRange(QStringLiteral("勤務指定")).value())) {
            for (int i = 1; i <= Type_Cnt; ++i)
                指定勤務.append(QString::number(i));
        } else {
            const QStringList parts = XlText(basicRange(QStringLiteral("指定勤務")).value()).split(QLatin1Char(','));
            for (const QString& part : parts)
                if (Val(part) > 0)
                    指定勤務.append(part);
        }
    }
    Sw_勤務集中 = basicSwitchOn(QStringLiteral("勤務集中"));
    Sw_平日勤務集中 = basicSwitchOn(QStringLiteral("平日勤務集中"));
}

// The rules on 基本設定.
void readBasicRules()
{
    xl::Worksheet& basic = appSheet(kSettingsSheet);
    // A whole number from the cell's value, with the cell's place passed to the conversion.
    const auto integerCell = [](const QString& name) {
        const xl::Range r = basicRange(name);
        return integerAt(textVal(r.value()), cellPlace(r));
    };
    {
        const xl::Range r = basicRange(QStringLiteral("経過表示"));
        経過表示 = longAt(xl::cellNumber(r.value()), cellPlace(r));
    }
    {
        const Grid g(basicRange(QStringLiteral("DayBefore_Table")), kSettingsSheet, QStringLiteral("DayBefore_Table"));
        // One row, with a column per shift type, read up to Type_Cnt.
        for (int s = 1; s <= Type_Cnt; ++s)
            DayBefore_Table(s) = longAt(xl::cellNumber(g(1, s)), g.place(1, s));
    }
    連続勤務上限 = integerCell(QStringLiteral("連続勤務上限"));
    連続休み上限 = integerCell(QStringLiteral("連続休み上限"));
    // Forbidden patterns come before required ones, and both need Type_Table, which 基本情報読込 has
    // already filled.
    readForbiddenPatterns();
    readRequiredPatterns();
    readAdjustmentSwitches(basic);
    Yasumi_Kigou = basicRange(QStringLiteral("Yasumi_Kigou")).text();
}

// 1 (Monday) .. 7 (Sunday), 0 for no weekly limit: any other week start would silently count
// the weeks from a day the user did not choose.
int weekStart(const xl::Range& cell)
{
    const QVariant v = cell.value();
    const double n = xl::cellNumber(v);
    // A number outside the Integer range becomes -1, so it fails the range check below; for
    // example, 8 is refused and 0 is accepted.
    const int w = fitsIn(NumberType::Integer, n) ? toInteger(n) : -1;
    if (!isNumericCell(v) || v.typeId() == QMetaType::Bool || w < 0 || w > 7)
        throw ReadStop::input(QStringLiteral("【基本設定】の週の起点曜日(%1)が正しくありません！").arg(cell.text()) + kCrLf
                              + QStringLiteral("1（月）～7（日）を入力してください（週の制限なしは0）！"));
    return w;
}

// The workbook-level names.
void readBookNames()
{
    {
        const xl::Range r = bookLevelRange(QStringLiteral("最適化比重"));
        // The number of cells may not exceed kMaxOptimiserWeights, the room in 最適化比重.
        checkCount(int(r.count()), kMaxOptimiserWeights, QStringLiteral("最適化比重の欄の数"));
        const Grid g(r, QString(), QStringLiteral("最適化比重"));
        int i = 0;
        // Filled row by row: a 2×3 range fills weights 1..6, with the first row giving 1..3.
        for (int row = 1; row <= r.rowCount(); ++row)
            for (int col = 1; col <= r.columnCount(); ++col)
                最適化比重(++i) = singleAt(textVal(g(row, col)), g.place(row, col));
    }
    // A std::exception thrown here leaves the earlier values of 基点曜日 and the limit. The weekly
    // limit is read only after the week start has been accepted.
    try {
        基点曜日 = weekStart(bookLevelRange(QStringLiteral("基点曜日")));
        const xl::Range limit = bookLevelRange(QStringLiteral("週間勤務日数上限"));
        週間勤務日数上限 = integerAt(xl::cellNumber(limit.value()), cellPlace(limit));
    } catch (const std::exception&) {
    }
    // On unless the cell holds FALSE; an unreadable cell keeps it on.
    Sw_自動再挑戦 = true;
    try {
        if (equalsBool(bookLevelRange(QStringLiteral("自動再挑戦")).value(), false))
            Sw_自動再挑戦 = false;
    } catch (const std::exception&) {
    }
    try {
        const xl::Range display = bookLevelRange(QStringLiteral("進行状況表示"));
        進行状況表示 = integerAt(xl::cellNumber(display.value()), cellPlace(display));
    } catch (const std::exception&) {
    }
}

// Needs Day_Cnt from 基本情報読込 and the start and base days already loaded elsewhere.
void setStartDay()
{
    // With no days every start day would be refused as outside the period: say what is wrong.
    if (Day_Cnt == 0)
        throw ReadStop::input(QStringLiteral("期間の日数が0日です！") + kCrLf
                              + QStringLiteral("【開始条件】の年・月・期間の開始日を確認してください！"));
    // An empty start day or first day reads as 0, which would silently start on the last day.
    for (const auto& [value, name] : {std::pair{作成開始日, QStringLiteral("日")}, std::pair{基準開始日, QStringLiteral("基準開始日")}})
        if (value < 1)
            throw ReadStop::input(QStringLiteral("%1（%2）の値(%3)が正しくありません！")
                                      .arg(cellPlace(shiftBookRange(QStringLiteral("Main"), name)), name, QString::number(value))
                                  + kCrLf + QStringLiteral("【開始条件設定】で1～31を設定してください！"));
    // The start day is counted from the base day. For example, base 21 and start 25 give 5, while
    // base 21 and start 3 give -17, which becomes 14 when Day_Cnt is 31.
    Start_Day = int(作成開始日 - 基準開始日 + 1);
    if (Start_Day < 1)
        Start_Day += Day_Cnt;
    // Still outside after wrapping, for example base 1 and start 40 with 31 days, is refused.
    if (Start_Day < 1 || Start_Day > Day_Cnt)
        throw ReadStop::input(QStringLiteral("作成開始日(%1)が期間の外にあります！").arg(作成開始日));
}

// Personal conditions, work-day targets and hour limits on スケジュール.
void readPersonalConditions()
{
    xl::Worksheet& schedule = appSheet(kScheduleSheet);
    // The schedule is read unless 個人条件数 holds 0; an unreadable count still reads it.
    int withScdl = 1;
    try {
        if (equalsNumber(activeBookRange(kScheduleSheet, QStringLiteral("個人条件数")).value(), 0))
            withScdl = 0;
    } catch (const std::exception&) {
    }
    if (withScdl == 1) {
        const Grid g(activeBookRange(kScheduleSheet, QStringLiteral("Member_Scdl")), kScheduleSheet, QStringLiteral("Member_Scdl"));
        for (int i = 1; i <= Member_Cnt; ++i)
            for (int d = 1; d <= Day_Cnt; ++d)
                Member_Scdl(i, d) = longAt(textVal(g(i, d)), g.place(i, d));
    }
    double kind = 0;
    // Without the range, kind stays 0, so the cells are read as work days.
    if (RangeExist(schedule, QStringLiteral("予定休み区分")))
        kind = textVal(activeBookRange(kScheduleSheet, QStringLiteral("予定休み区分")).value());
    {
        const Grid g(activeBookRange(kScheduleSheet, QStringLiteral("Member_DayOff")), kScheduleSheet, QStringLiteral("Member_DayOff"));
        for (int i = 1; i <= Member_Cnt; ++i) {
            // A count of days: the target is taken as a whole number of them.
            const int v = integerAt(textVal(g(i, 1)), g.place(i, 1));
            // With kind 1 the cell's count is stored as it is; otherwise it is taken from the
            // period. For example, with Day_Cnt 30, kind 0 and 22 in the cell, 8 is stored.
            Member_DayOff(i) = float(kind == 1 ? v : Day_Cnt - v);
        }
    }
    // Without the range, Member_Time keeps its previous values.
    if (RangeExist(schedule, QStringLiteral("Member_Time"))) {
        const Grid g(activeBookRange(kScheduleSheet, QStringLiteral("Member_Time")), kScheduleSheet, QStringLiteral("Member_Time"));
        for (int i = 1; i <= Member_Cnt; ++i)
            Member_Time(i) = singleAt(textVal(g(i, 1)), g.place(i, 1));
    }
}

void readLastMonthTotals(const Stage& stage)
{
    Sw_過去累計使用 = cellAsBool(bookLevelRange(QStringLiteral("過去累計使用")).value());
    // Cleared first, so with the switch off the totals are empty.
    lastMonthTotals = {};
    if (!Sw_過去累計使用)
        return;
    stage(QStringLiteral("先月データ読込み"));
    try {
        // The workbook's own macro is run first; if it fails, 過去計 is read as it stands.
        XlApp().run(stBookName + QStringLiteral("!先月データ読込み"));
    } catch (const std::exception&) {
    }
    const Grid g(bookLevelRange(QStringLiteral("過去計")), QString(), QStringLiteral("過去計"));
    // Columns 1..Type_Cnt, 11 and 13 are read; column 11 goes through textVal and column 13
    // through cellNumber.
    lastMonthTotals.ReDim(Member_Cnt + 1, 13);
    for (int i = 1; i <= Member_Cnt; ++i) {
        for (int j = 1; j <= Type_Cnt; ++j)
            lastMonthTotals(i, j) = singleAt(textVal(g(i, j)), g.place(i, j));
        lastMonthTotals(i, 11) = singleAt(textVal(g(i, 11)), g.place(i, 11));
        lastMonthTotals(i, 13) = singleAt(xl::cellNumber(g(i, 13)), g.place(i, 13));
    }
    // Added only after the whole table has been filled.
    addLastMonthTotals();
}

// Staff needed per shift type and day, and each day's total. A need that is no number, or one
// that no roster can staff, would plan the month for the wrong number of staff.
void readNeeds()
{
    const xl::Range r = activeBookRange(kStaffSheet, QStringLiteral("Need_Table"));
    const Grid g(r, kStaffSheet, QStringLiteral("Need_Table"));
    for (int d = 1; d <= Day_Cnt; ++d)
        for (int t = 1; t <= Type_Cnt; ++t) {
            // The grid's rows are shift types and its columns are days.
            const QVariant& v = g(t, d);
            const double n = xl::cellNumber(v);
            // The message names the cell; for example, a range starting at column 3, row 5 gives
            // F6 for t=2, d=4.
            if (!isNumericCell(v) || v.typeId() == QMetaType::Bool || n < 0 || n > MEM_MAX)
                throw ReadStop::input(
                    QStringLiteral("【要員設定】の必要人数（%1の%2日、セル%3）が「%4」になっています！")
                        .arg(Type_Table(t, TYPE_勤務), QString::number(d),
                             xl::columnLetters(r.column() + d - 1) + QString::number(r.row() + t - 1), XlText(v))
                    + kCrLf + QStringLiteral("必要人数には0～%1の数を入力してください！").arg(MEM_MAX));
            Need_Table(t, d) = toInteger(n);
            // Row 0 accumulates the day's total over all shift types.
            Need_Table(0, d) += Need_Table(t, d);
        }
}

void readGroupBans()
{
    const xl::Range countRange = activeBookRange(kStaffSheet, QStringLiteral("組合せ禁止数_grp"));
    // This count is read through textVal, unlike the group musts' count.
    組合せ禁止数_grp = integerAt(textVal(countRange.value()), cellPlace(countRange));
    const xl::Range r = activeBookRange(kStaffSheet, QStringLiteral("組合せ禁止_grp"));
    checkCount(組合せ禁止数_grp, std::min(r.rowCount(), kMaxBannedGroups), QStringLiteral("【要員設定】のグループ組合せ禁止の数"));
    const Grid g(r, kStaffSheet, QStringLiteral("組合せ禁止_grp"));
    for (int i = 1; i <= 組合せ禁止数_grp; ++i) {
        if (isEmptyCell(g(i, 1)))
            continue;
        // The raw group rows are stored first. Rows with an empty first cell keep their old
        // contents but are also skipped in the loop below.
        Mem_Kinsi_grp(i) = 組合せ_grp記録{TypeIdxOrg(XlText(g(i, 1))), integerAt(xl::cellNumber(g(i, 2)), g.place(i, 2)), XlText(g(i, 3))};
    }
    // Group records are appended after the member bans already in Mem_Kinsi, because 組合せ禁止数
    // continues from readCombinations.
    for (int i = 1; i <= 組合せ禁止数_grp; ++i)
        if (!isEmptyCell(g(i, 1)))
            appendGroupRecord(Mem_Kinsi, 組合せ禁止数, kMaxBannedGroups, Mem_Kinsi_grp(i), true,
                              QStringLiteral("【要員設定】の組合せ禁止"));
}

// Group musts, "*" for the shift expanded to one record per shift type.
void readGroupMusts()
{
    const xl::Range countRange = activeBookRange(kStaffSheet, QStringLiteral("組合せ必須数_grp"));
    組合せ必須数_grp = integerAt(xl::cellNumber(countRange.value()), cellPlace(countRange));
    const xl::Range r = activeBookRange(kStaffSheet, QStringLiteral("組合せ必須_grp"));
    // Bounded only by the range height; the expanded records are checked against
    // kMaxRequiredGroups below.
    checkCount(組合せ必須数_grp, r.rowCount(), QStringLiteral("【要員設定】のグループ組合せ必須の数"));
    const Grid g(r, kStaffSheet, QStringLiteral("組合せ必須_grp"));
    int k = 0;
    for (int i = 1; i <= 組合せ必須数_grp; ++i) {
        if (isEmptyCell(g(i, 1)))
            continue;
        const int v = TypeIdxOrg(XlText(g(i, 1)));
        const int people = integerAt(xl::cellNumber(g(i, 2)), g.place(i, 2));
        const QString group = XlText(g(i, 3));
        // "*" becomes one record per shift type; for example, with Type_Cnt 4 there are four
        // records for shifts 1..4, each with the same people and group.
        const int n = v == kAllShifts ? Type_Cnt : 1;
        // Checked before writing, so Mem_Hissu_grp is never written past kMaxRequiredGroups.
        checkCount(k + n, kMaxRequiredGroups, QStringLiteral("【要員設定】のグループ組合せ必須の件数（「*」の展開を含む）"));
        for (int t = 1; t <= n; ++t)
            Mem_Hissu_grp(++k) = 組合せ_grp記録{v == kAllShifts ? t : v, people, group};
    }
    // "*" is not allowed to mean everybody here, so a group literally named "*" must have members.
    for (int i = 1; i <= k; ++i)
        appendGroupRecord(Mem_Hissu, 組合せ必須数, kMaxRequiredGroups, Mem_Hissu_grp(i), false,
                          QStringLiteral("【要員設定】の組合せ必須"));
}

// Member and group combinations; false after the data-error message for an unknown shift name.
bool readAllCombinations()
{
    // Member combinations come before group combinations, because the group readers append after
    // the member records already counted. A false return stops before the group musts are read.
    if (!readCombinations(QStringLiteral("組合せ禁止数"), QStringLiteral("組合せ禁止"), Mem_Kinsi, 組合せ禁止数,
                          kMaxBannedGroups, QStringLiteral("【要員設定】の組合せ禁止の数"),
                          QStringLiteral("【要員設定】の【組合せ禁止パターン】で規定外の勤務種別が設定されています！")))
        return false;
    readGroupBans();
    if (!readCombinations(QStringLiteral("組合せ必須数"), QStringLiteral("組合せ必須"), Mem_Hissu, 組合せ必須数,
                          kMaxRequiredGroups, QStringLiteral("【要員設定】の組合せ必須の数"),
                          QStringLiteral("【要員設定】の【組合せ必須パターン】で規定外の勤務種別が設定されています！")))
        return false;
    readGroupMusts();
    return true;
}

void readBorderColours()
{
    const auto colour = [](const QString& sheet, const QString& name) {
        const std::optional<xl::Range> r = GetRangeObj(&appSheet(sheet), name);
        // A border colour whose range is absent reads as 0.
        return r ? longAt(textVal(r->value()), cellPlace(*r)) : 0;
    };
    予約罫線色 = colour(kReservationSheet, QStringLiteral("予約罫線色"));
    全不可罫線色 = colour(kScheduleSheet, QStringLiteral("全不可罫線色"));
    // The copy is taken here and taken again after the reservations are read.
    Rsv_Table_Copy = Rsv_Table;
}

// Reservations: into Rsv_Table, the grid (one block) and the member totals.
void readReservations(const Stage& stage)
{
    const xl::Range countRange = activeBookRange(kReservationSheet, QStringLiteral("予約数"));
    // A count cell that is not a number still lets the reservations be read.
    int reservations = 1;
    const QVariant c = countRange.value();
    if (isNumericCell(c))
        reservations = longAt(xl::cellNumber(c), cellPlace(countRange));
    if (reservations <= 0 || Member_Cnt <= 0)
        return;
    stage(QStringLiteral("予約設定中！"));
    // The guard lives until the function returns, so it spans the grid writes that follow.
    const XlSwitchesGuard switches(XlSwitchesGuard::OnAtEnd{});
    xlAppSetting(false, true, true);
    const Grid rsv(activeBookRange(kReservationSheet, QStringLiteral("Member_Rsv")), kReservationSheet, QStringLiteral("Member_Rsv"));
    const xl::Range grid = shiftBookRange(kRosterSheet, QStringLiteral("Time_Table"));
    if (grid.rowCount() < Member_Cnt || grid.columnCount() < Day_Cnt)
        throw ReadStop::data(QStringLiteral("シート「人員配置表」の範囲「Time_Table」が%1人×%2日より小さくなっています！")
                                 .arg(Member_Cnt)
                                 .arg(Day_Cnt));
    // Checked whole first, so that a refused cell changes nothing.
    for (int i = 1; i <= Member_Cnt; ++i)
        for (int d = Start_Day; d <= Day_Cnt; ++d)
            if (TypeIdx(XlText(rsv(i, d))) == kAllShifts)
                throw ReadStop::input(QStringLiteral("【予約表】の%1番目のメンバーの%2日に「*」が入っています！").arg(i).arg(d)
                                      + kCrLf + QStringLiteral("予約には勤務の略称を入力してください！"));
    // The block covers only the days from Start_Day on; for example, Day_Cnt 30 and Start_Day 11
    // give 20 columns, with day d in column d - Start_Day + 1.
    const xl::Range block = grid.cells(1, Start_Day).resize(Member_Cnt, Day_Cnt - Start_Day + 1);
    xl::Block cells = block.block();
    for (int i = 1; i <= Member_Cnt; ++i)
        for (int d = Start_Day; d <= Day_Cnt; ++d) {
            const int t = TypeIdx(XlText(rsv(i, d)));
            // Every cell's result is kept in Rsv_Table, but only shift numbers in 1..Type_Cnt
            // reach the grid, Time_Table and the member totals.
            Rsv_Table(i, d) = t;
            if (t >= 1 && t <= Type_Cnt) {
                cells(i, d - Start_Day + 1) = Type_Table(t, TYPE_略称);
                Time_Table(i, d) = t;
                勤務集計加算(i, t, d);
            }
        }
    // The sheet is written once with the whole block.
    block.setBlock(cells);
    Rsv_Table_Copy = Rsv_Table;
}

// Last month's final days.
void readLastMonthDays(const Stage& stage)
{
    Sw_初期値使用 = equalsBool(bookLevelRange(QStringLiteral("初期値使用")).value(), true);
    if (!Sw_初期値使用)
        return;
    stage(QStringLiteral("先月結果読み込み中！"));
    bool loaded = false;
    // The month before January is 12.
    const int prev = 作成月 == 1 ? 12 : int(作成月 - 1);
    // Last month's days are used only when the plan starts on day 1 and the saved month is the
    // previous month.
    if (Start_Day == 1 && equalsNumber(bookLevelRange(QStringLiteral("先月_月")).value(), prev)) {
        const Grid g(bookLevelRange(QStringLiteral("先月_結果")), QString(), QStringLiteral("先月_結果"));
        long sum = 0;
        for (int i = 1; i <= Member_Cnt; ++i) {
            for (int j = 1; j <= 10; ++j) {
                // Row i+2, column 11-j: j=1 reads column 10, the last day of last month, and j=10
                // reads column 1. Past_Table(i, 1) is therefore the day just before the period.
                const int t = TypeIdx(XlText(g(i + 2, 11 - j)));
                // "*" is no day anyone worked; the run checks would count it as work.
                Past_Table(i, j) = t == kAllShifts ? 0 : t;
                sum += Past_Table(i, j);
            }
            Time_Table(i, 0) = Past_Table(i, 1);
        }
        // The days count as loaded only if at least one of them gave a shift number other than 0.
        loaded = sum != 0;
    }
    // Without loaded days the ten days before the period are unknown, not rest days.
    if (!loaded)
        Sw_初期値使用 = false;
}

int readAllConditionsBody(int quiet)
{
    // A quiet value of 0 shows each stage; any other value keeps the splash window silent.
    const Stage stage = [quiet](const QString& text) {
        if (quiet == 0)
            DspSplash(text);
    };
    // Returns -1 after 基本情報読込 has already shown its message.
    if (!基本情報読込())
        return -1;
    if (!Sw_バックグラウンド動作) {
        SheetSelect(kRosterSheet);
        XlApp().setVisible(true);
    }
    readBasicRules();
    readBookNames();
    // Runs after the book-level names are read and after Day_Cnt is set by 基本情報読込.
    setStartDay();

    stage(QStringLiteral("個人別条件読込中"));
    // Without members there is nothing to plan; the roster reading would pass silently.
    if (Member_Cnt == 0)
        throw ReadStop::input(QStringLiteral("【個人条件設定】にメンバーが入力されていません！"));
    // Called again here so that its error text is shown, which 基本情報読込 does not do.
    const QString rosterError = 名簿読込();
    if (!rosterError.isEmpty()) {
        MsgBox(rosterError, ui::vbOKOnly | ui::vbSystemModal, QStringLiteral("入力エラー"));
        return -1;
    }
    readPersonalConditions();
    readLastMonthTotals(stage);

    stage(QStringLiteral("要員設定読込み中"));
    readNeeds();
    if (!readAllCombinations())
        return -1;
    readBorderColours();
    readReservations(stage);
    readLastMonthDays(stage);

    DspSplash(QString());
    // On success the caller receives the first day to plan, which is at least 1.
    return Start_Day;
}

}  // namespace

// True only when every step of readBasicInfoBody finished; on false, a message has already been
// shown.
bool 基本情報読込()
{
    return readShowingErrors(readBasicInfoBody);
}

void 勤務種別表読込()
{
    // Throws a MissingRangeError if the active workbook has no such sheet.
    appSheet(kSettingsSheet);
    BootLog(QStringLiteral("　勤務種別表読込: Set MyCells = xlApp.Worksheets('基本設定')"));
    BootLog(QStringLiteral("　勤務種別表読込: For i = 1 To Type_Cnt"));
    const Grid input(activeBookRange(kSettingsSheet, QStringLiteral("Type_Table_Input")), kSettingsSheet, QStringLiteral("Type_Table_Input"));
    const Grid span(activeBookRange(kSettingsSheet, QStringLiteral("Type_Span")), kSettingsSheet, QStringLiteral("Type_Span"));
    std::optional<Grid> count;
    // Type_Count is optional; without it every shift's count is 0.
    if (xlRangeExist(QStringLiteral("Type_Count"), kSettingsSheet))
        count.emplace(activeBookRange(kSettingsSheet, QStringLiteral("Type_Count")), kSettingsSheet, QStringLiteral("Type_Count"));
    for (int i = 1; i <= Type_Cnt; ++i) {
        Type_Table(i, 0) = QString::number(i);
        Type_Table(i, TYPE_勤務) = XlText(input(i, 1));
        BootLog(QStringLiteral("　勤務種別表読込: Type_Table(i, TYPE_勤務) = MyCells.Range('Type_Table_Input').Cells(i, 1)"));
        Type_Table(i, TYPE_略称) = XlText(input(i, 2));
        BootLog(QStringLiteral("　勤務種別表読込: Type_Table(i, TYPE_略称) = MyCells.Range('Type_Table_Input').Cells(i, 2)"));
        // The hours are stored as text with up to 15 significant digits.
        Type_Table(i, TYPE_時間) = QString::number(textVal(input(i, 7)), 'g', 15);
        BootLog(QStringLiteral("　勤務種別表読込: Type_Table(i, TYPE_時間) = Val(MyCells.Range('Type_Table_Input').Cells(i, 7))"));
        Type_Span(i, 1) = i;
        Type_Span(i, 2) = longAt(textVal(span(i, 1)), span.place(i, 1));
        BootLog(QStringLiteral("　勤務種別表読込: Type_Span(i, 2) = Val(MyCells.Range('Type_Span').Cells(i, 1))"));
        Type_Count(i, 1) = i;
        if (count) {
            Type_Count(i, 2) = longAt(textVal((*count)(i, 1)), count->place(i, 1));
            BootLog(QStringLiteral("　勤務種別表読込: Type_Count(i, 2) = Val(MyCells.Range('Type_Count').Cells(i, 1))"));
        } else {
            Type_Count(i, 2) = 0;
        }
        Type_Color(i, 1) = i;
        Type_Color(i, 2) = longAt(xl::cellNumber(input(i, TYPE_色)), input.place(i, TYPE_色));
        BootLog(QStringLiteral("　勤務種別表読込: Type_Color(i, 2) = MyCells.Range('Type_Table_Input').Cells(i, TYPE_色)"));
    }
    // Row 0, column 0 holds the number of types as text.
    Type_Table(0, 0) = QString::number(Type_Cnt);
}

QString 名簿読込()
{
    appSheet(kScheduleSheet);
    const Grid holidays(activeBookRange(kScheduleSheet, QStringLiteral("休日調査")), kScheduleSheet, QStringLiteral("休日調査"));
    BootLog(QStringLiteral("　名簿読込: Set MyCells = .Range('休日調査')"));
    BootLog(QStringLiteral("　名簿読込: For d = 1 To Day_Cnt"));
    for (int d = 1; d <= Day_Cnt; ++d) {
        const QVariant& v = holidays(1, d);
        // A non-numeric holiday cell is stored as 9.
        Holiday_Chk(d) = isNumericCell(v) ? integerAt(xl::cellNumber(v), holidays.place(1, d)) : 9;
    }

    const Grid list(activeBookRange(kScheduleSheet, QStringLiteral("Member_List")), kScheduleSheet, QStringLiteral("Member_List"));
    BootLog(QStringLiteral("　名簿読込: Set Set MyCells = .Range('Member_List')"));
    BootLog(QStringLiteral("　名簿読込: For Mem_No = 1 To Member_Cnt"));
    const QString check = kCrLf + QStringLiteral("[個人条件設定]を確認してください！");
    for (int i = 1; i <= Member_Cnt; ++i) {
        // Returns the first problem found, as message text; members before it have already been
        // written into Member_List.
        if (isEmptyCell(list(i, 1)))
            return QStringLiteral("番号が空白です！") + check;
        Member_List(i, 1) = XlText(list(i, 1));
        // Member numbers are Integers wherever a combination or a lookup holds them.
        if (!fitsIn(NumberType::Integer, Val(Member_List(i, 1))))
            return QStringLiteral("%1の番号(%2)が大きすぎます！").arg(list.place(i, 1), Member_List(i, 1)) + kCrLf
                   + QStringLiteral("番号は%1の数にしてください！").arg(typeRange(NumberType::Integer)) + check;
        if (isEmptyCell(list(i, 2)))
            return QStringLiteral("氏名が空白です！") + check;
        Member_List(i, 2) = XlText(list(i, 2));
        Member_List(i, 3) = XlText(list(i, 3));
    }

    BootLog(QStringLiteral("　名簿読込: Set MyCells = xlApp.Worksheets('スケジュール')"));
    BootLog(QStringLiteral("　名簿読込: If MyCells.Range('番号数') <> MyCells.Range('名前数') Then"));
    // Compared as displayed text.
    if (XlText(activeBookRange(kScheduleSheet, QStringLiteral("番号数")).value()) != XlText(activeBookRange(kScheduleSheet, QStringLiteral("名前数")).value()))
        return QStringLiteral("「個人条件設定」で[番号]と[名前]の数が一致しません！") + kCrLf
               + QStringLiteral("[番号]が空白になっていませんか？") + kCrLf + QStringLiteral("[番号]は入力必須です！");

    BootLog(QStringLiteral("　名簿読込: For Mem_No = 1 To Member_Cnt"));
    for (int i = 1; i <= Member_Cnt; ++i)
        for (int j = i + 1; j <= Member_Cnt; ++j) {
            // The lookups compare numbers by value, so "1" and "01" are one member.
            const QString& a = Member_List(i, 1);
            const QString& b = Member_List(j, 1);
            // For example, "1" and "01" both have Val 1 and clash. Two numbers whose Val is 0,
            // such as "a" and "b", clash only if their texts are equal. The message gives the
            // later position j.
            const bool same = a == b || (Val(a) != 0 && Val(a) == Val(b));
            if (same)
                return QStringLiteral("番号") + QString::number(j) + QStringLiteral("が重複しています！")
                       + QStringLiteral("[個人条件設定]を確認してください！");
        }
    return QString();
}

void グループ読込()
{
    const QVariant v = activeBookRange(kSettingsSheet, QStringLiteral("職制_Ex")).value();
    // A multi-cell range is copied into 職制_Ex from index 1; a single cell gives a 1×1 table.
    if (v.canConvert<xl::Block>() && v.userType() == qMetaTypeId<xl::Block>()) {
        const xl::Block b = v.value<xl::Block>();
        職制_Ex.ReDim(b.rows(), b.columns());
        for (int r = 1; r <= b.rows(); ++r)
            for (int c = 1; c <= b.columns(); ++c)
                職制_Ex(r, c) = b(r, c);
    } else {
        職制_Ex.ReDim(1, 1);
        職制_Ex(1, 1) = v;
    }
}

int 全条件読込(int quiet)
{
    int start = -1;
    // start stays -1 when an exception is caught; otherwise it is the body's result, -1 or
    // Start_Day.
    readShowingErrors([&] { start = readAllConditionsBody(quiet); });
    return start;
}

void ConditionModelRoutines::resetShiftFactors()
{
    // Bounded by both Type_Cnt and the array's upper bound, so a short array is not overrun.
    for (int i = 1; i <= Type_Cnt && i <= 最適化比重.UBound(); ++i)
        最適化比重(i) = 1.0f;
}

int ConditionModelRoutines::readAllConditions(bool quiet)
{
    // true becomes -1, which the stage function treats as quiet.
    return 全条件読込(quiet ? -1 : 0);
}

void ConditionModelRoutines::resizeToMaximum()
{
    maximiseWorkArrays();
}

/*
 * Recomputes the scheduling rules straight from the engine's global tables and lists each break as
 * a Violation of rule, member or record, day and shift. check() fills one Checker's day window
 * from its options, runs the passes in a fixed order and returns the findings in that order, which
 * the tests compare exactly. only() filters by rule, and describe() renders one line per finding
 * through ruleName(). The window limits only which findings are reported; passes that look across
 * days still read days outside it through cell().
 */
#include "validator.h"

#include "engine/model.h"
#include "platform/text/vb.h"
#include "shell/globals.h"

#include <QDate>
#include <algorithm>

namespace validator {

namespace {

// Past_Table(m, k) holds day 1 - k, so Past_Table(m, 1) is day 0 and Past_Table(m, 10) is day -9.
constexpr int kPastDays = 10;

int bit(int s)
{
    // Shift s is bit s - 1 of the mask tables, so shift 3 gives 4. Rest, kAllShifts and anything
    // outside 1..30 give 0 and match no mask.
    return s >= 1 && s <= 30 ? 1 << (s - 1) : 0;
}

// The member's day j as the rules read it: last month's days (when they take part) before day 1,
// rest after the period.
int cell(int m, int j)
{
    // Reading past the period as rest lets a pattern that runs off the last day still match.
    if (j > Day_Cnt)
        return 0;
    if (j >= 1)
        return Time_Table(m, j);
    // Without the switch, or before day -9, days before the period also read as rest.
    if (Sw_初期値使用 && 1 - j <= kPastDays)
        return Past_Table(m, 1 - j);
    return 0;
}

int firstKnownDay()
{
    // Runs and spacing start counting here: at day -9 with last month's days, else at day 1.
    return Sw_初期値使用 ? 1 - kPastDays : 1;
}

bool holds(int v, int t)
{
    return t == kAllShifts ? v >= 1 : v == t;
}

// inRange asks whether a span overlaps the window; for example, days 1..4 overlap a window of
// 3..10.
struct Checker {
    int first = 1;
    int last = 0;
    std::vector<Violation> out;

    void add(Rule r, int member, int day, int shift) { out.push_back({r, member, day, shift}); }
    bool inRange(int from, int to) const { return to >= first && from <= last; }

    void need()
    {
        for (int d = first; d <= last; ++d)
            for (int t = 1; t <= Type_Cnt; ++t) {
                int n = 0;
                for (int m = 1; m <= Member_Cnt; ++m)
                    n += Time_Table(m, d) == t;
                if (n < Need_Table(t, d))
                    add(Rule::Understaffed, 0, d, t);
                else if (n > Need_Table(t, d))
                    add(Rule::Overstaffed, 0, d, t);
            }
    }

    void cells()
    {
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = first; d <= last; ++d) {
                const int s = Time_Table(m, d);
                if ((Member_Scdl(m, d) & bit(s)) != 0)
                    add(Rule::MemberSchedule, m, d, s);
                const int prev = cell(m, d - 1);
                // The day before comes through cell(), so day 1 is checked against last month's
                // day 0 when the switch is on. A previous value outside 1..Type_Cnt bans nothing.
                if (prev >= 1 && prev <= Type_Cnt && (DayBefore_Table(prev) & bit(s)) != 0)
                    add(Rule::NextDayBan, m, d, s);
                // A positive reservation must be met exactly, and a rest on a reserved day is
                // reported with shift 0.
                if (Rsv_Table(m, d) > 0 && s != Rsv_Table(m, d))
                    add(Rule::Reservation, m, d, s);
            }
    }

    // "-" (0) is a rest day; "*" (999) matches a work day at once and lets a rest day pass except
    // as the pattern's last element.
    bool patternAt(int p, int m, int start) const
    {
        const int n = Kinsi_Pattern(p, 0);
        for (int i = 1; i <= n; ++i) {
            const int e = Kinsi_Pattern(p, i);
            const int v = cell(m, start + i - 1);
            // With {2, *}, the days 2, 1 match at the *, while 2, 0 fails because the rest meets
            // the * as the last element.
            if (e == kAllShifts) {
                if (v != 0)
                    return true;
                if (i == n)
                    return false;
            } else if (e != v) {
                return false;
            }
        }
        return true;
    }

    void patterns()
    {
        for (int p = 1; p <= Kinsi_Pattern_Cnt; ++p) {
            const int n = Kinsi_Pattern(p, 0);
            if (n <= 0)
                continue;
            // A pattern may begin n - 1 days before day 1 so that it ends on day 1, but no earlier
            // than day -9; n 3 starts at -2. Findings carry the pattern row p as shift.
            const int from = Sw_初期値使用 ? std::max(firstKnownDay(), 1 - (n - 1)) : 1;
            for (int m = 1; m <= Member_Cnt; ++m)
                for (int j = from; j <= Day_Cnt; ++j)
                    if (inRange(j, j + n - 1) && patternAt(p, m, j))
                        add(Rule::禁止パターン, m, j, p);
        }
    }

    void required()
    {
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = Sw_初期値使用 ? 0 : 1; d < Day_Cnt; ++d) {
                const int s = cell(m, d);
                if (s < 1 || d + 1 < first || d + 1 > last)
                    continue;
                for (int i = 1; i <= Hissu_Pattern_Cnt; ++i) {
                    if (Hissu_Pattern(i, 1) != s || Hissu_Pattern(i, 2) <= 0)
                        continue;
                    if (Time_Table(m, d + 1) != Hissu_Pattern(i, 2))
                        add(Rule::必須パターン, m, d + 1, Hissu_Pattern(i, 2));
                    // Only the first row whose first shift is s decides, so later rows with the
                    // same first shift are ignored.
                    break;
                }
            }
    }

    void runs(bool work, int limit, Rule rule)
    {
        if (limit < 1)
            return;
        for (int m = 1; m <= Member_Cnt; ++m) {
            int length = 0;
            for (int j = firstKnownDay(); j <= Day_Cnt; ++j) {
                const bool in = work ? cell(m, j) >= 1 : cell(m, j) == 0;
                length = in ? length + 1 : 0;
                const bool ends = !in || j == Day_Cnt || (work ? cell(m, j + 1) < 1 : cell(m, j + 1) != 0);
                // A run is reported once, at its last day, when it is longer than the limit, that
                // day is in the period and the run overlaps the window.
                if (in && ends && length > limit && j >= 1 && inRange(j - length + 1, j))
                    add(rule, m, j, 0);
            }
        }
    }

    void weekly()
    {
        if (週間勤務日数上限 <= 0 || 基点曜日 <= 0)
            return;
        const QDate day1 = QDate(int(作成年), int(作成月), 1).addDays(基準開始日 - 1);
        // back is how many days the week's first day lies before day 1, and +14 keeps the
        // remainder non-negative. For a Friday with 基点曜日 1 it is (5 - 1 + 14) % 7 = 4, so the
        // first week starts at day -3.
        const int back = day1.isValid() ? (day1.dayOfWeek() - 基点曜日 + 14) % 7 : 0;
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int start = 1 - back; start <= Day_Cnt; start += 7) {
                // A week over only on last month's days is last month's.
                int n = 0;
                bool over = false;
                for (int j = start; j < start + 7 && j <= Day_Cnt; ++j) {
                    // Last month's days come from Past_Table directly, up to day -9, whether or
                    // not Sw_初期値使用 is set.
                    const bool work = j >= 1 ? Time_Table(m, j) >= 1 : (1 - j <= kPastDays && Past_Table(m, 1 - j) > 0);
                    n += work;
                    over = over || (work && j >= 1 && n > 週間勤務日数上限);
                }
                // A week cut short by the period's end still counts, and a week begun last month
                // is reported at day 1.
                if (over && inRange(start, start + 6))
                    add(Rule::週間勤務日数, m, std::max(1, start), 0);
            }
    }

    void perShift()
    {
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int t = 1; t <= Type_Cnt; ++t) {
                // Column 2 of Type_Count caps the shift over the whole period, and the finding has
                // day 0.
                if (Type_Count(t, 2) >= 1) {
                    int n = 0;
                    for (int d = 1; d <= Day_Cnt; ++d)
                        n += Time_Table(m, d) == t;
                    if (n > Type_Count(t, 2))
                        add(Rule::勤務回数, m, 0, t);
                }
                const int span = Type_Span(t, 2);
                if (span >= 1) {
                    // -1000 keeps the first occurrence from being flagged. Through cell(), a shift
                    // late last month counts as the previous one, and with span 3 days 1 and 3 are
                    // reported at 3.
                    int previous = -1000;
                    for (int j = firstKnownDay(); j <= Day_Cnt; ++j) {
                        if (cell(m, j) != t)
                            continue;
                        if (j - previous < span && j >= 1 && inRange(j, j))
                            add(Rule::ShiftSpacing, m, j, t);
                        previous = j;
                    }
                }
            }
    }

    // A ban allows at most 人数 - 1 of its members (everybody without a list) on its shift ("*":
    // any work shift; without a list every shift type is capped on its own).
    void bans()
    {
        for (int r = 1; r <= 組合せ禁止数; ++r) {
            const 組合せ記録& rec = Mem_Kinsi(r);
            // Records whose shift is neither a type nor *, or whose number is 0 or less, bind
            // nothing.
            if (((rec.勤務 < 1 || rec.勤務 > Type_Cnt) && rec.勤務 != kAllShifts) || rec.人数 <= 0)
                continue;
            for (int d = first; d <= last; ++d) {
                if (rec.メンバー[0] > 0) {
                    int n = 0;
                    for (int i = 1; i <= rec.メンバー[0]; ++i) {
                        // An index outside 1..Member_Cnt counts as not working.
                        const int x = rec.memberIndex[i];
                        n += x >= 1 && x <= Member_Cnt && holds(Time_Table(x, d), rec.勤務);
                    }
                    if (n >= rec.人数)
                        add(Rule::組合せ禁止, r, d, rec.勤務);
                    continue;
                }
                // Without a list every member counts and each type is capped on its own, so * over
                // 3 types can give 3 findings a day.
                for (int t = 1; t <= Type_Cnt; ++t) {
                    if (rec.勤務 != kAllShifts && rec.勤務 != t)
                        continue;
                    int n = 0;
                    for (int x = 1; x <= Member_Cnt; ++x)
                        n += Time_Table(x, d) == t;
                    if (n >= rec.人数)
                        add(Rule::組合せ禁止, r, d, t);
                }
            }
        }
    }

    // A must asks for 人数 of its list (empty cells skipped) on its shift on days that need
    // it; a record as long as its number is a pair: its members work the shift together.
    void musts()
    {
        for (int r = 1; r <= 組合せ必須数; ++r) {
            const 組合せ記録& rec = Mem_Hissu(r);
            const int t = rec.勤務;
            if ((t < 1 || t > Type_Cnt) && t != kAllShifts)
                continue;
            const int length = rec.メンバー[0];
            for (int d = first; d <= last; ++d) {
                // For *, row 0 of Need_Table is read.
                const int need = t == kAllShifts ? Need_Table(0, d) : Need_Table(t, d);
                // The count check runs only when the number is below the list length and the day
                // needs the shift.
                if (rec.人数 >= 1 && rec.人数 < length && need > 0) {
                    int have = 0;
                    for (int i = 1; i <= length; ++i) {
                        const int x = rec.メンバー[i] > 0 ? rec.memberIndex[i] : 0;
                        have += x >= 1 && x <= Member_Cnt && holds(Time_Table(x, d), t);
                    }
                    if (have < rec.人数)
                        add(Rule::組合せ必須, r, d, t);
                } else if (rec.人数 == 2 && length == 2 && t != kAllShifts) {
                    const int x = rec.memberIndex[1];
                    const int y = rec.memberIndex[2];
                    if (x >= 1 && y >= 1 && x <= Member_Cnt && y <= Member_Cnt
                        && (Time_Table(x, d) == t) != (Time_Table(y, d) == t))
                        add(Rule::PairRecord, r, d, t);
                }
            }
        }
    }

    void targets(bool rests)
    {
        for (int m = 1; m <= Member_Cnt; ++m) {
            // Counts the whole period, not the window, and findings have day 0.
            int days = 0;
            double hours = 0;
            for (int d = 1; d <= Day_Cnt; ++d) {
                const int s = Time_Table(m, d);
                if (s >= 1) {
                    ++days;
                    // Hours come from column 3 of Type_Table through Val, and are later compared
                    // with a 1e-4 tolerance.
                    hours += Val(Type_Table(s, 3));
                }
            }
            // Member_DayOff is compared with the days worked, and the finding carries the worked
            // count as shift.
            if (days > Member_DayOff(m))
                add(Rule::WorkDays, m, 0, days);
            // Too few days is checked only on request, and not when the target equals Day_Cnt.
            if (rests && Member_DayOff(m) != Day_Cnt && days < Member_DayOff(m))
                add(Rule::RestDays, m, 0, days);
            // The hour limit applies only while the work-day adjustment is off.
            if (!Sw_勤務日数調整 && Member_Time(m) > 0 && hours > Member_Time(m) + 1e-4)
                add(Rule::勤務時間, m, 0, 0);
        }
    }
};

}  // namespace

std::vector<Violation> check(const Options& options)
{
    Checker c;
    // A firstDay of 0 or less falls back to Start_Day, never below 1. A lastDay of 0 or less means
    // Day_Cnt, and larger values are capped there.
    c.first = options.firstDay > 0 ? options.firstDay : std::max(1, Start_Day);
    c.last = options.lastDay > 0 ? std::min(options.lastDay, Day_Cnt) : Day_Cnt;
    c.need();
    c.cells();
    c.patterns();
    c.required();
    c.runs(true, 連続勤務上限, Rule::WorkRun);
    c.runs(false, 連続休み上限, Rule::RestRun);
    c.weekly();
    c.perShift();
    c.bans();
    c.musts();
    c.targets(options.restTargets);
    return c.out;
}

std::vector<Violation> only(const std::vector<Violation>& all, const std::vector<Rule>& rules)
{
    std::vector<Violation> kept;
    for (const Violation& v : all)
        if (std::find(rules.begin(), rules.end(), v.rule) != rules.end())
            kept.push_back(v);
    return kept;
}

QString ruleName(Rule rule)
{
    switch (rule) {
    case Rule::Understaffed: return QStringLiteral("必要人数不足");
    case Rule::Overstaffed: return QStringLiteral("必要人数超過");
    case Rule::MemberSchedule: return QStringLiteral("個人不可");
    case Rule::NextDayBan: return QStringLiteral("翌日禁止");
    case Rule::禁止パターン: return QStringLiteral("禁止パターン");
    case Rule::必須パターン: return QStringLiteral("必須パターン");
    case Rule::WorkRun: return QStringLiteral("連続勤務");
    case Rule::RestRun: return QStringLiteral("連続休み");
    case Rule::週間勤務日数: return QStringLiteral("週間勤務日数");
    case Rule::勤務回数: return QStringLiteral("勤務回数");
    case Rule::ShiftSpacing: return QStringLiteral("最少間隔");
    case Rule::組合せ禁止: return QStringLiteral("組合せ禁止");
    case Rule::組合せ必須: return QStringLiteral("組合せ必須");
    case Rule::PairRecord: return QStringLiteral("組合せペア");
    case Rule::Reservation: return QStringLiteral("予約");
    case Rule::WorkDays: return QStringLiteral("勤務日数");
    case Rule::RestDays: return QStringLiteral("休み日数");
    case Rule::勤務時間: return QStringLiteral("勤務時間");
    }
    // Reached only for a value outside the listed rules.
    return {};
}

QString describe(const std::vector<Violation>& violations)
{
    QString text;
    for (const Violation& v : violations)
        text += QStringLiteral("%1 member/record=%2 day=%3 shift=%4\n")
                    .arg(ruleName(v.rule))
                    .arg(v.member)
                    .arg(v.day)
                    .arg(v.shift);
    return text;
}

}  // namespace validator

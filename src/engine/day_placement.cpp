#include "engine/day_placement.h"

#include "engine/convert.h"
#include "engine/fixed_conflicts.h"
#include "engine/rules.h"
#include "engine/rules_candidate.h"
#include "engine/totals.h"
#include "platform/text/text_constants.h"
#include "platform/text/vb.h"
#include "shell/mylog.h"
#include "shell/mymod.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// What a try may change, as it stood before the try. Kept between calls so that the copies reuse
// their memory.
struct Snapshot {
    vb::TwoDimArray<int> table;
    vb::TwoDimArray<int> reserved;
    vb::TwoDimArray<float> sum;
    vb::OneDimArray<float> workDays;
    vb::OneDimArray<float> hours;
    vb::OneDimArray<float> holidayWork;
    decltype(shiftDayBits) dayBits;
};
Snapshot snapshot;

void 日別集計初期化()
{
    snapshot.table = Time_Table;
    snapshot.reserved = Rsv_Table;
    snapshot.sum = Member_Sum;
    snapshot.workDays = Member_WorkDays;
    snapshot.hours = Member_Sum_TTIME;
    snapshot.holidayWork = Member_Sum_K;
    snapshot.dayBits = shiftDayBits;
}

void 日別集計更新()
{
    Time_Table = snapshot.table;
    Rsv_Table = snapshot.reserved;
    Member_Sum = snapshot.sum;
    Member_WorkDays = snapshot.workDays;
    Member_Sum_TTIME = snapshot.hours;
    Member_Sum_K = snapshot.holidayWork;
    shiftDayBits = snapshot.dayBits;
}

QString dayText(int d)
{
    return QStringLiteral("月日=") + 日付文字列(d, QStringLiteral("mm/dd"));
}

QString memberLine(int m, const QString& reason)
{
    return QStringLiteral("→") + FmtPad(double(MemNo(m)), 3, QStringLiteral("右詰")) + QLatin1Char(':') + reason + kCrLf;
}

bool carriesOver(int d)
{
    return d >= 2 || (d == 1 && Sw_初期値使用);
}

// The follower member m's previous day carries onto day d: 0 when none (the day is reserved, or
// the previous day starts no sequence, or its follower is "*", which asks only for a work day
// and is left to the rules).
int carriedFollower(int m, int d)
{
    const int prev = Time_Table(m, d - 1);
    if (prev <= 0 || Rsv_Table(m, d) != 0)
        return 0;
    const int next = requiredFollower(prev);
    return next <= Type_Cnt ? next : 0;
}

// A member whose previous day starts a required sequence gets its follower, reserved and counted,
// unless the day is reserved already. A follower the rules refuse there fails the try (logged).
// The followers of fixed cells lie in the fixed layer, reserved before the first day.
bool carryOverRequired(int d)
{
    if (!carriesOver(d))
        return true;
    for (int m = 1; m <= Member_Cnt; ++m) {
        const int next = carriedFollower(m, d);
        if (next == 0)
            continue;
        const RefusalReason refusal = carriedShiftRefusal(m, next, d);
        if (refusal != RefusalReason::None) {
            dayPlacementLog += kCrLf + dayText(d) + QStringLiteral(",勤務=") + QString::number(next) + QLatin1Char('(')
                + TypeName1(next) + QStringLiteral("),必須パターン引継不可") + kCrLf
                + memberLine(m, refusalText(refusal, m, next, d));
            return false;
        }
        Time_Table(m, d) = next;
        Rsv_Table(m, d) = next;
        勤務集計加算(m, next, d);
    }
    return true;
}

// A staffed day still fails when a member left resting completes a prohibited pattern with the
// cells fixed around the day (logged); a pattern the fixed layer completes by itself is its named
// break.
bool restKeepsPatterns(int d)
{
    for (int m = 1; m <= Member_Cnt; ++m) {
        if (Time_Table(m, d) != 0 || !restCompletesPattern(m, d))
            continue;
        dayPlacementLog += kCrLf + dayText(d) + QStringLiteral(",休み,禁止パターン") + kCrLf
            + memberLine(m, QStringLiteral("禁止パターン"));
        return false;
    }
    return true;
}

bool holds(int v, int t)
{
    return t == kAllShifts ? v >= 1 : v == t;
}

// The record's roster members into field 1 of list; empty cells and unknown numbers are skipped.
int mustList(const 組合せ記録& rec, vb::TwoDimArray<int>& list)
{
    int n = 0;
    for (int i = 1; i <= rec.メンバー[0]; ++i) {
        const int x = rec.メンバー[size_t(i)] > 0 ? rec.memberIndex[size_t(i)] : 0;
        if (x >= 1)
            list(++n, 1) = x;
    }
    return n;
}

int listedHolding(int d, int t, const vb::TwoDimArray<int>& list, int n)
{
    int count = 0;
    for (int k = 1; k <= n; ++k)
        count += holds(Time_Table(list(k, 1), d), t);
    return count;
}

// Room left in the day's need of shift t; for "*" the room left over every shift type.
int openRoom(int t, int d)
{
    if (t != kAllShifts)
        return Need_Table(t, d) - 勤務回数(t, d);
    int room = 0;
    for (int s = 1; s <= Type_Cnt; ++s)
        room += std::max(0, Need_Table(s, d) - 勤務回数(s, d));
    return room;
}

// The best-scored allowed member of the list, -1 when none; shift receives the shift it takes.
// A "*" record tries the shift types with room left, the most room first, so that the scarce
// shifts stay open for the ranking.
int chooseMustMember(int d, int t, const vb::TwoDimArray<int>& list, int n, QString& reasons, int& shift)
{
    shift = t;
    if (t != kAllShifts)
        return 不可理由一覧(d, t, list, n, reasons);
    bool tried[TYPE_MAX + 1] = {};
    for (;;) {
        int best = 0;
        int bestRoom = 0;
        for (int s = 1; s <= std::min(Type_Cnt, TYPE_MAX); ++s) {
            const int room = Need_Table(s, d) - 勤務回数(s, d);
            if (!tried[s] && room > bestRoom) {
                best = s;
                bestRoom = room;
            }
        }
        if (best == 0)
            return -1;
        tried[best] = true;
        const int m = 不可理由一覧(d, best, list, n, reasons);
        if (m != -1) {
            shift = best;
            return m;
        }
    }
}

// Places the missing members of every must record, one at a time; false (logged) when a record
// cannot be met. A record the fixed cells alone keep unmet on the day is left as it is. reasons
// gathers the refusals of every choice of the call.
bool placeMusts(int d)
{
    static vb::TwoDimArray<int> list(kMaxGroupMembers + 1, 3);
    QString reasons;
    const int records = 組合せ必須数;
    for (int r = 1; r <= records; ++r) {
        const 組合せ記録& rec = Mem_Hissu(r);
        if (!mustTakesPart(rec, d) || excusedRecord(r, d))
            continue;
        const int t = rec.勤務;
        const int n = mustList(rec, list);
        auto head = [d, t] {
            return QStringLiteral("日=") + QString::number(d) + QStringLiteral(" 勤務=")
                + (t == kAllShifts ? QStringLiteral("*") : TypeName1(t));
        };
        for (;;) {
            const int missing = rec.人数 - listedHolding(d, t, list, n);
            if (missing <= 0)
                break;
            if (openRoom(t, d) < missing) {
                MemLog(head() + QStringLiteral(" 組合せ必須メンバーの確保に失敗！"));
                return false;
            }
            int shift = t;
            const int m = chooseMustMember(d, t, list, n, reasons, shift);
            if (m == -1) {
                MemLog(head() + QStringLiteral(" 組合せ必須メンバー失敗！ 該当者無し") + kCrLf + reasons);
                return false;
            }
            placeWithChain(m, shift, d);
        }
    }
    return true;
}

void shuffleMembers()
{
    static std::vector<int> idx;
    ShuffleIdx(idx, Member_Cnt);
    for (int i = 1; i <= Member_Cnt; ++i)
        Member_RndIdx(i) = idx[size_t(i)];
}

// The day's trace gets the need and the staff of every shift type, and goes to the ring log.
void logNeedTable(int d)
{
    // The last weekly-limit refusal of the try heads the trace.
    if (weeklyWorkDaysRefusal.m > 0)
        dayPlacementLog.prepend(weeklyWorkDaysText(weeklyWorkDaysRefusal.m, weeklyWorkDaysRefusal.d));
    if (dayPlacementLog.isEmpty())
        return;
    const QString right = QStringLiteral("右詰");
    const QString gap = QStringLiteral("　");
    dayPlacementLog += kCrLf + QStringLiteral("勤務番号　必要人数　確保人数");
    for (int k = 1; k <= Type_Cnt; ++k)
        dayPlacementLog += kCrLf + FmtPad(k, 8, right) + gap + FmtPad(Need_Table(k, d), 8, right) + gap
            + FmtPad(勤務回数(k, d), 8, right);
    MemLog(dayPlacementLog);
}

void keepFailedColumn(int d)
{
    dayPlacementFailures.ReDim(Member_Cnt);
    for (int m = 1; m <= Member_Cnt; ++m)
        dayPlacementFailures(m) = Time_Table(m, d);
    dayPlacementFailures(0) = 1;
}

}  // namespace

constexpr int kSpanKeyBound = std::numeric_limits<int>::max() - TYPE_MAX;

勤務リスト dayShiftOrder(int tryNo)
{
    static vb::TwoDimArray<int> keys(TYPE_MAX, 2);
    勤務リスト list;
    list.n = std::min(Type_Cnt, TYPE_MAX);
    for (int k = 1; k <= list.n; ++k) {
        // Spans at the edge of a Long order alike: the bound keeps span + k and its negation in an int.
        const int span = std::clamp(Type_Span(k, 2), -kSpanKeyBound, kSpanKeyBound);
        int key;
        if (tryNo <= 6)
            key = span + k;
        else if (tryNo <= 9)
            key = k - span;
        else if (tryNo <= 12)
            key = span - k;
        else if (tryNo <= 15)
            key = -(span + k);
        else
            key = int(Int(double(MyRnd(1)) * 10));
        keys(k, 1) = k;
        keys(k, 2) = key;
    }
    SortCols(keys, 2, 2, 1, list.n, false);
    for (int k = 1; k <= list.n; ++k)
        list.type[k] = keys(k, 1);
    return list;
}

float 日別配置(int d, int tryNo)
{
    // Each try traces itself: the text of earlier tries was logged when they failed.
    dayPlacementLog.clear();
    weeklyWorkDaysRefusal = {};
    日別集計初期化();
    bool secured = carryOverRequired(d) && placeMusts(d);
    if (secured) {
        shuffleMembers();
        secured = 勤務別候補選定(d, dayShiftOrder(tryNo)) && restKeepsPatterns(d);
    }
    logNeedTable(d);
    if (secured)
        return 1.0f;
    keepFailedColumn(d);
    日別集計更新();
    return 0.0f;
}

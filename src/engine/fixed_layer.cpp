#include "engine/fixed_layer.h"

#include "engine/convert.h"
#include "engine/fixed_conflicts.h"
#include "engine/model.h"
#include "engine/rules.h"
#include "engine/rules_candidate.h"
#include "engine/totals.h"
#include "platform/text/text_constants.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <utility>

namespace {

int firstDay()
{
    return std::max(Start_Day, 1);
}

int typeCount()
{
    return std::min(Type_Cnt, TYPE_MAX);
}

bool excludedFrom(int m, int d, int s)
{
    return s >= 1 && s <= typeCount() && (Member_Scdl(m, d) & (1 << (s - 1)) & 0xFFFF) != 0;
}

bool holds(int v, int t)
{
    return t == kAllShifts ? v >= 1 : v == t;
}

// While it lives, Time_Table holds the layer alone: the fixed cells, kOpenCell on every day the
// run chooses, so that the rule checks read what the fixed cells do by themselves.
class LayerView {
public:
    LayerView() : table_(Time_Table)
    {
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = firstDay(); d <= Day_Cnt; ++d)
                Time_Table(m, d) = fixedValue(m, d);
    }
    ~LayerView() { Time_Table = std::move(table_); }
    LayerView(const LayerView&) = delete;
    LayerView& operator=(const LayerView&) = delete;
    // Keeps a value the layer has just fixed in the view too.
    static void fix(int m, int d, int v)
    {
        setFixedValue(m, d, v);
        Time_Table(m, d) = v;
    }

private:
    vb::TwoDimArray<int> table_;
};

// The reservations, the days before the start day as the table holds them.
void takeFixedCells()
{
    openFixedLayer();
    for (int m = 1; m <= Member_Cnt; ++m) {
        for (int d = 1; d < firstDay(); ++d)
            setFixedValue(m, d, std::max(Time_Table(m, d), 0));
        for (int d = firstDay(); d <= Day_Cnt; ++d)
            if (Rsv_Table(m, d) >= 1 && Rsv_Table(m, d) <= Type_Cnt)
                setFixedValue(m, d, Rsv_Table(m, d));
    }
}

// Followers day by day: a fixed shift that asks for a follower puts it on the next open day.
void carryFollowers()
{
    for (int d = firstDay(); d <= Day_Cnt; ++d) {
        if (d == 1 && !Sw_初期値使用)
            continue;
        for (int m = 1; m <= Member_Cnt; ++m) {
            const int prev = fixedValue(m, d - 1);
            const int next = prev >= 1 ? requiredFollower(prev) : 0;
            if (next >= 1 && next <= Type_Cnt && fixedValue(m, d) == kOpenCell)
                LayerView::fix(m, d, next);
        }
    }
}

// Shift t on member x's open day d starts followers, one a day, that a fixed day holds otherwise
// or excludes.
bool followersBarred(int x, int d, int t)
{
    int cur = t;
    for (int day = d + 1; day <= Day_Cnt && day <= d + 20; ++day) {
        const int next = requiredFollower(cur);
        if (next < 1 || next > Type_Cnt)
            return false;
        const int v = Time_Table(x, day);
        if ((v != kOpenCell && v != next) || excludedFrom(x, day, next))
            return true;
        cur = next;
    }
    return false;
}

// Member x may not take shift t on open day d for the fixed cells alone (the view in place):
// every test here is one the run's own checks make too, so a rest the layer fixes is never one
// the run could fill.
bool barred(int x, int d, int t)
{
    if (excludedFrom(x, d, t) || 勤務回数判定(x, t, -1) || 最少勤務間隔判定(t, x, d))
        return true;
    if (前日勤務判定(Time_Table(x, d - 1), t) || (d < Day_Cnt && 前日勤務判定(t, Time_Table(x, d + 1))))
        return true;
    if (組合せ禁止判定(x, t, d) || (連続勤務上限 >= 1 && 連続勤務日数(x, d) > 連続勤務上限))
        return true;
    if (週間勤務日数上限 > 0 && 基点曜日 > 0 && 週間勤務日数(x, d, 基点曜日) > 週間勤務日数上限)
        return true;
    return patternThroughDay(t, x, d) || followersBarred(x, d, t);
}

// A pair's shift that one listed member holds in the fixed cells: every other listed member whose
// day is open and may take it holds it too.
bool fixPairPartners()
{
    bool changed = false;
    for (int r = 1; r <= 組合せ必須数; ++r) {
        const 組合せ記録& rec = Mem_Hissu(r);
        const int t = rec.勤務;
        if (!isPair(rec) || rec.人数 < 2 || t < 1 || t > Type_Cnt)
            continue;
        for (int d = firstDay(); d <= Day_Cnt; ++d) {
            bool held = false;
            for (int i = 1; i <= rec.メンバー[0] && !held; ++i)
                held = recordMember(rec, i) != 0 && fixedValue(recordMember(rec, i), d) == t;
            for (int i = 1; i <= rec.メンバー[0] && held; ++i) {
                const int x = recordMember(rec, i);
                if (x != 0 && fixedValue(x, d) == kOpenCell && !barred(x, d, t)) {
                    LayerView::fix(x, d, t);
                    changed = true;
                }
            }
        }
    }
    return changed;
}

// Open days on which the fixed cells leave no shift become fixed rests, until none is left; a
// rest can bar the next (a pattern with a rest in it).
void fixForcedRests()
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int d = firstDay(); d <= Day_Cnt; ++d)
            for (int m = 1; m <= Member_Cnt; ++m) {
                if (fixedValue(m, d) != kOpenCell)
                    continue;
                bool every = true;
                for (int t = 1; t <= typeCount() && every; ++t)
                    every = barred(m, d, t);
                if (every) {
                    LayerView::fix(m, d, 0);
                    changed = true;
                }
            }
    }
}

// ---- the judge: the view in place, every rule over the fixed cells alone ----

void add(const FixedConflict& c)
{
    fixedConflicts.push_back(c);
}

FixedConflict cellConflict(RefusalReason rule, int m, int d, int first, int last)
{
    FixedConflict c;
    c.rule = rule;
    c.m = m;
    c.d = d;
    c.shift = std::max(fixedValue(m, d), 0);
    c.first = first;
    c.last = last;
    return c;
}

// Each fixed cell against the day before it and the same shift before it.
void judgeCells()
{
    using R = RefusalReason;
    for (int m = 1; m <= Member_Cnt; ++m)
        for (int d = 1; d <= Day_Cnt; ++d) {
            const int v = fixedValue(m, d);
            if (v == kOpenCell)
                continue;
            const int prev = fixedValue(m, d - 1);
            if (v >= 1 && excludedFrom(m, d, v))
                add(cellConflict(R::個人不可条件と一致, m, d, d, d));
            if (v >= 1 && prev != kOpenCell && 前日勤務判定(prev, v))
                add(cellConflict(R::連続勤務条件不可, m, d, d - 1, d));
            const int next = prev >= 1 ? requiredFollower(prev) : 0;
            if (next >= 1 && next <= Type_Cnt && v != next)
                add(cellConflict(R::必須パターンエラー, m, d, d - 1, d));
            const int span = v >= 1 && v <= Type_Cnt ? Type_Span(v, 2) : 0;
            for (int k = d - 1; k > d - span && k >= -9; --k)
                if (fixedValue(m, k) == v) {
                    add(cellConflict(R::最少勤務間隔, m, d, k, d));
                    break;
                }
        }
}

// Every window of member m that matches a prohibited pattern with fixed cells only and reaches day
// 1 (one that ends before it is last month's); named at its last rest day (where a rest still to
// come would leave it open), or its first day, and not before the start day if it reaches it.
void judgePatterns()
{
    const int from = Sw_初期値使用 ? -3 : 1;
    for (int m = 1; m <= Member_Cnt; ++m) {
        int row[DAY_MAX + 20];
        const auto at = [&row, from](int x) -> int& { return row[x - from + 1]; };
        for (int x = from; x <= Day_Cnt + 5; ++x)
            at(x) = fixedValue(m, x);
        for (int p = 1; p <= Kinsi_Pattern_Cnt; ++p)
            for (int x = from; x <= Day_Cnt; ++x) {
                const int len = prohibitedPatternLength(p, &at(x) - 1);
                if (len == 0 || x + len - 1 < 1)
                    continue;
                int named = x;
                for (int k = x; k < x + len; ++k)
                    if (at(k) == 0)
                        named = k;
                FixedConflict c = cellConflict(RefusalReason::禁止パターン, m, std::max(named, std::min(firstDay(), x + len - 1)),
                                               x, x + len - 1);
                c.pattern = p;
                add(c);
            }
    }
}

// The holders of ban record r's shift s on day d among the fixed cells (bit m), and how many list
// places name them.
std::pair<std::uint64_t, int> banHolders(const 組合せ記録& rec, int s, int d)
{
    std::uint64_t holders = 0;
    int count = 0;
    const int n = rec.メンバー[0];
    if (n > 0) {
        for (int i = 1; i <= n; ++i) {
            const int x = rec.memberIndex[size_t(i)];
            if (x >= 1 && x <= Member_Cnt && holds(fixedValue(x, d), s)) {
                holders |= std::uint64_t(1) << x;
                ++count;
            }
        }
    } else {
        for (int x = 1; x <= Member_Cnt; ++x)
            if (fixedValue(x, d) == s) {
                holders |= std::uint64_t(1) << x;
                ++count;
            }
    }
    return {holders, count};
}

void judgeBans()
{
    for (int r = 1; r <= 組合せ禁止数; ++r) {
        const 組合せ記録& rec = Mem_Kinsi(r);
        const bool any = rec.勤務 == kAllShifts;
        if ((!any && (rec.勤務 < 1 || rec.勤務 > Type_Cnt)) || rec.人数 <= 0)
            continue;
        // A record with a list counts its members on its shift ("*": on any shift); one without
        // counts everybody, shift type by shift type.
        const bool listed = rec.メンバー[0] > 0;
        const int lo = any && !listed ? 1 : rec.勤務;
        const int hi = any && !listed ? Type_Cnt : rec.勤務;
        for (int d = 1; d <= Day_Cnt; ++d)
            for (int s = lo; s <= hi; ++s) {
                const auto [holders, count] = banHolders(rec, s, d);
                if (count < rec.人数)
                    continue;
                const int m = std::countr_zero(holders);
                FixedConflict c = cellConflict(RefusalReason::組み合わせ禁止, m, d, d, d);
                c.record = r;
                c.holders = holders;
                c.shift = s == kAllShifts ? std::max(fixedValue(m, d), 0) : s;
                add(c);
            }
    }
}

// Work runs of fixed cells (last month's days included) that reach the period and are longer than
// the limit, named at their first day over it (not before the start day if they reach it).
void judgeRuns()
{
    if (連続勤務上限 < 1)
        return;
    for (int m = 1; m <= Member_Cnt; ++m)
        for (int x = -9; x <= Day_Cnt;) {
            if (fixedValue(m, x) < 1) {
                ++x;
                continue;
            }
            int end = x;
            while (end + 1 <= Day_Cnt && fixedValue(m, end + 1) >= 1)
                ++end;
            if (end - x + 1 > 連続勤務上限 && end >= 1) {
                const int over = std::max(x + 連続勤務上限, end >= firstDay() ? firstDay() : 1);
                add(cellConflict(RefusalReason::連続勤務日数オーバー, m, over, x, end));
            }
            x = end + 1;
        }
}

// Weeks in which the fixed cells hold more work days than the weekly limit, named at their first
// work day of the period over it: a week over only on last month's days is last month's.
void judgeWeeks()
{
    if (週間勤務日数上限 <= 0 || 基点曜日 <= 0)
        return;
    for (int m = 1; m <= Member_Cnt; ++m)
        for (int start = weekFirstDay(1); start <= Day_Cnt; start += 7) {
            int count = 0;
            int named = 0;
            for (int x = start; x <= start + 6 && x <= Day_Cnt && named == 0; ++x) {
                const int v = x >= 1 ? fixedValue(m, x) : Past_Table(m, 1 - x);
                count += v >= 1;
                if (count > 週間勤務日数上限 && v >= 1 && x >= 1)
                    named = x;
            }
            if (named != 0)
                add(cellConflict(RefusalReason::週間勤務日数不可, m, named, start, start + 6));
        }
}

// More of one shift in the fixed cells than its count limit, named at the first day over it.
void judgeCounts()
{
    for (int m = 1; m <= Member_Cnt; ++m)
        for (int s = 1; s <= Type_Cnt; ++s) {
            const int limit = Type_Count(s, 2);
            if (limit < 1)
                continue;
            int count = 0;
            for (int d = 1; d <= Day_Cnt; ++d) {
                if (fixedValue(m, d) != s || ++count != limit + 1)
                    continue;
                FixedConflict c = cellConflict(RefusalReason::勤務回数オーバー, m, d, 1, Day_Cnt);
                c.shift = s;
                add(c);
            }
        }
}

// What member m's own row allows: its fixed cells as they stand, and on an open day a shift it is
// not excluded from that the day before allows and its chain asks for, within the run and weekly
// limits. Patterns and intervals are left out, so no count here falls below what a roster keeping
// every rule can give the member.
class RowLimits {
public:
    explicit RowLimits(int m)
        : m_(m), types_(typeCount()), runCap_(連続勤務上限 >= 1 ? 連続勤務上限 + 1 : 0),
          weekly_(週間勤務日数上限 > 0 && 基点曜日 > 0), weekCap_(weekly_ ? 週間勤務日数上限 + 1 : 0),
          follows_(size_t((types_ + 1) * (types_ + 1)), 1), open_(size_t((Day_Cnt + 1) * (types_ + 1)))
    {
        for (int p = 1; p <= types_; ++p) {
            const int f = requiredFollower(p);
            for (int v = 0; v <= types_; ++v)
                follows_[cell(p, v)] = (v == 0 || !前日勤務判定(p, v))
                    && (f < 1 || (f == kAllShifts ? v >= 1 : f > Type_Cnt || v == f));
        }
        // An open day's shift: not excluded, and followed as a fixed next day allows.
        for (int d = 1; d <= Day_Cnt; ++d) {
            const int after = d < Day_Cnt ? fixedValue(m, d + 1) : kOpenCell;
            for (int v = 0; v <= types_; ++v)
                open_[cell(d, v)] = v == 0
                    || (!excludedFrom(m, d, v) && (after == kOpenCell || follows_[cell(v, shiftIndex(after))]));
        }
        for (int x = 0; x >= -9 && fixedValue(m, x) >= 1; --x)
            ++run_;
        // The weekly check counts last month's days of the week whatever the switch says.
        for (int x = weekly_ ? weekFirstDay(1) : 1; x <= 0; ++x)
            week_ += Past_Table(m, 1 - x) > 0;
        run_ = std::min(run_, runCap_);
        week_ = std::min(week_, weekCap_);
    }

    // The work days of one walk that works whenever the row lets it, -1 where it gets stuck: never
    // more than the most, and mostly as many.
    int eager() const
    {
        int p = shiftIndex(fixedValue(m_, 0));
        int r = run_;
        int w = week_;
        int work = 0;
        for (int d = 1; d <= Day_Cnt; ++d) {
            const int fixed = fixedValue(m_, d);
            const int week = newWeek(d) ? 0 : w;
            // A shift that asks for no follower, else a rest, else the follower the day before asks for.
            const auto firstShift = [&](bool alone) {
                for (int s = 1; s <= types_; ++s)
                    if (allowed(d, p, r, week, s) && (!alone || requiredFollower(s) < 1))
                        return s;
                return -1;
            };
            int v = fixed != kOpenCell ? std::max(fixed, 0) : firstShift(true);
            if (v < 0 && allowed(d, p, r, week, 0))
                v = 0;
            if (v < 0 && (v = firstShift(false)) < 0)
                return -1;
            step(v, p, r, w, week);
            work += v >= 1;
        }
        return work;
    }

    // The most work days on days 1..d, for each d (index d).
    std::vector<int> most() const
    {
        // A state: the day's shift (0 a rest), the work run it ends (up to runCap_) and the week's
        // work days so far (up to weekCap_); its value the most work days that reach it.
        std::vector<int> cur(state(types_ + 1, 0, 0), -1);
        std::vector<int> next(cur.size());
        cur[state(shiftIndex(fixedValue(m_, 0)), run_, week_)] = 0;
        std::vector<int> most(size_t(Day_Cnt + 1), 0);
        for (int d = 1; d <= Day_Cnt; ++d) {
            std::fill(next.begin(), next.end(), -1);
            const int fixed = fixedValue(m_, d);
            const int lo = fixed == kOpenCell ? 0 : std::max(fixed, 0);
            const int hi = fixed == kOpenCell ? types_ : lo;
            for (int p = 0; p <= types_; ++p)
                for (int r = 0; r <= runCap_; ++r)
                    for (int w = 0; w <= weekCap_; ++w) {
                        const int have = cur[state(p, r, w)];
                        if (have < 0)
                            continue;
                        const int week = newWeek(d) ? 0 : w;
                        for (int v = lo; v <= hi; ++v) {
                            if (fixed == kOpenCell && !allowed(d, p, r, week, v))
                                continue;
                            int p2 = p, r2 = r, w2 = w;
                            step(v, p2, r2, w2, week);
                            int& to = next[state(p2, r2, w2)];
                            to = std::max(to, have + (v >= 1));
                        }
                    }
            std::swap(cur, next);
            most[size_t(d)] = std::max(0, *std::max_element(cur.begin(), cur.end()));
        }
        return most;
    }

private:
    size_t cell(int a, int v) const { return size_t(a * (types_ + 1) + v); }
    size_t state(int v, int r, int w) const
    {
        return (size_t(v) * size_t(runCap_ + 1) + size_t(r)) * size_t(weekCap_ + 1) + size_t(w);
    }
    int shiftIndex(int v) const { return std::clamp(v, 0, types_); }
    bool newWeek(int d) const { return weekly_ && weekFirstDay(d) == d; }
    // Shift v on open day d after shift p, a run of r and week work days so far.
    bool allowed(int d, int p, int r, int week, int v) const
    {
        const bool room = (runCap_ == 0 || r < 連続勤務上限) && (!weekly_ || week < 週間勤務日数上限);
        return open_[cell(d, v)] && follows_[cell(p, v)] && (v == 0 || room);
    }
    void step(int v, int& p, int& r, int& w, int week) const
    {
        const bool work = v >= 1;
        p = shiftIndex(v);
        r = work ? std::min(r + 1, runCap_) : 0;
        w = weekly_ ? std::min(week + work, weekCap_) : 0;
    }

    int m_;
    int types_;
    int runCap_;
    bool weekly_;
    int weekCap_;
    int run_ = 0;
    int week_ = 0;
    std::vector<char> follows_;  // cell(p, v): v may stand the day after p
    std::vector<char> open_;     // cell(d, v): v may stand on open day d
};

// A member's work-day target that the fixed cells alone miss: more fixed work days than it allows,
// named at the first fixed day over it; or fewer work days than it asks for in all its row allows,
// named at the first day after which the row cannot reach it.
void judgeTargets()
{
    for (int m = 1; m <= Member_Cnt; ++m) {
        const float target = Member_DayOff(m);
        if (target == Day_Cnt)
            continue;
        int work = 0;
        int workOver = 0;
        for (int d = 1; d <= Day_Cnt; ++d)
            if (fixedValue(m, d) >= 1 && ++work > target && workOver == 0)
                workOver = d;
        if (workOver != 0) {
            FixedConflict c = cellConflict(RefusalReason::出勤日数オーバー, m, workOver, 1, Day_Cnt);
            c.days = work;
            add(c);
            continue;
        }
        const RowLimits row(m);
        if (row.eager() >= target)
            continue;
        const std::vector<int> most = row.most();
        if (most.back() >= target)
            continue;
        int d = 1;
        while (most[size_t(d)] + Day_Cnt - d >= target)
            ++d;
        FixedConflict c = cellConflict(RefusalReason::休み数オーバー, m, d, 1, Day_Cnt);
        c.days = Day_Cnt - most.back();
        add(c);
    }
}

// A pair's shift held by one member in the fixed cells while another's fixed cell holds something
// else, or the other may not take the shift for the fixed cells.
bool pairSplit(const 組合せ記録& rec, int d)
{
    const int t = rec.勤務;
    bool held = false;
    bool away = false;
    for (int i = 1; i <= rec.メンバー[0]; ++i) {
        const int x = recordMember(rec, i);
        if (x == 0)
            continue;
        const int v = fixedValue(x, d);
        if (v == t)
            held = true;
        else if (v != kOpenCell || barred(x, d, t))
            away = true;
    }
    return held && away;
}

// Staff of each shift type on each day in the fixed cells.
class FixedHolders {
public:
    FixedHolders() : counts_(size_t(Day_Cnt + 1) * (TYPE_MAX + 1), 0)
    {
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = 1; d <= Day_Cnt; ++d) {
                const int v = fixedValue(m, d);
                if (v >= 1 && v <= TYPE_MAX)
                    ++counts_[index(v, d)];
            }
    }
    int operator()(int s, int d) const { return counts_[index(s, d)]; }

private:
    static size_t index(int s, int d) { return size_t(d) * (TYPE_MAX + 1) + size_t(s); }
    std::vector<int> counts_;
};

// A must record its listed members cannot meet on day d from the fixed cells alone: those holding
// its shift, and those the run may still give it (only as many as the need leaves room for), are
// fewer than its number.
bool mustOutOfReach(const 組合せ記録& rec, int d, const FixedHolders& holders)
{
    const int t = rec.勤務;
    const auto open = [&](int s) { return Need_Table(s, d) - holders(s, d); };
    int have = 0;
    int free = 0;
    for (int i = 1; i <= rec.メンバー[0]; ++i) {
        const int x = recordMember(rec, i);
        if (x == 0)
            continue;
        const int v = fixedValue(x, d);
        if (v != kOpenCell) {
            have += holds(v, t);
            continue;
        }
        bool can = false;
        for (int s = 1; s <= typeCount() && !can; ++s)
            can = (t == kAllShifts ? open(s) > 0 : s == t) && !barred(x, d, s);
        free += can;
    }
    if (have >= rec.人数)
        return false;
    int room = 0;
    for (int s = 1; s <= typeCount(); ++s)
        if (t == kAllShifts || s == t)
            room += std::max(0, open(s));
    return have + std::min(free, room) < rec.人数;
}

void judgeRecords()
{
    if (組合せ必須数 < 1)
        return;
    const FixedHolders holders;
    for (int r = 1; r <= 組合せ必須数; ++r) {
        const 組合せ記録& rec = Mem_Hissu(r);
        const bool pair = isPair(rec) && rec.人数 >= 2 && rec.勤務 >= 1 && rec.勤務 <= Type_Cnt;
        for (int d = 1; d <= Day_Cnt; ++d) {
            const bool broken = pair ? pairSplit(rec, d) : mustTakesPart(rec, d) && mustOutOfReach(rec, d, holders);
            if (!broken)
                continue;
            FixedConflict c;
            c.d = c.first = c.last = d;
            c.shift = rec.勤務;
            c.record = r;
            add(c);
        }
    }
}

// Cell conflicts by day, member and rule; the records after them.
void sortConflicts()
{
    std::stable_sort(fixedConflicts.begin(), fixedConflicts.end(), [](const FixedConflict& a, const FixedConflict& b) {
        const bool ra = a.rule == RefusalReason::None;
        const bool rb = b.rule == RefusalReason::None;
        if (ra != rb)
            return rb;
        if (ra)
            return false;
        if (a.d != b.d)
            return a.d < b.d;
        if (a.m != b.m)
            return a.m < b.m;
        return int(a.rule) < int(b.rule);
    });
}

void judge()
{
    fixedConflicts.clear();
    judgeCells();
    judgePatterns();
    judgeBans();
    judgeRuns();
    judgeWeeks();
    judgeCounts();
    judgeTargets();
    judgeRecords();
    sortConflicts();
}

QString recordMembersText(const 組合せ記録& rec)
{
    QString text;
    for (int i = 1; i <= rec.メンバー[0]; ++i) {
        const int x = recordMember(rec, i);
        if (x != 0)
            text += (text.isEmpty() ? QString() : QStringLiteral("・")) + QString::number(MemNo(x)) + QLatin1Char(' ')
                + Member_List(x, 2);
    }
    return text;
}

QString conflictLine(const FixedConflict& c)
{
    const QString day = 日付文字列(c.d, QStringLiteral("mm/dd")) + QLatin1Char(' ');
    if (c.rule == RefusalReason::None) {
        const 組合せ記録& rec = Mem_Hissu(c.record);
        return recordMembersText(rec) + QLatin1Char(' ') + day
            + (c.shift == kAllShifts ? QStringLiteral("*") : TypeText2(c.shift)) + QStringLiteral("：")
            + (isPair(rec) ? QStringLiteral("メンバー組合せ必須エラー") : QStringLiteral("組合せ必須メンバー該当者無し"));
    }
    QString rule = refusalText(c.rule, c.m, c.shift, c.d);
    // A target missed: the fixed work days or rests against what the target allows.
    if (c.rule == RefusalReason::出勤日数オーバー)
        rule += QStringLiteral(" %1日（目標 %2日）").arg(c.days).arg(QString::number(Member_DayOff(c.m)));
    else if (c.rule == RefusalReason::休み数オーバー)
        rule += QStringLiteral(" %1日（目標 %2日）").arg(c.days).arg(QString::number(Day_Cnt - Member_DayOff(c.m)));
    return QString::number(MemNo(c.m)) + QLatin1Char(' ') + Member_List(c.m, 2) + QLatin1Char(' ') + day
        + (c.shift > 0 ? TypeText2(c.shift) : Yasumi_Kigou) + QStringLiteral("：") + rule;
}

}  // namespace

void judgeFixedLayer()
{
    forgetFixedLayer();
    if (Member_Cnt < 1 || Day_Cnt < 1)
        return;
    takeFixedCells();
    const LayerView view;
    carryFollowers();
    while (fixPairPartners())
        carryFollowers();
    fixForcedRests();
    judge();
}

void layFixedLayer()
{
    judgeFixedLayer();
    for (int m = 1; m <= Member_Cnt; ++m)
        for (int d = firstDay(); d <= Day_Cnt; ++d) {
            const int v = fixedValue(m, d);
            if (v < 1 || Time_Table(m, d) == v)
                continue;
            Time_Table(m, d) = v;
            Rsv_Table(m, d) = v;
            勤務集計加算(m, v, d);
        }
}

QString fixedConflictLines()
{
    QString text;
    QStringList seen;
    for (const FixedConflict& c : fixedConflicts) {
        const QString line = conflictLine(c);
        if (seen.contains(line))
            continue;
        seen << line;
        text += line + kCrLf;
    }
    return text;
}

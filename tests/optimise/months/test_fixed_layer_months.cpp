// Months built around a roster that keeps every rule, each with a random fixed layer (reservations,
// chain starts near the month's ends, last month's days, exclusions, the days before a start day
// after the 1st) and at most one conflict planted in it: the fixed cells then break one rule by
// themselves (a work-day target among them, also one the member's own row cannot reach, or one a
// pair partner's forced days pass), and the roster breaks only that. Each month is
// generated with several seeds, next to its control (the same month without the fixed cell that
// makes the conflict, or with the target the fixed cells give). On every month: the fixed layer
// names exactly what was planted, once, and nothing for a break wholly in last month; every
// accepted table, also after the optimisers and the manual tools, breaks nothing on any day but
// what was named and keeps every fixed cell (the hand tools leave the days before the start day);
// and the conflict costs no acceptance against the control.
#include "months_fixture.h"
#include "whole_run_fixture.h"

#include "engine/fixed_conflicts.h"
#include "engine/fixed_layer.h"
#include "engine/generation_driver.h"
#include "engine/model.h"
#include "engine/shift_load.h"
#include "engine/totals.h"
#include "optimise/exchange_list.h"
#include "optimise/manual_common.h"
#include "optimise/readjust.h"
#include "optimise/runs.h"
#include "validator/named_breaks.h"
#include "validator/validator.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <random>

namespace {

using namespace months;
using R = RefusalReason;

constexpr int kAny = 999;
constexpr int kPast = 10;  // last month's days before day 1

struct Shape {
    QStringList names;
    QStringList abbrs;
    std::vector<int> follower;  // by shift type, 0 none
};

const Shape kShapes[] = {
    {QStringLiteral("日勤,夜勤,明け").split(u','), QStringLiteral("日,夜,明").split(u','), {0, 0, 3, 0}},
    {QStringLiteral("日勤,夜勤,深夜,明け").split(u','), QStringLiteral("日,夜,深,明").split(u','), {0, 0, 3, 4, 0}},
    {QStringLiteral("日勤,早番,夜勤,明け").split(u','), QStringLiteral("日,早,夜,明").split(u','), {0, 0, 0, 4, 0}},
};

// The rule the plant makes the fixed cells break, and the shapes it takes.
enum class Plant {
    None,
    BanOnCarriedFollowers,  // two members end last month on 夜; a ban on their 明 together
    CountOfFollowers,       // reserved 夜 whose 明 go over 明's count limit
    PairBesideFollower,     // a pair on a chain's later shifts, one reserved 夜 (no conflict)
    PairSplitByExclusion,   // the same pair, the other excluded from the follower
    PatternThroughRest,     // 日, every shift excluded, 日 under "日 - 日"
    PatternAcrossFollowers, // 夜 明 × 夜 明 under "明 - 夜"
    ChainBrokenRunLimit,    // a reserved 3-day chain broken by a reserved 日, run limit 3
    NextDayBan,             // two reserved days the day-before table bans
    RunOver,                // reserved work days one more than the run limit
    WeekOver,               // reserved work days one more than the weekly limit
    Interval,               // one shift reserved closer than its interval
    ExcludedReservation,    // a reserved shift excluded on its day
    MustUnmet,              // a must whose members are all excluded on a day that needs it
    EarlyPattern,           // "日 - 日" on days 1-3, before the start day
    EarlyPairSplit,         // a pair on 日 split on a day before the start day
    PastPatternEnded,       // last month ends "日 - 日" and the member works days 1 and 2 (no conflict)
    PastPatternToDay1,      // last month ends "日 -", 日 reserved on day 1
    TargetUnderFixedWork,   // every work day reserved (and a carried follower), the target lower
    TargetUnderFixedRests,  // every work day reserved, every rest excluded from every shift, the target higher
    TargetUnderRowLimits,   // every rest but one excluded, which the run limit bars; the target higher
    PairPartnerForced,      // a pair on 日, one member's 日 reserved, the other's target lower
    WeekOverInLastMonth,    // last month's days put day 1's week over the weekly limit (no conflict)
    LateStart,              // a start day after the 1st; the hand tools leave the days before it (no conflict)
};
constexpr int kPlants = int(Plant::LateStart) + 1;

struct Record {
    int shift = 0;  // a shift type or kAny
    int number = 0;
    std::vector<int> members;  // 0-based
};

// Positions of a day x (-9..days) in a row.
int at(int x)
{
    return x + kPast - 1;
}

struct Month {
    std::mt19937 rng;
    Plant plant = Plant::None;
    int members = 8, year = 2027, month = 1, days = 31, types = 3;
    // The last members rest all through the roster and may work any day (a target of every day,
    // which the rest-day count passes over): the slack a generation needs beside a roster with no
    // room at all, so that a month is accepted on nearly every seed unless something spins.
    int spare = 3;
    int workers() const { return members - spare; }
    const Shape* shape = &kShapes[0];
    bool past = false;
    // The run starts here; the days before it are the table as it stands (the roster's cells).
    int startDay = 1;
    // Each accepted month has every member on target (or where the fixed cells miss it, on what
    // they leave): the rest-count check decides, retries and all.
    bool autoRetry = false;
    std::vector<std::vector<int>> roster;  // member x day (-9..days)
    std::vector<std::vector<int>> forced;  // -1 free
    // What the walk keeps while it draws the roster.
    int runCap = 5;
    int weekCap = 0;
    std::vector<int> spanCap;
    std::vector<int> countCap;
    std::vector<std::vector<int>> avoid;
    std::vector<bool> noChains;
    // Member a copies member b's row, but for the days from d the plant splits: {a, b, d}.
    // (A forced pair partner copies only b's 日.)
    std::optional<std::array<int, 3>> twins;
    // The conditions, derived from the roster; the planted part apart.
    int runLimit = 0, weekStart = 0, weekly = 0;
    std::vector<int> count, span;
    std::vector<std::pair<int, int>> nextBans;
    std::vector<std::vector<int>> patterns;
    std::vector<Record> bans, musts;
    std::vector<std::vector<int>> rsv, excluded;  // member x day (1..days); excluded: shift, kAny all
    std::vector<int> dayOff;  // the work-day target
    // The planted rules hold in the month and in its control; the control leaves out one fixed
    // item that makes the conflict: a reservation, the exclusions, or last month's day of a member.
    struct Planted {
        std::vector<Record> bans, musts;
        std::vector<std::vector<int>> patterns;
        std::vector<std::pair<int, int>> nextBans;
        std::vector<std::tuple<int, int, int>> excluded;  // member, day, shift (kAny: every shift)
        int countType = 0, countLimit = 0, runLimit = 0, weekly = 0, spanType = 0, span = 0;
        std::optional<std::pair<int, int>> freed;  // the reservation the control leaves out
        int pastMember = -1;                       // whose last month's day the control rests
        std::optional<std::array<int, 3>> early;   // member, day, value: the control's cell before the start day
        int targetMember = -1;                     // whose work-day target the fixed cells miss
        int rowRest = 0;                           // the one rest of that member left open
        int target = 0;                            // its target in work days (the control's: the roster's)
        bool conflict = true;                      // false: a hard shape, no conflict, no control
        R rule = R::None;                          // the conflict named (None: a must or pair)
    } planted;

    explicit Month(unsigned seed) : rng(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int& cell(int m, int x) { return roster[size_t(m)][size_t(at(x))]; }
    int cell(int m, int x) const { return x > days ? 0 : roster[size_t(m)][size_t(at(x))]; }
    int& force(int m, int x) { return forced[size_t(m)][size_t(at(x))]; }
    int followerOf(int t) const { return t >= 1 && t <= types ? shape->follower[size_t(t)] : 0; }
    bool isFollower(int t) const { return std::find(shape->follower.begin(), shape->follower.end(), t) != shape->follower.end(); }
    std::vector<int> chainOf(int t) const
    {
        std::vector<int> c{t};
        while (followerOf(c.back()) != 0)
            c.push_back(followerOf(c.back()));
        return c;
    }
    int chainStart() const
    {
        for (int t = 1; t <= types; ++t)
            if (followerOf(t) != 0 && !isFollower(t))
                return t;
        return 0;
    }
    int weekday(int x) const { return QDate(year, month, 1).addDays(x - 1).dayOfWeek(); }
    int weekFirst(int x) const { return x - (weekday(x) - weekStart + 14) % 7; }
    // The rules read last month's days only with the switch on.
    int firstKnown() const { return past ? 1 - kPast : 1; }
};

// ---- drawing the roster ----

// Whether pattern p matches member m's days from start; unknown days match nothing.
bool matchesAt(const std::vector<int>& p, const std::function<std::optional<int>(int)>& day, int start)
{
    for (size_t i = 0; i < p.size(); ++i) {
        const std::optional<int> v = day(start + int(i));
        if (!v)
            return false;
        if (p[i] == kAny) {
            if (*v != 0)
                return true;
            if (i + 1 == p.size())
                return false;
        } else if (p[i] != *v) {
            return false;
        }
    }
    return true;
}

class Walk {
public:
    Walk(Month& c, int m) : c_(c), m_(m) {}

    // False when a day is left where nothing keeps the walk's rules.
    bool run()
    {
        int follow = 0;
        for (int x = 1 - kPast; x <= c_.days; ++x) {
            const int f = c_.force(m_, x);
            int v;
            if (follow != 0)
                v = f >= 0 ? f : follow;
            else if (f >= 0)
                v = f;
            else
                v = choose(x);
            if (v < 0)
                return false;
            c_.cell(m_, x) = v;
            walked_ = x;
            follow = c_.followerOf(v);
        }
        return true;
    }

private:
    // A day's value as far as it is known: walked, forced, or tried.
    std::optional<int> known(int x) const
    {
        if (x > c_.days || x < 1 - kPast)
            return std::nullopt;
        if (x <= walked_)
            return c_.cell(m_, x);
        if (const auto t = tried_.find(x); t != tried_.end())
            return t->second;
        const int f = c_.force(m_, x);
        return f >= 0 ? std::optional<int>(f) : std::nullopt;
    }
    bool work(int x) const { return known(x).value_or(0) >= 1; }

    bool fits(int x, const std::vector<int>& chain)
    {
        tried_.clear();
        for (size_t k = 0; k < chain.size(); ++k) {
            const int day = x + int(k);
            if (k > 0 && day <= c_.days && c_.force(m_, day) >= 0 && c_.force(m_, day) != chain[k])
                return false;
            tried_[day] = chain[k];
        }
        const int last = x + int(chain.size()) - 1;
        if (chain[0] >= 1) {
            int run = 0;
            for (int d = x; d >= 1 - kPast && work(d); --d)
                ++run;
            for (int d = x + 1; d <= c_.days && work(d); ++d)
                ++run;
            if (run > c_.runCap)
                return false;
            if (c_.weekCap > 0) {
                const int first = c_.weekFirst(x);
                int n = 0;
                for (int d = first; d < first + 7; ++d)
                    n += work(d);
                if (n > c_.weekCap)
                    return false;
            }
            for (int d = x; d <= last; ++d) {
                const int s = tried_[d];
                if (const int cap = c_.countCap[size_t(s)]; cap > 0 && d >= 1) {
                    int n = 0;
                    for (int k = 1; k <= c_.days; ++k)
                        n += known(k) == s;
                    if (n > cap)
                        return false;
                }
                const int gap = c_.spanCap[size_t(s)];
                for (int k = d - gap + 1; gap >= 2 && k <= d + gap - 1; ++k)
                    if (k != d && known(k) == s)
                        return false;
            }
        }
        const auto day = [this](int d) { return known(d); };
        for (const std::vector<int>& p : c_.avoid)
            for (int start = x - int(p.size()) + 1; start <= last; ++start)
                if (matchesAt(p, day, start))
                    return false;
        return true;
    }

    int choose(int x)
    {
        std::vector<int> order;
        for (int t = 1; t <= c_.types; ++t)
            if (!c_.isFollower(t) && !(c_.noChains[size_t(m_)] && c_.followerOf(t) != 0))
                order.push_back(t);
        std::shuffle(order.begin(), order.end(), c_.rng);
        order.insert(c_.chance(0.4) ? order.begin() : order.end(), 0);
        for (int v : order)
            if (fits(x, v >= 1 ? c_.chainOf(v) : std::vector<int>{0}))
                return v;
        return -1;
    }

    Month& c_;
    int m_;
    int walked_ = -kPast;
    std::map<int, int> tried_;
};

// ---- the plants: forced cells and walk rules before the roster, the planted rule after ----

int freeMember(Month& c, std::vector<int>& used)
{
    int m;
    do
        m = c.pick(0, c.workers() - 1);
    while (std::find(used.begin(), used.end(), m) != used.end());
    used.push_back(m);
    return m;
}

void reserve(Month& c, int m, int d, int v)
{
    c.force(m, d) = v;
    c.rsv[size_t(m)][size_t(d)] = v;
}

// A roster position of `pattern` whose cells lie inside days 1..c.days.
int spot(Month& c, int length)
{
    return c.pick(3, c.days - length - 2);
}

void prepare(Month& c, std::vector<int>& used)
{
    const int start = c.chainStart();
    const std::vector<int> chain = c.chainOf(start);
    const int f1 = chain.size() > 1 ? chain[1] : 0;
    auto& p = c.planted;
    switch (c.plant) {
    case Plant::None: break;
    case Plant::BanOnCarriedFollowers: {
        c.past = true;
        const int a = freeMember(c, used), b = freeMember(c, used);
        c.force(a, 0) = c.force(b, 0) = start;
        p.bans.push_back({f1, 2, {a, b}});
        p.pastMember = b;
        p.rule = R::組み合わせ禁止;
        break;
    }
    case Plant::CountOfFollowers: {
        const int a = freeMember(c, used);
        c.noChains[size_t(a)] = true;
        const int k = c.pick(4, 5);
        for (int i = 0; i < k; ++i)
            reserve(c, a, 2 + i * 5 + c.pick(0, 1), start);
        p.freed = {a, 2 + (k - 1) * 5};
        if (c.rsv[size_t(a)][size_t(p.freed->second)] == 0)
            ++p.freed->second;
        p.countType = f1;
        p.countLimit = k - 1;
        c.countCap[size_t(f1)] = k - 1;
        p.rule = R::勤務回数オーバー;
        break;
    }
    case Plant::PairBesideFollower:
    case Plant::PairSplitByExclusion: {
        // a copies b's row; the pair works every shift of the chain together. Excluded from the
        // chain's second shift on the day after b's reserved 夜, a can take neither: the layer
        // splits the pair on both days, and a takes the chain's last shift on its own.
        const int b = freeMember(c, used), a = freeMember(c, used);
        const int d = spot(c, int(chain.size()));
        reserve(c, b, d, start);
        for (int t : chain)
            p.musts.push_back({t, 2, {a, b}});
        p.conflict = c.plant == Plant::PairSplitByExclusion;
        if (p.conflict)
            p.excluded.emplace_back(a, d + 1, f1);
        c.twins = std::array<int, 3>{a, b, d};
        break;
    }
    case Plant::PatternThroughRest: {
        const int a = freeMember(c, used), d = spot(c, 3);
        reserve(c, a, d, 1);
        c.force(a, d + 1) = 0;
        reserve(c, a, d + 2, 1);
        p.excluded.emplace_back(a, d + 1, kAny);
        p.patterns.push_back({1, 0, 1});
        c.avoid.push_back({1, 0, 1});
        p.rule = R::禁止パターン;
        break;
    }
    case Plant::PatternAcrossFollowers: {
        const int a = freeMember(c, used), d = spot(c, 5);
        reserve(c, a, d, start);
        c.force(a, d + 2) = 0;
        reserve(c, a, d + 3, start);
        p.excluded.emplace_back(a, d + 2, kAny);
        const int last = chain.back();
        p.patterns.push_back({last, 0, start});
        c.avoid.push_back({last, 0, start});
        p.rule = R::禁止パターン;
        break;
    }
    case Plant::ChainBrokenRunLimit: {
        const int a = freeMember(c, used), d = spot(c, 4);
        c.runCap = 3;
        reserve(c, a, d, start);
        reserve(c, a, d + int(chain.size()) - 1, 1);
        c.force(a, d - 1) = 0;
        c.force(a, d + int(chain.size())) = 0;
        p.runLimit = 3;
        p.freed = {a, d + int(chain.size()) - 1};
        p.rule = R::必須パターンエラー;
        break;
    }
    case Plant::NextDayBan: {
        const int a = freeMember(c, used), d = spot(c, 2);
        const int s1 = 1, s2 = c.types == 4 && c.followerOf(2) == 0 ? 2 : 1;
        reserve(c, a, d, s1);
        reserve(c, a, d + 1, s2);
        p.freed = {a, d + 1};
        p.nextBans.emplace_back(s1, s2);
        c.avoid.push_back({s1, s2});
        p.rule = R::連続勤務条件不可;
        break;
    }
    case Plant::RunOver: {
        const int a = freeMember(c, used), d = spot(c, 6);
        c.runCap = 3;
        for (int x = d; x < d + 4; ++x)
            reserve(c, a, x, 1);
        c.force(a, d - 1) = c.force(a, d + 4) = 0;
        p.freed = {a, d + 3};
        p.runLimit = 3;
        p.rule = R::連続勤務日数オーバー;
        break;
    }
    case Plant::WeekOver: {
        const int a = freeMember(c, used);
        c.weekStart = c.pick(1, 7);
        c.weekCap = 3;
        int first = c.weekFirst(c.pick(10, 20));
        for (int x = first; x < first + 4; ++x)
            reserve(c, a, x, 1);
        c.force(a, first - 1) = c.force(a, first + 4) = 0;
        p.freed = {a, first + 3};
        c.runCap = 4;
        p.weekly = 3;
        p.rule = R::週間勤務日数不可;
        break;
    }
    case Plant::Interval: {
        const int a = freeMember(c, used), d = spot(c, 3);
        c.spanCap[1] = 3;
        reserve(c, a, d, 1);
        reserve(c, a, d + 2, 1);
        p.freed = {a, d + 2};
        p.spanType = 1;
        p.span = 3;
        p.rule = R::最少勤務間隔;
        break;
    }
    case Plant::ExcludedReservation: {
        const int a = freeMember(c, used), d = spot(c, 1);
        reserve(c, a, d, 1);
        p.excluded.emplace_back(a, d, 1);
        p.rule = R::個人不可条件と一致;
        break;
    }
    case Plant::EarlyPattern: {
        const int a = freeMember(c, used);
        c.force(a, 1) = c.force(a, 3) = 1;
        c.force(a, 2) = 0;
        p.patterns.push_back({1, 0, 1});
        c.avoid.push_back({1, 0, 1});
        p.early = std::array<int, 3>{a, 2, 1};
        p.rule = R::禁止パターン;
        break;
    }
    case Plant::EarlyPairSplit: {
        // a copies b's row but rests on day d, where b works 日.
        const int b = freeMember(c, used), a = freeMember(c, used);
        const int d = c.startDay - c.pick(1, 3);
        c.force(b, d) = 1;
        p.musts.push_back({1, 2, {a, b}});
        c.twins = std::array<int, 3>{a, b, d};
        p.early = std::array<int, 3>{a, d, 1};
        break;
    }
    case Plant::PastPatternEnded:
    case Plant::PastPatternToDay1: {
        const int a = freeMember(c, used);
        const bool ended = c.plant == Plant::PastPatternEnded;
        const int first = ended ? -2 : -1;
        c.force(a, first) = 1;
        c.force(a, first + 1) = 0;
        if (ended) {
            for (int x : {0, 1, 2})
                c.force(a, x) = 1;
        } else {
            reserve(c, a, 1, 1);
            p.freed = {a, 1};
        }
        p.patterns.push_back({1, 0, 1});
        c.avoid.push_back({1, 0, 1});
        p.conflict = !ended;
        p.rule = R::禁止パターン;
        break;
    }
    case Plant::TargetUnderFixedWork: {
        // Last month ends on a chain's start: its follower is carried onto day 1.
        const int a = freeMember(c, used);
        if (start != 0)
            c.force(a, 0) = start;
        p.targetMember = a;
        p.rule = R::出勤日数オーバー;
        break;
    }
    case Plant::TargetUnderFixedRests: {
        p.targetMember = freeMember(c, used);
        p.rule = R::休み数オーバー;
        c.autoRetry = true;
        break;
    }
    case Plant::TargetUnderRowLimits: {
        // 日 on days d..d+L-1 and d+L+1 around the rest d+L, under a run limit of L, open: the
        // row cannot work all of them. Its other work days are reserved, its other rests excluded.
        const int a = freeMember(c, used);
        c.runCap = c.pick(3, 4);
        const int d = spot(c, c.runCap + 3);
        for (int x = d; x <= d + c.runCap + 1; ++x)
            c.force(a, x) = x == d + c.runCap ? 0 : 1;
        c.force(a, d - 1) = 0;
        p.runLimit = c.runCap;
        p.targetMember = a;
        p.rowRest = d + c.runCap;
        p.rule = R::休み数オーバー;
        c.autoRetry = true;
        break;
    }
    case Plant::PairPartnerForced: {
        const int b = freeMember(c, used), a = freeMember(c, used);
        p.musts.push_back({1, 2, {a, b}});
        c.twins = std::array<int, 3>{a, b, 0};
        p.targetMember = a;
        p.rule = R::出勤日数オーバー;
        break;
    }
    case Plant::WeekOverInLastMonth: {
        // Four 日 ending last month in day 1's week, which begins 4 to 6 days before it.
        const int a = freeMember(c, used);
        const int back = c.pick(4, 6);
        c.weekStart = (c.weekday(1) - back + 13) % 7 + 1;
        c.weekCap = 3;
        const int first = c.weekFirst(1);
        for (int x = first; x < first + 4; ++x)
            c.force(a, x) = 1;
        c.force(a, first - 1) = 0;
        p.weekly = 3;
        p.conflict = false;
        break;
    }
    case Plant::LateStart: p.conflict = false; break;
    case Plant::MustUnmet: {
        // Everybody but one member is listed; on day d only that one works, on 日.
        const int d = spot(c, 1), z = freeMember(c, used);
        c.force(z, d) = 1;
        Record must{1, 1, {}};
        for (int m = 0; m < c.members; ++m) {
            if (m == z)
                continue;
            must.members.push_back(m);
            c.force(m, d) = 0;
            p.excluded.emplace_back(m, d, 1);
        }
        p.musts.push_back(must);
        break;
    }
    }
}

// ---- the conditions a roster keeps ----

int runEnding(const Month& c, int m, int x)
{
    int n = 0;
    for (int d = x; d >= c.firstKnown() && c.cell(m, d) >= 1; --d)
        ++n;
    return n;
}

int longestRun(const Month& c)
{
    int most = 0;
    for (int m = 0; m < c.members; ++m)
        for (int x = 1; x <= c.days; ++x)
            if (c.cell(m, x) >= 1 && c.cell(m, x + 1) < 1)
                most = std::max(most, runEnding(c, m, x));
    return most;
}

int weekWork(const Month& c, int m, int first)
{
    int n = 0;
    for (int x = first; x < first + 7 && x <= c.days; ++x)
        n += (x >= 1 || c.past) && x >= 1 - kPast && c.cell(m, x) >= 1;
    return n;
}

int busiestWeek(const Month& c)
{
    int most = 0;
    for (int m = 0; m < c.members; ++m)
        for (int first = c.weekFirst(1); first <= c.days; first += 7)
            most = std::max(most, weekWork(c, m, first));
    return most;
}

bool keepsPattern(const Month& c, const std::vector<int>& p)
{
    for (int m = 0; m < c.members; ++m) {
        const auto day = [&c, m](int x) -> std::optional<int> {
            return x < c.firstKnown() ? std::optional<int>() : c.cell(m, x);
        };
        // A window that ends before day 1 is last month's and may match.
        for (int start = c.firstKnown(); start <= c.days; ++start)
            if (start + int(p.size()) - 1 >= 1 && matchesAt(p, day, start))
                return false;
    }
    return true;
}

bool holds(int v, int t)
{
    return t == kAny ? v >= 1 : v == t;
}

int listedHolding(const Month& c, const Record& r, int d)
{
    int n = 0;
    for (int m : r.members)
        n += holds(c.cell(m, d), r.shift);
    return n;
}

bool keepsBan(const Month& c, const Record& r)
{
    for (int d = 1; d <= c.days; ++d)
        if (listedHolding(c, r, d) >= r.number)
            return false;
    return true;
}

int need(const Month& c, int t, int d)
{
    int n = 0;
    for (int m = 0; m < c.members; ++m)
        n += c.cell(m, d) == t;
    return n;
}

bool keepsMust(const Month& c, const Record& r)
{
    for (int d = 1; d <= c.days; ++d) {
        const bool pair = r.number == int(r.members.size());
        const int have = listedHolding(c, r, d);
        if (pair ? have != 0 && have != r.number : need(c, r.shift, d) > 0 && have < r.number)
            return false;
    }
    return true;
}

std::vector<int> randomMembers(Month& c, int n)
{
    std::vector<int> all(size_t(c.members));
    std::iota(all.begin(), all.end(), 0);
    std::shuffle(all.begin(), all.end(), c.rng);
    all.resize(size_t(n));
    return all;
}

void deriveRules(Month& c)
{
    if (c.chance(0.5))
        c.runLimit = longestRun(c);
    if (c.weekCap == 0 && c.chance(0.4))
        c.weekStart = c.pick(1, 7);
    if (c.weekStart != 0)
        c.weekly = busiestWeek(c);
    for (int t = 1; t <= c.types; ++t) {
        int most = 0, gap = 99;
        for (int m = 0; m < c.members; ++m) {
            int n = 0, last = -99;
            for (int x = c.firstKnown(); x <= c.days; ++x) {
                if (c.cell(m, x) != t)
                    continue;
                n += x >= 1;
                if (x >= 1)
                    gap = std::min(gap, x - last);
                last = x;
            }
            most = std::max(most, n);
        }
        if (c.chance(0.3))
            c.count[size_t(t)] = most;
        if (c.chance(0.2) && gap >= 2)
            c.span[size_t(t)] = std::min(gap, 3);
        for (int u = 1; u <= c.types; ++u)
            if (c.chance(0.12) && keepsPattern(c, {t, u}))
                c.nextBans.emplace_back(t, u);
    }
    for (int k = 0; k < 3; ++k) {
        std::vector<int> p;
        for (int i = c.pick(2, 3); i > 0; --i)
            p.push_back(c.chance(0.3) ? 0 : c.chance(0.15) && !p.empty() ? kAny : c.pick(1, c.types));
        // A rest at the end would refuse its shifts on every day before an empty one.
        if (p.front() != kAny && p.back() != 0 && keepsPattern(c, p))
            c.patterns.push_back(p);
    }
    for (int k = 0; k < 2; ++k) {
        const Record ban{c.chance(0.2) ? kAny : c.pick(1, c.types), 2, randomMembers(c, c.pick(2, 3))};
        if (keepsBan(c, ban))
            c.bans.push_back(ban);
    }
    if (c.chance(0.4)) {
        const Record must{c.pick(1, c.types), 1, randomMembers(c, 3)};
        if (keepsMust(c, must))
            c.musts.push_back(must);
    }
}

void drawCells(Month& c)
{
    const int start = c.chainStart();
    for (int m = 0; m < c.members; ++m) {
        int work = 0;
        for (int d = 1; d <= c.days; ++d) {
            const int v = c.cell(m, d);
            work += v >= 1;
            const bool nearEnd = d <= 2 || d >= c.days - 1;
            if (v >= 1 && (c.chance(0.07) || (v == start && nearEnd && c.chance(0.5)))) {
                // A follower is reserved with the days of its chain before it, as a planner does;
                // a lone one leaves the chain's start to the greedy run's luck.
                int lead = d;
                if (c.isFollower(v))
                    while (lead > 1 && c.isFollower(c.cell(m, lead)))
                        --lead;
                for (int x = lead; x <= d; ++x)
                    c.rsv[size_t(m)][size_t(x)] = c.cell(m, x);
            }
            if (c.rsv[size_t(m)][size_t(d)] != 0 || c.forced[size_t(m)][size_t(at(d))] >= 0)
                continue;
            if (c.chance(0.04)) {
                const int s = c.pick(1, c.types);
                if (s != v)
                    c.excluded[size_t(m)][size_t(d)] = s;
            } else if (v == 0 && c.chance(0.015)) {
                c.excluded[size_t(m)][size_t(d)] = kAny;
            }
        }
        c.dayOff[size_t(m)] = m < c.workers() ? work + c.pick(0, 1) : c.days;
    }
}

// The planted rule checked against the roster: broken only where planted, the walk having kept it
// elsewhere; false sends the month back to be drawn again.
bool plantHolds(const Month& c)
{
    const auto& p = c.planted;
    for (const Record& ban : p.bans) {
        int broken = 0;
        for (int d = 1; d <= c.days; ++d)
            broken += listedHolding(c, ban, d) >= ban.number;
        if (broken != 1)
            return false;
    }
    if (p.countType != 0) {
        int over = 0;
        for (int m = 0; m < c.members; ++m) {
            int n = 0;
            for (int d = 1; d <= c.days; ++d)
                n += c.cell(m, d) == p.countType;
            over += n > p.countLimit;
        }
        if (over != 1)
            return false;
    }
    if (c.plant == Plant::MustUnmet) {
        const Record& must = p.musts[0];
        int unmet = 0;
        for (int d = 1; d <= c.days; ++d)
            unmet += need(c, must.shift, d) > 0 && listedHolding(c, must, d) < must.number;
        if (unmet != 1)
            return false;
    }
    return true;
}

// The target plants on the drawn roster: every work day of the member reserved (a follower carried
// from last month stays carried), its rests excluded from every shift where the plant asks it, and
// its target moved off the roster's work days. Beside a rest target, nobody else has one: the
// rest-count check then judges that member alone.
void plantTarget(Month& c)
{
    auto& p = c.planted;
    const int a = p.targetMember;
    if (a < 0)
        return;
    const bool rests = c.plant == Plant::TargetUnderFixedRests || c.plant == Plant::TargetUnderRowLimits;
    int work = 0;
    for (int d = 1; d <= c.days; ++d) {
        const int v = c.cell(a, d);
        work += v >= 1;
        const bool carried = d == 1 && c.past && v >= 1 && c.followerOf(c.cell(a, 0)) == v;
        // The run limit's block around the open rest stays open; a forced partner's days are forced
        // by the pair.
        const bool open = (c.plant == Plant::TargetUnderRowLimits && d >= p.rowRest - p.runLimit && d <= p.rowRest + 1)
            || c.plant == Plant::PairPartnerForced;
        c.rsv[size_t(a)][size_t(d)] = carried || open ? 0 : v;
        c.excluded[size_t(a)][size_t(d)] = v == 0 && rests && d != p.rowRest ? kAny : 0;
        if (c.plant == Plant::PairPartnerForced && v == 1)
            c.rsv[size_t((*c.twins)[1])][size_t(d)] = 1;
    }
    // On the run limit's block the member alone can staff what the roster gives it: everybody
    // else keeps the roster's cell there.
    for (int m = 0; c.plant == Plant::TargetUnderRowLimits && m < c.members; ++m)
        for (int d = p.rowRest - p.runLimit; m != a && d <= p.rowRest + 1; ++d) {
            c.rsv[size_t(m)][size_t(d)] = c.cell(m, d);
            c.excluded[size_t(m)][size_t(d)] = c.cell(m, d) == 0 ? kAny : 0;
        }
    c.dayOff[size_t(a)] = work;
    p.target = rests ? work + c.pick(1, 2) : work - c.pick(1, 2);
    for (int m = 0; rests && m < c.members; ++m)
        if (m != a)
            c.dayOff[size_t(m)] = c.days;
}

// The roster of every member, twins copied; false when a plant could not be kept.
bool drawRoster(Month& c)
{
    std::vector<int> used;
    prepare(c, used);
    for (int m = 0; m < c.workers(); ++m)
        if ((!c.twins || m != (*c.twins)[0]) && !Walk(c, m).run())
            return false;
    if (c.twins) {
        const auto [a, b, d] = *c.twins;
        c.roster[size_t(a)] = c.roster[size_t(b)];
        if (c.plant == Plant::PairSplitByExclusion)
            c.cell(a, d) = c.cell(a, d + 1) = 0;
        if (c.plant == Plant::EarlyPairSplit)
            c.cell(a, d) = 0;
        if (c.plant == Plant::PairPartnerForced)
            for (int& v : c.roster[size_t(a)])
                v = v == 1 ? 1 : 0;
    }
    return plantHolds(c);
}

std::optional<Month> drawMonth(unsigned seed, Plant plant)
{
    for (unsigned retry = 0; retry < 200; ++retry) {
        Month c(seed * 7919 + retry);
        c.plant = plant;
        c.year = c.pick(2026, 2028);
        c.month = c.pick(1, 12);
        c.days = QDate(c.year, c.month, 1).daysInMonth();
        const bool threeDay = plant == Plant::PairBesideFollower || plant == Plant::PairSplitByExclusion
            || plant == Plant::ChainBrokenRunLimit;
        c.shape = threeDay ? &kShapes[1] : plant == Plant::PatternAcrossFollowers ? &kShapes[0] : &kShapes[size_t(c.pick(0, 2))];
        c.types = int(c.shape->abbrs.size());
        c.members = c.pick(7, 10) + c.spare;
        c.past = c.chance(0.5);
        // Last month's days are read only for a month that starts on the 1st.
        const bool early = plant == Plant::EarlyPattern || plant == Plant::EarlyPairSplit || plant == Plant::LateStart;
        const bool lastMonth = plant == Plant::BanOnCarriedFollowers || plant == Plant::PastPatternEnded
            || plant == Plant::PastPatternToDay1 || plant == Plant::TargetUnderFixedWork || plant == Plant::WeekOverInLastMonth;
        if (early)
            c.startDay = c.pick(5, 9);
        else if (!lastMonth && !c.past && c.chance(0.4))
            c.startDay = c.pick(2, 12);
        c.past = lastMonth || (c.past && c.startDay == 1);
        c.roster.assign(size_t(c.members), std::vector<int>(size_t(c.days + kPast + 1), 0));
        c.forced.assign(size_t(c.members), std::vector<int>(size_t(c.days + kPast + 1), -1));
        c.rsv.assign(size_t(c.members), std::vector<int>(size_t(c.days + 1), 0));
        c.excluded = c.rsv;
        c.dayOff.assign(size_t(c.members), 0);
        c.count.assign(size_t(c.types + 1), 0);
        c.span = c.count;
        c.spanCap = c.countCap = c.count;
        c.noChains.assign(size_t(c.members), false);
        if (!drawRoster(c))
            continue;
        drawCells(c);
        plantTarget(c);
        deriveRules(c);
        return c;
    }
    return std::nullopt;
}

// ---- the condition file ----

QString abbr(const Month& c, int v)
{
    return v == 0 ? QStringLiteral("休") : c.shape->abbrs[v - 1];
}

QString number(int m)
{
    return QString::number(1001 + m);
}

Row recordRow(const Month& c, const Record& r)
{
    Row row{r.shift == kAny ? QStringLiteral("*") : c.shape->names[r.shift - 1], n(r.number), QString()};
    for (int m : r.members)
        row << number(m) << QString() << QString() << QString() << QString();
    return row;
}

QByteArray conditionText(const Month& c, bool planted)
{
    const auto& p = c.planted;
    CondText f;
    const QString main = QStringLiteral("Main"), basic = QStringLiteral("基本設定");
    for (auto [name, v] : {std::pair{"年", c.year}, {"月", c.month}, {"日", c.startDay}, {"基準開始日", 1}, {"制限時間", 1},
                           {"試行回数", 10}, {"Sw_確保優先", 1}})
        f.put(main, QString::fromUtf8(name), n(v));
    f.put(main, QStringLiteral("バックグラウンド動作"), flag(true));
    f.put(main, QStringLiteral("ベストシフト作成"), flag(false));
    f.put(basic, QStringLiteral("連続勤務上限"), n(p.runLimit != 0 ? p.runLimit : c.runLimit));
    f.put(basic, QStringLiteral("連続休み上限"), n(0));
    f.put(basic, QStringLiteral("基点曜日"), n(c.weekStart));
    f.put(basic, QStringLiteral("週間勤務日数上限"), n(p.weekly != 0 ? p.weekly : c.weekly));
    for (auto [sw, on] : {std::pair{"勤務日数調整", true}, {"勤務時間調整", false}, {"勤務集中", false}, {"平日勤務集中", false},
                          {"休日対象外", false}, {"勤務指定", false}, {"自動再挑戦", c.autoRetry}})
        f.put(basic, QString::fromUtf8(sw), flag(on));
    putDisplaySettings(f);
    f.put(basic, QStringLiteral("職制_Ex"), Rows{{QStringLiteral("看護師")}});

    Rows input, count, least, next(size_t(c.types), Row(c.types)), banned, required;
    for (int t = 1; t <= c.types; ++t) {
        const int span = p.spanType == t ? p.span : c.span[size_t(t)];
        input.push_back({c.shape->names[t - 1], c.shape->abbrs[t - 1], QStringLiteral("08:00:00"), flag(false), QString(),
                         QStringLiteral("16:00:00"), QStringLiteral("8"), span >= 2 ? n(span) : QString(), n(35 + t)});
        const int limit = p.countType == t ? p.countLimit : c.count[size_t(t)];
        count.push_back({limit >= 1 ? n(limit) : QString()});
        least.push_back({QStringLiteral("0"), QStringLiteral("0")});
        if (c.followerOf(t) != 0)
            required.push_back({c.shape->abbrs[t - 1], abbr(c, c.followerOf(t))});
    }
    auto nextBans = c.nextBans;
    auto patterns = c.patterns;
    auto bans = c.bans;
    auto musts = c.musts;
    nextBans.insert(nextBans.end(), p.nextBans.begin(), p.nextBans.end());
    patterns.insert(patterns.end(), p.patterns.begin(), p.patterns.end());
    bans.insert(bans.end(), p.bans.begin(), p.bans.end());
    musts.insert(musts.end(), p.musts.begin(), p.musts.end());
    for (auto [a, b] : nextBans)
        next[size_t(a - 1)][b - 1] = QStringLiteral("×");
    for (const std::vector<int>& pat : patterns) {
        Row r;
        for (int e : pat)
            r << (e == kAny ? QStringLiteral("*") : e == 0 ? QStringLiteral("-") : c.shape->abbrs[e - 1]);
        banned.push_back(r);
    }
    f.put(basic, QStringLiteral("Type_Table_Input"), input);
    f.put(basic, QStringLiteral("Type_Count"), count);
    f.put(basic, QStringLiteral("最少必要人数"), least);
    f.put(basic, QStringLiteral("翌日禁止"), next);
    f.put(basic, QStringLiteral("禁止パターン"), banned);
    f.put(basic, QStringLiteral("必須パターン"), required);

    Rows list, barred, dayOff, hours, rsv, needs(size_t(c.types), Row(31, QStringLiteral("0")));
    for (int m = 0; m < c.members; ++m) {
        list.push_back({number(m), QStringLiteral("職員%1").arg(m + 1), QStringLiteral("看護師")});
        Row b(31), r(31);
        for (int d = 1; d <= c.days; ++d) {
            int x = c.excluded[size_t(m)][size_t(d)];
            for (auto [pm, pd, ps] : p.excluded)
                if (planted && pm == m && pd == d)
                    x = ps;
            b[d - 1] = x == kAny ? QStringLiteral("×") : x >= 1 ? c.shape->abbrs[x - 1] : QString();
            const int v = !planted && p.freed == std::pair{m, d} ? 0 : c.rsv[size_t(m)][size_t(d)];
            r[d - 1] = v >= 1 ? c.shape->abbrs[v - 1] : QString();
        }
        barred.push_back(b);
        rsv.push_back(r);
        const int target = planted && m == p.targetMember ? p.target : c.dayOff[size_t(m)];
        dayOff.push_back({n(c.days - target)});  // the sheet holds the rest days
        hours.push_back({QString()});
    }
    for (int t = 1; t <= c.types; ++t)
        for (int d = 1; d <= c.days; ++d)
            needs[size_t(t - 1)][d - 1] = n(need(c, t, d));
    const QString sched = QStringLiteral("スケジュール");
    f.put(sched, QStringLiteral("予定休み区分"), QStringLiteral("0"));
    f.put(sched, QStringLiteral("全不可罫線色"), QStringLiteral("5"));
    f.put(sched, QStringLiteral("Member_List"), list);
    f.put(sched, QStringLiteral("勤務不可"), barred);
    f.put(sched, QStringLiteral("Member_DayOff"), dayOff);
    f.put(sched, QStringLiteral("Member_Time"), hours);
    const QString staff = QStringLiteral("要員設定");
    f.put(staff, QStringLiteral("Need_Table"), needs);
    Rows banRows, mustRows;
    for (const Record& r : bans)
        banRows.push_back(recordRow(c, r));
    for (const Record& r : musts)
        mustRows.push_back(recordRow(c, r));
    f.put(staff, QStringLiteral("組合せ禁止"), banRows);
    f.put(staff, QStringLiteral("組合せ必須"), mustRows);
    f.put(staff, QStringLiteral("組合せ禁止_grp"), Rows{});
    f.put(staff, QStringLiteral("組合せ必須_grp"), Rows{});
    f.put(QStringLiteral("予約表"), QStringLiteral("予約罫線色"), QStringLiteral("3"));
    f.put(QStringLiteral("予約表"), QStringLiteral("Member_Rsv"), rsv);
    const QString roster = QStringLiteral("人員配置表");
    f.put(roster, QStringLiteral("初期値使用"), flag(c.past));
    if (c.past) {
        Rows lastDays{Row(10, QStringLiteral("前月")), Row(10)};
        for (int m = 0; m < c.members; ++m) {
            Row r;
            for (int x = 1 - kPast; x <= 0; ++x)
                r << abbr(c, !planted && m == p.pastMember && x == 0 ? 0 : c.cell(m, x));
            lastDays.push_back(r);
        }
        f.put(roster, QStringLiteral("先月_月"), n(c.month == 1 ? 12 : c.month - 1));
        f.put(roster, QStringLiteral("先月_結果"), lastDays);
    }
    f.put(roster, QStringLiteral("過去累計使用"), flag(false));
    return f.bytes();
}

// ---- the runs ----

constexpr int kSeeds = 3;

class FixedLayerMonths : public WholeRunTest<> {
protected:
    // The days before the start day on the sheet: the roster's, but for the control's own cell.
    static void writeEarlyDays(const Month& c, bool planted)
    {
        const xl::Range grid = xlBook->worksheets(QStringLiteral("人員配置表")).range(QStringLiteral("Time_Table"));
        for (int m = 0; m < c.members; ++m)
            for (int d = 1; d < c.startDay; ++d) {
                int v = c.cell(m, d);
                if (const auto& e = c.planted.early; !planted && e && (*e)[0] == m && (*e)[1] == d)
                    v = (*e)[2];
                grid.cells(m + 1, d).setValue(v >= 1 ? abbr(c, v) : QString());
            }
    }

    // Opens the month's conditions and its days before the start day; false (with a failure) when
    // they cannot be read.
    bool open(const Month& c, bool planted, const std::string& label)
    {
        const QString path = dir.filePath(QStringLiteral("条件.csv"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(conditionText(c, planted)) > 0);
        file.close();
        const condition_file::Status st = openSampleBook(path);
        EXPECT_TRUE(st.ok) << label << ": " << st.error.toStdString();
        if (!st.ok)
            return false;
        writeEarlyDays(c, planted);
        return 全条件読込(-1) >= 0 && (Start_Day <= 1 || シフト表読込(1, Start_Day - 1, 1, 0));
    }

    // The roster the month was built around, read against the program's own conditions: it breaks
    // what was planted and nothing else, and the fixed layer, which the roster holds, names
    // exactly that, once. (A control's roster breaks what its fixed cells no longer force.)
    void expectPlanted(const Month& c, bool planted, const std::string& label)
    {
        if (!planted)
            return;
        judgeFixedLayer();
        const bool conflict = c.plant != Plant::None && c.planted.conflict;
        // A target drawn one above the roster's work days may lie beyond what the member's row
        // allows: named, it holds the member to no fewer work days than the roster gives it.
        const auto rosterWork = [&c](int m) {
            int n = 0;
            for (int d = 1; d <= c.days; ++d)
                n += c.cell(m, d) >= 1;
            return n;
        };
        std::vector<FixedConflict> own = fixedConflicts;
        std::erase_if(own, [&](const FixedConflict& named) {
            const int m = named.m - 1;
            if (named.rule != R::休み数オーバー)
                return false;
            EXPECT_GE(Day_Cnt - named.days, rosterWork(m)) << label << "\n" << fixedConflictLines().toStdString();
            // The planted member's row allows its roster's work days and no more.
            if (m == c.planted.targetMember) {
                EXPECT_EQ(Day_Cnt - named.days, rosterWork(m)) << label << "\n" << fixedConflictLines().toStdString();
            }
            return m != c.planted.targetMember && c.dayOff[size_t(m)] > rosterWork(m);
        });
        if (!conflict) {
            EXPECT_TRUE(own.empty()) << label << " named\n" << fixedConflictLines().toStdString();
        }
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = 1; d <= Day_Cnt; ++d)
                Time_Table(m, d) = c.cell(m - 1, d);
        auto broken = validator::check({1, 0, c.autoRetry});
        if (conflict) {
            // One break; a pair split on both days the plant keeps the member from.
            const size_t breaks = c.plant == Plant::PairSplitByExclusion ? 2 : 1;
            ASSERT_EQ(own.size(), breaks) << label << "\n" << fixedConflictLines().toStdString();
            for (const FixedConflict& named : own)
                EXPECT_EQ(named.rule, c.planted.rule) << label << "\n" << fixedConflictLines().toStdString();
        }
        std::erase_if(broken, validator::insideNamedBreak);
        EXPECT_TRUE(broken.empty()) << label << " roster\n" << validator::describe(broken).toStdString();
    }

    // Breaks that are not the fixed layer's own, on every day; the soft rules (staff beyond the
    // need) aside, and the rest targets where the rest-count check does not decide.
    static std::vector<validator::Violation> unnamedBreaks(bool restTargets)
    {
        auto broken = validator::check({1, 0, restTargets});
        std::erase_if(broken, [](const validator::Violation& v) {
            return v.rule == validator::Rule::Overstaffed || v.rule == validator::Rule::RestRun
                || validator::insideNamedBreak(v);
        });
        // A count over its limit by fixed cells may hold no more than they give it.
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int s = 1; s <= Type_Cnt; ++s) {
                int held = 0, fixed = 0;
                for (int d = 1; d <= Day_Cnt; ++d) {
                    held += Time_Table(m, d) == s;
                    fixed += fixedValue(m, d) == s;
                }
                if (Type_Count(s, 2) >= 1 && held > std::max(Type_Count(s, 2), fixed))
                    broken.push_back({validator::Rule::勤務回数, m, 0, s});
            }
        return broken;
    }

    static void expectKept(const std::string& label, bool restTargets)
    {
        const auto broken = unnamedBreaks(restTargets);
        EXPECT_TRUE(broken.empty()) << label << "\n" << validator::describe(broken).toStdString()
                                    << fixedConflictLines().toStdString();
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = 1; d <= Day_Cnt; ++d)
                if (fixedCell(m, d)) {
                    ASSERT_EQ(Time_Table(m, d), fixedValue(m, d)) << label << " fixed cell " << m << "/" << d;
                }
    }

    // One run; true when it accepted a table, which is then held to the rules.
    bool run(const Month& c, bool planted, unsigned seed, const std::string& label)
    {
        if (!open(c, planted, label))
            return false;
        AttemptClock clock;
        LimitTime = 1;
        ui::resetMessages();
        EXPECT_NO_THROW(cmd開始_Click({seed})) << label;
        if (作成状態 != 1)
            return false;
        expectKept(label, c.autoRetry);
        QString end;
        for (const ui::MessageRequest& m : ui::shownMessages())
            if (m.title == QStringLiteral("作成完了"))
                end = m.prompt;
        for (const QString& line : fixedConflictLines().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_EQ(end.count(line), 1) << label << " " << line.toStdString();
        return true;
    }

    // The optimisers and the manual tools on the accepted month, each read back from the sheet.
    void afterwards(const Month& c, std::mt19937& rng, const std::string& label)
    {
        const std::pair<const char*, std::function<void()>> optimisers[] = {
            {"最適化_勤務交換", [] { 最適化_勤務交換(1); }},
            {"ランダム入替", [] { ランダム入替(1); }},
            {"最適化_休み交換", [] { Sw_中止 = false; 最適化_休み交換(1); }},
        };
        for (const auto& [name, optimise] : optimisers) {
            EXPECT_NO_THROW(optimise()) << label << " " << name;
            expectKept(label + " after " + name, false);
        }
        ASSERT_TRUE(reloadMonth());
        const auto draw = [&rng](int hi) { return std::uniform_int_distribution<int>(1, hi)(rng); };
        for (int k = 0; k < 10; ++k) {
            const int m = draw(Member_Cnt);
            const QStringList lines = buildExchangeList({m, false, false});
            std::vector<ExchangeLine> allowed;
            // The days before the start day are the user's own table: the list leaves them out.
            for (const QString& line : lines) {
                const std::optional<ExchangeLine> row = parseExchangeLine(line);
                ASSERT_TRUE(row && row->day >= c.startDay) << label << " listed " << line.toStdString();
                if (!row->forbidden)
                    allowed.push_back(*row);
            }
            if (allowed.empty())
                continue;
            const ExchangeLine& e = allowed[size_t(draw(int(allowed.size())) - 1)];
            勤務変更(m, e.memberB, e.day);
            expectKept(label + " after an exchange", false);
        }
        // A cell before the start day too: 再調整 leaves those days as they are.
        for (int k = 0; k < 3; ++k) {
            const int m = draw(Member_Cnt), d = k == 0 && c.startDay > 1 ? draw(c.startDay - 1) : draw(Day_Cnt);
            if (Time_Table(m, d) == 0 || (fixedCell(m, d) && d >= c.startDay))
                continue;
            ReadjustState state;
            ui::setNextAnswer(ui::vbOK);
            if (runReadjust(m, d, state, 20000))
                expectKept(label + " after 再調整", false);
        }
    }

    // Every seed of the month and of its control.
    void month(Plant plant, unsigned seed)
    {
        const std::string label = "plant " + std::to_string(int(plant)) + " month " + std::to_string(seed);
        const std::optional<Month> drawn = drawMonth(seed, plant);
        ASSERT_TRUE(drawn) << label << ": no roster keeps the plant";
        const Month& c = *drawn;
        if (!open(c, true, label))
            return;
        expectPlanted(c, true, label);
        const bool control = c.plant != Plant::None && c.planted.conflict;
        if (control) {
            ASSERT_TRUE(open(c, false, label + " control"));
            expectPlanted(c, false, label + " control");
        }
        int accepted = 0, controlAccepted = 0;
        std::mt19937 rng(seed);
        for (unsigned s = 1; s <= kSeeds; ++s) {
            const bool ok = run(c, true, s, label + " seed " + std::to_string(s));
            if (ok && accepted++ == 0)
                afterwards(c, rng, label + " seed " + std::to_string(s));
            if (control)
                controlAccepted += run(c, false, s, label + " control seed " + std::to_string(s));
        }
        totalAccepted += accepted;
        totalRuns += kSeeds;
        if (control) {
            EXPECT_GE(accepted, controlAccepted - 1) << label << ": the conflict cost acceptance";
        }
    }

    int totalAccepted = 0;
    int totalRuns = 0;
};

}  // namespace

// Each plant over months of its own; enough tables are accepted for the checks to mean something.
class FixedLayerPlants : public FixedLayerMonths, public ::testing::WithParamInterface<int> {};

TEST_P(FixedLayerPlants, NamedOnceKeptAndNoDearerThanTheControl)
{
    const Plant plant = Plant(GetParam());
    const unsigned months = plant == Plant::None ? 24 : 12;
    for (unsigned seed = 1; seed <= months; ++seed)
        month(plant, 1000 * unsigned(GetParam()) + seed);
    EXPECT_GE(totalAccepted * 3, totalRuns) << totalAccepted << " of " << totalRuns;
}

INSTANTIATE_TEST_SUITE_P(Plants, FixedLayerPlants, ::testing::Range(0, kPlants));

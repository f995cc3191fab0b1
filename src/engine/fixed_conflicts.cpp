/*
 * Stores the fixed layer as a member-by-day grid, 0..Member_Cnt+1 by 0..Day_Cnt+1, which
 * openFixedLayer fills with kOpenCell before cells are set one by one; forgetFixedLayer empties it
 * along with the conflict list. Lookups read the grid only while its bounds match the current
 * counts, and the excuse tests match a rule check's break against fixedConflicts field by field.
 */
#include "engine/fixed_conflicts.h"

#include <algorithm>

namespace {

// The layer of member m's days 1..Day_Cnt: a fixed value, or kOpenCell.
vb::TwoDimArray<int> layerCells;

// A grid sized for other member or day counts counts as no layer, so lookups never index past it.
bool layerBuilt()
{
    return !layerCells.isEmpty() && layerCells.UBound(1) == Member_Cnt + 1 && layerCells.UBound(2) == Day_Cnt + 1;
}

bool sameCells(int m, int start, const int* cells, int len)
{
    for (int i = 0; i < len; ++i)
        if (cells[i] != fixedValue(m, start + i))
            return false;
    return true;
}

}  // namespace

void forgetFixedLayer()
{
    fixedConflicts.clear();
    layerCells = {};
}

void openFixedLayer()
{
    layerCells.ReDim(Member_Cnt + 1, Day_Cnt + 1);
    for (int m = 0; m <= Member_Cnt + 1; ++m)
        for (int d = 0; d <= Day_Cnt + 1; ++d)
            layerCells(m, d) = kOpenCell;
}

void setFixedValue(int m, int d, int v)
{
    layerCells(m, d) = v;
}

bool fixedCell(int m, int d)
{
    return d >= 1 && d <= Day_Cnt && layerBuilt() && layerCells(m, d) != kOpenCell;
}

int fixedValue(int m, int x)
{
    if (!layerBuilt() || x > Day_Cnt)
        return kOpenCell;
    // Days 0 down to -9 read Past_Table columns 1..10 (x = 0 column 1, x = -9 column 10), and only
    // while last month's values are in use.
    if (x <= 0)
        return Sw_初期値使用 && x >= -9 ? Past_Table(m, 1 - x) : kOpenCell;
    return layerCells(m, x);
}

bool excusedPattern(int m, int p, int start, const int* cells, int len)
{
    return std::any_of(fixedConflicts.begin(), fixedConflicts.end(), [&](const FixedConflict& c) {
        return c.pattern == p && c.m == m && c.first == start && c.last == start + len - 1
            && c.rule == RefusalReason::禁止パターン && sameCells(m, start, cells, len);
    });
}

bool excusedBan(int r, int d, int s, std::uint64_t holders)
{
    // The shift decides without a list: a table read back from the sheet may give the layer's
    // holders of one shift another, and that break is not the named one.
    return std::any_of(fixedConflicts.begin(), fixedConflicts.end(), [&](const FixedConflict& c) {
        return c.rule == RefusalReason::組み合わせ禁止 && c.record == r && c.d == d && c.holders == holders
            && (Mem_Kinsi(r).メンバー[0] > 0 || c.shift == s);
    });
}

bool excusedRecord(int r, int d)
{
    return std::any_of(fixedConflicts.begin(), fixedConflicts.end(), [r, d](const FixedConflict& c) {
        return c.rule == RefusalReason::None && c.record == r && c.d == d;
    });
}

int excusedWeekDays(int m, int d)
{
    for (const FixedConflict& c : fixedConflicts)
        if (c.rule == RefusalReason::週間勤務日数不可 && c.m == m && c.first <= d && c.last >= d) {
            int count = 0;
            for (int x = c.first; x <= c.last && x <= Day_Cnt; ++x)
                count += (x >= 1 ? fixedValue(m, x) : Past_Table(m, 1 - x)) >= 1;
            return count;
        }
    return 0;
}

float targetWorkDays(int m)
{
    for (const FixedConflict& c : fixedConflicts) {
        if (c.m != m)
            continue;
        // The member's first target conflict decides: 休み数オーバー with days = 10 in a 30-day period
        // gives 20 work days.
        if (c.rule == RefusalReason::出勤日数オーバー)
            return float(c.days);
        if (c.rule == RefusalReason::休み数オーバー)
            return float(Day_Cnt - c.days);
    }
    return Member_DayOff(m);
}

bool inFixedPairSplit(int m, int d, int t)
{
    for (const FixedConflict& c : fixedConflicts) {
        // Only pair records named split on this day and shift match; a must record that is no pair
        // never does.
        if (c.rule != RefusalReason::None || c.d != d || c.shift != t || !isPair(Mem_Hissu(c.record)))
            continue;
        const 組合せ記録& rec = Mem_Hissu(c.record);
        for (int i = 1; i <= rec.メンバー[0]; ++i)
            if (recordMember(rec, i) == m)
                return true;
    }
    return false;
}

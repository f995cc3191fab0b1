#pragma once
// The fixed layer as the rule checks see it: its cells and the conflicts it was judged to have
// (fixed_layer.h builds and judges it). Every rule the layer breaks by itself on a day of the
// period (a work-day target included) is one conflict, named once; each excuses itself in the
// rule checks and nothing else, so the run's own choices are held to every rule with the whole
// layer in place. A break wholly in last month's days is not this month's.
#include "engine/model.h"
#include "engine/reason.h"

#include <cstdint>
#include <vector>

// A cell value the layer leaves to the run: it matches no rule's test (no shift, no rest day).
inline constexpr int kOpenCell = -2;

// One rule the fixed layer breaks.
struct FixedConflict {
    RefusalReason rule = RefusalReason::None;  // None: a must or pair record
    int m = 0;        // the member named (a ban: its first fixed holder); 0 for a must or pair
    int d = 0;        // the day named
    int shift = 0;    // the named cell's shift, 0 a rest; a record's shift
    // The days the break spans: the cell, the day before and the day, a pattern's window, a run,
    // a week, the earlier and the later of two close shifts, the whole period for a count.
    int first = 0;
    int last = 0;
    int record = 0;   // a must or pair (Mem_Hissu row); a ban (Mem_Kinsi row)
    int pattern = 0;  // a prohibited pattern (Kinsi_Pattern row)
    std::uint64_t holders = 0;  // a ban: the fixed members holding its shift (bit m)
    // A work-day target missed: the fixed work days (出勤日数オーバー), or the rests the member's
    // own row forces (休み数オーバー).
    int days = 0;
};
// The conflicts of the current layer, in the order they are named.
inline std::vector<FixedConflict> fixedConflicts;

// No layer: the rule checks excuse nothing (the conditions are being read again).
void forgetFixedLayer();
// For the judge: a layer whose every day is open (kOpenCell), and one day of it fixed to v.
void openFixedLayer();
void setFixedValue(int m, int d, int v);

// Member m's day d (1..Day_Cnt) belongs to the layer; false without one.
bool fixedCell(int m, int d);
// The layer's value of member m's day x: last month's days from x = 0 back, kOpenCell for a day
// the run chooses, past the period, or without a layer.
int fixedValue(int m, int x);

// The roster index of the record's i-th member, 0 for an empty cell or an unknown number.
inline int recordMember(const 組合せ記録& rec, int i)
{
    const int x = rec.メンバー[size_t(i)] > 0 ? rec.memberIndex[size_t(i)] : 0;
    return x >= 1 && x <= Member_Cnt ? x : 0;
}
// A must record asking for its whole list: a pair, who work its shift together.
inline bool isPair(const 組合せ記録& rec)
{
    return rec.人数 == rec.メンバー[0];
}

// What the rule checks excuse. A prohibited pattern p matched on member m's days from start, the
// window's len cells being those of cells: a named break whose days still hold the layer's cells.
bool excusedPattern(int m, int p, int start, const int* cells, int len);
// A ban record r reached on day d, for shift s, by exactly the members of holders: its named break.
bool excusedBan(int r, int d, int s, std::uint64_t holders);
// Must or pair record r broken on day d by the layer: left as it is.
bool excusedRecord(int r, int d);
// Work days the layer alone gives member m in the week holding day d, where that week is a named
// break; 0 otherwise.
int excusedWeekDays(int m, int d);
// The work days the rest-count check holds member m to: the target, or where the fixed cells alone
// miss it, as many as they leave (their work days, or the most the member's own row allows).
float targetWorkDays(int m);
// Member m belongs to a pair on shift t named as split on day d.
bool inFixedPairSplit(int m, int d, int t);

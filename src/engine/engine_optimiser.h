#pragma once
// What the generation and its exchange passes ask of the optimiser: the score, the shakes between
// failed tries, the optimiser run after a staffed attempt, the best-shift store and the reports.
// The optimiser lies above the engine; its implementation (optimise/install.h) is installed at
// start-up, and by tests and benchmarks before they generate.
#include "platform/os/installed.h"

#include <QString>

class EngineOptimiser {
public:
    virtual ~EngineOptimiser() = default;
    // The score of the current Time_Table and member totals (lower is better).
    virtual float 全分散計算() = 0;
    // Random exchanges of members' shifts on days firstDay..lastDay, each kept when the swap
    // check allows it.
    virtual void ランダム交換(int lastDay, int firstDay) = 0;
    // Moves rest days from the members furthest over their targets to those furthest under.
    virtual bool 休み数均等化(bool refresh, int day) = 0;
    // Passes of exchanges over days Start_Day..dayCount until the score settles or the pass limit
    // is reached (startScore 0: the current score); adjusts work days or hours first while the
    // staffed table is off target.
    virtual void 最適化実行(long passLimit, int dayCount, float startScore) = 0;
    // n rounds of random exchanges over the changeable period.
    virtual void ランダム入替処理(int rounds) = 0;
    // The best-shift store (its count is BestShift_Cnt): emptied when a best-shift run starts, the
    // current table added after every accepted attempt, the best kept table put back on the sheet.
    virtual void clearBestShifts() = 0;
    virtual void ベストシフト追加() = 0;
    virtual void ベストシフト復元() = 0;
    // The weighted-dispersion report headed by guide (with the run's time), and the list of the
    // weight parameters.
    virtual QString 荷重分散レポート作成(const QString& guide) = 0;
    virtual QString 荷重パラメータ一覧() = 0;
    // Single work days ("勤務") or single rest days ("休み") over all members.
    virtual long 単勤単休数(const QString& kind) = 0;
};

// Removed by the engine's reset.
inline Installed<EngineOptimiser> optimiser{"EngineOptimiser"};

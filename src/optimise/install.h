#pragma once
// The optimiser's routines behind what the engine asks of it (EngineOptimiser); the program
// installs them at start-up, tests and benchmarks before they generate.
#include "engine/engine_optimiser.h"

class OptimiserRoutines : public EngineOptimiser {
public:
    float 全分散計算() override;
    void ランダム交換(int lastDay, int firstDay) override;
    bool 休み数均等化(bool refresh, int day) override;
    void 最適化実行(long passLimit, int dayCount, float startScore) override;
    void ランダム入替処理(int rounds) override;
    void clearBestShifts() override;
    void ベストシフト追加() override;
    void ベストシフト復元() override;
    // The report's time is the generation run's.
    QString 荷重分散レポート作成(const QString& guide) override;
    QString 荷重パラメータ一覧() override;
    // Runs of one day over the whole month.
    long 単勤単休数(const QString& kind) override;
};

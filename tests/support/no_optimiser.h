#pragma once
// The engine's own tests generate without the optimiser: no shakes, no optimiser runs, no
// best-shift store, and a report that is the guide alone. A test that counts or steers one of
// them subclasses this.
#include "engine/engine_optimiser.h"

class NoOptimiser : public EngineOptimiser {
public:
    float 全分散計算() override { return 0; }
    void ランダム交換(int, int) override {}
    bool 休み数均等化(bool, int) override { return false; }
    void 最適化実行(long, int, float) override {}
    void ランダム入替処理(int) override {}
    void clearBestShifts() override {}
    void ベストシフト追加() override {}
    void ベストシフト復元() override {}
    QString 荷重分散レポート作成(const QString& guide) override { return guide; }
    QString 荷重パラメータ一覧() override { return {}; }
    long 単勤単休数(const QString&) override { return 0; }
};

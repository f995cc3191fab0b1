#pragma once
// What the engine asks of the windows above it: the main window's caption, menus and rest-run
// adjustment, and the analysis dialog before a run. The main window implements it and is installed
// while it exists; runs without windows (tests, benchmarks, tools) install HeadlessEngineWindows.
#include "engine/analysis.h"
#include "platform/os/installed.h"

#include <QString>

class EngineWindows {
public:
    virtual ~EngineWindows() = default;
    // The caption: a run's own text, or (empty) the program's caption back.
    virtual void setCaption(const QString& text) = 0;
    // Whether the best-shift restore menu can be used.
    virtual void setBestShiftRestorable(bool on) = 0;
    // GetDayOffCnt and AdjDayOffCnt: rest runs longer than allowed are broken up.
    virtual void adjustRestRuns() = 0;
    // The main window leaves the topmost band, so that the run's windows can come before it.
    virtual void leaveTopmost() = 0;
    // frm分析結果: shows the figures, counts down and returns the answer (0 start, 1 stop).
    virtual int analysisDialog(const AnalysisFigures& figures, const AnalysisVerdict& verdict) = 0;
    // At the end of 基本情報読込, so that the main window can tick its switch menus
    // (バックグラウンド動作, ベストシフト作成, mnu単勤単休最少化(Sw_確保優先)); the reader itself
    // touches no window.
    virtual void afterBasicInfoRead() = 0;
};

// No windows: nothing is shown, and the analysis takes the answer the figures suggest at once.
class HeadlessEngineWindows : public EngineWindows {
public:
    void setCaption(const QString&) override {}
    void setBestShiftRestorable(bool) override {}
    void adjustRestRuns() override {}
    void leaveTopmost() override {}
    int analysisDialog(const AnalysisFigures&, const AnalysisVerdict& verdict) override { return verdict.defaultAnswer; }
    void afterBasicInfoRead() override {}
};

// Removed by the engine's reset.
inline Installed<EngineWindows> engineWindows{"EngineWindows"};

#pragma once
// What the best-shift store, its list window and the optimiser's runs and reports ask of the
// windows above them: the list window and the main window's menus. The main window implements it
// and is installed while it exists; runs without windows (tests, benchmarks) install
// HeadlessOptimiserWindows.
#include "platform/os/installed.h"

class OptimiserWindows {
public:
    virtual ~OptimiserWindows() = default;
    // Shows frmベストシフトリスト modeless; its load restores the best kept table once more.
    virtual void showBestShiftList() = 0;
    // Enables the main window's mnuRestoreBestTimeTable.
    virtual void enableRestoreMenu() = 0;
    // After a report was written: enables the main window's mnu実行結果ログ表示 when
    // log_result.txt is not empty, and puts the main window on top (at the bottom while
    // mnuBackground is ticked).
    virtual void afterResultLog() = 0;
    // The main window's consecutive-rest report and adjustment.
    virtual void mnuAdjDayOffCnt_Click() = 0;
    // The main window on top (at the bottom while mnuBackground is ticked), after a run.
    virtual void raiseMainWindow() = 0;
    // The main window gets the focus, the mouse pointer stays where it is.
    virtual void giveMainWindowFocus() = 0;
};

// No windows: nothing to show, raise or enable.
class HeadlessOptimiserWindows : public OptimiserWindows {
public:
    void showBestShiftList() override {}
    void enableRestoreMenu() override {}
    void afterResultLog() override {}
    void mnuAdjDayOffCnt_Click() override {}
    void raiseMainWindow() override {}
    void giveMainWindowFocus() override {}
};

// Removed by the optimiser's reset.
inline Installed<OptimiserWindows> optimiserWindows{"OptimiserWindows"};

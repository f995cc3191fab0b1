#pragma once
// The main window: a small tool window beside the workbook window with the program's buttons,
// menus and caption. Start-up runs in Form_Initialize, the full shut-down in cmd閉じる_Click and
// the close box's in Form_QueryUnload. Every handler runs through the guarded-handler trap.
// While it exists it is the windows the engine and the optimiser call and the watcher of the end
// of runs and of handlers: it installs itself when it is made and uninstalls itself when it goes.
#include "engine/engine_windows.h"
#include "engine/generation_driver.h"
#include "optimise/optimiser_windows.h"
#include "platform/ui/handlers_ended.h"
#include "shell/lifecycle.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QFrame;
class QMenu;
class QPushButton;
class frm開始条件設定;

// No Q_OBJECT: the meta-object compiler cannot read the class's name, and the window needs no
// signals of its own.
class frm勤務管理 : public QMainWindow,
                   public EngineWindows,
                   public OptimiserWindows,
                   public RunsEndedWatcher,
                   public ui::HandlersEndedWatcher {
public:
    // startConditionsCheckLoad: what シフト表作成 runs, loading the generation driver, which runs
    // a whole generation and unloads it again (tests give their own).
    explicit frm勤務管理(std::function<void()> startConditionsCheckLoad = [] { cmd開始_Click(); },
                         QWidget* parent = nullptr);
    ~frm勤務管理() override;

    // The whole start-up. False when the program is to end: a check ended it, or an error was
    // shown.
    bool Form_Initialize();
    // Bottom-right corner of the screen, 20 px from the right and 42 px above the bottom; the
    // stop button takes the run button's place.
    void placeWindow();
    // The program's event loop, until the program ends (End); its exit code.
    int runEventLoop();

    // Commands (the handlers of the controls of those names).
    void cmd勤務表作成_Click();
    void onStopClicked();
    void onStartConditionsClicked();
    void cmd個人別設定_Click();
    void cmd勤務表_Click();
    // The shift grid emptied by the workbook's macro and ruled again; no question is asked.
    void onClearRosterClicked();
    void onStaffSettingsClicked();
    void onBasicSettingsClicked();
    void cmdLog_Click();
    // Opens the save and load hub (one workbook only), on the roster sheet.
    void onSaveLoadClicked();
    void cmd閉じる_Click();
    void Form_QueryUnload();
    void mnuBestShiftMake_Click();
    void mnuBackground_Click();
    void mnuBackground2_Click();
    void onSingleDayGoalChosen(int index);
    void onSingleDayTotalsChosen();
    // The roster sheet re-read, recoloured and re-marked from the conditions; its protection is
    // as it was.
    void RefleshForce_Click();
    void mnuChkDayOffCnt_Click();
    // For every run of rest days over the limit: one exchange of its first day that the rules
    // allow; then the roster sheet is refreshed.
    void AdjDayOffCnt();
    void mnuAdjDayOffCnt_Click() override;
    void mnuAdjOffOver_Click();
    void onDispersionAnalysisChosen();
    // The weight settings window, for editing only or (index 0..2) to start that optimiser method
    // after its countdown; waits until the window has gone.
    void mnuOptimizeParam_Click();
    void mnuOptimize_Click(int index);
    void mnuRestoreBestTimeTable_Click();
    void mnuDebugMemoryDump_Click();
    void onResultLogChosen();
    void mnuVersion_Click();
    void mnuCommand1_Click();
    void EnableEventsOn_Click();
    void Timer_Caption_Timer();
    // Brings the workbook window to the front (errors ignored).
    void xlAppActivate();
    // Ticks the switch menus from Sw_バックグラウンド動作, Sw_ベストシフト作成 and Sw_確保優先.
    void showSwitchMenus();

    // What the engine asks of the windows.
    void setCaption(const QString& text) override;
    void setBestShiftRestorable(bool on) override;
    void adjustRestRuns() override;
    void leaveTopmost() override;
    int analysisDialog(const AnalysisFigures& figures, const AnalysisVerdict& verdict) override;
    void afterBasicInfoRead() override;
    // What the optimiser asks of the windows, besides mnuAdjDayOffCnt_Click.
    void showBestShiftList() override;
    void enableRestoreMenu() override;
    void afterResultLog() override;
    void raiseMainWindow() override;
    void giveMainWindowFocus() override;
    // A close that came during a run or another command happens once that has ended.
    void runsEnded() override;
    void handlersEnded() override;

    // "★ ベストシフト (kept + 1)th[ ok=n][ ?=n] 残m"
    static QString BestShiftCaption(long kept, long ok, long doubtful, long remainingMinutes);

    QPushButton* cmd中止;
    QPushButton* cmd勤務表作成;
    QFrame* Fr;
    QTimer Timer_Caption;
    QPushButton* cmdH保存;
    QPushButton* cmdH基本;
    QPushButton* cmdH開始条件;
    QPushButton* cmdH要員;
    QPushButton* cmdH個人別;
    QPushButton* cmd開始条件設定;
    QPushButton* cmd個人別設定;
    QPushButton* cmd要員設定;
    QPushButton* cmd閉じる;
    QPushButton* cmd基本設定;
    QPushButton* cmd保存読込;
    QPushButton* cmdLog;
    QPushButton* cmdHelp;
    QPushButton* cmd再調整;
    QPushButton* cmd勤務表クリア;
    QPushButton* cmd勤務表;

    QMenu* mnuFile;
    QAction* mnuNewFile;
    QAction* mnuFileConditionRead;
    QAction* mnuFileConditionSave;
    QAction* mdFileKinmuRead;
    QAction* mdFileKinmuSave;
    QAction* mnu実行結果ログ表示;
    QAction* mnu実行結果注意ログ表示;
    QAction* mnu設定条件値ログ表示;
    QAction* mnuCeateHtml;
    QAction* mnuFileDatabase;
    QAction* mnuClose;
    QMenu* mnu設定;
    QAction* mnuBestShiftMake;
    QAction* mnuRestoreBestTimeTable;
    QAction* mnuBackground;
    QAction* mnuOptimizeParam;
    QMenu* mnuSingleDays;
    std::array<QAction*, 3> mnu単勤単休最少化;
    QAction* mnu単勤単休総数;
    QMenu* mnuOption;
    QMenu* mnuChk;
    QAction* mnu勤務分散解析;
    QAction* mnu交換可能勤務一覧;
    QAction* mnu勤務可能判定;
    QAction* mnuChkDayOffCnt;
    QMenu* mnuSeparatelyAdjust;
    std::array<QAction*, 3> mnuOptimize;
    QAction* mnuAdjDayOffCnt;
    QAction* mnuAdjOffOver;
    QAction* mnuBackground2;
    QAction* RefleshForce;
    QAction* mnuHelpInf;
    QAction* mnuHlpFaq;
    QAction* mnuVersion;
    QMenu* mnuDebug;
    QAction* mnuCommand;
    QAction* mnuDebugMemoryDump;
    QAction* mnuCommand1;
    QAction* EnableEventsOn;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    enum class Close { None, Full, Box };
    // The answer to the save question: go on without saving, save, or stay.
    enum class SaveAnswer { Keep, Save, Cancel };

    void buildButtons();
    void buildMenus();
    void buildFileMenu();
    void buildSettingsMenu();
    void buildOptionMenu();
    void buildDebugMenu();
    void disableUnavailable();
    void fitSize();
    QAction* item(QMenu* menu, const QString& caption, std::function<void()> handler = {});

    // Start-up steps.
    bool startUp();
    void bootTrace();
    // True, after saying why, when this start must end: another instance runs, or the lock that
    // tells cannot be used.
    bool oneInstanceRefused();
    void openWorkbook();
    void windowSetUp();
    void readShiftTypeInput();
    void showRosterSheet();
    void readBaseSettings();
    void lastMonthMacro();

    // Shut-down steps.
    void closeWhenFree();
    bool waitForRun(Close close);
    SaveAnswer askSave();
    bool saveWorkbook();
    void takeDownWorkbook(bool everyApplication);
    // End, and the end of the event loop when this window runs it.
    void endProgram();

    std::function<void()> startConditionsCheckLoad_;
    Close pendingClose_ = Close::None;
    bool dbWritable_ = false;
    bool runsEventLoop_ = false;
    QPointer<frm開始条件設定> startConditions_;
    QActionGroup* staffingMethods_ = nullptr;
};

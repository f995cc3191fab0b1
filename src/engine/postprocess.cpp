/*
 * The closing steps of a generation run and the single-work and single-rest summary. 作成後処理 adjusts
 * rest runs, runs the workbook's work-colour and rest-colour macros around a refresh of the
 * staffing table, draws the roster's grid lines, marks reserved and fully unavailable cells, turns
 * Excel's switches on again, forces the conditional formats to paint, closes the progress windows
 * and shows a closing banner. 単勤単休総数情報 rebuilds the totals from the sheet before counting.
 */
#include "engine/postprocess.h"

#include "engine/generation.h"
#include "engine/engine_optimiser.h"
#include "engine/engine_windows.h"
#include "engine/model.h"
#include "engine/run_window.h"
#include "engine/sheet_refresh.h"
#include "engine/shift_load.h"
#include "engine/totals.h"
#include "platform/text/text_constants.h"
#include "shell/borders.h"
#include "shell/globals.h"
#include "shell/excel_layer.h"
#include "shell/mymod.h"
#include "shell/status.h"
#include "workbook/recalc.h"
#include "workbook/sheet_names.h"

#include <algorithm>
#include <exception>

namespace {

// The captions of the generation-mode menu, by Sw_確保優先.
const QString kStaffingMethods[] = {QStringLiteral("単勤・単休 最少化（高）"), QStringLiteral("単勤・単休 最少化（低）"),
                             QStringLiteral("確保優先")};

void drawGridLines()
{
    // Draws only when a workbook is open and holds the roster sheet; otherwise it does nothing.
    if (xl::Worksheet* ws = xlBook ? xlBook->findSheet(kRosterSheet) : nullptr)
        罫線設定(ws->range(QStringLiteral("Time_table")));
}

void markCells()
{
    予約強調表示(予約罫線色);
    全勤務不可強調表示(全不可罫線色);
}

void finalBanner(const QString& text)
{
    // An empty text gives the short "done" banner; any other text gives the end banner, held one
    // second only when the display wait is on.
    if (text.isEmpty()) {
        DspSplash(QStringLiteral("処理完了！"), 0, 0, 500);
    } else {
        DspSplash(QStringLiteral("★★ 全て終了しました ★★"), 0xFF0000, 0xFFFFC0);
        if (displayWaitOn())
            WaitMs(1000);
    }
    DspSplash(QString());
}

}  // namespace

void 作成後処理(const QString& text)
{
    xlAppSetting(false, false, false);
    engineWindows().adjustRestRuns();
    DspSplash(QStringLiteral("最終処理中"));
    xlAppSetting(false, false, false);
    xlRunRetry(nullptr, stBookName + QStringLiteral("!勤務色置換"));
    人員配置表更新();
    xlRunRetry(nullptr, stBookName + QStringLiteral("!休み色置換"));
    drawGridLines();
    markCells();
    xlAppSetting(true, true, true);
    条件付き書式強制発火();
    ProgressClose();
    finalBanner(text);
}

void 条件付き書式強制発火()
{
    // Without an application and workbook there is nothing to paint.
    if (!xlApp || !xlBook)
        return;
    // The view repaints once, when the guard switches it back on.
    const XlSwitchesGuard frozen(*xlApp);
    // A failed paint is dropped so the guard still switches the view back on.
    try {
        workbook::paintSelection(*xlBook);
    } catch (const std::exception&) {
    }
}

QString 単勤単休総数情報()
{
    // The totals are rebuilt with the table, so that they stay in step with it.
    集計クリア();
    // An empty string when the table cannot be read.
    if (!シフト表読込(1, Day_Cnt, 0, 0))
        return QString();
    bool any = false;
    for (int m = 1; m <= Member_Cnt && !any; ++m)
        for (int d = 1; d <= Day_Cnt && !any; ++d)
            any = Time_Table(m, d) > 0;
    if (!any)
        return QStringLiteral("データはありません");
    EngineOptimiser& count = optimiser();
    const long single = count.単勤単休数(QStringLiteral("勤務"));
    const long rest = count.単勤単休数(QStringLiteral("休み"));
    // The clamp keeps the index inside the three captions: 5 gives 2, -1 gives 0.
    return kStaffingMethods[std::clamp(Sw_確保優先, 0, 2)] + kCrLf + kCrLf + QStringLiteral("　単勤総数：") + QString::number(single)
        + kCrLf + QStringLiteral("　単休総数：") + QString::number(rest) + kCrLf;
}

void ProgressClose()
{
    progwin.unload();
    DspSplash(QString());
    optwin.unload();
}

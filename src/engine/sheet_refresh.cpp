/*
 * Draws the engine's tables onto the roster sheet: it finds the roster range, fills its blank
 * cells with the rest mark, and frames reserved or wholly unavailable member-days. 人員配置表範囲 leaves
 * xlSheet on the roster sheet, which 人員配置表更新 then uses. frameCells turns the application settings
 * off around the drawing and turns them back on both after a VbError and after a normal finish.
 */
#include "engine/sheet_refresh.h"

#include "engine/convert.h"
#include "engine/model.h"
#include "shell/excel_layer.h"
#include "shell/mylog.h"
#include "shell/mymod.h"
#include "shell/status.h"
#include "workbook/sheet_names.h"

#include <functional>

namespace {

// Frames the member-days that test true, inside one error trap that ends in the memory log.
void frameCells(long colour, const QString& name, const QString& message, const std::function<bool(int, int)>& framed)
{
    // A colour of 0 draws nothing and only turns the settings back on.
    if (colour == 0) {
        xlAppSetting(true, true, true);
        return;
    }
    int number = 0;
    QString description;
    try {
        xlAppSetting(false, false, false);
        if (!xlSheet)
            throw VbError(91, QStringLiteral("オブジェクト変数が設定されていません。"));
        const xl::Range grid = xlSheet->range(QStringLiteral("Time_Table"));
        DspSplash(message);
        for (int i = 1; i <= Member_Cnt; ++i)
            for (int d = 1; d <= Day_Cnt; ++d)
                if (framed(i, d))
                    grid.cells(i, d).borderAround(xl::kContinuous, xl::kThick, int(colour));
    } catch (const VbError& e) {
        // A VbError stops the framing partway; its number and text go to the memory log, which
        // otherwise records 0 and an empty description.
        number = e.number;
        description = e.description;
    }
    MemLog(QString::number(number) + QLatin1Char(' ') + description + QStringLiteral("\r\n\r\n") + name);
    xlAppSetting(true, true, true);
}

}  // namespace

QString 人員配置表範囲()
{
    // Day columns start at D and member rows at 5: with 30 days and 10 members the range runs from
    // D5 to the letters of column 33, row 14.
    const QString letters = ColName(Day_Cnt + 3);
    const int lastRow = Member_Cnt + 4;
    if (!xlBook)
        throw VbError(91, QStringLiteral("オブジェクト変数が設定されていません。"));
    // xlSheet is left pointing at the roster sheet as a side effect.
    xlSheet = &xlBook->worksheets(kRosterSheet);
    return QStringLiteral("D5:") + letters + QString::number(lastRow);
}

void xlRangeReplace(const xl::Range& range, const QString& what, const QString& replacement)
{
    xl::Application& app = range.application();
    const XlSwitchesGuard frozen(app);
    // Alerts are switched off for the replace and the earlier setting restored; a failing replace
    // is swallowed so the restore still runs.
    const bool alerts = app.displayAlerts();
    try {
        app.setDisplayAlerts(false);
        range.replace(what, replacement);
    } catch (const std::exception&) {
    }
    app.setDisplayAlerts(alerts);
}

void 人員配置表更新()
{
    XlApp().setCalculation(xl::kCalculationManual);
    const QString address = 人員配置表範囲();
    xl::Worksheet& sheet = *xlSheet;
    // The protection options are read before unprotecting so the sheet is protected again with the
    // same options and selection setting.
    const xl::SheetProtection before = sheet.protection();
    if (before.protectedSheet)
        sheet.unprotect();
    xlRangeReplace(sheet.range(address), QString(), Yasumi_Kigou);
    if (before.protectedSheet) {
        sheet.protect(before.drawingObjects, before.contents, before.scenarios, before.userInterfaceOnly,
                      before.allowFormattingColumns, before.allowFormattingRows);
        sheet.setEnableSelection(before.enableSelection);
    }
    xlSheetCallRetry(sheet);
}

void 予約強調表示(long colour)
{
    frameCells(colour, QStringLiteral("予約強調表示"), QStringLiteral("予約強調処理中"),
               [](int i, int d) { return Rsv_Table_Copy(i, d) != 0; });
}

void 全勤務不可強調表示(long colour)
{
    // The workbook stores such a day as 1023 (ten bits), whatever the table's count of types.
    const long all = AllTypeMask();
    // A member-day is framed only when every bit of the mask is set in Member_Scdl; a zero mask
    // frames nothing.
    frameCells(colour, QStringLiteral("全勤務不可強調表示"), QStringLiteral("全勤務不可強調表示"),
               [all](int i, int d) { return all != 0 && (Member_Scdl(i, d) & all) == all; });
}

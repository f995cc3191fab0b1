/*
 * Turns 作成年, 作成月 and 基準開始日 into a period by the workbook's rule, and compares it with the period
 * that the roster in the open workbook belongs to.
 */
#include "shell/period.h"

#include "platform/text/text_constants.h"
#include "platform/ui/prompt.h"
#include "shell/excel_layer.h"
#include "shell/globals.h"
#include "shell/msg_box.h"
#include "workbook/recalc.h"

int 期間::dayCount() const
{
    if (!開始日.isValid() || !終了日.isValid() || 終了日 < 開始日)
        return 0;
    // Both end days count: 2024-04-16 to 2024-05-15 is 29 days apart and gives 30.
    return int(開始日.daysTo(終了日)) + 1;
}

期間 periodFor(long year, long month, long startDay)
{
    // The workbook's own rule, so that the sheet, last month's data and the database agree.
    const workbook::Period p = workbook::periodOf(int(year), int(month), int(startDay));
    return {p.first, p.last};
}

期間 currentPeriod()
{
    return periodFor(作成年, 作成月, 基準開始日);
}

QString periodText(const 期間& p)
{
    return p.開始日.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" ～ ") + p.終了日.toString(QStringLiteral("yyyy/MM/dd"));
}

namespace {

xl::Workbook& rosterBook()
{
    // Without an open workbook this throws xl::Error 91 instead of dereferencing null.
    if (!xlBook)
        throw xl::Error(91, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *xlBook;
}

}  // namespace

期間 rosterPeriod()
{
    xl::Workbook& book = rosterBook();
    // The mark written by markRosterPeriod wins. readPeriod is the fallback, and it is evaluated
    // even when the mark exists.
    const workbook::Period p = workbook::rosterPeriod(book).value_or(workbook::readPeriod(book));
    return {p.first, p.last};
}

void markRosterPeriod(const 期間& p)
{
    workbook::setRosterPeriod(rosterBook(), {p.開始日, p.終了日});
}

bool rosterInCurrentPeriod()
{
    const 期間 current = currentPeriod();
    const 期間 roster = rosterPeriod();
    // A current period with no days never matches, even if the roster's period is empty too.
    if (current.dayCount() > 0 && roster == current)
        return true;
    MsgBox(QStringLiteral("開始条件の期間（%1）と勤務表の期間（%2）が一致しません！").arg(periodText(current), periodText(roster)) + kCrLf
               + QStringLiteral("開始条件設定で年・月・基準開始日を勤務表の期間に戻すか、この期間の勤務表を作成するか読み込んでください！"),
           ui::vbOKOnly | ui::vbSystemModal, QStringLiteral("データエラー"));
    return false;
}

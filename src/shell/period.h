#pragma once
// The roster's period: from 基準開始日 of a month to the day before 基準開始日 of the next month.
// Months and days roll over as DateSerial does: month 13 is January of the next year, and a start
// day past the end of a short month (29..31) begins the period in the month after.
#include <QDate>

struct 期間 {
    QDate 開始日;
    QDate 終了日;
    // Days from 開始日 to 終了日, both included; 0 for a period that cannot be made.
    int dayCount() const;
    // Day d of the period (1 = 開始日).
    QDate 日付(int d) const { return 開始日.addDays(d - 1); }
    bool operator==(const 期間&) const = default;
};

// The period of year/month that begins on startDay.
期間 periodFor(long year, long month, long startDay);
// The period of 作成年, 作成月 and 基準開始日.
期間 currentPeriod();
// "yyyy/mm/dd ～ yyyy/mm/dd", as the messages name a period.
QString periodText(const 期間& p);

// The period the roster on 人員配置表 belongs to: the one the run, restore or load that wrote it was
// for; a roster without that mark (a workbook of an older program) belongs to the period sheet Main
// shows. Edits by hand keep it.
期間 rosterPeriod();
// The roster on the sheet was just written for period p.
void markRosterPeriod(const 期間& p);
// Whether the roster may be stored or published under the dates of the current period: false,
// after a message naming both periods, when it belongs to another one.
bool rosterInCurrentPeriod();

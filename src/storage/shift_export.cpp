/*
 * Exports saved shifts into a new spreadsheet window with up to three sheets: shift tables per
 * period, a cross-tab of shift counts, and a detail list. シフト復元_別シート checks that a kind is chosen
 * and that the basic information is loaded. 読込 then reads every query into ExportData before any
 * workbook exists, so a failed read opens no window. newWorkbook makes sure the book has at least
 * three sheets. Each chosen kind is written onto the next sheet in a fixed order. The span runs
 * newest first: span.back() holds the oldest period and span.front() the newest, so the shift data
 * is stored oldest first.
 */
#include "storage/shift_export.h"

#include "engine/conditions.h"
#include "engine/convert.h"
#include "engine/model.h"
#include "platform/text/vb.h"
#include "platform/ui/prompt.h"
#include "shell/msg_box.h"
#include "shell/excel_layer.h"
#include "storage/pivot.h"
#include "storage/saved_shifts.h"

#include <algorithm>
#include <functional>

namespace {

// One sheet per export kind. newWorkbook tops the book up to this count, because all three kinds
// may be chosen.
constexpr int kSheets = 3;
// A shift-table block starts with three heading rows: day of the month, weekday, 休平日.
constexpr int kHeadRows = 3;
// and two heading columns: Id, 氏名.
constexpr int kHeadColumns = 2;
// Empty rows between two blocks.
constexpr int kGapRows = 4;

// Used both as the sheet name suffix and as the title text. For example, a period from April 1 to
// April 30 gives "4月1日～4月30日".
QString monthDayPeriodText(const 期間& p)
{
    return Format(p.開始日, QStringLiteral("m月d日")) + QStringLiteral("～") + Format(p.終了日, QStringLiteral("m月d日"));
}

// The query rows carry dates as ISO text such as "2024-04-01". Text in any other form gives an
// invalid QDate.
QDate dateValue(const QVariant& v)
{
    return QDate::fromString(v.toString(), Qt::ISODate);
}

// What the export writes, read in full before any workbook exists.
struct ExportData {
    // Runs from the oldest period's start to the newest period's end. The summary read and the
    // detail read both cover this whole span.
    期間 wholePeriod;
    // Per period, oldest first: Id, 氏名, 日付, 略称, 休平日.
    std::vector<std::vector<QVariantList>> shifts;
    // Built from the grouped count rows, with Id and 氏名 passed as the key fields.
    CrossTab 集計;
    // Id, 氏名, 日付, 勤務No, 略称, 休平日.
    std::vector<QVariantList> details;
};

// Serves both as the SELECT list of the detail read and as the headings of the detail sheet, so
// the order of query columns and sheet columns always matches.
const QStringList kDetailColumns = {QStringLiteral("Id"), QStringLiteral("氏名"), QStringLiteral("日付"),
                              QStringLiteral("勤務No"), QStringLiteral("略称"), QStringLiteral("休平日")};

// Shifts are counted for every saved member, named as the last save's roster has them (empty
// when it no longer does); a shift number without a saved type has no column to go to.
QString summarySql(const 期間& p)
{
    // Abbreviations that differ only in letter case are grouped into one column. The dates are
    // compared as ISO text, so both ends of the period are included.
    return QStringLiteral("SELECT h.Id, m.氏名, s.略称 COLLATE NOCASE, count(s.勤務No) FROM T_勤務表 h "
                          "LEFT JOIN T_名簿 m ON m.Id = h.Id JOIN T_勤務種別 s ON s.勤務No = h.勤務No "
                          "WHERE h.日付 >= '%1' AND h.日付 <= '%2' "
                          "GROUP BY h.Id, m.氏名 COLLATE NOCASE, s.略称 COLLATE NOCASE "
                          "ORDER BY h.Id, m.氏名 COLLATE NOCASE")
        .arg(p.開始日.toString(Qt::ISODate), p.終了日.toString(Qt::ISODate));
}

// Returns false at the first failed read, and the export then stops before any workbook is made.
// The caller guarantees that span is not empty.
bool 読込(const std::vector<SavedPeriod>& span, const ExportKinds& kinds, ExportData& out)
{
    out.wholePeriod = {span.back().period.開始日, span.front().period.終了日};
    if (kinds.シフト表) {
        for (auto it = span.rbegin(); it != span.rend(); ++it) {
            // An entry is added before each read, even when the period has no rows, so entry i
            // always belongs to the i-th oldest period that writeShiftSheet looks up.
            out.shifts.emplace_back();
            if (!readAllRows(QStringLiteral("SELECT Id, 氏名, 日付, 略称, 休平日 FROM Q_勤務表 ") + periodWhere(it->period)
                              + QStringLiteral(" ORDER BY Id, 日付"),
                          out.shifts.back()))
                return false;
        }
    }
    if (kinds.クロス集計) {
        std::vector<QVariantList> grouped;
        if (!readAllRows(summarySql(out.wholePeriod), grouped))
            return false;
        out.集計 = クロス集計({QStringLiteral("Id"), QStringLiteral("氏名")}, grouped);
    }
    // When the detail kind is not chosen, the short-circuit returns true without running the
    // query.
    return !kinds.期間データ
        || readAllRows(QStringLiteral("SELECT ") + kDetailColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Q_勤務表 ")
                        + periodWhere(out.wholePeriod) + QStringLiteral(" ORDER BY Id, 日付"),
                    out.details);
}

// An empty block writes nothing, so a read with no rows leaves the sheet untouched instead of
// resizing a range to zero cells.
void writeBlock(xl::Worksheet& ws, int row, const xl::Block& block)
{
    if (block.rows() > 0 && block.columns() > 0)
        ws.cells(row, 1).resize(block.rows(), block.columns()).setBlock(block);
}

void writeHeadings(xl::Worksheet& ws, const QStringList& names)
{
    // The names go on row 3 from column A, one per column, directly above the data blocks, which
    // start on row 4.
    xl::Block head(1, int(names.size()));
    for (int k = 1; k <= head.columns(); ++k)
        head(1, k) = names[k - 1];
    writeBlock(ws, 3, head);
}

// Columns follow the days of the period; rows the members' places on the roster, down to the
// last member with a saved row (members no longer on the roster are left out).
xl::Block shiftTableBlock(const 期間& p, const std::vector<QVariantList>& rows)
{
    // Finds the highest roster place among the rows. It stays 0 when no Id has a place, which
    // leaves only the three heading rows.
    int last = 0;
    for (const QVariantList& r : rows)
        last = std::max(last, MemIdxOrM1(r[0].toInt()));
    // For example, a highest place of 5 in a 30-day period gives 8 rows × 32 columns. Member m
    // goes on row m + 3, and day d goes in column d + 2.
    xl::Block b(last + kHeadRows, p.dayCount() + kHeadColumns);
    for (int d = 1; d <= p.dayCount(); ++d) {
        b(1, d + kHeadColumns) = p.日付(d).day();
        b(2, d + kHeadColumns) = Format(p.日付(d), QStringLiteral("aaa"));
    }
    for (const QVariantList& r : rows) {
        const int m = MemIdxOrM1(r[0].toInt());
        const int d = int(p.開始日.daysTo(dateValue(r[2]))) + 1;
        // Skips rows whose member has no positive roster place, and rows whose date falls outside
        // the period.
        if (m <= 0 || d < 1 || d > p.dayCount())
            continue;
        // Id and name are filled in from the member's first row only. A null saved name is
        // replaced by the roster's name for that place.
        if (b(m + kHeadRows, 1).isNull()) {
            b(m + kHeadRows, 1) = r[0];
            b(m + kHeadRows, 2) = r[1].isNull() ? QVariant(MemName(m)) : r[1];
        }
        // Row 3 takes the 休平日 value of the day from each row on that day, so the last such row
        // wins.
        b(kHeadRows, d + kHeadColumns) = r[4];
        b(m + kHeadRows, d + kHeadColumns) = r[3];
    }
    return b;
}

// Stacks every period on one sheet: a title row, then the block, then kGapRows empty rows. For
// example, an 8-row block starting at r = 1 puts the next title at 1 + 1 + 8 + 4 = 14.
void writeShiftSheet(xl::Worksheet& ws, const std::vector<SavedPeriod>& span, const ExportData& data)
{
    int r = 1;
    for (size_t i = 0; i < data.shifts.size(); ++i) {
        const 期間& p = span[span.size() - 1 - i].period;
        // The sheet is renamed for each period, so it ends up named after the last period written,
        // which is the newest.
        ws.setName(QStringLiteral("シフト表 ") + monthDayPeriodText(p));
        const xl::Block block = shiftTableBlock(p, data.shifts[i]);
        ws.cells(r, 1).setValue(QStringLiteral("シフト表　") + monthDayPeriodText(p));
        writeBlock(ws, r + 1, block);
        r += 1 + block.rows() + kGapRows;
    }
    ws.range(QStringLiteral("B:AZ")).autoFitColumns();
}

void writeSummarySheet(xl::Worksheet& ws, const ExportData& data)
{
    const QString span = monthDayPeriodText(data.wholePeriod);
    ws.setName(QStringLiteral("クロス集計 ") + span);
    ws.range(QStringLiteral("A1")).setValue(QStringLiteral("クロス集計　") + span);
    writeHeadings(ws, data.集計.fields);
    xl::Block b(int(data.集計.rows.size()), int(data.集計.fields.size()));
    for (int i = 1; i <= b.rows(); ++i)
        for (int k = 1; k <= b.columns(); ++k)
            b(i, k) = data.集計.rows[size_t(i - 1)][k - 1];
    writeBlock(ws, 4, b);
    ws.range(QStringLiteral("B:R")).autoFitColumns();
}

void writeDetailSheet(xl::Worksheet& ws, const ExportData& data)
{
    const QString span = monthDayPeriodText(data.wholePeriod);
    ws.setName(QStringLiteral("期間データ ") + span);
    ws.range(QStringLiteral("A1")).setValue(QStringLiteral("期間データ ") + span);
    writeHeadings(ws, kDetailColumns);
    xl::Block b(int(data.details.size()), int(kDetailColumns.size()));
    for (int i = 1; i <= b.rows(); ++i) {
        const QVariantList& r = data.details[size_t(i - 1)];
        for (int k = 1; k <= b.columns(); ++k)
            b(i, k) = k == 3 ? QVariant(dateValue(r[2])) : r[k - 1];
    }
    writeBlock(ws, 4, b);
    // The format is applied only when there are rows, since the resize needs at least one row.
    if (b.rows() > 0)
        ws.cells(4, 3).resize(b.rows(), 1).setNumberFormat(QStringLiteral("yyyy/mm/dd"));
    ws.range(QStringLiteral("B:E")).autoFitColumns();
}

// Adds sheets named after their position. For example, a new book with one sheet gains Sheet2 and
// Sheet3.
xl::Workbook& newWorkbook(xl::Application& app)
{
    xl::Workbook& book = app.workbooks().add();
    while (book.worksheetCount() < kSheets)
        book.addSheet(QStringLiteral("Sheet%1").arg(book.worksheetCount() + 1));
    return book;
}

}  // namespace

// Returns null when no kind is chosen, when the span is empty, when the basic information cannot
// be loaded, or when a read fails. Otherwise it returns the visible application holding the
// finished book.
xl::Application* シフト復元_別シート(const std::vector<SavedPeriod>& span, const ExportKinds& kinds)
{
    if (!kinds.クロス集計 && !kinds.シフト表 && !kinds.期間データ) {
        MsgBox(QStringLiteral("読み込むデータの種類を選択して下さい。"), ui::vbOKOnly | ui::vbSystemModal);
        return nullptr;
    }
    // Roster places and names used by the shift sheet come from the basic information, which is
    // loaded here only if it is not loaded yet.
    if (span.empty() || (!基本情報読込済 && !基本情報読込()))
        return nullptr;
    ExportData data;
    if (!読込(span, kinds, data))
        return nullptr;

    xl::Application& app = newExportApplication();
    app.setVisible(true);
    // The new window shows the workbook once it is complete.
    const XlSwitchesGuard frozen(app);
    xl::Workbook& book = newWorkbook(app);
    // Sections take sheets 1, 2, 3 in the order of the chosen kinds. For example, choosing only
    // クロス集計 and 期間データ fills sheets 1 and 2 and leaves sheet 3 empty.
    int next = 1;
    const auto section = [&](const std::function<void(xl::Worksheet&)>& write) {
        xl::Worksheet& ws = book.worksheets(next++);
        ws.activate();
        write(ws);
        ws.range(QStringLiteral("A1")).select();
    };
    if (kinds.シフト表)
        section([&](xl::Worksheet& ws) { writeShiftSheet(ws, span, data); });
    if (kinds.クロス集計)
        section([&](xl::Worksheet& ws) { writeSummarySheet(ws, data); });
    if (kinds.期間データ)
        section([&](xl::Worksheet& ws) { writeDetailSheet(ws, data); });
    // Leaves the window on the first sheet after every section has been activated in turn.
    book.worksheets(1).activate();
    return &app;
}

/*
 * Sets up a workbook's macros and event observer, and provides the manual tools for the shift
 * grid: clearing it, filling blanks with the rest symbol, and recolouring cells by shift type or
 * rest. Call attach once for each opened book. It checks names, installs recalculate as the book's
 * recalculation, registers each procedure under the macro module, and replaces any earlier
 * observer for that book in a static map keyed by the book's address. The observer stores the
 * selected grid cell in named cells and repaints, sets Dirty on edits to the shift sheet, and
 * draws a view sheet when it is activated; both drawing paths restore the book's saved flag.
 */
#include "workbook/macros.h"

#include "workbook/condition_file.h"
#include "workbook/layout.h"
#include "workbook/recalc.h"
#include "workbook/sheet_names.h"
#include "workbook/template.h"
#include "workbook/views.h"

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace workbook {

namespace {

const QString kShift = kRosterSheet;

xl::Range grid(xl::Workbook& book)
{
    return book.worksheets(kShift).range(u"Time_Table"_s);
}

int memberCount(xl::Workbook& book)
{
    return xl::cellInt(book.worksheets(u"スケジュール"_s).range(u"Member_Cnt"_s).value(), 0, kMaxMembers);
}

QString restSymbol(xl::Workbook& book)
{
    return XlText(book.worksheets(u"基本設定"_s).range(u"Yasumi_Kigou"_s).value()).trimmed();
}

void setFill(xl::Worksheet& ws, int row, int col, const QColor& color)
{
    // Writes only when the fill differs, so recolouring a whole grid leaves cells that already
    // match untouched.
    if (ws.styleAt(row, col).fill != color)
        ws.cells(row, col).interior().setColor(color);
}

// The workbook's events: on the shift sheet the selected grid cell for the manual tools, the row
// and column highlight, and the Dirty flag of a user edit; a view sheet drawn when it is shown.
class ShiftSheetEvents : public xl::WorkbookObserver {
public:
    explicit ShiftSheetEvents(xl::Workbook& book) : book_(book) {}

    void selectionChange(const xl::Range& target) override
    {
        if (target.worksheet().name() != kShift)
            return;
        const xl::Range g = grid(book_);
        const int row = target.row(), col = target.column();
        // Selections outside Time_Table are ignored, and only the selection's first row and column
        // are used.
        if (row < g.row() || row > g.lastRow() || col < g.column() || col > g.lastColumn())
            return;
        // Moving around is no change of the book: the shut-down must not ask to save for it.
        const bool wasSaved = book_.saved();
        xl::Worksheet& ws = target.worksheet();
        // The stored numbers are 1-based within the grid: with the grid starting at row 5, column
        // 4, a click on row 7, column 6 stores 3 and 3, while SelRow keeps the sheet row 7.
        ws.range(u"行番号"_s).setValue(double(row - g.row() + 1));
        ws.range(u"列番号"_s).setValue(double(col - g.column() + 1));
        ws.range(u"SelRow"_s).setValue(double(row));
        // paintSelection reads 行番号 and 列番号 back, so it must come after these writes.
        paintSelection(book_);
        book_.setSaved(wasSaved);
    }

    void sheetActivate(xl::Worksheet& sheet) override
    {
        if (!isViewSheet(sheet.name()))
            return;
        const bool wasSaved = book_.saved();
        // The view is drawn from freshly read types, period and member count, not from the inputs
        // kept by the last recalculation.
        recalculateView(sheet, readShiftTypes(book_), readPeriod(book_), memberCount(book_));
        book_.setSaved(wasSaved);
    }

    void sheetChange(const xl::Range& target) override
    {
        if (target.worksheet().name() == kShift)
            target.worksheet().range(u"Dirty"_s).setValue(true);
    }

    void closing(xl::Workbook& book) override;

private:
    xl::Workbook& book_;
};

std::map<xl::Workbook*, std::unique_ptr<ShiftSheetEvents>>& handlers()
{
    // A function-local static, so the map exists on first use whatever order the globals are set
    // up in.
    static std::map<xl::Workbook*, std::unique_ptr<ShiftSheetEvents>> map;
    return map;
}

void ShiftSheetEvents::closing(xl::Workbook& book)
{
    book.removeObserver(this);
    // Erasing the map entry destroys this observer, so nothing may use its members after this
    // line.
    handlers().erase(&book);   // destroys this
}

}  // namespace

void clearShifts(xl::Workbook& book)
{
    xl::Range g = grid(book);
    // Only the contents are cleared; the styles are rebuilt by the loop below.
    g.clearContents();
    // An empty roster belongs to no period: whatever fills it next marks its own.
    setRosterPeriod(book, {});
    g.borderAround(xl::kLineNone);
    xl::Worksheet& ws = g.worksheet();
    const Period p = readPeriod(book);
    for (int i = 1; i <= g.rowCount(); ++i) {
        for (int d = 1; d <= g.columnCount(); ++d) {
            const xl::CellStyle& s = ws.styleAt(g.row() + i - 1, g.column() + d - 1);
            const QColor shade = dayShade(p, d);
            const xl::BorderEdge thin{xl::kContinuous, xl::kThin, layout::kGridLine};
            // Each grid cell ends with thin grid-coloured lines on all four sides and its day's
            // shade; the style is rewritten only when one of these differs.
            if (s.fill != shade || s.left != thin || s.top != thin || s.bottom != thin || s.right != thin) {
                xl::CellStyle c = s;
                c.fill = shade;
                c.left = c.top = c.bottom = c.right = thin;
                ws.cells(g.row() + i - 1, g.column() + d - 1).setStyle(c);
            }
        }
    }
}

void colourWorkCells(xl::Workbook& book)
{
    const ShiftTypes types = readShiftTypes(book);
    const Period p = readPeriod(book);
    xl::Range g = grid(book);
    const xl::Block b = g.block();
    xl::Worksheet& ws = g.worksheet();
    for (int i = 1; i <= g.rowCount(); ++i) {
        for (int d = 1; d <= g.columnCount(); ++d) {
            const int t = types.indexOf(XlText(b(i, d)).trimmed());
            // Empty cells, the rest symbol and unknown text keep their fill.
            if (t <= 0)
                continue;
            const QColor c = types.colors[t - 1];
            // A type without a colour number of 1..56 falls back to the day's shade: on a Saturday
            // column that is kSaturday, on an ordinary weekday an invalid colour.
            setFill(ws, g.row() + i - 1, g.column() + d - 1, c.isValid() ? c : dayShade(p, d));
        }
    }
}

void colourRestCells(xl::Workbook& book)
{
    const QString rest = restSymbol(book);
    if (rest.isEmpty())
        return;
    const double index = xl::cellNumber(book.worksheets(u"基本設定"_s).range(u"Color_Yasumi"_s).value());
    // Only colour numbers 1..56 map through the palette; any other value gives the day's shade
    // instead.
    const QColor colour = index >= 1 && index <= 56 ? xl::colorFromIndex(int(index)) : QColor();
    const Period p = readPeriod(book);
    xl::Range g = grid(book);
    const xl::Block b = g.block();
    xl::Worksheet& ws = g.worksheet();
    for (int i = 1; i <= g.rowCount(); ++i)
        for (int d = 1; d <= g.columnCount(); ++d)
            if (XlText(b(i, d)).trimmed() == rest)
                setFill(ws, g.row() + i - 1, g.column() + d - 1, colour.isValid() ? colour : dayShade(p, d));
}

void fixShiftSheet(xl::Workbook& book)
{
    // Calculated first so that Member_Cnt, the period and shift_データ数 reflect the grid as it
    // stands.
    book.calculate();
    const int members = memberCount(book);
    const int days = readPeriod(book).dayCount();
    const QString rest = restSymbol(book);
    xl::Range g = grid(book);
    // A month with shifts shows every rest day with the rest symbol; an empty grid stays empty.
    if (!rest.isEmpty() && members > 0 && days > 0
        && xl::cellNumber(g.worksheet().range(u"shift_データ数"_s).value()) > 0) {
        // Only the members × days corner is filled, and the block is written back only if a blank
        // was found.
        xl::Range used = g.resize(members, days);
        xl::Block b = used.block();
        bool changed = false;
        for (int i = 1; i <= members; ++i)
            for (int d = 1; d <= days; ++d)
                if (XlText(b(i, d)).trimmed().isEmpty()) {
                    b(i, d) = rest;
                    changed = true;
                }
        if (changed)
            used.setBlock(b);
    }
    colourWorkCells(book);
    colourRestCells(book);
    // Calculated again so the totals and fills follow the rest symbols just written.
    book.calculate();
}

void refreshShiftHeadings(xl::Workbook& book)
{
    book.calculate();
    paintSelection(book);
}

void attach(xl::Workbook& book)
{
    checkNames(book);
    // The saved flag is captured before setup and restored at the end, so attaching does not make
    // the book look changed.
    const bool wasSaved = book.saved();
    book.setRecalculation([](xl::Workbook& b) { recalculate(b); });
    // Each plain procedure is wrapped as a macro that runs it on the calling book and returns an
    // empty QVariant.
    auto reg = [&](const QString& name, void (*proc)(xl::Workbook&)) {
        book.registerMacro(kMacroModule, name, [proc](xl::Workbook& b) {
            proc(b);
            return QVariant();
        });
    };
    reg(u"勤務Clear"_s, clearShifts);
    reg(u"勤務色置換"_s, colourWorkCells);
    reg(u"休み色置換"_s, colourRestCells);
    reg(u"MacroFixShift"_s, fixShiftSheet);
    reg(u"人員配置表_シート見出し_Click"_s, refreshShiftHeadings);
    reg(u"先月データ読込み"_s, loadLastMonth);
    condition_file::registerMacros(book);

    auto& map = handlers();
    // Attaching the same book again first detaches and destroys its previous observer, so each
    // book keeps exactly one.
    if (auto it = map.find(&book); it != map.end()) {
        book.removeObserver(it->second.get());
        map.erase(it);
    }
    auto events = std::make_unique<ShiftSheetEvents>(book);
    book.addObserver(events.get());
    map.emplace(&book, std::move(events));

    book.calculate();
    book.setSaved(wasSaved);
}

}  // namespace workbook

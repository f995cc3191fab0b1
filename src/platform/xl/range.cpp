/*
 * Reads and writes a rectangle of worksheet cells and serves the Interior, Font and Border views
 * built on it. Cells sit in a sparse map keyed by (row, column). Writers go through forEveryCell,
 * which creates missing cells, or forStoredCells, which visits existing cells only; both erase
 * cells left blank, so the map keeps only cells with a value, a formula or a non-zero style. A
 * style edit changes a copy of the cell's style and interns it into the workbook's style list.
 * After a write, wrote or written reports the area to the workbook, and to the sheet when
 * something really changed; copy and pasteSpecial keep the copied block on the Application.
 */
#include "range.h"

#include "address.h"
#include "application.h"
#include "error.h"
#include "palette.h"
#include "values.h"
#include "workbook.h"
#include "worksheet.h"

#include <QDateTime>
#include <QRect>
#include <QStringList>
#include <map>
#include <utility>

namespace xl {

namespace {

// Value blocks larger than this are refused; whole rows and columns are formatted and cleared
// through their stored cells only.
constexpr qint64 kMaxBlockCells = qint64(1) << 20;

using Cells = std::map<std::pair<int, int>, Cell>;

// Per style index: does the style keep typed text as text ("@")?
std::vector<char> textStyles(const std::vector<CellStyle>& styles)
{
    // A char per style index rather than a bool, so that a cell's style index looks it up
    // directly.
    std::vector<char> text(styles.size());
    for (size_t i = 0; i < styles.size(); ++i)
        text[i] = styles[i].numberFormat == QLatin1String("@");
    return text;
}

bool isText(const std::vector<char>& textStyles, int style)
{
    // A style index beyond the list counts as not text, so a style added after the list was built
    // is written as a typed value.
    return size_t(style) < textStyles.size() && textStyles[size_t(style)];
}

bool isBlank(const Cell& c)
{
    // Blank means nothing worth storing: no value, no formula and the default style 0; such cells
    // are erased from the map.
    return !c.value.isValid() && c.style == 0 && c.formula.isEmpty();
}

// Every cell of the area, created when missing; cells left holding nothing are dropped again.
template <class F>
void forEveryCell(Cells& cells, int top, int left, int bottom, int right, F&& f)
{
    // Per row, one lower_bound finds the first stored cell at or after the left column, and the
    // hint iterator then walks the row. For row 3, columns 2..4 with only (3,3) stored, it creates
    // (3,2) and (3,4), calls f on all three, and erases any that f leaves blank.
    for (int r = top; r <= bottom; ++r) {
        auto it = cells.lower_bound({r, left});
        for (int c = left; c <= right; ++c) {
            if (it == cells.end() || it->first.first != r || it->first.second != c)
                it = cells.emplace_hint(it, std::pair{r, c}, Cell{});
            f(r, c, it->second);
            // Erase returns the next cell, which keeps the iterator ready for the next column
            // without another search.
            it = isBlank(it->second) ? cells.erase(it) : std::next(it);
        }
    }
}

// Runs write on cell; true when it changed the cell's value (its type included), formula or style.
template <class F>
bool changes(Cell& cell, F&& write)
{
    // The writes set the value without reading the one they replace.
    const QVariant value = std::exchange(cell.value, QVariant());
    // The old value was moved out above, so the write starts from an invalid value and cannot read
    // it; a cell that had a formula always counts as changed, because every write clears it.
    const int style = cell.style;
    const bool formula = !cell.formula.isEmpty();
    write();
    // The type is compared too, so the number 1 replacing the text "1" counts as a change even
    // where the two variants compare equal.
    return formula || style != cell.style || value.typeId() != cell.value.typeId() || value != cell.value;
}

// The stored cells of the area only.
template <class F>
void forStoredCells(Cells& cells, int top, int left, int bottom, int right, F&& f)
{
    // When the area has more rows than the map has cells, one pass over the whole map is cheaper
    // than a lookup per row. A whole column over a sheet with ten stored cells takes ten steps
    // instead of one search for every row.
    if (qint64(bottom) - top + 1 > qint64(cells.size())) {
        for (auto it = cells.begin(); it != cells.end();) {
            const auto [r, c] = it->first;
            if (r >= top && r <= bottom && c >= left && c <= right) {
                f(r, c, it->second);
                if (isBlank(it->second)) {
                    it = cells.erase(it);
                    continue;
                }
            }
            ++it;
        }
        return;
    }
    for (int r = top; r <= bottom; ++r) {
        for (auto it = cells.lower_bound({r, left}); it != cells.end() && it->first.first == r && it->first.second <= right;) {
            f(r, it->first.second, it->second);
            it = isBlank(it->second) ? cells.erase(it) : std::next(it);
        }
    }
}

Error badArea(const QString& what)
{
    // Every area fault is raised as Error 1004 with its fixed message and the detail appended in
    // brackets.
    return Error(1004, QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。 (%1)").arg(what));
}

}  // namespace

Workbook& Range::workbook() const
{
    return sheet_->parent();
}

Application& Range::application() const
{
    return sheet_->parent().application();
}

QRect Range::area() const
{
    // QRect takes x (column) and y (row) first, then width and height.
    return QRect(left_, top_, columnCount(), rowCount());
}

void Range::written(bool values) const
{
    // Tells the workbook that the area was written; values says whether cell values took part, as
    // opposed to styles only.
    sheet_->book_->cellsWritten(*sheet_, area(), values);
}

// A write that changed nothing is no change for what reads the workbook; it is a write all the same.
void Range::wrote(bool changed, bool values) const
{
    // The sheet hears of the area only when changed is true; the workbook hears of every write.
    if (changed)
        sheet_->changed(area());
    written(values);
}

// A date written into a General cell takes a date format, as it does when typed, so that it
// shows and is stored as a date.
void Range::giveDateFormat(Cell& cell) const
{
    // Only QDate and QDateTime values qualify; other values and any non-General format keep their
    // style.
    const int type = cell.value.typeId();
    if (type != QMetaType::QDate && type != QMetaType::QDateTime)
        return;
    Workbook& book = *sheet_->book_;
    CellStyle style = book.data_.styles[size_t(cell.style)];
    if (style.numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) != 0)
        return;
    // A time of exactly midnight counts as a plain date: 09:30 gives "yyyy/m/d h:mm", 00:00 gives
    // "yyyy/m/d".
    const bool withTime = type == QMetaType::QDateTime && cell.value.toDateTime().time() != QTime(0, 0);
    style.numberFormat = withTime ? QStringLiteral("yyyy/m/d h:mm") : QStringLiteral("yyyy/m/d");
    // The changed copy is interned, so cells with the same resulting style share one index.
    cell.style = book.internStyle(style);
}

bool Range::wholeLines() const
{
    // True for whole rows, whole columns, or any area over kMaxBlockCells (1,048,576) cells; such
    // areas are handled through stored cells only.
    return (top_ == 1 && bottom_ == kMaxRows) || (left_ == 1 && right_ == kMaxColumns) || count() > kMaxBlockCells;
}

void Range::checkBlockSize() const
{
    if (count() > kMaxBlockCells)
        throw badArea(QStringLiteral("range %1 is too large to handle cell by cell").arg(address()));
}

Range Range::cells(int i, int j) const
{
    // i and j are 1-based and relative to the top-left cell, so cells(1, 1) is the top-left cell
    // itself.
    const int r = top_ + i - 1, c = left_ + j - 1;
    sheet_->checkCell(r, c);
    return Range(sheet_, r, c, r, c);
}

Range Range::offset(int rows, int columns) const
{
    // Both corners are checked, so a shift that pushes any part of the area off the sheet fails
    // before a Range is built.
    sheet_->checkCell(top_ + rows, left_ + columns);
    sheet_->checkCell(bottom_ + rows, right_ + columns);
    return Range(sheet_, top_ + rows, left_ + columns, bottom_ + rows, right_ + columns);
}

Range Range::resize(int rows, int columns) const
{
    // The new area keeps the top-left corner; only its far corner is checked against the sheet.
    if (rows < 1 || columns < 1)
        throw badArea(QStringLiteral("Resize(%1, %2)").arg(rows).arg(columns));
    sheet_->checkCell(top_ + rows - 1, left_ + columns - 1);
    return Range(sheet_, top_, left_, top_ + rows - 1, left_ + columns - 1);
}

QString Range::address() const
{
    return areaAddress(Area{top_, left_, bottom_, right_});
}

QString Range::name() const
{
    const Area mine{top_, left_, bottom_, right_};
    const QString sheetName = sheet_->name();
    QString workbookLevel;
    // A name whose reference carries no sheet is taken as meaning this sheet only when the name
    // itself is local to this sheet.
    for (const DefinedName& d : sheet_->book_->data_.names) {
        const SheetRef ref = splitSheetRef(d.refersTo);
        const bool here = ref.sheet.isEmpty() ? d.sheet == sheet_->index_
                                              : ref.sheet.compare(sheetName, Qt::CaseInsensitive) == 0;
        if (!here || parseArea(ref.rest) != mine)
            continue;
        // A name local to this sheet wins at once; otherwise the first workbook-level name (sheet
        // -1) for the same area is kept, and no match at all raises Error 1004.
        if (d.sheet == sheet_->index_)
            return d.name;
        if (d.sheet == -1 && workbookLevel.isEmpty())
            workbookLevel = d.name;
    }
    if (workbookLevel.isEmpty())
        throw badArea(QStringLiteral("no name refers to %1").arg(address()));
    return workbookLevel;
}

void Range::setName(const QString& name) const
{
    sheet_->book_->defineName(name, *this);
}

QVariant Range::value() const
{
    // A single cell returns its value directly; larger areas return a Block wrapped in a QVariant.
    if (count() == 1)
        return sheet_->valueAt(top_, left_);
    return QVariant::fromValue(block());
}

Block Range::block() const
{
    checkBlockSize();
    // Formulas are brought up to date before values are read, so the block holds current results.
    sheet_->book_->ensureCalculated();
    Block b(rowCount(), columnCount());
    const Cells& cells = sheet_->view().cells;
    // Only stored cells are copied into the block; positions without a cell keep the Block's
    // default entries.
    for (int r = top_; r <= bottom_; ++r)
        for (auto it = cells.lower_bound({r, left_}); it != cells.end() && it->first.first == r && it->first.second <= right_; ++it)
            b(r - top_ + 1, it->first.second - left_ + 1) = it->second.value;
    return b;
}

void Range::setValue(const QVariant& value) const
{
    // A Block goes to setBlock; a list or string list becomes a one-row block and is spread the
    // same way.
    if (value.typeId() == qMetaTypeId<Block>()) {
        setBlock(*static_cast<const Block*>(value.constData()));
        return;
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        Block row(1, int(list.size()));
        for (int j = 0; j < int(list.size()); ++j)
            row(1, j + 1) = list[j];
        setBlock(row);
        return;
    }
    const QVariant typed = cellValue(value);
    // An empty value on whole lines clears through the stored cells, so clearing a column creates
    // no cells.
    if (!typed.isValid() && wholeLines()) {
        clearContents();
        return;
    }
    checkBlockSize();
    // Each value is converted twice up front: as typed for ordinary cells and as text for cells
    // whose format is "@".
    const QVariant asText = cellValue(value, true);
    const auto text = textStyles(sheet_->book_->data_.styles);
    bool changed = false;
    forEveryCell(sheet_->writable().cells, top_, left_, bottom_, right_,
                 [&](int, int, Cell& cell) { changed |= putValue(cell, text, typed, asText); });
    wrote(changed, true);
}

bool Range::putValue(Cell& cell, const std::vector<char>& textStyles, const QVariant& typed,
                     const QVariant& asText) const
{
    return changes(cell, [&] {
        // The cell's style decides which conversion it gets, and any formula is dropped.
        cell.value = isText(textStyles, cell.style) ? asText : typed;
        cell.formula.clear();
        giveDateFormat(cell);
    });
}

void Range::setBlock(const Block& block) const
{
    checkBlockSize();
    // An empty array raises Error 13 before any cell is touched.
    if (block.rows() < 1 || block.columns() < 1)
        throw Error(13, QStringLiteral("型が一致しません。 (Type mismatch: an empty array)"));
    const int br = block.rows(), bc = block.columns();
    // Converted first, so that a value no cell can hold changes nothing.
    std::vector<QVariant> typed(size_t(br) * bc);
    for (int i = 1; i <= br; ++i)
        for (int j = 1; j <= bc; ++j)
            typed[size_t(i - 1) * bc + (j - 1)] = cellValue(block(i, j));
    const QVariant notAvailable = QStringLiteral("#N/A");
    const bool fits = br == rowCount() && bc == columnCount();
    const auto text = textStyles(sheet_->book_->data_.styles);
    bool changed = false;
    forEveryCell(sheet_->writable().cells, top_, left_, bottom_, right_, [&](int r, int c, Cell& cell) {
        int i = r - top_ + 1, j = c - left_ + 1;
        // A single value fills the whole range; a one-row block repeats down every row, and a
        // one-column block across every column. A 1x3 block in a 2x4 range gives each row the
        // three values and #N/A in column 4.
        if (br == 1 && bc == 1)
            i = j = 1;
        else if (br == 1 && j <= bc)
            i = 1;
        else if (bc == 1 && i <= br)
            j = 1;
        changed |= changes(cell, [&] {
            cell.formula.clear();
            // Cells beyond the block's size receive the text "#N/A", as when a 2x2 block goes into
            // a 3x3 range.
            if (i > br || j > bc) {
                cell.value = notAvailable;
            } else if (isText(text, cell.style)) {
                // Text-format cells convert the original block entry as text, not the typed
                // conversion made beforehand.
                cell.value = cellValue(block(i, j), true);
            } else {
                // Each converted value goes to one cell only when the block fits the range.
                QVariant& value = typed[size_t(i - 1) * bc + (j - 1)];
                // When the block fits, each typed entry is read by exactly one cell and may be
                // moved; otherwise it is copied, since repeated rows or columns read it again.
                cell.value = fits ? std::move(value) : value;
                giveDateFormat(cell);
            }
        });
    });
    wrote(changed, true);
}

void Range::setCells(const std::vector<CellValue>& values) const
{
    // The bounding box of the written cells starts inverted and shrinks to fit them. For a range
    // at B2 given (2,3) and (4,1), it becomes rows 3..5, columns 2..4.
    int top = bottom_ + 1, bottom = 0, left = right_ + 1, right = 0;
    std::vector<std::pair<QVariant, QVariant>> typed;   // as a value and as a text
    typed.reserve(values.size());
    for (const CellValue& v : values) {
        // Every position is checked, and every value converted, before any cell is written, so one
        // bad entry leaves the sheet unchanged.
        if (v.row < 1 || v.column < 1 || v.row > rowCount() || v.column > columnCount())
            throw badArea(QStringLiteral("cell %1, %2 lies outside %3").arg(v.row).arg(v.column).arg(address()));
        typed.emplace_back(cellValue(v.value), cellValue(v.value, true));
        top = std::min(top, top_ + v.row - 1);
        bottom = std::max(bottom, top_ + v.row - 1);
        left = std::min(left, left_ + v.column - 1);
        right = std::max(right, left_ + v.column - 1);
    }
    // An empty list writes nothing and reports nothing.
    if (values.empty())
        return;
    const auto text = textStyles(sheet_->book_->data_.styles);
    bool changed = false;
    for (size_t k = 0; k < values.size(); ++k) {
        const int r = top_ + values[k].row - 1, c = left_ + values[k].column - 1;
        forEveryCell(sheet_->writable().cells, r, c, r, c,
                     [&](int, int, Cell& cell) { changed |= putValue(cell, text, typed[k].first, typed[k].second); });
    }
    // Only the bounding box of the written cells is reported, not the whole range.
    Range(sheet_, top, left, bottom, right).wrote(changed, true);
}

QString Range::text() const
{
    // Only the top-left cell's shown text is returned, whatever the size of the range.
    return sheet_->textAt(top_, left_);
}

QString Range::textBlock() const
{
    checkBlockSize();
    // Cells are joined by tabs and every row, the last included, ends with CR LF, so a 2x2 area
    // gives "a\tb\r\nc\td\r\n".
    QString out;
    for (int r = top_; r <= bottom_; ++r) {
        for (int c = left_; c <= right_; ++c) {
            if (c > left_)
                out += QLatin1Char('\t');
            out += sheet_->textAt(r, c);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

void Range::clearContents() const
{
    bool any = false;
    // Styles stay; a cell that had no style becomes blank and is erased from the map.
    forStoredCells(sheet_->writable().cells, top_, left_, bottom_, right_, [&](int, int, Cell& cell) {
        any = any || cell.value.isValid() || !cell.formula.isEmpty();
        cell.value = QVariant();
        cell.formula.clear();
    });
    // Nothing is reported when no cell held a value or formula.
    if (any)
        wrote(true, true);
}

void Range::copy() const
{
    checkBlockSize();
    // The snapshot is built apart and moved in at the end, so a failing read leaves the previous
    // copy in place.
    Application::Copied copied;
    copied.rows = rowCount();
    copied.columns = columnCount();
    // Values come from block(), so formulas are calculated and the copy keeps their results, not
    // the formulas.
    const Block values = block();
    copied.values.reserve(size_t(count()));
    copied.styles.reserve(size_t(count()));
    for (int r = top_; r <= bottom_; ++r) {
        for (int c = left_; c <= right_; ++c) {
            copied.values.push_back(values(r - top_ + 1, c - left_ + 1));
            // Styles are stored by value, so pasting into another workbook interns them there
            // instead of reusing indices.
            copied.styles.push_back(sheet_->styleAt(r, c));
        }
    }
    copied.text = textBlock();
    copied.active = true;
    application().copied_ = std::move(copied);
}

void Range::pasteSpecial(int pasteType) const
{
    // Only kPasteAll, kPasteValues and kPasteFormats are accepted.
    if (pasteType != kPasteAll && pasteType != kPasteValues && pasteType != kPasteFormats)
        throw badArea(QStringLiteral("PasteSpecial: paste type %1 is not supported").arg(pasteType));
    const Application::Copied& copied = application().copied_;
    if (!copied.active)
        throw badArea(QStringLiteral("PasteSpecial: nothing has been copied"));
    // The target takes the copied size from this range's top-left cell, whatever the size of this
    // range.
    const Range target = resize(copied.rows, copied.columns);
    const auto copiedValues = copied.values;   // the copy may come from the target itself
    const auto copiedStyles = copied.styles;
    Workbook& book = *sheet_->book_;
    forEveryCell(sheet_->sheet().cells, target.top_, target.left_, target.bottom_, target.right_,
                 [&](int r, int c, Cell& cell) {
                     // k indexes the copied values row by row; with 3 copied columns, target cell
                     // (row+1, left+2) reads entry 5.
                     const size_t k = size_t(r - target.top_) * copied.columns + (c - target.left_);
                     // Formats-only paste keeps the target's values and formulas; values-only
                     // paste keeps its styles.
                     if (pasteType != kPasteFormats) {
                         cell.value = copiedValues[k];
                         cell.formula.clear();
                     }
                     if (pasteType != kPasteValues)
                         cell.style = book.internStyle(copiedStyles[k]);
                 });
    // The sheet is not told of a change here; only the workbook is told of the write, with values
    // flagged unless formats alone were pasted.
    target.written(pasteType != kPasteFormats);
}

void Range::pasteText(const QString& text) const
{
    // Lines may end in LF or CR LF; the CR is stripped, and one trailing empty line, left by a
    // final line break, is dropped.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return;
    std::vector<QStringList> rows;
    int columns = 1;
    for (const QString& line : lines) {
        rows.push_back(line.split(QLatin1Char('\t')));
        // The block is as wide as the longest line; shorter lines leave their last entries at the
        // Block's default. "1\t2\r\n3\r\n" gives a 2x2 block.
        columns = std::max(columns, int(rows.back().size()));
    }
    Block block(int(rows.size()), columns);
    for (int i = 0; i < int(rows.size()); ++i)
        for (int j = 0; j < int(rows[size_t(i)].size()); ++j)
            block(i + 1, j + 1) = rows[size_t(i)][j];
    // The block is written from this range's top-left cell at its own size, not spread over this
    // range.
    resize(block.rows(), block.columns()).setBlock(block);
}

bool Range::replace(const QString& what, const QString& replacement) const
{
    const QVariant typed = cellValue(replacement);
    const QVariant asText = cellValue(replacement, true);
    const auto text = textStyles(sheet_->book_->data_.styles);
    bool any = false;
    // An empty search string fills every empty cell (no value and no formula) of the area with the
    // replacement; an empty replacement therefore has nothing to do.
    if (what.isEmpty()) {
        if (!typed.isValid())
            return true;
        checkBlockSize();
        forEveryCell(sheet_->sheet().cells, top_, left_, bottom_, right_, [&](int, int, Cell& cell) {
            if (cell.value.isValid() || !cell.formula.isEmpty())
                return;
            cell.value = isText(text, cell.style) ? asText : typed;
            giveDateFormat(cell);
            any = true;
        });
        if (any)
            written(true);
        return true;
    }
    // Otherwise only stored cells are searched, and a cell matches when its whole General-format
    // text equals what, ignoring case; parts of a text are not replaced.
    forStoredCells(sheet_->sheet().cells, top_, left_, bottom_, right_, [&](int, int, Cell& cell) {
        if (!cell.value.isValid() || formatValue(cell.value, QStringLiteral("General")).compare(what, Qt::CaseInsensitive) != 0)
            return;
        cell.value = isText(text, cell.style) ? asText : typed;
        cell.formula.clear();
        giveDateFormat(cell);
        any = true;
    });
    if (any)
        written(true);
    // Every path returns true, matched or not.
    return true;
}

void Range::changeStyle(const std::function<void(CellStyle&)>& change) const
{
    Workbook& book = *sheet_->book_;
    // Each distinct old style is changed and interned once, however many cells share it.
    std::map<int, int> done;   // old style -> new style, so each distinct style changes once
    bool changed = false;
    auto apply = [&](int, int, Cell& cell) {
        auto it = done.find(cell.style);
        if (it == done.end()) {
            CellStyle s = book.data_.styles[size_t(cell.style)];
            change(s);
            it = done.emplace(cell.style, book.internStyle(s)).first;
        }
        // changed records whether any cell's style index moved; interning an equal style yields
        // the same index.
        changed |= cell.style != it->second;
        cell.style = it->second;
    };
    SheetData& sheet = sheet_->writable();
    // Whole lines and oversized areas touch stored cells only, so formatting a whole column
    // creates no empty cells.
    if (wholeLines())
        forStoredCells(sheet.cells, top_, left_, bottom_, right_, apply);
    else
        forEveryCell(sheet.cells, top_, left_, bottom_, right_, apply);
    wrote(changed, false);
}

const CellStyle& Range::topLeftStyle() const
{
    return sheet_->styleAt(top_, left_);
}

void Range::borderAround(int lineStyle, int weight, int colorIndex, const QColor& color) const
{
    // An explicit colour wins, then a ColorIndex from 1 to 56, and black otherwise.
    const QColor c = color.isValid() ? color : colorIndex >= 1 && colorIndex <= 56 ? colorFromIndex(colorIndex) : QColor(Qt::black);
    // Each edge from kEdgeLeft through kEdgeRight gets the same line, style, weight and colour.
    for (int index = kEdgeLeft; index <= kEdgeRight; ++index)
        Border(*this, index).apply([&](BorderEdge& e) { e = BorderEdge{lineStyle, weight, c}; });
}

int Range::horizontalAlignment() const { return topLeftStyle().horizontalAlignment; }
QString Range::numberFormat() const { return topLeftStyle().numberFormat; }
CellStyle Range::style() const { return topLeftStyle(); }

void Range::setHorizontalAlignment(int alignment) const
{
    if (alignment != kAlignGeneral && alignment != kAlignLeft && alignment != kAlignCenter && alignment != kAlignRight)
        throw badArea(QStringLiteral("HorizontalAlignment %1").arg(alignment));
    changeStyle([&](CellStyle& s) { s.horizontalAlignment = alignment; });
}

void Range::setNumberFormat(const QString& format) const
{
    changeStyle([&](CellStyle& s) { s.numberFormat = format.isEmpty() ? QStringLiteral("General") : format; });
}

void Range::setLocked(bool locked) const
{
    changeStyle([&](CellStyle& s) { s.locked = locked; });
}

void Range::setStyle(const CellStyle& style) const
{
    changeStyle([&](CellStyle& s) { s = style; });
}

double Range::columnWidth() const
{
    return sheet_->columnWidth(left_);
}

void Range::setColumnWidth(double width) const
{
    for (int c = left_; c <= right_; ++c)
        sheet_->setColumnWidth(c, width);
}

double Range::rowHeight() const
{
    return sheet_->rowHeight(top_);
}

void Range::setRowHeight(double points) const
{
    for (int r = top_; r <= bottom_; ++r)
        sheet_->setRowHeight(r, points);
}

void Range::setHidden(bool hidden) const
{
    if (left_ == 1 && right_ == kMaxColumns) {
        for (int r = top_; r <= bottom_; ++r)
            sheet_->setRowHidden(r, hidden);
    } else if (top_ == 1 && bottom_ == kMaxRows) {
        for (int c = left_; c <= right_; ++c)
            sheet_->setColumnHidden(c, hidden);
    } else {
        throw badArea(QStringLiteral("Hidden applies to whole rows or columns, not %1").arg(address()));
    }
}

void Range::select() const
{
    sheet_->setSelection(*this);
}

void Range::forEachCell(const std::function<void(int row, int column, const Cell&)>& visit) const
{
    const Cells& cells = sheet_->view().cells;
    if (qint64(rowCount()) > qint64(cells.size())) {
        for (const auto& [key, cell] : cells)
            if (key.first >= top_ && key.first <= bottom_ && key.second >= left_ && key.second <= right_)
                visit(key.first, key.second, cell);
        return;
    }
    for (int r = top_; r <= bottom_; ++r)
        for (auto it = cells.lower_bound({r, left_}); it != cells.end() && it->first.first == r && it->first.second <= right_; ++it)
            visit(r, it->first.second, it->second);
}

// Interior, Font, Border

Interior::Interior(const Range& r) : r_(r) {}
// Getters report the top-left cell's style only, even for larger ranges.
QColor Interior::color() const { return r_.topLeftStyle().fill; }
void Interior::setColor(const QColor& color)
{
    r_.changeStyle([&](CellStyle& s) { s.fill = color; });
}
// A colour with no palette index is reported as kColorIndexNone for fills, but as
// kColorIndexAutomatic for fonts.
int Interior::colorIndex() const { return colorIndexOf(color(), kColorIndexNone); }
void Interior::setColorIndex(int index)
{
    // Accepted indexes are kColorIndexNone, kColorIndexAutomatic and 1 to 56; others raise Error
    // 1004.
    if (index != kColorIndexNone && index != kColorIndexAutomatic && (index < 1 || index > 56))
        throw badArea(QStringLiteral("ColorIndex %1").arg(index));
    setColor(colorFromIndex(index));
}

Font::Font(const Range& r) : r_(r) {}
QColor Font::color() const { return r_.topLeftStyle().fontColor; }
void Font::setColor(const QColor& color)
{
    r_.changeStyle([&](CellStyle& s) { s.fontColor = color; });
}
int Font::colorIndex() const { return colorIndexOf(color(), kColorIndexAutomatic); }
void Font::setColorIndex(int index)
{
    if (index != kColorIndexNone && index != kColorIndexAutomatic && (index < 1 || index > 56))
        throw badArea(QStringLiteral("ColorIndex %1").arg(index));
    setColor(colorFromIndex(index));
}
bool Font::bold() const { return r_.topLeftStyle().bold; }
void Font::setBold(bool bold)
{
    r_.changeStyle([&](CellStyle& s) { s.bold = bold; });
}
double Font::size() const { return r_.topLeftStyle().fontSize; }
QString Font::name() const { return r_.topLeftStyle().fontName; }
void Font::setName(const QString& family)
{
    r_.changeStyle([&](CellStyle& s) { s.fontName = family; });
}

Border::Border(const Range& r, int index) : r_(r), index_(index)
{
    // An index outside kDiagonalDown..kInsideHorizontal raises Error 9.
    if (index < kDiagonalDown || index > kInsideHorizontal)
        throw Error(9, QStringLiteral("インデックスが有効範囲にありません。 (Subscript out of range: Borders(%1))").arg(index));
}

BorderEdge Border::edge() const
{
    Worksheet& ws = r_.parent();
    switch (index_) {
    case kEdgeLeft: return r_.topLeftStyle().left;
    case kEdgeTop: return r_.topLeftStyle().top;
    // Bottom is read from the bottom-left cell and right from the top-right cell, where those
    // edges are stored.
    case kEdgeBottom: return ws.styleAt(r_.lastRow(), r_.column()).bottom;
    case kEdgeRight: return ws.styleAt(r_.row(), r_.lastColumn()).right;
    // Inside edges exist only with more than one column or row, and are read from the top-left
    // cell's right or bottom side.
    case kInsideVertical: return r_.columnCount() > 1 ? r_.topLeftStyle().right : BorderEdge{};
    case kInsideHorizontal: return r_.rowCount() > 1 ? r_.topLeftStyle().bottom : BorderEdge{};
    default: return BorderEdge{};
    }
}

// An edge between two cells belongs to both: the cell beside the range gets the same line on its
// facing side, so that either cell reads and draws it alike.
void Border::apply(const std::function<void(BorderEdge&)>& change)
{
    Worksheet* ws = &r_.parent();
    const int t = r_.row(), l = r_.column(), b = r_.lastRow(), rt = r_.lastColumn();
    auto edit = [&](int top, int left, int bottom, int right, BorderEdge CellStyle::*side) {
        // Areas that are empty or off the sheet are skipped: the left edge of column A has no
        // neighbour (column 0), and the inside vertical edge of one column has no cells.
        if (top > bottom || left > right || top < 1 || left < 1 || bottom > kMaxRows || right > kMaxColumns)
            return;
        // Each call goes through changeStyle, so style sharing and the write report work as for
        // any format change.
        Range(ws, top, left, bottom, right).changeStyle([&](CellStyle& s) { change(s.*side); });
    };
    switch (index_) {
    case kEdgeLeft:
        edit(t, l, b, l, &CellStyle::left);
        edit(t, l - 1, b, l - 1, &CellStyle::right);
        break;
    case kEdgeTop:
        edit(t, l, t, rt, &CellStyle::top);
        edit(t - 1, l, t - 1, rt, &CellStyle::bottom);
        break;
    case kEdgeBottom:
        edit(b, l, b, rt, &CellStyle::bottom);
        edit(b + 1, l, b + 1, rt, &CellStyle::top);
        break;
    case kEdgeRight:
        edit(t, rt, b, rt, &CellStyle::right);
        edit(t, rt + 1, b, rt + 1, &CellStyle::left);
        break;
    case kInsideVertical:
        edit(t, l, b, rt - 1, &CellStyle::right);
        edit(t, l + 1, b, rt, &CellStyle::left);
        break;
    case kInsideHorizontal:
        edit(t, l, b - 1, rt, &CellStyle::bottom);
        edit(t + 1, l, b, rt, &CellStyle::top);
        break;
    default:
        // Diagonal indexes are accepted but change nothing.
        break;   // diagonals: cells carry none
    }
}

int Border::lineStyle() const { return edge().lineStyle; }
void Border::setLineStyle(int style)
{
    apply([&](BorderEdge& e) {
        // kLineNone resets the whole edge, weight and colour included.
        if (style == kLineNone)
            e = BorderEdge{};
        else
            e.lineStyle = style;
    });
}
int Border::weight() const { return edge().weight; }
void Border::setWeight(int weight)
{
    apply([&](BorderEdge& e) {
        e.weight = weight;
        // Giving weight or colour to an edge with no line also turns it on as kContinuous, so the
        // setting shows.
        if (e.lineStyle == kLineNone)
            e.lineStyle = kContinuous;
    });
}
int Border::colorIndex() const
{
    const BorderEdge e = edge();
    // An edge with no line reports kColorIndexNone, whatever colour it keeps.
    return e.lineStyle == kLineNone ? kColorIndexNone : colorIndexOf(e.color, kColorIndexAutomatic);
}
void Border::setColorIndex(int index)
{
    if (index != kColorIndexNone && index != kColorIndexAutomatic && (index < 1 || index > 56))
        throw badArea(QStringLiteral("ColorIndex %1").arg(index));
    // kColorIndexNone removes the line; kColorIndexAutomatic draws it in black.
    if (index == kColorIndexNone) {
        setLineStyle(kLineNone);
        return;
    }
    setColor(index == kColorIndexAutomatic ? QColor(Qt::black) : colorFromIndex(index));
}
QColor Border::color() const { return edge().color; }
void Border::setColor(const QColor& color)
{
    apply([&](BorderEdge& e) {
        e.color = color.isValid() ? color : QColor(Qt::black);
        if (e.lineStyle == kLineNone)
            e.lineStyle = kContinuous;
    });
}

void Border::setThemeColor(int theme)
{
    // The default theme's colours in ThemeColor order (lt1, dk1, lt2, dk2, accents, links).
    static const QRgb kTheme[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                                  0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};
    // The theme number is 1-based into the table; outside it raises Error 1004.
    if (theme < 1 || theme > int(std::size(kTheme)))
        throw badArea(QStringLiteral("ThemeColor %1").arg(theme));
    setColor(QColor(kTheme[theme - 1]));
}

void Border::setTintAndShade(double tint)
{
    if (tint < -1 || tint > 1)
        throw badArea(QStringLiteral("TintAndShade %1").arg(tint));
    apply([&](BorderEdge& e) {
        const QColor c = e.color.isValid() ? e.color : QColor(Qt::black);
        const double l = c.lightnessF();
        // Negative tint darkens toward 0, positive lightens toward 1: lightness 0.5 with tint
        // -0.25 gives 0.375, with tint 0.5 gives 0.75. Each call works on the current colour, so
        // repeated calls compound.
        const double shaded = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
        e.color = QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), std::clamp(shaded, 0.0, 1.0));
        if (e.lineStyle == kLineNone)
            e.lineStyle = kContinuous;
    });
}

}  // namespace xl

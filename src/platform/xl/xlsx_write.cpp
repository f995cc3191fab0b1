// Writing the workbook file. The XML is produced as text (no document tree): the sheets of a
// roster workbook hold tens of thousands of cells and this keeps saving in milliseconds.
#include "platform/os/save_file.h"
#include "platform/xl/error.h"
#include "platform/xl/xlsx.h"
#include "xlsx_format.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <string>
#include <zip.h>

namespace xl {

namespace {

using namespace xlsx;

// Every part begins with this declaration; sheetXml, StyleTable::xml, SharedStrings::xml and each
// part built in writeWorkbookFile start their text from it.
const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Relationship types are this prefix with a short name appended, such as "worksheet", "styles" or
// "officeDocument".
const char* const kRelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Every failure while saving comes out as this error, with the path shown in the platform's own
// separators and the reason after it.
Error writeError(const QString& path, const QString& problem)
{
    return Error(1004, QStringLiteral("'%1' に保存できません: %2").arg(QDir::toNativeSeparators(path), problem));
}

// Dates, date-times and times are all written as serial numbers, so appendCell treats the three
// the same way.
bool isDateValue(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Only these numeric types are written as numbers; any other type that is not a bool, date or null
// falls through to text in appendCell.
bool isNumberValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The stylesheet: fonts, fills, borders and number formats shared between cell formats.
class StyleTable {
public:
    // styles_ is kept by reference, so the style list passed in must outlive this table. One xf is
    // made per book style in the loop below, so a cell's style index is also its index in cellXfs;
    // the variants made later are appended after these.
    explicit StyleTable(const std::vector<CellStyle>& styles) : styles_(styles)
    {
        // Font 0 is the workbook's default font; fills 0 and 1 are reserved by the format.
        fontId(CellStyle{});
        // The two reserved fills are stored and entered in fillIds_ by hand, so that intern keeps
        // handing out ids equal to positions in fills_.
        fills_.emplace_back("<fill><patternFill patternType=\"none\"/></fill>");
        fills_.emplace_back("<fill><patternFill patternType=\"gray125\"/></fill>");
        fillIds_[fills_[0]] = 0;
        fillIds_[fills_[1]] = 1;
        borderId(CellStyle{});
        for (const CellStyle& s : styles_)
            xfs_.push_back(xf(s));
    }

    // The cell format for a date written into a cell whose format shows no date: the same
    // format with a date number format, so the value reads back as a date.
    int dateVariant(int style, bool withTime)
    {
        // Cached per style and per date-or-date-time choice, so each pair adds at most one cell
        // format however many cells use it.
        const auto key = std::make_pair(style, withTime);
        auto it = dateVariants_.find(key);
        if (it != dateVariants_.end())
            return it->second;
        // The copy keeps font, fill, borders and alignment; only the number format changes.
        CellStyle s = styles_[size_t(style)];
        s.numberFormat = withTime ? QStringLiteral("yyyy/m/d h:mm") : QStringLiteral("yyyy/m/d");
        xfs_.push_back(xf(s));
        const int id = int(xfs_.size()) - 1;
        dateVariants_[key] = id;
        return id;
    }

    // The cell format for a truth value in a General cell: the same with the boolean format.
    int booleanVariant(int style)
    {
        // Any style that is not General keeps its own format: a builtin id other than 0, or a
        // custom code (which gives a negative id, as numFmtId shows), returns the style unchanged.
        if (builtinNumberFormatId(styles_[size_t(style)].numberFormat) != 0)
            return style;
        // The 0 is a placeholder; it is replaced with the new format's index only the first time
        // this style is seen.
        auto [it, inserted] = booleanVariants_.try_emplace(style, 0);
        if (inserted) {
            CellStyle s = styles_[size_t(style)];
            s.numberFormat = kBooleanFormat;
            xfs_.push_back(xf(s));
            it->second = int(xfs_.size()) - 1;
        }
        return it->second;
    }

    // Counted after every sheet is written, since the date and boolean variants add formats while
    // cells are appended.
    size_t cellFormats() const { return xfs_.size(); }

    std::string xml() const
    {
        std::string o = kXmlHead;
        o += "<styleSheet xmlns=\"";
        o += kMainNs;
        o += "\">";
        // The numFmts element is left out when every format in use is builtin.
        if (!customFormats_.empty()) {
            o += "<numFmts count=\"";
            appendInt(o, qint64(customFormats_.size()));
            o += "\">";
            for (const auto& [id, code] : customFormats_) {
                o += "<numFmt numFmtId=\"";
                appendInt(o, id);
                o += "\" formatCode=\"";
                o += escapeText(code, true);
                o += "\"/>";
            }
            o += "</numFmts>";
        }
        appendList(o, "fonts", fonts_);
        appendList(o, "fills", fills_);
        appendList(o, "borders", borders_);
        // A single base format, which every xf points to through xfId 0.
        o += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
        appendList(o, "cellXfs", xfs_);
        o += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
        o += "</styleSheet>";
        return o;
    }

private:
    static void appendList(std::string& o, const char* tag, const std::vector<std::string>& items)
    {
        o += '<';
        o += tag;
        o += " count=\"";
        appendInt(o, qint64(items.size()));
        o += "\">";
        for (const auto& s : items)
            o += s;
        o += "</";
        o += tag;
        o += '>';
    }

    // Identical XML text gets one entry: the first occurrence takes the list's current size as its
    // id and is appended, and a repeat returns that same id.
    static int intern(std::map<std::string, int>& ids, std::vector<std::string>& list, std::string item)
    {
        auto [it, inserted] = ids.try_emplace(item, int(list.size()));
        if (inserted)
            list.push_back(std::move(item));
        return it->second;
    }

    // A style with no font name takes the default name, so an empty name and the default name
    // share one font entry.
    int fontId(const CellStyle& s)
    {
        std::string f = "<font>";
        if (s.bold)
            f += "<b/>";
        f += "<sz val=\"";
        appendNumber(f, s.fontSize);
        f += "\"/>";
        if (s.fontColor.isValid()) {
            f += "<color rgb=\"";
            f += argbHex(s.fontColor);
            f += "\"/>";
        }
        const QString& name = s.fontName.isEmpty() ? kDefaultFontName : s.fontName;
        f += "<name val=\"";
        f += escapeText(name, true);
        // The Japanese character set tells other programs to draw the default font's texts with
        // Japanese glyphs even where they substitute another face for it.
        f += name == kDefaultFontName ? "\"/><family val=\"2\"/><charset val=\"128\"/></font>" : "\"/><family val=\"2\"/></font>";
        return intern(fontIds_, fonts_, std::move(f));
    }

    int fillId(const CellStyle& s)
    {
        // No fill colour means the reserved "none" fill.
        if (!s.fill.isValid())
            return 0;
        std::string f = "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"";
        f += argbHex(s.fill);
        f += "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
        return intern(fillIds_, fills_, std::move(f));
    }

    // An edge with no style is written empty; an edge with a style but no valid colour is drawn
    // black.
    static void appendEdge(std::string& b, const char* tag, const BorderEdge& e)
    {
        b += '<';
        b += tag;
        if (const char* style = borderStyleName(e)) {
            b += " style=\"";
            b += style;
            b += "\"><color rgb=\"";
            b += argbHex(e.color.isValid() ? e.color : QColor(Qt::black));
            b += "\"/></";
            b += tag;
            b += '>';
        } else {
            b += "/>";
        }
    }

    int borderId(const CellStyle& s)
    {
        std::string b = "<border>";
        appendEdge(b, "left", s.left);
        appendEdge(b, "right", s.right);
        appendEdge(b, "top", s.top);
        appendEdge(b, "bottom", s.bottom);
        b += "<diagonal/></border>";
        return intern(borderIds_, borders_, std::move(b));
    }

    // Custom codes take ids 164, 165 and so on in the order they are first met, and each code is
    // listed once in customFormats_ for the numFmts element.
    int numFmtId(const QString& code)
    {
        const int builtin = builtinNumberFormatId(code);
        if (builtin >= 0)
            return builtin;
        auto [it, inserted] = customIds_.try_emplace(code, 164 + int(customIds_.size()));
        if (inserted)
            customFormats_.emplace_back(it->second, code);
        return it->second;
    }

    // Building an xf registers its number format, font, fill and border first, so those lists hold
    // every entry the xf refers to.
    std::string xf(const CellStyle& s)
    {
        std::string x = "<xf numFmtId=\"";
        appendInt(x, numFmtId(s.numberFormat));
        x += "\" fontId=\"";
        appendInt(x, fontId(s));
        x += "\" fillId=\"";
        appendInt(x, fillId(s));
        x += "\" borderId=\"";
        appendInt(x, borderId(s));
        x += "\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"";
        const char* h = horizontalName(s.horizontalAlignment);
        const char* v = verticalName(s.verticalAlignment);
        const bool aligned = h || v || s.wrapText;
        if (aligned)
            x += " applyAlignment=\"1\"";
        if (!s.locked)
            x += " applyProtection=\"1\"";
        // With no alignment and the default locked state there are no child elements, so the xf
        // closes on itself.
        if (!aligned && s.locked) {
            x += "/>";
            return x;
        }
        x += '>';
        if (aligned) {
            x += "<alignment";
            if (h) {
                x += " horizontal=\"";
                x += h;
                x += '"';
            }
            if (v) {
                x += " vertical=\"";
                x += v;
                x += '"';
            }
            if (s.wrapText)
                x += " wrapText=\"1\"";
            x += "/>";
        }
        // Cells are locked unless this element says otherwise, so only unlocked styles write it.
        if (!s.locked)
            x += "<protection locked=\"0\"/>";
        x += "</xf>";
        return x;
    }

    const std::vector<CellStyle>& styles_;
    // fonts_, fills_ and borders_ hold the XML of each entry in id order; xfs_ holds one entry per
    // cell format, the book's styles first.
    std::vector<std::string> fonts_, fills_, borders_, xfs_;
    std::map<std::string, int> fontIds_, fillIds_, borderIds_;
    std::map<QString, int> customIds_;
    std::vector<std::pair<int, QString>> customFormats_;
    // Keys are the book style index and whether a time part is shown; the value is the added cell
    // format's index.
    std::map<std::pair<int, bool>, int> dateVariants_;
    std::map<int, int> booleanVariants_;
};

// Collects the distinct texts of string cells; index returns a text's position in the shared
// string list, in order of first use.
class SharedStrings {
public:
    int index(const QString& s)
    {
        // Counts every use, duplicates included, for the count attribute; uniqueCount is the
        // number of distinct texts.
        ++count_;
        // Cells read from one shared string share its text: found by where it is, a long text is
        // not hashed again for every cell (the book stays unchanged while it is written).
        const std::pair<const QChar*, qsizetype> where{s.constData(), s.size()};
        const auto known = byData_.find(where);
        if (known != byData_.end())
            return known->second;
        // A new text reached through other storage still finds its earlier index by value here.
        auto [it, inserted] = ids_.try_emplace(s, int(order_.size()));
        if (inserted)
            order_.push_back(s);
        byData_.emplace(where, it->second);
        return it->second;
    }

    std::string xml() const
    {
        std::string o = kXmlHead;
        o += "<sst xmlns=\"";
        o += kMainNs;
        o += "\" count=\"";
        appendInt(o, count_);
        o += "\" uniqueCount=\"";
        appendInt(o, qint64(order_.size()));
        o += "\">";
        for (const QString& s : order_) {
            // Leading or trailing white space and line breaks are marked to be kept, so readers do
            // not trim or fold them; an empty text needs no mark.
            const bool preserve = !s.isEmpty() && (s.front().isSpace() || s.back().isSpace() || s.contains(QLatin1Char('\n')));
            o += preserve ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            o += escapeText(s);
            o += "</t></si>";
        }
        o += "</sst>";
        return o;
    }

private:
    std::unordered_map<QString, int> ids_;
    // The pointers are only compared, never read through; this relies on the book's strings
    // staying alive and unchanged during the save.
    std::map<std::pair<const QChar*, qsizetype>, int> byData_;
    std::vector<QString> order_;
    qint64 count_ = 0;
};

// dateStyles is indexed by the book's style index and tells whether that style already shows
// dates; cell.style must be a valid index into the book's styles.
void appendCell(std::string& o, int row, int column, const Cell& cell, StyleTable& styles,
                SharedStrings& strings, const std::vector<bool>& dateStyles)
{
    const QVariant& v = cell.value;
    int style = cell.style;
    // A QDateTime or QTime with a fractional serial gets the date-and-time format; a QDate, or a
    // date-time at exactly midnight (serial with no fraction), gets the date-only one.
    if (isDateValue(v) && !dateStyles[size_t(style)])
        style = styles.dateVariant(style, v.typeId() != QMetaType::QDate && std::fmod(dateToSerial(v), 1.0) != 0);
    else if (v.typeId() == QMetaType::Bool)
        style = styles.booleanVariant(style);

    o += "<c r=\"";
    o += columnLetters(column);
    appendInt(o, row);
    o += '"';
    // Style 0 is the default cell format, so its attribute is left out.
    if (style != 0) {
        o += " s=\"";
        appendInt(o, style);
        o += '"';
    }
    std::string value;
    const char* type = nullptr;
    const bool formula = !cell.formula.isEmpty();
    // No value and no formula gives a self-closing cell that keeps only its format.
    if (!v.isValid() || v.isNull()) {
        // formatted empty cell, or a formula without a cached value
    } else if (v.typeId() == QMetaType::Bool) {
        type = "b";
        value = v.toBool() ? "1" : "0";
    } else if (isNumberValue(v)) {
        const double d = v.toDouble();
        // Infinities and NaN cannot be written as numbers, so the cell becomes an error value
        // instead.
        if (std::isfinite(d)) {
            appendNumber(value, d);
        } else {
            type = "e";
            value = "#NUM!";
        }
    } else if (isDateValue(v)) {
        appendNumber(value, dateToSerial(v));
    } else if (formula) {
        type = "str";
        value = escapeText(v.toString());
    } else {
        type = "s";
        appendInt(value, strings.index(v.toString()));
    }
    if (type) {
        o += " t=\"";
        o += type;
        o += '"';
    }
    // A cell with neither a formula nor a value to show closes on itself.
    if (!formula && value.empty() && !type) {
        o += "/>";
        return;
    }
    o += '>';
    if (formula) {
        o += "<f>";
        QStringView f(cell.formula);
        // The file stores formulas without the leading equals sign.
        if (f.startsWith(QLatin1Char('=')))
            f = f.mid(1);
        o += escapeText(f.toString());
        o += "</f>";
    }
    // A bool gives "0" or "1", and an error "#NUM!", so a typed cell always writes its value.
    if (!value.empty() || type) {
        o += "<v>";
        o += value;
        o += "</v>";
    }
    o += "</c>";
}

void appendPageSetup(std::string& o, const PageSetup& p)
{
    // A page setup equal to the default writes nothing.
    if (p == PageSetup{})
        return;
    o += "<pageSetup";
    if (p.paperSize > 0) {
        o += " paperSize=\"";
        appendInt(o, p.paperSize);
        o += '"';
    }
    // A zoom of 0 is the fit-to-page case, which sheetXml marks instead, and 100 is the usual
    // scale, so neither writes a scale.
    if (p.zoom != 0 && p.zoom != 100) {
        o += " scale=\"";
        appendInt(o, p.zoom);
        o += '"';
    }
    for (const auto& [attribute, pages] : {std::pair{" fitToWidth=\"", p.fitToPagesWide}, std::pair{" fitToHeight=\"", p.fitToPagesTall}}) {
        // One page in a direction is left out; any other count, 0 included, is written.
        if (pages != 1) {
            o += attribute;
            appendInt(o, pages);
            o += '"';
        }
    }
    // An orientation of 2 is landscape; every other value is written as portrait.
    o += p.orientation == 2 ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";
}

void appendDimension(std::string& o, const SheetData& sheet)
{
    if (sheet.cells.empty())
        return;
    // Minima start at the sheet limits and maxima at 1, so the scan narrows them to the used
    // range. For example, cells in rows 2 and 5 and columns 1 and 3 give a range from column 1,
    // row 2 to column 3, row 5.
    int minR = kMaxRows, maxR = 1, minC = kMaxColumns, maxC = 1;
    for (const auto& [key, cell] : sheet.cells) {
        minR = std::min(minR, key.first);
        maxR = std::max(maxR, key.first);
        minC = std::min(minC, key.second);
        maxC = std::max(maxC, key.second);
    }
    o += "<dimension ref=\"";
    o += columnLetters(minC);
    appendInt(o, minR);
    o += ':';
    o += columnLetters(maxC);
    appendInt(o, maxR);
    o += "\"/>";
}

void appendSheetView(std::string& o, const SheetData& sheet, bool active)
{
    o += "<sheetViews><sheetView workbookViewId=\"0\"";
    if (active)
        o += " tabSelected=\"1\"";
    if (sheet.zoom != 100) {
        o += " zoomScale=\"";
        // Values outside 10 to 400 are clamped to that range before being written.
        appendInt(o, std::clamp(sheet.zoom, 10, 400));
        o += '"';
    }
    o += '>';
    // Freezing is limited to one less than the sheet size, so at least one row and one column stay
    // unfrozen.
    const int fr = std::clamp(sheet.frozenRows, 0, kMaxRows - 1);
    const int fc = std::clamp(sheet.frozenColumns, 0, kMaxColumns - 1);
    if (fr > 0 || fc > 0) {
        o += "<pane";
        if (fc > 0) {
            o += " xSplit=\"";
            appendInt(o, fc);
            o += '"';
        }
        if (fr > 0) {
            o += " ySplit=\"";
            appendInt(o, fr);
            o += '"';
        }
        // The first cell below and right of the frozen part. For example, 2 frozen rows and 1
        // frozen column give xSplit 1, ySplit 2, topLeftCell at column 2, row 3, and the
        // bottomRight pane.
        o += " topLeftCell=\"";
        o += columnLetters(fc + 1);
        appendInt(o, fr + 1);
        o += "\" activePane=\"";
        o += fr > 0 && fc > 0 ? "bottomRight" : fr > 0 ? "bottomLeft" : "topRight";
        o += "\" state=\"frozen\"/>";
    }
    o += "</sheetView></sheetViews>";
}

// Columns: runs of neighbours with the same width and visibility become one entry.
void appendColumns(std::string& o, const SheetData& sheet)
{
    // Only columns with a width of their own or hidden ones are written; the std::set sorts them
    // so neighbours are adjacent.
    std::set<int> colSet;
    for (const auto& [c, w] : sheet.columnWidths)
        colSet.insert(c);
    colSet.insert(sheet.hiddenColumns.begin(), sheet.hiddenColumns.end());
    if (colSet.empty())
        return;
    const std::set<int> hidden(sheet.hiddenColumns.begin(), sheet.hiddenColumns.end());
    struct ColRun {
        int min, max;
        std::optional<double> width;
        bool hidden;
    };
    std::vector<ColRun> runs;
    // For example, columns 2, 3 and 4 with width 12 and a hidden column 5 with no width give two
    // entries, 2 to 4 and 5 to 5.
    for (int c : colSet) {
        // Columns outside the sheet limits are dropped.
        if (c < 1 || c > kMaxColumns)
            continue;
        const auto w = sheet.columnWidths.find(c);
        std::optional<double> width;
        if (w != sheet.columnWidths.end())
            width = w->second;
        const bool h = hidden.count(c) > 0;
        if (!runs.empty() && runs.back().max == c - 1 && runs.back().width == width && runs.back().hidden == h)
            runs.back().max = c;
        else
            runs.push_back({c, c, width, h});
    }
    o += "<cols>";
    for (const ColRun& r : runs) {
        o += "<col min=\"";
        appendInt(o, r.min);
        o += "\" max=\"";
        appendInt(o, r.max);
        o += "\" width=\"";
        // A run with no width of its own, one that is only hidden, gets the sheet's default width
        // and no customWidth mark.
        appendNumber(o, columnWidthToFile(r.width.value_or(sheet.defaultColumnWidth)));
        o += '"';
        if (r.width)
            o += " customWidth=\"1\"";
        if (r.hidden)
            o += " hidden=\"1\"";
        o += "/>";
    }
    o += "</cols>";
}

// Rows with cells, a height of their own or hidden, in order.
void appendSheetData(std::string& o, const SheetData& sheet, StyleTable& styles, SharedStrings& strings,
                     const std::vector<bool>& dateStyles)
{
    // Rows that have no cells but do have a height or are hidden still need a row element.
    std::set<int> extraRows;
    for (const auto& [r, h] : sheet.rowHeights)
        extraRows.insert(r);
    extraRows.insert(sheet.hiddenRows.begin(), sheet.hiddenRows.end());
    const std::set<int> hiddenRows(sheet.hiddenRows.begin(), sheet.hiddenRows.end());
    o += "<sheetData>";
    auto cellIt = sheet.cells.begin();
    auto extraIt = extraRows.begin();
    // Merges the sorted row numbers of the extra rows with the cells, taking the lower row each
    // time; this relies on sheet.cells iterating in row order with each row's cells together.
    while (cellIt != sheet.cells.end() || extraIt != extraRows.end()) {
        int row;
        if (cellIt == sheet.cells.end())
            row = *extraIt;
        else if (extraIt == extraRows.end())
            row = cellIt->first.first;
        else
            row = std::min(*extraIt, cellIt->first.first);
        // Only advanced when it matches, so an extra row above the current cell row waits for its
        // turn.
        if (extraIt != extraRows.end() && *extraIt == row)
            ++extraIt;
        // A row outside the sheet limits is skipped with all its cells.
        if (row < 1 || row > kMaxRows) {
            while (cellIt != sheet.cells.end() && cellIt->first.first == row)
                ++cellIt;
            continue;
        }
        o += "<row r=\"";
        appendInt(o, row);
        o += '"';
        const auto h = sheet.rowHeights.find(row);
        if (h != sheet.rowHeights.end()) {
            o += " ht=\"";
            appendNumber(o, h->second);
            o += "\" customHeight=\"1\"";
        }
        if (hiddenRows.count(row))
            o += " hidden=\"1\"";
        bool any = false;
        for (; cellIt != sheet.cells.end() && cellIt->first.first == row; ++cellIt) {
            const int c = cellIt->first.second;
            // Cells outside the column limits are dropped; the row is opened on its first kept
            // cell.
            if (c < 1 || c > kMaxColumns)
                continue;
            if (!any)
                o += '>';
            any = true;
            appendCell(o, row, c, cellIt->second, styles, strings, dateStyles);
        }
        // A row with only a height or hidden mark, or whose cells were all dropped, closes on
        // itself.
        o += any ? "</row>" : "/>";
    }
    o += "</sheetData>";
}

void appendProtection(std::string& o, const SheetProtection& p)
{
    // Nothing is written for an unprotected sheet, whatever the other flags say.
    if (!p.protectedSheet)
        return;
    o += "<sheetProtection";
    if (p.contents)
        o += " sheet=\"1\"";
    if (p.drawingObjects)
        o += " objects=\"1\"";
    if (p.scenarios)
        o += " scenarios=\"1\"";
    // Each allowed formatting action writes its attribute as 0.
    if (p.allowFormattingColumns)
        o += " formatColumns=\"0\"";
    if (p.allowFormattingRows)
        o += " formatRows=\"0\"";
    // An enableSelection of 1 writes only selectLockedCells; -4142 writes both selection
    // attributes; any other value writes neither.
    if (p.enableSelection == 1 || p.enableSelection == -4142)
        o += " selectLockedCells=\"1\"";
    if (p.enableSelection == -4142)
        o += " selectUnlockedCells=\"1\"";
    o += "/>";
}

// Appending cells fills styles and strings as a side effect, so their XML is taken only after
// every sheet has gone through here.
std::string sheetXml(const SheetData& sheet, bool active, StyleTable& styles, SharedStrings& strings,
                     const std::vector<bool>& dateStyles)
{
    std::string o = kXmlHead;
    // About 40 bytes per cell is reserved up front, so the string is seldom reallocated while it
    // grows.
    o.reserve(sheet.cells.size() * 40 + 1024);
    o += "<worksheet xmlns=\"";
    o += kMainNs;
    o += "\" xmlns:r=\"";
    o += kRelNs;
    o += "\">";
    // A zoom of 0 in the page setup means fit to page, which needs this sheet property as well as
    // the fitTo counts.
    if (sheet.pageSetup.zoom == 0)
        o += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    // Child elements are appended in the order the worksheet schema requires.
    appendDimension(o, sheet);
    appendSheetView(o, sheet, active);
    // The default width is written even when it is the usual one: some programs take a narrower
    // width of their own when it is missing.
    o += "<sheetFormatPr defaultColWidth=\"";
    appendNumber(o, columnWidthToFile(sheet.defaultColumnWidth));
    o += "\" defaultRowHeight=\"";
    appendNumber(o, sheet.defaultRowHeight);
    o += "\" customHeight=\"1\"/>";
    appendColumns(o, sheet);
    appendSheetData(o, sheet, styles, strings, dateStyles);
    appendProtection(o, sheet.protection);
    o += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    appendPageSetup(o, sheet.pageSetup);
    o += "</worksheet>";
    return o;
}

// The destructor cleans up whatever is still held when an error is thrown; zipParts clears archive
// after a successful close so it is not discarded as well.
struct ZipHandle {
    zip_source_t* source = nullptr;
    zip_t* archive = nullptr;
    ~ZipHandle()
    {
        if (archive)
            zip_discard(archive);
        if (source)
            zip_source_free(source);
    }
};

QByteArray zipParts(const std::vector<std::pair<std::string, std::string>>& parts, const QString& path)
{
    ZipHandle z;
    zip_error_t err;
    zip_error_init(&err);
    // An empty, growable memory buffer that receives the finished archive.
    z.source = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!z.source)
        throw writeError(path, QString::fromUtf8(zip_error_strerror(&err)));
    // The extra reference keeps the buffer alive when the archive is closed, so its bytes can be
    // read afterwards; the destructor's zip_source_free drops that reference.
    zip_source_keep(z.source);
    z.archive = zip_open_from_source(z.source, ZIP_TRUNCATE, &err);
    if (!z.archive)
        throw writeError(path, QString::fromUtf8(zip_error_strerror(&err)));
    for (const auto& [name, data] : parts) {
        // The part's bytes are not copied or freed here: parts must stay alive and unchanged until
        // zip_close, which reads them.
        zip_source_t* s = zip_source_buffer(z.archive, data.data(), data.size(), 0);
        const zip_int64_t index = s ? zip_file_add(z.archive, name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
        // A source that was made but not added still belongs to the caller and is freed here.
        if (index < 0) {
            if (s)
                zip_source_free(s);
            throw writeError(path, QString::fromUtf8(zip_strerror(z.archive)));
        }
        // The fastest deflate level: most of the saving time goes into compression otherwise,
        // for a file only a little larger.
        zip_set_file_compression(z.archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // Compression and writing happen in zip_close; on failure the archive is still held and the
    // destructor discards it.
    if (zip_close(z.archive) < 0)
        throw writeError(path, QString::fromUtf8(zip_strerror(z.archive)));
    z.archive = nullptr;

    QByteArray bytes;
    // The buffer is opened and sought to its end so that tell gives the archive size, then read
    // back from the start in one call.
    if (zip_source_open(z.source) < 0 || zip_source_seek(z.source, 0, SEEK_END) < 0)
        throw writeError(path, QString::fromUtf8(zip_error_strerror(zip_source_error(z.source))));
    const zip_int64_t size = zip_source_tell(z.source);
    zip_source_seek(z.source, 0, SEEK_SET);
    bytes.resize(qsizetype(size));
    const zip_int64_t got = zip_source_read(z.source, bytes.data(), zip_uint64_t(size));
    zip_source_close(z.source);
    // A short read counts as a failure rather than returning part of the file.
    if (got != size)
        throw writeError(path, QString::fromUtf8(zip_error_strerror(zip_source_error(z.source))));
    return bytes;
}

}  // namespace

void writeWorkbookFile(const BookData& book, const QString& path, bool macroEnabled)
{
    // A file with names the format refuses does not open in other spreadsheet programs.
    if (const QString problem = bookProblem(book); !problem.isEmpty())
        throw writeError(path, problem);
    // An active sheet out of range falls back to the first sheet.
    int active = book.activeSheet >= 0 && size_t(book.activeSheet) < book.sheets.size() ? book.activeSheet : 0;
    // Steps forward with wrap-around until a shown sheet is found. For example, with three sheets,
    // active 1 hidden and sheet 2 shown, the active sheet becomes 2.
    while (book.sheets[size_t(active)].visible != -1)   // one sheet is shown: bookProblem checked it
        active = (active + 1) % int(book.sheets.size());

    StyleTable styles(book.styles);
    std::vector<bool> dateStyles;
    dateStyles.reserve(book.styles.size());
    // Decided once per book style, so appendCell does not test the format again for each date
    // cell.
    for (const CellStyle& s : book.styles)
        dateStyles.push_back(isDateFormat(s.numberFormat));
    SharedStrings strings;

    std::vector<std::pair<std::string, std::string>> parts;
    const size_t n = book.sheets.size();
    std::vector<std::string> sheetParts;
    sheetParts.reserve(n);
    // Sheets are built before any other part because they fill the style and string tables.
    for (size_t i = 0; i < n; ++i)
        sheetParts.push_back(sheetXml(book.sheets[i], int(i) == active, styles, strings, dateStyles));

    std::string types = kXmlHead;
    types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"";
    // Macro-enabled files declare a different content type for the workbook part.
    types += macroEnabled ? "application/vnd.ms-excel.sheet.macroEnabled.main+xml"
                          : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
    types += "\"/>";
    // One override per sheet, named sheet1.xml, sheet2.xml and so on by position.
    for (size_t i = 0; i < n; ++i) {
        types += "<Override PartName=\"/xl/worksheets/sheet";
        appendInt(types, qint64(i + 1));
        types += ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    types += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
             "</Types>";
    parts.emplace_back("[Content_Types].xml", std::move(types));

    std::string rootRels = kXmlHead;
    rootRels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"";
    rootRels += kRelTypeBase;
    rootRels += "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    parts.emplace_back("_rels/.rels", std::move(rootRels));

    std::string wb = kXmlHead;
    wb += "<workbook xmlns=\"";
    wb += kMainNs;
    wb += "\" xmlns:r=\"";
    wb += kRelNs;
    wb += "\"><bookViews><workbookView activeTab=\"";
    appendInt(wb, active);
    wb += "\"/></bookViews><sheets>";
    for (size_t i = 0; i < n; ++i) {
        // Sheet i has sheetId i + 1 and relationship rId(i + 1), which matches the ids addRel
        // gives the worksheets below.
        wb += "<sheet name=\"";
        wb += escapeText(book.sheets[i].name, true);
        wb += "\" sheetId=\"";
        appendInt(wb, qint64(i + 1));
        // A visible value of -1 writes no state, 2 writes veryHidden, and any other value writes
        // hidden.
        if (book.sheets[i].visible != -1)
            wb += book.sheets[i].visible == 2 ? "\" state=\"veryHidden" : "\" state=\"hidden";
        wb += "\" r:id=\"rId";
        appendInt(wb, qint64(i + 1));
        wb += "\"/>";
    }
    wb += "</sheets>";
    if (!book.names.empty()) {
        wb += "<definedNames>";
        for (const DefinedName& d : book.names) {
            wb += "<definedName name=\"";
            wb += escapeText(nameToFile(d.name), true);
            wb += '"';
            // A name tied to a sheet carries that sheet's zero-based position; a negative sheet
            // makes it workbook-wide.
            if (d.sheet >= 0) {
                wb += " localSheetId=\"";
                appendInt(wb, d.sheet);
                wb += '"';
            }
            wb += '>';
            QStringView ref(d.refersTo);
            // As with formulas, the leading equals sign is not stored.
            if (ref.startsWith(QLatin1Char('=')))
                ref = ref.mid(1);
            wb += escapeText(ref.toString());
            wb += "</definedName>";
        }
        wb += "</definedNames>";
    }
    wb += "</workbook>";
    parts.emplace_back("xl/workbook.xml", std::move(wb));

    std::string wbRels = kXmlHead;
    wbRels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    auto addRel = [&](size_t id, const char* type, const std::string& target) {
        wbRels += "<Relationship Id=\"rId";
        appendInt(wbRels, qint64(id));
        wbRels += "\" Type=\"";
        wbRels += kRelTypeBase;
        wbRels += type;
        wbRels += "\" Target=\"";
        wbRels += target;
        wbRels += "\"/>";
    };
    // Worksheets take rId1 to rIdn; styles and shared strings follow. For example, three sheets
    // give styles rId4 and sharedStrings rId5.
    for (size_t i = 0; i < n; ++i)
        addRel(i + 1, "worksheet", "worksheets/sheet" + std::to_string(i + 1) + ".xml");
    addRel(n + 1, "styles", "styles.xml");
    addRel(n + 2, "sharedStrings", "sharedStrings.xml");
    wbRels += "</Relationships>";
    parts.emplace_back("xl/_rels/workbook.xml.rels", std::move(wbRels));

    // Styles and strings are complete only after every sheet is written.
    parts.emplace_back("xl/styles.xml", styles.xml());
    parts.emplace_back("xl/sharedStrings.xml", strings.xml());
    for (size_t i = 0; i < n; ++i)
        parts.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", std::move(sheetParts[i]));

    // Whatever is written opens again: the reader's limits on what it takes in, checked on what
    // was made before the old file is touched. Dates and truth values in cells of another format
    // take cell formats of their own.
    if (styles.cellFormats() > size_t(kMaxCellFormats))
        throw writeError(path, QStringLiteral("セルの書式が多すぎます (%1 個まで)。").arg(kMaxCellFormats));
    // Only the worksheet parts count toward the book-wide sheet text limit; every part is checked
    // for size and markup count on its own.
    size_t sheetText = 0;
    for (const auto& [name, data] : parts) {
        if (name.starts_with("xl/worksheets/"))
            sheetText += data.size();
        const QString part = QString::fromStdString(name);
        if (data.size() > kMaxPartSize)
            throw writeError(path, part + QStringLiteral(" が大きくなりすぎます (一つの部分は展開して %1 MB まで)。")
                                       .arg(kMaxPartSize / (1024 * 1024)));
        if (markupCount(data) > kMaxPartMarkup)
            throw writeError(path, part + QStringLiteral(" の要素と属性が多くなりすぎます (一つの部分で %1 個まで)。")
                                       .arg(kMaxPartMarkup));
    }
    if (sheetText > kMaxSheetText)
        throw writeError(path, QStringLiteral("シートの内容が大きくなりすぎます (ブック全体で展開して %1 MB まで)。")
                                   .arg(kMaxSheetText / (1024 * 1024)));

    // The archive is built wholly in memory, and nothing on disk changes if this throws.
    const QByteArray bytes = zipParts(parts, path);

    // The old file stays as it was until every byte of the new one is written.
    if (const QString why = os::writeWholeFile(path, bytes); !why.isEmpty())
        throw writeError(path, why);
}

}  // namespace xl

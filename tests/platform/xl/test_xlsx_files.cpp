// Files the program did not write: damaged ones, other formats, and a workbook as another
// spreadsheet program writes it (theme colours, rich text, shared formulas, prefixed XML).
#include "../../support/env.h"
#include "platform/xl/error.h"
#include "platform/xl/xlsx.h"
#include "xlsx_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace xl;
using namespace Qt::StringLiterals;

namespace {

// Creates or truncates name inside dir and puts exactly bytes in it; an empty array gives a
// zero-length file. The QFile destructor closes the file on return, so the bytes are on disk
// before the returned path is read.
QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Looks up the cell at row r, column c in the sheet's cell map. An address with no entry returns a
// reference to one static default-constructed Cell, so a check on an absent cell compares against
// default value, style and formula instead of throwing as map::at would.
const Cell& at(const SheetData& s, int r, int c)
{
    static const Cell none;
    const auto it = s.cells.find({r, c});
    return it == s.cells.end() ? none : it->second;
}

}  // namespace

// Each case is a file that readWorkbookFile must reject with error number 1004. The description
// must contain the file's own name and the case's fragment. A case that reads without throwing is
// recorded as a failure, and the loop goes on to the next case.
TEST(XlsxDamaged, EveryBrokenFileGivesAClearErrorNamingIt)
{
    QTemporaryDir dir;
    struct Case {
        QString path;
        // Checked with contains, so only this fragment has to appear, anywhere in the description.
        QString expected;  // part of the description
    };
    // Test-data files are mixed with inputs made in dir at run time: a line of plain text, a
    // zero-length file, eight fixed bytes padded with zeros to 512 bytes, a name that is never
    // created, and the directory itself. The last two cover a missing file and a path that is not
    // a file.
    const Case cases[] = {
        {testenv::dataPath(QStringLiteral("xl/truncated.xlsx")), QStringLiteral("ZIP")},
        {testenv::dataPath(QStringLiteral("xl/corrupt_entry.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")},
        {testenv::dataPath(QStringLiteral("xl/no_workbook.xlsx")), QStringLiteral("xl/workbook.xml")},
        {testenv::dataPath(QStringLiteral("xl/missing_sheet.xlsx")), QStringLiteral("xl/worksheets/sheet2.xml")},
        {testenv::dataPath(QStringLiteral("xl/bad_sheet_xml.xlsx")), QStringLiteral("XML")},
        {testenv::dataPath(QStringLiteral("xl/number_out_of_range.xlsx")), QStringLiteral("セル A3 の数値「-1e999」")},
        {testenv::dataPath(QStringLiteral("xl/not_a_workbook.xlsx")), QStringLiteral("ブックのファイルではありません")},
        // 29 KB on disk, a million cells in memory: refused before they are built, naming the sheet.
        {testenv::dataPath(QStringLiteral("xl/too_many_cells.xlsx")), QStringLiteral("シート「シートB」までのセルが多すぎます")},
        {writeBytes(dir, QStringLiteral("notes.xlsx"), "shift notes, not a workbook\n"), QStringLiteral("ブックのファイルではありません")},
        {writeBytes(dir, QStringLiteral("empty.xlsx"), QByteArray()), QStringLiteral("ブックのファイルではありません")},
        {writeBytes(dir, QStringLiteral("old.xls"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')),
         QStringLiteral(".xlsx または .xlsm")},
        {dir.filePath(QStringLiteral("absent.xlsx")), QStringLiteral("見つかりません")},
        {dir.path(), QStringLiteral("ファイルではありません")},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so each failure is tagged with the path that produced it.
        SCOPED_TRACE(c.path.toStdString());
        try {
            readWorkbookFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number, 1004);
            // QFileInfo::fileName keeps only the last path component, for example
            // "truncated.xlsx". For the directory case it is the temporary directory's own name,
            // so the message needs to name only that.
            EXPECT_TRUE(e.description.contains(QFileInfo(c.path).fileName())) << e.text().toStdString();
            EXPECT_TRUE(e.description.contains(c.expected)) << e.text().toStdString();
        }
    }
}

// For each case the sheet name is first given to writeWorkbookFile, and its refusal is kept from
// after the first ": ". Then a test-data file holding the same name is opened. The read error must
// name that file and contain the writer's kept text word for word.
TEST(XlsxDamaged, ABookTheWriterWouldRefuseIsRefusedAtOpenWithTheWritersWords)
{
    QTemporaryDir dir;
    // Each pair is a test-data base name and the second sheet's name: 32 characters, a name in
    // brackets, and one that differs from "Sheet A" only in letter case.
    const std::pair<const char*, QString> cases[] = {{"long_sheet_name", QString(32, QChar(u'あ'))},
                                                     {"bracket_sheet_name", QStringLiteral("[勤務]")},
                                                     {"case_twin_sheets", QStringLiteral("sheet a")}};
    for (const auto& [file, sheet] : cases) {
        BookData book;
        book.sheets.resize(2);
        book.sheets[0].name = QStringLiteral("Sheet A");
        book.sheets[1].name = sheet;
        // Both strings stay empty when no Error is thrown, and then the quote check below fails.
        QString refused, opened;
        try {
            writeWorkbookFile(book, dir.filePath(QStringLiteral("x.xlsx")), false);
        } catch (const Error& e) {
            // indexOf returns -1 when the text has no ": ", so the +2 then keeps everything from
            // the second character on, and the quote check below still sees the sheet name.
            refused = e.description.mid(e.description.indexOf(QStringLiteral(": ")) + 2);
        }
        try {
            // Builds the path from the base name, for example "xl/long_sheet_name.xlsx".
            readWorkbookFile(testenv::dataPath(QStringLiteral("xl/%1.xlsx").arg(QLatin1String(file))));
        } catch (const Error& e) {
            opened = e.description;
        }
        // The writer must quote the sheet name in single quotes, for example '[勤務]'.
        EXPECT_TRUE(refused.contains(QLatin1Char('\'') + sheet + QLatin1Char('\''))) << refused.toStdString();
        EXPECT_TRUE(opened.contains(QLatin1String(file)) && opened.contains(refused)) << opened.toStdString();
    }
}

// Small files that would take gigabytes or minutes read without limits (see make_crafted.py):
// each name.xlsx is refused with the text in name.reason, naming the file and quoting no more than
// a few tens of characters of what it holds, or read ("read") with what it keeps within the
// sheet's bounds, and then written and read again.
TEST(XlsxCrafted, EveryCraftedFileIsRefusedOrReadWithinBounds)
{
    // Each name.xlsx has a name.reason beside it. entryList sorts by name, so the cases run in a
    // fixed order.
    const QDir cases(testenv::dataPath(u"xl/crafted"_s));
    const QStringList files = cases.entryList({u"*.xlsx"_s}, QDir::Files, QDir::Name);
    // Fails at once if the folder is missing or emptied; otherwise a loop over zero files would
    // pass.
    ASSERT_GE(files.size(), 27);
    QTemporaryDir dir;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile reason(cases.filePath(QFileInfo(name).completeBaseName() + u".reason"_s));
        // A missing .reason file stops the test, because there would be no expected text to
        // compare with.
        ASSERT_TRUE(reason.open(QIODevice::ReadOnly));
        // trimmed drops a trailing newline, so the text compares with contains or with "read".
        const QString expected = QString::fromUtf8(reason.readAll()).trimmed();
        try {
            const BookData book = readWorkbookFile(cases.filePath(name));
            // Getting here means the file was read, which is expected only when its .reason says
            // "read".
            EXPECT_EQ(expected, u"read"_s);
            for (const SheetData& s : book.sheets) {
                // adjacent_find with greater_equal stops at the first pair where an element is not
                // less than the next one. Reaching end therefore means the list rises strictly,
                // with no duplicates; {2,5,5} would stop at the pair 5,5.
                EXPECT_TRUE(std::adjacent_find(s.hiddenColumns.begin(), s.hiddenColumns.end(), std::greater_equal<>())
                            == s.hiddenColumns.end());
                // Because the list is sorted, checking its first and last entries keeps every
                // hidden column within 1..kMaxColumns.
                EXPECT_TRUE(s.hiddenColumns.empty() || (s.hiddenColumns.front() >= 1 && s.hiddenColumns.back() <= kMaxColumns));
                EXPECT_TRUE(std::adjacent_find(s.hiddenRows.begin(), s.hiddenRows.end(), std::greater_equal<>())
                            == s.hiddenRows.end());
                // columnWidths is a map, so its keys are sorted and unique, and the first and last
                // keys bound all of them.
                EXPECT_TRUE(s.columnWidths.empty()
                            || (s.columnWidths.begin()->first >= 1 && s.columnWidths.rbegin()->first <= kMaxColumns));
            }
            // A book that was read must also be writable. It is saved into dir under the same name
            // and read again, and the sheet count must not change.
            writeWorkbookFile(book, dir.filePath(name), false);
            EXPECT_EQ(readWorkbookFile(dir.filePath(name)).sheets.size(), book.sheets.size());
        } catch (const Error& e) {
            EXPECT_EQ(e.number, 1004);
            EXPECT_TRUE(e.description.contains(name)) << e.text().toStdString();
            EXPECT_TRUE(e.description.contains(expected)) << e.text().toStdString();
            // The description may exceed the file's full path by fewer than 200 characters. This
            // bounds how much of the file's content an error can quote.
            EXPECT_LT(e.description.size() - cases.filePath(name).size(), 200) << e.text().toStdString();
        }
    }

    // Ten thousand elements each hiding every column leave each column once; the last width wins.
    const BookData columns = readWorkbookFile(cases.filePath(u"repeated_hidden_columns.xlsx"_s));
    // Read outside the loop, so a refusal here throws and fails the test instead of being judged
    // against a .reason file.
    const SheetData& s = columns.sheets.at(0);
    // Every column is hidden by many elements, yet each appears once, so exactly kMaxColumns
    // entries remain.
    EXPECT_EQ(s.hiddenColumns.size(), size_t(kMaxColumns));
    ASSERT_EQ(s.columnWidths.size(), size_t(kMaxColumns));
    // Neighbouring columns are compared with each other rather than with fixed numbers, to check
    // which element's width was kept for each.
    EXPECT_GT(s.columnWidths.at(5), s.columnWidths.at(4));
    EXPECT_EQ(s.columnWidths.at(6), s.columnWidths.at(5));
    EXPECT_EQ(s.columnWidths.at(7), s.columnWidths.at(4));
    EXPECT_EQ(readWorkbookFile(cases.filePath(u"many_sheets_one_part.xlsx"_s)).sheets.size(), 255u);
}

// Reads one test-data file and checks each piece against fixed values: sheets, defined names, cell
// values and types, formulas, resolved styles, layout and protection.
TEST(XlsxForeign, ReadsWhatOtherProgramsWrite)
{
    const BookData book = readWorkbookFile(testenv::dataPath(QStringLiteral("xl/foreign.xlsx")));

    // The chart sheet is skipped; the names and the active tab follow the worksheets.
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, QStringLiteral("Sheet A"));
    EXPECT_EQ(book.sheets[1].name, QStringLiteral("シートB"));
    EXPECT_EQ(book.activeSheet, 1);
    // Each tuple is (name, sheet index, refers-to text). Sheet -1 marks a book-wide name, as
    // "Global" shows, and book.names must keep this order.
    const std::tuple<QString, int, QString> names[] = {{u"Print_Area"_s, 0, u"'Sheet A'!$A$1:$F$6"_s},
                                                        {u"Local"_s, 1, u"シートB!$A$1"_s},
                                                        {u"Global"_s, -1, u"'Sheet A'!$B$1"_s}};
    ASSERT_EQ(book.names.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(std::tie(book.names[i].name, book.names[i].sheet, book.names[i].refersTo), names[i]) << i;

    const SheetData& s = book.sheets[0];
    // Day zero of the serial dates. Row 6, column 3 is expected as 45000 days after it at noon,
    // which is the stored serial 45000.5.
    const QDate epoch(1899, 12, 30);
    // Each expected QVariant also carries its type: text, QDate, QDateTime, bool or double. "#N/A"
    // is expected as text, and "a\rb" keeps its carriage return.
    const struct { int row, column; QVariant value; } values[] = {
        {1, 1, u"plain"_s}, {1, 2, QDate(2024, 1, 1)}, {1, 3, u"inline"_s}, {1, 4, true}, {1, 5, u"#N/A"_s},
        {1, 6, u"plainx"_s}, {2, 1, 1.0}, {2, 2, 2.0},   // cells without an address follow each other
        {5, 3, 7.0}, {6, 1, u"山田 花子"_s},              // a name without its reading
        {6, 2, u"a\rb"_s}, {6, 3, QDateTime(epoch.addDays(45000), QTime(12, 0))}, {6, 5, QDate(2024, 5, 6)}};
    for (const auto& v : values)
        EXPECT_EQ(at(s, v.row, v.column).value, v.value) << v.row << "," << v.column;
    EXPECT_EQ(at(s, 1, 6).formula, QStringLiteral("=A1&\"x\""));
    // Rows 3 to 5 share one formula. Moving down a row shifts A3, B3 and 'Sheet A'!A3 to A4, B4
    // and A4, while $B$1 stays fixed.
    EXPECT_EQ(at(s, 3, 3).formula, QStringLiteral("=A3+$B$1*B3+SUM('Sheet A'!A3)"));
    EXPECT_EQ(at(s, 4, 3).formula, QStringLiteral("=A4+$B$1*B4+SUM('Sheet A'!A4)"));
    EXPECT_EQ(at(s, 5, 3).formula, QStringLiteral("=A5+$B$1*B5+SUM('Sheet A'!A5)"));

    // Styles: the default font is "automatic", theme and indexed colours resolve to RGB.
    EXPECT_EQ(at(s, 1, 1).style, 0);
    // Style 0 must be exactly the default CellStyle, which is what a cell with no style of its own
    // points at.
    EXPECT_TRUE(book.styles[0] == CellStyle{});
    // Style indices are ints and are cast to size_t to index book.styles.
    const CellStyle& red = book.styles[size_t(at(s, 6, 2).style)];
    EXPECT_TRUE(red.bold);
    EXPECT_EQ(red.fontSize, 12.0);
    EXPECT_EQ(red.fontColor, QColor(255, 0, 0));
    EXPECT_EQ(red.fill, QColor(0xED, 0x7D, 0x31));
    EXPECT_TRUE(red.fontName.isEmpty());
    const CellStyle& boxed = book.styles[size_t(at(s, 6, 5).style)];
    EXPECT_EQ(boxed.fill, QColor(255, 255, 0));
    EXPECT_EQ(boxed.horizontalAlignment, -4108);
    EXPECT_EQ(boxed.verticalAlignment, -4108);
    EXPECT_TRUE(boxed.wrapText);
    EXPECT_FALSE(boxed.locked);
    EXPECT_TRUE(boxed.left == (BorderEdge{1, 2, Qt::black}));
    EXPECT_TRUE(boxed.right == (BorderEdge{1, -4138, QColor(255, 0, 0)}));
    EXPECT_TRUE(boxed.top == (BorderEdge{-4115, 2, Qt::black}));
    EXPECT_TRUE(boxed.bottom == (BorderEdge{-4119, 4, QColor(0, 0, 255)}));
    EXPECT_EQ(book.styles[size_t(at(s, 1, 2).style)].numberFormat, QStringLiteral("yyyy/m/d"));
    EXPECT_EQ(book.styles[size_t(at(s, 6, 3).style)].numberFormat, QStringLiteral("yyyy\"年\"m\"月\"d\"日\""));
    const CellStyle& tinted = book.styles[size_t(at(s, 6, 4).style)];
    EXPECT_EQ(tinted.fontName, QStringLiteral("Meiryo UI"));
    const QColor accent(0x44, 0x72, 0xC4);
    // A tint of 0.4 moves lightness 40% of the way from the accent's lightness to white and keeps
    // the hue. Accent lightness (196+68)/2/255 ≈ 0.518 gives 0.518 + 0.4 × 0.482 ≈ 0.711. The 0.01
    // tolerance absorbs rounding to 8-bit RGB.
    EXPECT_NEAR(tinted.fontColor.lightnessF(), accent.lightnessF() + 0.4 * (1 - accent.lightnessF()), 0.01);
    EXPECT_NEAR(tinted.fontColor.hslHueF(), accent.hslHueF(), 0.01);

    // Sheet layout.
    EXPECT_EQ(s.columnWidths, (std::map<int, double>{{1, 20.0}, {2, 20.0}}));
    EXPECT_EQ(s.hiddenColumns, std::vector<int>{5});
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so a width parsed from text still
    // compares equal.
    EXPECT_DOUBLE_EQ(s.defaultColumnWidth, 10.71);
    EXPECT_DOUBLE_EQ(s.defaultRowHeight, 18.75);
    EXPECT_EQ(s.rowHeights, (std::map<int, double>{{6, 30.0}}));
    EXPECT_EQ(s.hiddenRows, std::vector<int>{6});
    EXPECT_EQ(s.frozenRows, 2);
    EXPECT_EQ(s.frozenColumns, 1);
    EXPECT_EQ(s.zoom, 75);
    EXPECT_TRUE(s.protection.protectedSheet);
    EXPECT_TRUE(s.protection.contents && s.protection.drawingObjects && s.protection.scenarios);
    EXPECT_TRUE(s.protection.allowFormattingRows);
    EXPECT_FALSE(s.protection.allowFormattingColumns);
    EXPECT_EQ(s.protection.enableSelection, 1);

    // The second sheet writes the spreadsheet namespace with a prefix.
    EXPECT_EQ(at(book.sheets[1], 1, 1).value, QVariant(QStringLiteral("plain")));
    EXPECT_FALSE(book.sheets[1].protection.protectedSheet);
}

// The book read from the file is saved before any edit, so the file holds it unchanged. Only the
// in-memory expectation is then adjusted to what the reader will report for the edited date cell.
TEST(XlsxForeign, WhatWasReadSavesAndReadsBackTheSame)
{
    BookData book = readWorkbookFile(testenv::dataPath(QStringLiteral("xl/foreign.xlsx")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("again.xlsx"));
    writeWorkbookFile(book, path, false);
    // A date in a General cell gains a date format.
    Cell& date = book.sheets[0].cells.at({6, 5});
    CellStyle dated = book.styles[size_t(date.style)];
    dated.numberFormat = QStringLiteral("yyyy/m/d");
    // addStyle returns the index under which dated can be found in book.styles, and the cell is
    // pointed at it.
    date.style = xlsxtest::addStyle(book, dated);
    xlsxtest::expectSameBook(book, readWorkbookFile(path));
}

// The sample book, opened and saved again by LibreOffice Calc, which stores a plain TRUE or FALSE
// as the formula TRUE() or FALSE() and drops a cell of empty text.
TEST(XlsxForeign, ReadsOurBookAsAnotherSpreadsheetProgramSavedIt)
{
    // Compares cell by cell against the book this test suite builds. Only the sample's own cells
    // are checked, so extra cells in the read book pass unnoticed.
    const BookData book = readWorkbookFile(testenv::dataPath(QStringLiteral("xl/sample_saved_by_calc.xlsx")));
    const BookData sample = xlsxtest::sampleBook();
    ASSERT_EQ(book.sheets.size(), sample.sheets.size());
    for (const auto& [key, cell] : sample.sheets[0].cells) {
        const Cell& got = at(book.sheets[0], key.first, key.second);
        // Cells whose sample value is empty text are skipped. Every other sample cell must match
        // on both value and formula.
        if (cell.value != QVariant(QString())) {
            EXPECT_TRUE(got.value == cell.value && got.formula == cell.formula) << key.first << "," << key.second;
        }
    }
    // The default column width is checked against 8.43, not against the sample's value.
    EXPECT_DOUBLE_EQ(book.sheets[0].defaultColumnWidth, 8.43);
    EXPECT_TRUE(book.sheets[1].protection == sample.sheets[1].protection);
    // The third sheet must read with visible equal to 0.
    EXPECT_EQ(book.sheets[2].visible, 0);
    EXPECT_EQ(book.names.size(), sample.names.size());
}

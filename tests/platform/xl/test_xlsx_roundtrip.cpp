/*
 * Tests writeWorkbookFile and readWorkbookFile together. Books built in code or taken from
 * sampleBook are written into temporary directories, read back, and compared with expectSameBook
 * or one field at a time. Other tests hand the writer books it must refuse, or make a save fail
 * part-way. In each case the bytes of the file saved earlier must stay the same, and that file
 * must be the only one in the directory. Limits come from the xlsx constants, so the boundary
 * cases follow them if they change.
 */
#include "platform/os/save_file.h"
#include "platform/xl/error.h"
#include "platform/xl/xlsx.h"
#include "platform/xl/xlsx_format.h"
#include "xlsx_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace xl;
using xlsxtest::addStyle;
using xlsxtest::expectSameBook;
using xlsxtest::sampleBook;

namespace {

// Returns an empty array when the file cannot be opened, so a removed file also fails a comparison
// with bytes saved earlier.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SheetData sheetNamed(const QString& name)
{
    SheetData s;
    s.name = name;
    return s;
}

// The default name "Sheet1" matches the "Sheet1!$A$1" references used in the names below.
BookData oneSheet(const QString& name = QStringLiteral("Sheet1"))
{
    BookData book;
    book.sheets.push_back(SheetData{});
    book.sheets[0].name = name;
    return book;
}

}  // namespace

TEST(XlsxRoundTrip, EverythingWrittenReadsBackTheSame)
{
    QTemporaryDir dir;
    const BookData book = sampleBook();
    // Each pass writes without macros to .xlsx and with macros to .xlsm. Both names contain a
    // space and non-ASCII characters.
    for (const bool macro : {false, true}) {
        const QString path = dir.filePath(macro ? QStringLiteral("ブック 1.xlsm") : QStringLiteral("ブック 1.xlsx"));
        writeWorkbookFile(book, path, macro);
        const BookData back = readWorkbookFile(path);
        expectSameBook(book, back);
        // Saving what was read changes nothing: no drift over repeated saves.
        writeWorkbookFile(back, path, macro);
        expectSameBook(book, readWorkbookFile(path));
    }
}

TEST(XlsxRoundTrip, ADiskFillingPartWayNamesTheFullDiskAndKeepsTheSavedFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shift.xlsx"));
    writeWorkbookFile(sampleBook(), path, false);
    const QByteArray saved = fileBytes(path);
    // The hook writes half of each request, sets errno to ENOSPC and returns -1. The save thus
    // fails after partial data reached the disk, with the disk-full error code.
    os::setFileWriteHook([](QFileDevice& file, const char* data, qint64 size) {
        file.write(data, size / 2);
        errno = ENOSPC;
        return qint64(-1);
    });
    // The guard clears the hook when the test leaves by any path, so later tests write normally.
    const auto restore = qScopeGuard([] { os::setFileWriteHook(nullptr); });
    BookData changed = oneSheet();
    // Cells are built as {value, style index, formula}, with an empty formula for plain values.
    changed.sheets[0].cells[{1, 1}] = Cell{QStringLiteral("新しい"), 0, {}};
    try {
        writeWorkbookFile(changed, path, false);
        ADD_FAILURE() << "the save went through";
    } catch (const Error& e) {
        EXPECT_TRUE(e.description.contains(os::diskFullText())) << e.description.toStdString();
        EXPECT_TRUE(e.description.contains(QDir::toNativeSeparators(path)));
    }
    // The file still holds the first save's bytes, and it is the only file in the directory.
    EXPECT_EQ(fileBytes(path), saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("shift.xlsx")});
}

TEST(XlsxRoundTrip, EscapedTextsStayAsTheyWereOverRepeatedSaves)
{
    // A control character or a literal "_xHHHH_" in every kind of text the writer escapes.
    const QString odd = QStringLiteral("_x0041_\x01");
    BookData book = oneSheet(QStringLiteral("表_x0041_"));
    CellStyle s;
    s.fontName = QStringLiteral("Font") + odd;
    s.numberFormat = QStringLiteral("0\"") + odd + QLatin1Char('"');
    SheetData& sheet = book.sheets[0];
    sheet.cells[{1, 1}] = Cell{QStringLiteral("text") + odd, addStyle(book, s), {}};
    sheet.cells[{1, 2}] = Cell{QStringLiteral("f") + odd, 0, QStringLiteral("=\"f") + odd + QStringLiteral("\"&\"\"")};
    book.names = {{QStringLiteral("Name_x0041_"), -1, QStringLiteral("表_x0041_!$A$1")},
                  {QStringLiteral("Local_x0041_"), 0, QStringLiteral("表_x0041_!$B$1")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("escaped.xlsx"));
    BookData back = book;
    // Each round writes what the previous round read. A text escaped twice over would differ from
    // book after the second save.
    for (int save = 1; save <= 3; ++save) {
        writeWorkbookFile(back, path, false);
        back = readWorkbookFile(path);
    }
    expectSameBook(book, back);
}

TEST(XlsxRoundTrip, DatesReadBackAsDatesWhateverTheCellFormat)
{
    // A date put into a cell formatted General is saved with a date format, as a spreadsheet
    // does when a date is entered, so it does not come back as a bare number.
    BookData book = oneSheet();
    CellStyle elapsed;
    elapsed.numberFormat = QStringLiteral("[h]:mm");
    const int sElapsed = addStyle(book, elapsed);
    CellStyle quotedDay;
    quotedDay.numberFormat = QStringLiteral("0\"日\"");
    const int sQuoted = addStyle(book, quotedDay);
    auto& cells = book.sheets[0].cells;
    // Style 0 carries no number format, yet the date must come back as a QDate with "yyyy/m/d".
    cells[{1, 1}] = Cell{QDate(2025, 1, 31), 0, {}};
    cells[{1, 2}] = Cell{QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59, 500)), 0, {}};
    // Under "[h]:mm" this comes back as a plain fraction of a day: 12:15 is 735 minutes, and
    // 735/1440 ≈ 0.5104.
    cells[{1, 3}] = Cell{QDateTime(QDate(1899, 12, 30), QTime(12, 15)), sElapsed, {}};
    cells[{1, 4}] = Cell{31.0, sQuoted, {}};  // a number with text around it stays a number
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
    writeWorkbookFile(book, path, false);
    const BookData back = readWorkbookFile(path);
    const auto& b = back.sheets[0].cells;
    EXPECT_EQ(b.at({1, 1}).value, QVariant(QDate(2025, 1, 31)));
    EXPECT_EQ(back.styles[size_t(b.at({1, 1}).style)].numberFormat, QStringLiteral("yyyy/m/d"));
    EXPECT_EQ(b.at({1, 2}).value, QVariant(QDateTime(QDate(2025, 1, 31), QTime(23, 59, 59, 500))));
    EXPECT_EQ(b.at({1, 3}).value, QVariant((12 * 60 + 15) / 1440.0));   // a time: see below
    EXPECT_EQ(b.at({1, 4}).value, QVariant(31.0));
}

// A cell that shows a time of day keeps the fraction of a day the sheets compute with: 0:00 and
// 24:00 are no dates of 1899. A format with a date part still reads a date.
TEST(XlsxRoundTrip, TimesOfDayReadBackAsDayFractions)
{
    BookData book = oneSheet();
    CellStyle clock;
    clock.numberFormat = QStringLiteral("h:mm");
    const int sClock = addStyle(book, clock);
    CellStyle stamp;
    stamp.numberFormat = QStringLiteral("yyyy/m/d h:mm");
    const int sStamp = addStyle(book, stamp);
    auto& cells = book.sheets[0].cells;
    // 0:00, 24:00, 12:00 and 16:00 as fractions of a day. The value 1.0 is a full day, not
    // 1899-12-31.
    const double times[] = {0.0, 1.0, 0.5, 16.0 / 24};
    for (int i = 0; i < 4; ++i)
        cells[{1, i + 1}] = Cell{times[i], sClock, {}};
    cells[{2, 1}] = Cell{0.0, sStamp, {}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("times.xlsx"));
    BookData back = book;
    // Two rounds, so a time turned into a date on the first read would show after the second save.
    for (int save = 1; save <= 2; ++save) {
        writeWorkbookFile(back, path, false);
        back = readWorkbookFile(path);
    }
    const auto& b = back.sheets[0].cells;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(b.at({1, i + 1}).value, QVariant(times[i])) << i;
    // With a date part in the format, 0.0 reads as day zero, 1899-12-30.
    EXPECT_EQ(b.at({2, 1}).value, QVariant(QDate(1899, 12, 30)));
}

// Another spreadsheet program keeps a truth value under our TRUE/FALSE format as the formula
// TRUE() or FALSE() with 1 or 0 cached: read back, it is the truth value again, no formula.
TEST(XlsxRoundTrip, TruthFormulasWithACachedOneOrZeroAreTruthValues)
{
    BookData book = oneSheet();
    auto& cells = book.sheets[0].cells;
    cells[{1, 1}] = Cell{1.0, 0, QStringLiteral("=TRUE()")};
    cells[{1, 2}] = Cell{0.0, 0, QStringLiteral("=false()")};
    cells[{1, 3}] = Cell{1.0, 0, QStringLiteral("==True()")};      // stored with its '='
    cells[{1, 4}] = Cell{true, 0, QStringLiteral("=TRUE()")};
    cells[{1, 5}] = Cell{2.0, 0, QStringLiteral("=TRUE()")};       // no truth value cached
    cells[{1, 6}] = Cell{1.0, 0, QStringLiteral("=TRUE()+0")};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("truth.xlsx"));
    writeWorkbookFile(book, path, false);
    const BookData back = readWorkbookFile(path);
    const auto& b = back.sheets[0].cells;
    // Columns 1 to 4 become truth values without formulas. The lower-case "=false()" in column 2
    // matches too, so letter case is ignored.
    const QVariant truth[] = {true, false, true, true};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(b.at({1, c}).value, truth[c - 1]) << c;
        EXPECT_TRUE(b.at({1, c}).formula.isEmpty()) << c;
    }
    EXPECT_EQ(b.at({1, 5}).formula, QStringLiteral("=TRUE()"));
    EXPECT_EQ(b.at({1, 5}).value, QVariant(2.0));
    // Column 6 keeps its formula because it is more than TRUE() alone, even though 1 is cached.
    EXPECT_EQ(b.at({1, 6}).formula, QStringLiteral("=TRUE()+0"));
}

TEST(XlsxRoundTrip, UnwritableBooksAreRefusedAndTheOldFileStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.xlsx"));
    writeWorkbookFile(sampleBook(), path, false);
    const QByteArray before = fileBytes(path);

    struct Case {
        const char* what;
        BookData book;
    };
    std::vector<Case> cases;
    // Each case pairs a label for SCOPED_TRACE with a book the writer must refuse; the first has
    // no sheets at all.
    cases.push_back({"no sheets", BookData{}});
    // Sheet names to refuse: empty, ones containing '/', '[', ':' or outer quotes, and one of 32
    // characters.
    for (const char* bad : {"", "a/b", "a[1]", "x:y", "'quoted'", "1234567890123456789012345678901x"})
        cases.push_back({bad, oneSheet(QString::fromUtf8(bad))});
    BookData twice = oneSheet(QStringLiteral("Same"));
    // The copied sheet is renamed so the two names differ only in letter case.
    twice.sheets.push_back(twice.sheets[0]);
    twice.sheets[1].name = QStringLiteral("same");
    cases.push_back({"duplicate sheet", twice});
    BookData names = oneSheet();
    // Two book-wide names that differ only in letter case.
    names.names = {{QStringLiteral("N"), -1, QStringLiteral("Sheet1!$A$1")}, {QStringLiteral("n"), -1, QStringLiteral("Sheet1!$A$2")}};
    cases.push_back({"duplicate name", names});
    BookData scope = oneSheet();
    // Scope 3 names a sheet index, but the book has one sheet.
    scope.names = {{QStringLiteral("N"), 3, QStringLiteral("Sheet1!$A$1")}};
    cases.push_back({"name scope", scope});
    BookData style = oneSheet();
    // Style index 7, though this book was given no styles of its own.
    style.sheets[0].cells[{1, 1}] = Cell{1.0, 7, {}};
    cases.push_back({"unknown style", style});

    // Beyond what the reader takes: refused here, not at the next start.
    BookData full = oneSheet();
    // The loop runs kMaxSheetCells + 1 times and places 100 cells per row: i=0 goes to (1,1), i=99
    // to (1,100), i=100 to (2,1).
    for (int i = 0; i <= int(xlsx::kMaxSheetCells); ++i)
        full.sheets[0].cells[{i / 100 + 1, i % 100 + 1}] = Cell{1.0, 0, {}};
    cases.push_back({"cells", full});
    BookData sheets = oneSheet();
    // oneSheet's sheet plus kMaxSheets more makes kMaxSheets + 1 sheets.
    for (int i = 1; i <= xlsx::kMaxSheets; ++i)
        sheets.sheets.push_back(sheetNamed(QStringLiteral("S%1").arg(i)));
    cases.push_back({"sheets", sheets});
    BookData text = oneSheet();
    text.sheets[0].cells[{1, 1}] = Cell{QString(xlsx::kMaxTextLength + 1, u'x'), 0, {}};
    cases.push_back({"text", text});
    BookData formula = oneSheet();
    // One '=' followed by kMaxFormulaLength + 1 digits.
    formula.sheets[0].cells[{1, 1}] = Cell{1.0, 0, QLatin1Char('=') + QString(xlsx::kMaxFormulaLength + 1, u'1')};
    cases.push_back({"formula", formula});
    // Each tuple builds one style that is too long in one field: a 256-character number format, or
    // a 32-character font name next to a plain "0" format.
    for (const auto& [what, format, font] : {std::tuple{"number format", QString(256, u'0'), QString()},
                                             std::tuple{"font name", QStringLiteral("0"), QString(32, u'F')}}) {
        BookData formats = oneSheet();
        CellStyle s;
        s.numberFormat = format;
        s.fontName = font;
        formats.styles.push_back(s);
        cases.push_back({what, formats});
    }
    BookData longName = oneSheet();
    longName.names = {{QString(256, u'N'), -1, QStringLiteral("Sheet1!$A$1")}};
    cases.push_back({"name", longName});
    // Texts each within bounds whose '=' the reader would count as so many attributes.
    BookData equals = oneSheet();
    for (int r = 1; r <= 70; ++r)
        equals.sheets[0].cells[{r, 1}] = Cell{QString(xlsx::kMaxTextLength - r, u'='), 0, {}};
    cases.push_back({"markup", equals});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            writeWorkbookFile(c.book, path, false);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number, 1004);
            EXPECT_TRUE(e.description.contains(QStringLiteral("keep.xlsx"))) << e.text().toStdString();
            // The whole description stays under 300 characters, even for the huge books.
            EXPECT_LT(e.description.size(), 300) << e.text().toStdString();
        }
        // After every refusal the bytes saved before the loop must still be on disk.
        EXPECT_EQ(fileBytes(path), before);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.xlsx")});
}

TEST(XlsxRoundTrip, SaveReplacesAtomicallyAndReportsUnwritableTargets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    writeWorkbookFile(oneSheet(QStringLiteral("First")), path, false);
    // The second save replaces the first, and no temporary file is left beside it.
    writeWorkbookFile(oneSheet(QStringLiteral("Second")), path, false);
    EXPECT_EQ(readWorkbookFile(path).sheets[0].name, QStringLiteral("Second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.xlsx")});

    // A folder where the file should be, and a folder that does not exist.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx")));
    // One target is an existing folder and one is inside a folder that does not exist. Both saves
    // must throw, and the folder must remain a folder afterwards.
    for (const QString& bad : {dir.filePath(QStringLiteral("folder.xlsx")), dir.filePath(QStringLiteral("missing/book.xlsx"))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(writeWorkbookFile(oneSheet(), bad, false), Error);
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder.xlsx"))).isDir());
}

TEST(XlsxRoundTrip, LargeSparseCoordinatesAndManyStrings)
{
    BookData book = oneSheet();
    auto& cells = book.sheets[0].cells;
    // A single cell at the last row and column, far from the block below.
    cells[{kMaxRows, kMaxColumns}] = Cell{QStringLiteral("corner"), 0, {}};
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 30; ++c)
            cells[{r, c}] = Cell{(r + c) % 3 ? QVariant(QStringLiteral("s%1").arg((r * c) % 97)) : QVariant(r * 0.5 + c), 0, {}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    writeWorkbookFile(book, path, false);
    expectSameBook(book, readWorkbookFile(path));
}

// The reader bounds a book by what it holds; the writer's longest spelling of a book at every
// limit (cells, texts, cell formats, names) opens again.
TEST(XlsxRoundTrip, ABookAtTheReadersLimitsWritesAndReadsBack)
{
    BookData book = oneSheet();
    // Every cell format unlike the others in every part of it.
    for (int i = 1; i < xlsx::kMaxCellFormats; ++i) {
        // 0x100000 + i gives each style its own colour, and i/1000 its own font size.
        const QColor c = QColor::fromRgb(QRgb(0x100000 + i));
        CellStyle s;
        s.bold = true;
        s.fontSize = 6 + i / 1000.0;
        s.fontColor = s.fill = c;
        s.fontName = QStringLiteral("F%1").arg(i);
        s.numberFormat = QStringLiteral("0.0_%1").arg(i);
        for (BorderEdge* e : {&s.left, &s.top, &s.bottom, &s.right})
            *e = BorderEdge{1, 2, c};
        s.horizontalAlignment = -4108;
        s.verticalAlignment = -4108;
        s.wrapText = true;
        s.locked = false;
        book.styles.push_back(s);
    }
    // Formulas, each cell on a row of its own with a height and hidden.
    SheetData& formulas = book.sheets[0];
    for (int r = 1; r <= int(xlsx::kMaxSheetCells); ++r) {
        // The style index cycles through r % kMaxCellFormats, so style 0 is used too.
        formulas.cells[{r, 1}] = Cell{QStringLiteral("x"), r % xlsx::kMaxCellFormats, QStringLiteral("=B1&\"x\"")};
        formulas.rowHeights[r] = 20.5;
        formulas.hiddenRows.push_back(r);
    }
    // Texts of their own in every other cell of the book, each kept with its leading blank.
    for (int s = 1, left = int(xlsx::kMaxCells - xlsx::kMaxSheetCells); left > 0; ++s) {
        book.sheets.push_back(sheetNamed(QStringLiteral("Strings%1").arg(s)));
        for (int r = 1; r <= int(xlsx::kMaxSheetCells) && left > 0; ++r, --left)
            book.sheets.back().cells[{r, 3}] = Cell{QStringLiteral(" %1").arg(left), 0, {}};
    }
    for (int i = 0; i < int(xlsx::kMaxNames); ++i)
        book.names.push_back({QStringLiteral("n%1").arg(i), 1, QStringLiteral("Strings1!$A$1")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.xlsx"));
    writeWorkbookFile(book, path, true);
    const BookData back = readWorkbookFile(path);
    ASSERT_EQ(back.sheets.size(), book.sheets.size());
    EXPECT_EQ(back.styles.size(), size_t(xlsx::kMaxCellFormats));
    EXPECT_EQ(back.names.size(), xlsx::kMaxNames);
    EXPECT_EQ(back.sheets[0].cells.size(), xlsx::kMaxSheetCells);
    EXPECT_EQ(back.sheets[0].hiddenRows.size(), xlsx::kMaxSheetCells);
    EXPECT_EQ(back.sheets[0].cells.at({9, 1}).formula, QStringLiteral("=B1&\"x\""));
    // Strings1 starts at r=1 with left = kMaxCells - kMaxSheetCells, and left drops by one per
    // row. Row 7 therefore holds that number minus 6.
    EXPECT_EQ(back.sheets[1].cells.at({7, 3}).value, QVariant(QStringLiteral(" %1").arg(xlsx::kMaxCells - xlsx::kMaxSheetCells - 6)));
}

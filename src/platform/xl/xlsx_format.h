#pragma once
// Translations shared by the workbook file reader and writer: number formats, dates, borders,
// alignment, colours, column widths and the escaping of characters XML cannot carry.
#include "book_data.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <string>
#include <string_view>

namespace xl::xlsx {

// Column letters <-> number ("A" = 1, "XFD" = 16384).
std::string columnLetters(int column);
// Parses "B12" (optionally with $) into row and column; false when it is not a cell reference.
bool parseCellRef(std::string_view ref, int& row, int& column);

// The format code of a built-in number format id, or a null QString for an unknown id.
QString builtinNumberFormat(int id);
// The built-in id for a format code whose meaning does not depend on the locale, else -1.
int builtinNumberFormatId(const QString& code);
// Whether a value under this format is a date or time.
bool isDateFormat(const QString& code);
// Whether this format shows a time of day and no calendar date ("h:mm", "[h]:mm", "mm:ss").
bool isTimeFormat(const QString& code);
// The format that shows a truth value as TRUE or FALSE in every spreadsheet program (some show
// a truth value in a formatted General cell as 1 or 0). Written for truth values in General
// cells; read back as General.
inline const QString kBooleanFormat = QStringLiteral("\"TRUE\";\"TRUE\";\"FALSE\"");

// Date serial numbers as the file keeps them: the days as xl::dateToSerial counts them (serial
// 60 is the 29 February 1900 the format counts), the fraction the time of day.
double dateToSerial(const QVariant& value);
// A date (whole days) or date-time; an invalid QVariant when the serial is out of the date range.
QVariant serialToDate(double serial);

// Border edges: the file's style name for an edge, nullptr for none; and back.
const char* borderStyleName(const BorderEdge& edge);
BorderEdge borderFromStyleName(std::string_view name);

// Alignments: the file's names <-> the spreadsheet's constants (nullptr for the default).
const char* horizontalName(int alignment);
int horizontalFromName(std::string_view name);
const char* verticalName(int alignment);
int verticalFromName(std::string_view name);

// "FFRRGGBB" <-> QColor (alpha ignored on reading).
std::string argbHex(const QColor& color);
QColor colorFromArgb(std::string_view hex);
// The file's legacy indexed colours (0..63); invalid for the system colours 64 and 65.
QColor indexedColor(int index);
// A theme colour lightened or darkened by tint (-1..1), as spreadsheet programs apply it.
QColor applyTint(const QColor& color, double tint);

// Column width: the sheet's ColumnWidth (characters of the default font) <-> the file's width,
// which adds the cell padding. Values with two decimals survive the round trip.
double columnWidthToFile(double characters);
double columnWidthFromFile(double fileWidth);

// Text: characters XML cannot carry are written as _xHHHH_; a literal "_xHHHH_" is protected.
// Also escapes & < > " (and, in an attribute, tab and line ends so they survive).
std::string escapeText(const QString& text, bool attribute = false);
QString unescapeText(const char* utf8);

// The spreadsheet's own names (Print_Area, Print_Titles, ...) carry the prefix "_xlnm." in the
// file and none in the workbook.
QString nameFromFile(const QString& fileName);
QString nameToFile(const QString& name);

// What a book may hold, the same for the reader and the writer, so that whatever the program
// writes it opens again. A small file can unpack to far more than it holds and what is read takes
// many times its size in memory: a file beyond these is refused before the excess is built. The
// program's own books hold a few ten thousand cells, 150 KB in their largest part, 13 sheets.
inline constexpr size_t kMaxPartSize = 32ull * 1024 * 1024;
// The sheet parts' text read for the whole book: a part several sheets share is read for each.
inline constexpr size_t kMaxSheetText = 64ull * 1024 * 1024;
// A parsed element or attribute costs 40 to 64 bytes whatever its size in the file. The writer
// spells a cell with at most 15 (its row's included), a text of the shared strings with 5, a
// cell format with 67 (its number format, font, fill and border included) and a name with 4, so
// a book within the limits below fits; only texts full of '<' and '=' go beyond, and their
// save is refused.
inline constexpr size_t kMaxPartMarkup = 2000000;
inline constexpr size_t kMaxSheetCells = 120000;
inline constexpr size_t kMaxCells = 380000;
inline constexpr int kMaxCellFormats = 25000;
inline constexpr size_t kMaxNames = 100000;
// The window lays out its tab bar again for each tab it adds.
inline constexpr int kMaxSheets = 255;
// Column widths, row heights and hidden rows and columns: one element may set all 16,384 columns.
inline constexpr size_t kMaxLineSettings = 2000000;
// The format's own limits.
inline constexpr qsizetype kMaxTextLength = 32767;
inline constexpr qsizetype kMaxFormulaLength = 8192;
inline constexpr qsizetype kMaxNumberFormatLength = 255;
inline constexpr qsizetype kMaxFontNameLength = 31;
inline constexpr qsizetype kMaxNameLength = 255;

// Text read from a file as a message quotes it: its first few tens of characters, then "…".
QString excerpt(const QString& text);

// The elements and attributes of a part, counted by their '<' and '=' (text may hold some too).
size_t markupCount(std::string_view xml);

// Why the format cannot hold the book (a sheet name it refuses, a repeated sheet or defined name,
// a missing cell format, more than the limits above), naming the sheet or name; empty when it can.
QString bookProblem(const BookData& book);

// Parts of bookProblem the reader asks as it reads, before the rest is built; each empty when
// nothing is wrong.
QString sheetNameProblem(const QString& name);
QString nameProblem(const DefinedName& name);
QString styleProblem(const CellStyle& style);
QString cellProblem(const SheetData& sheet, int row, int column, const Cell& cell);
QString cellCountProblem(const QString& sheet);     // names the sheet that went over
QString namesProblem();
QString lineSettingsProblem(const QString& sheet);

// Shortest decimal form of a double that reads back to the same value.
void appendNumber(std::string& out, double value);
void appendInt(std::string& out, long long value);

}  // namespace xl::xlsx

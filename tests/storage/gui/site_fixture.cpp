/*
 * Sets up and fills a publishable month for the site tests. SetUp gives each test an app folder
 * inside a temporary directory, with the shipped parts copied into it, and points the logs and the
 * database there. It also replaces the desktop opener with one that records local paths in opened.
 * open() loads a sample condition book and fills Time_Table so that each day's needs are met by
 * members taken in turn. It then reads the condition model from the book. cellColour locates a
 * cell inside a rendered picture by summing the pixel sizes of the visible rows and columns before
 * it.
 */
#include "site_fixture.h"


#include "engine/conditions.h"
#include "platform/xl/render.h"
#include "shell/myfile.h"
#include "shell/desktop.h"
#include "shell/status.h"
#include "storage/state.h"
#include "workbook/recalc.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace sitefx {

void SiteMonth::SetUp()
{
    resetStorageState();
    program.install();
    ASSERT_TRUE(dir.isValid());
    // The program folder with its shipped parts; the logs go there too.
    AppPath = dir.filePath(u"app"_s);
    ASSERT_TRUE(QDir().mkpath(AppPath));
    ASSERT_FALSE(FolderCopy(sourceFile("parts"), AppPath + u"/parts"_s));
    stWorkPath = AppPath;
    stDbPath = AppPath;
    closeSharedProgress();
    // The opener reports success without launching anything, so a build that opens its finished
    // page goes on as if a browser had been shown.
    setShellOpener([this](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
}

void SiteMonth::TearDown()
{
    setShellOpener({});
    closeSharedProgress();
    resetStorageState();
}

void SiteMonth::open(const char* conditionFile)
{
    xl::Workbook* book = nullptr;
    const condition_file::Status st = openSampleBook(sourceFile(conditionFile), &book);
    ASSERT_TRUE(st.ok) << st.error.toStdString();
    const workbook::ShiftTypes types = workbook::readShiftTypes(*book);
    const int days = workbook::readPeriod(*book).dayCount();
    const QString rest = XlText(sheet(u"基本設定"_s).range(u"Yasumi_Kigou"_s).value()).trimmed();
    const xl::Block need = sheet(u"要員設定"_s).range(u"Need_Table"_s).block();
    xl::Range gridRange = sheet(u"人員配置表"_s).range(u"Time_Table"_s);
    xl::Block grid(gridRange.rowCount(), gridRange.columnCount());
    // The counts the book holds, kept to what the grid has room for.
    const int members = xl::cellInt(sheet(u"スケジュール"_s).range(u"Member_Cnt"_s).value(), 0, gridRange.rowCount());
    int next = 0;
    // The loop first rests every member that day, then hands out shifts. next carries over from
    // day to day, so the rotation continues. Example with 3 members: day 1 needs 2 of type 1 and 1
    // of type 2, so rows 1 and 2 get type 1 and row 3 gets type 2. next is then 3, so day 2 starts
    // again at row 1.
    for (int d = 1; d <= days; ++d) {
        for (int i = 1; i <= members; ++i)
            grid(i, d) = rest;
        int placed = 0;
        // Each need is clamped to 0..members, and placed stops the day once every member has a
        // shift, so needs above the head count are cut short.
        for (int t = 1; t <= types.count; ++t)
            for (int k = 0; k < xl::cellInt(need(t, d), 0, members) && placed < members; ++k, ++placed)
                grid(next++ % members + 1, d) = types.abbreviations[t - 1];
    }
    gridRange.setBlock(grid);
    // The model is read only after the grid is written, so it sees the filled shift table.
    ASSERT_TRUE(基本情報読込());
}

xl::Worksheet& SiteMonth::sheet(const QString& name)
{
    return xlBook->worksheets(name);
}

QString SiteMonth::shiftAt(int i, int d)
{
    return sheet(u"人員配置表"_s).range(u"Time_Table"_s).cells(i, d).text();
}

// Hidden rows and columns add no pixels because they are not drawn. Example: with column left
// visible at 64 px and column left+1 hidden, the cell at left+2 starts at x = 64.
QColor cellColour(const QImage& picture, xl::Worksheet& ws, int top, int left, int row, int column)
{
    int x = 0, y = 0;
    for (int c = left; c < column; ++c)
        x += ws.columnHidden(c) ? 0 : xl::columnWidthPixels(ws.columnWidth(c));
    for (int r = top; r < row; ++r)
        y += ws.rowHidden(r) ? 0 : xl::rowHeightPixels(ws.rowHeight(r));
    // Near the bottom-right corner, clear of the text and of the cell's borders.
    const int w = xl::columnWidthPixels(ws.columnWidth(column)), h = xl::rowHeightPixels(ws.rowHeight(row));
    // The point is 5 px in from the right edge and 4 px up from the bottom of the cell.
    return picture.pixelColor(x + w - 5, y + h - 4);
}

}  // namespace sitefx

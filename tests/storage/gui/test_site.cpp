// Publishing a sample month: the pictures, the site's folders and pages, and how a build ends.
#include "site_fixture.h"

#include "engine/conditions.h"
#include "engine/convert.h"
#include "engine/model.h"
#include "platform/text/cp932.h"
#include "platform/ui/prompt.h"
#include "shell/globals.h"
#include "shell/excel_layer.h"
#include "shell/status.h"
#include "storage/sheet_gif.h"
#include "storage/website.h"
#include "workbook/layout.h"
#include "workbook/recalc.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace Qt::StringLiterals;
using sitefx::SiteMonth;

namespace {

// Runs a step whenever frmPrgB changes, as a click on its cancel button would.
struct ProgressWatch : StatusWindows {
    // Called for every progress update. stopWhen sets it before installing the watch.
    std::function<void(const ProgressState&)> step;
    void splash(const SplashState&) override {}
    void bootSplash(const QString&) override {}
    bool bootSplashLoaded() const override { return false; }
    void bootProgress(const QString&) override {}
    void progress(const ProgressState& s) override { step(s); }
};

void stopWhen(std::function<bool(const ProgressState&)> condition)
{
    // The watch is static because statusWindows keeps it installed after stopWhen returns. Each
    // call replaces the condition, and Site::TearDown removes the watch.
    static ProgressWatch watch;
    watch.step = [condition](const ProgressState& s) {
        if (condition(s))
            Sw_中止 = true;
    };
    statusWindows.install(watch);
}

// A page that cannot be opened or decoded from CP932 fails the test, and an empty string is
// returned.
QString readPage(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const std::optional<QString> text = text::fromCp932(f.readAll());
    EXPECT_TRUE(text.has_value()) << path.toStdString();
    return text.value_or(QString());
}

int gifCount(const QString& folder)
{
    // Only files directly in the folder are counted, not files in subfolders.
    return int(QDir(folder).entryList({u"shift_*.gif"_s}, QDir::Files).size());
}

struct Site : SiteMonth {
    void TearDown() override
    {
        // The status windows are reset before the base teardown so a stop condition set by
        // stopWhen does not reach later tests.
        statusWindows.reset();
        SiteMonth::TearDown();
    }
    QString root() const { return folder() + u"/ShiftHtml/"_s; }
    // Stores the site folder and the ten kind flags that the build reads, then builds. Both the
    // stored settings and the returned result are kept.
    void publish(const QString& flags)
    {
        xlDtSet(u"Main"_s, u"HTML_PATH"_s, folder());
        xlDtSet(u"Main"_s, u"HTML_ITEM"_s, flags);
        result = CreateWebsite();
    }
    WebsiteResult result;
};

TEST_F(Site, RangeTableFollowsTheSizesAndTheCellsReadAfterTheIndex)
{
    open();
    XlApp().setCalculation(xl::kCalculationManual);   // keeps the cells written here
    // The range depends on the current counts and on the count cell of each sheet. Changing
    // Type_Cnt, YoinMax, Day_Cnt or A4 moves the corners.
    Type_Cnt = 5;
    sheet(u"日別要員"_s).range(u"YoinMax"_s).setValue(3.0);
    EXPECT_EQ(PictureRange(sheet(u"日別要員"_s)), u"$A$3:$G$8"_s);
    Day_Cnt = 31;
    sheet(u"シフト別"_s).range(u"A4"_s).setValue(6.0);
    EXPECT_EQ(PictureRange(sheet(u"シフト別"_s)), u"B4:J35"_s);
    Type_Cnt = 10;
    EXPECT_EQ(PictureRange(sheet(u"シフト一覧"_s)), u"C4:AH16"_s);
    EXPECT_EQ(PictureRange(sheet(u"個人別"_s)), u"B3:H39"_s);
    // A sheet with no picture range raises xl::Error.
    EXPECT_THROW(PictureRange(sheet(u"Main"_s)), xl::Error);

    // A count in those cells that no Long holds is an overflow (error 6), as its conversion makes it.
    for (const auto& [name, cell] : {std::pair{u"日別要員"_s, u"YoinMax"_s}, std::pair{u"シフト別"_s, u"A4"_s}}) {
        // 3e9 is beyond the 32-bit Long range.
        sheet(name).range(cell).setValue(3e9);
        try {
            PictureRange(sheet(name));
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, 6) << name.toStdString();
        }
    }
}

TEST_F(Site, EachPictureShowsItsPageAndAStopKeepsThoseWritten)
{
    open();
    showSharedProgress(QString());
    // One picture is written per shift type, with シフト別_Idx stepping the page.
    const QStringList failed = SheetToGif(sheet(u"シフト別"_s), folder(), u"シフト別_Idx"_s, Type_Cnt, 0);
    EXPECT_TRUE(failed.isEmpty());
    // The first progress counter ends at the number of pictures written.
    EXPECT_EQ(progressState().value[0], Type_Cnt);
    const workbook::ShiftTypes types = workbook::readShiftTypes(*xlBook);
    for (int k = 1; k <= Type_Cnt; ++k) {
        const QImage gif(folder() + u"/shift_%1.gif"_s.arg(k));
        ASSERT_FALSE(gif.isNull()) << k;
        // The heading over the names takes the colour of shift type k.
        EXPECT_EQ(sitefx::cellColour(gif, sheet(u"シフト別"_s), 4, 2, 4, 6), types.colors[size_t(k - 1)]) << k;
    }

    const QSize third = QImage(folder() + u"/shift_3.gif"_s).size();
    // The build stops once the second picture is done, so shift_2 is rewritten from 個人別 and later
    // pictures are skipped.
    stopWhen([](const ProgressState& s) { return s.value[0] == 2; });
    SheetToGif(sheet(u"個人別"_s), folder(), u"SelectId"_s, 5, 0);
    EXPECT_TRUE(QFile::exists(folder() + u"/shift_2.gif"_s));
    EXPECT_NE(QImage(folder() + u"/shift_2.gif"_s).size(), third);
    EXPECT_EQ(QImage(folder() + u"/shift_3.gif"_s).size(), third);   // not overwritten
    EXPECT_FALSE(QFile::exists(folder() + u"/shift_4.gif"_s));
}

TEST_F(Site, PublishesTheSelectedKindsAndLeavesOtherFilesAlone)
{
    open();
    // The member name holds HTML-special characters, so the member page must escape it.
    sheet(u"スケジュール"_s).range(u"Member_List"_s).cells(2, 2).setValue(u"<&>"_s);
    ASSERT_TRUE(基本情報読込());
    QDir d(folder());
    // A folder named shift_1.gif blocks kind 1's picture. The files placed in yoyaku and
    // yoin-settei show what the build replaces and what it keeps.
    for (const char* sub : {"ShiftHtml/shift/shift_1.gif/x", "ShiftHtml/yoyaku", "ShiftHtml/yoin-settei"})
        ASSERT_TRUE(d.mkpath(QString::fromUtf8(sub)));
    for (const char* file : {"ShiftHtml/memo.txt", "ShiftHtml/yoyaku/memo.txt", "ShiftHtml/yoyaku/index.html",
                             "ShiftHtml/yoyaku/shift_1.gif", "ShiftHtml/yoin-settei/index.html"}) {
        QFile f(d.filePath(QString::fromUtf8(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    publish(u"1000100100"_s);
    // Kind 1's picture cannot replace the folder in its way: built without it, and said so.
    EXPECT_EQ(result.outcome, WebsiteResult::Built);
    EXPECT_EQ(result.failedImages, QStringList{root() + u"shift/shift_1.gif"_s});
    ASSERT_FALSE(ui::shownMessages().empty());
    const QString closing = ui::shownMessages().back().prompt;
    // The closing message starts with the build time and lists the failed picture relative to the
    // site root.
    EXPECT_TRUE(closing.startsWith(u"作成時間：0分"_s)) << closing.toStdString();
    EXPECT_TRUE(closing.contains(u"作成できなかった画像：1 枚\r\n　shift/shift_1.gif"_s));
    EXPECT_EQ(opened, QStringList{root() + u"index.html"_s});

    for (const HtmlKind& k : HtmlKinds())
        EXPECT_TRUE(QFileInfo(root() + k.folder).isDir()) << k.folder.toStdString();
    // The member kind gets one picture per member.
    EXPECT_EQ(gifCount(root() + u"kojin_betu"_s), Member_Cnt);
    EXPECT_EQ(gifCount(root() + u"shift_list"_s), 2);
    EXPECT_EQ(gifCount(root() + u"yoyaku"_s), 0);
    // The unselected kind's folder loses its old page and picture but keeps the unrelated memo.
    EXPECT_FALSE(QFile::exists(root() + u"yoyaku/index.html"_s));
    EXPECT_TRUE(QFile::exists(root() + u"yoin-settei/index.html"_s));   // no picture matched: kept
    EXPECT_TRUE(QFile::exists(root() + u"yoyaku/memo.txt"_s));
    EXPECT_TRUE(QFile::exists(root() + u"memo.txt"_s));
    EXPECT_TRUE(QFile::exists(root() + u"html-parts/style.css"_s));

    const QString top = readPage(root() + u"top.html"_s);
    // The top page links the selected kinds in this order and leaves out the unselected ones.
    EXPECT_LT(top.indexOf(u">総合シフト表<"_s), top.indexOf(u">シフト一覧<"_s));
    EXPECT_LT(top.indexOf(u">シフト一覧<"_s), top.indexOf(u">個人別シフト<"_s));
    EXPECT_FALSE(top.contains(u"予約勤務"_s));
    const QString members = readPage(root() + u"kojin_betu/index.html"_s);
    EXPECT_TRUE(members.contains(u"<OPTION value=2>102 &lt;&amp;&gt;</OPTION>"_s));
    EXPECT_TRUE(members.contains(u"<img src='shift_1.gif' id='myImg'>"_s));

    // The month's list, day 1 (a holiday) heading in its shade.
    const QImage list(root() + u"shift_list/shift_1.gif"_s);
    EXPECT_EQ(sitefx::cellColour(list, sheet(u"シフト一覧"_s), 4, 3, 4, 4), workbook::layout::kHoliday);
}

// The highlight of the cell the user last selected is the window's, not the month's.
TEST_F(Site, TheShiftTablePictureCarriesNoSelectionHighlight)
{
    open();
    xl::Worksheet& ws = sheet(u"人員配置表"_s);
    ASSERT_NE(xl::cellNumber(sheet(u"基本設定"_s).range(u"行列ハイライト"_s).value()), 0.0);
    // Member 2 on day 3 is row 6, column 2 of the grid. Selecting it marks that cell with the
    // highlight in the view.
    ws.userSelect(ws.range(u"F6"_s));   // member 2, day 3
    ASSERT_EQ(ws.viewMarkAt(6, 2), workbook::layout::kHighlight);
    publish(u"1000000000"_s);
    ASSERT_EQ(result.outcome, WebsiteResult::Built);
    const QImage picture(root() + u"shift/shift_1.gif"_s);
    ASSERT_FALSE(picture.isNull());
    // In the picture the selected cell shows its derived colour, and other cells show their own
    // fill, neither highlighted.
    EXPECT_EQ(sitefx::cellColour(picture, ws, 3, 1, 6, 2), workbook::layout::kDerived);
    EXPECT_EQ(sitefx::cellColour(picture, ws, 3, 1, 3, 6), ws.styleAt(3, 6).fill);
    EXPECT_NE(ws.styleAt(3, 6).fill, workbook::layout::kHighlight);
}

// The published reservations are those the generation takes: a rest or a text naming no shift in
// 予約表 is pictured as an empty cell, and the sheet keeps what was typed.
TEST_F(Site, TheReservationsPictureShowsOnlyWhatTheGenerationTakes)
{
    open();
    xl::Worksheet& ws = sheet(u"予約表"_s);
    const xl::Range cells = ws.range(u"Member_Rsv"_s);
    const QString gif = folder() + u"/shift_1.gif"_s;
    const auto picture = [&] {
        // Index cell none and count 1 write a single shift_1.gif from the sheet as it stands.
        EXPECT_TRUE(SheetToGif(ws, folder(), QString(), 1, 0).isEmpty());
        return QImage(gif);
    };
    const QImage none = picture();
    ASSERT_FALSE(none.isNull());

    const QString rest = XlText(sheet(u"基本設定"_s).range(u"Yasumi_Kigou"_s).value());
    ASSERT_FALSE(rest.isEmpty());
    cells.cells(1, 2).setValue(rest);
    cells.cells(2, 3).setValue(u"研修"_s);
    // TypeIdx 0 means 研修 names no shift type.
    ASSERT_EQ(TypeIdx(u"研修"_s), 0);
    // Both the rest mark and the unknown text picture as empty cells, exactly like a blank table.
    EXPECT_EQ(picture(), none);
    EXPECT_EQ(XlText(cells.cells(1, 2).value()), rest);
    EXPECT_EQ(XlText(cells.cells(2, 3).value()), u"研修"_s);
    ws.calculate();
    // After recalculation the rest cell, one column in from the range's first, gets the bad-entry
    // fill, while its text is kept.
    EXPECT_EQ(ws.styleAt(cells.row(), cells.column() + 1).fill, workbook::layout::kBadEntry);

    // A real shift abbreviation is pictured, so the image differs.
    cells.cells(1, 2).setValue(Type_Table(1, TYPE_略称));
    EXPECT_NE(picture(), none);
}

TEST_F(Site, WithNoKindSelectedOnlyTheSharedPagesAreBuilt)
{
    open();
    // The version set here must appear at the foot of the bottom page.
    stVersion = u"2.15"_s;
    publish(u"0000000000"_s);
    EXPECT_EQ(result.outcome, WebsiteResult::Built);
    for (const HtmlKind& k : HtmlKinds())
        EXPECT_TRUE(QFileInfo(root() + k.folder).isDir()) << k.folder.toStdString();
    const QString top = readPage(root() + u"top.html"_s);
    EXPECT_TRUE(top.contains(u"2027年01月"_s));
    // No kind is selected, so the top page has no links into kind pages.
    EXPECT_FALSE(top.contains(u"/index.html'"_s));
    EXPECT_TRUE(QFile::exists(root() + u"index.html"_s));
    EXPECT_TRUE(readPage(root() + u"bottom.html"_s).contains(u"Quorvane 　2.15<br>"_s));
}

TEST_F(Site, ACancelAndAnErrorEndTheBuildWithTheirMessage)
{
    open();
    // The stop comes after the first member picture, during the second kind selected.
    stopWhen([](const ProgressState& s) { return s.name == u"個人別"_s && s.value[0] == 1; });
    publish(u"1000100000"_s);
    EXPECT_EQ(result.outcome, WebsiteResult::Cancelled);
    EXPECT_EQ(ui::shownMessages().back().title, u"処理中止"_s);
    EXPECT_EQ(ui::shownMessages().back().prompt, u"キャンセルされました！"_s);
    // Pages finished before the cancel stay: kind 1's index and one member picture. The top page,
    // written only at the end, is absent.
    EXPECT_TRUE(QFile::exists(root() + u"shift/index.html"_s));
    EXPECT_EQ(gifCount(root() + u"kojin_betu"_s), 1);
    EXPECT_FALSE(QFile::exists(root() + u"top.html"_s));
    // The progress window is closed after the cancel.
    EXPECT_FALSE(progressState().loaded);

    // A folder under a file: the picker is offered, cancelled, and the build cannot start.
    statusWindows.reset();
    ui::resetMessages();
    QFile file(folder() + u"/plain"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    xlDtSet(u"Main"_s, u"HTML_PATH"_s, file.fileName());
    // An empty text answers the folder picker as a cancel.
    ui::setNextText(QString());
    EXPECT_EQ(CreateWebsite().outcome, WebsiteResult::Failed);
    ASSERT_EQ(ui::shownMessages().size(), 2u);
    EXPECT_EQ(ui::shownMessages()[0].title, u"HTML作成先"_s);
    EXPECT_EQ(ui::shownMessages()[1].title, u"エラー発生！"_s);
}

}  // namespace

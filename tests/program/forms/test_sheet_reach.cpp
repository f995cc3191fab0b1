// The workbook window as the program shows it, without the sheet tabs: the keys and the シート
// menu reach 予約表, where a reservation typed by the user is kept by the next generation, and
// showing the sheets changes nothing; and a crafted book of many sheets is refused without a grid
// built for each.
#include "engine/convert.h"
#include "engine/generation_driver.h"
#include "engine/model.h"
#include "manual_clock.h"
#include "platform/xl/widgets/sheet_view.h"
#include "program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using xl::widgets::SheetView;
using xl::widgets::SheetWindow;

class SheetReach : public ProgramTest {
protected:
    // シフト表作成, its analysis and its end answered.
    bool generate()
    {
        ui::setNextAnswer(0);
        ui::setNextAnswer(ui::Answer{0, u"OK"_s});
        window_->cmd勤務表作成->click();
        return 作成状態 == 1;
    }
    static QString active() { return xlBook->activeSheet().name(); }
    static void press(SheetWindow& window, Qt::Key key)
    {
        QTest::keyClick(window.currentView(), key, Qt::ControlModifier);
    }
};

TEST_F(SheetReach, KeysAndTheMenuReachTheReservationsAndTheNextGenerationKeepsThem)
{
    ManualClock clock;
    ASSERT_TRUE(start([] { cmd開始_Click({2027}); }));
    SheetWindow* window = SheetWindow::of(*xlApp);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->sheetTabs()->isHidden());
    ASSERT_EQ(active(), u"人員配置表"_s);
    ASSERT_TRUE(generate());

    // A cell of a member who may work nights, on a day the table has no night for them.
    const int night = TypeIdx(u"深"_s);
    const int member = 5;
    int day = Start_Day;
    while (day <= Day_Cnt && Time_Table(member, day) == night)
        ++day;
    ASSERT_LE(day, Day_Cnt);

    // From a cell of 人員配置表 the keys go through the visible sheets to 予約表 and back.
    QApplication::setActiveWindow(window);
    window->currentView()->setFocus();
    QStringList passed;
    while (active() != u"予約表"_s && passed.size() < xlBook->worksheetCount()) {
        press(*window, Qt::Key_PageDown);
        passed << active();
    }
    ASSERT_EQ(active(), u"予約表"_s);
    for (const QString& name : passed)
        EXPECT_EQ(xlBook->worksheets(name).visible(), xl::kSheetVisible) << name.toStdString();
    for (qsizetype i = 0; i < passed.size(); ++i)
        press(*window, Qt::Key_PageUp);
    EXPECT_EQ(active(), u"人員配置表"_s);

    // The menu lists the visible sheets, 予約表 among them and not the hidden ones.
    emit window->sheetMenu()->aboutToShow();
    QStringList listed;
    QAction* reservations = nullptr;
    for (QAction* a : window->sheetMenu()->actions()) {
        listed << a->text();
        if (a->text() == u"予約表"_s)
            reservations = a;
    }
    QStringList visible;
    for (int i = 1; i <= xlBook->worksheetCount(); ++i)
        if (xlBook->worksheets(i).visible() == xl::kSheetVisible)
            visible << xlBook->worksheets(i).name();
    EXPECT_EQ(listed, visible);
    EXPECT_FALSE(listed.contains(u"dbg"_s));
    ASSERT_NE(reservations, nullptr);
    reservations->trigger();
    ASSERT_EQ(active(), u"予約表"_s);

    // The reservation typed into its cell, as the user types it.
    SheetView* view = window->currentView();
    ASSERT_EQ(&view->sheet(), &xlBook->worksheets(u"予約表"_s));
    const xl::Range cell = xlBook->worksheets(u"予約表"_s).range(u"Member_Rsv"_s).cells(member, day);
    view->selectionModel()->setCurrentIndex(view->model()->index(cell.row() - 1, cell.column() - 1),
                                            QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText(u"深"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(XlText(cell.value()), u"深"_s);

    ASSERT_TRUE(generate());
    EXPECT_EQ(Time_Table(member, day), night);
    EXPECT_EQ(Rsv_Table(member, day), night);
    const xl::Range shown = xlBook->worksheets(u"人員配置表"_s).range(u"Time_Table"_s).cells(member, day);
    EXPECT_EQ(XlText(shown.value()), u"深"_s);
}

// Showing the sheets changes nothing: after a walk through them by the keys and the menu, the close
// asks no save question.
TEST_F(SheetReach, ShowingTheSheetsLeavesTheWorkbookUnchanged)
{
    ASSERT_TRUE(start());
    SheetWindow* window = SheetWindow::of(*xlApp);
    ASSERT_NE(window, nullptr);
    QApplication::setActiveWindow(window);
    window->currentView()->setFocus();
    ASSERT_TRUE(xlBook->saved());
    QStringList passed;
    while (active() != u"個人別"_s && passed.size() < xlBook->worksheetCount()) {
        press(*window, Qt::Key_PageDown);
        QCoreApplication::processEvents();
        passed << active();
        EXPECT_TRUE(xlBook->saved()) << active().toStdString();
    }
    ASSERT_EQ(active(), u"個人別"_s);
    emit window->sheetMenu()->aboutToShow();
    for (QAction* a : window->sheetMenu()->actions()) {
        a->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(xlBook->saved()) << a->text().toStdString();
    }
    ui::resetMessages();
    window_->cmd閉じる->click();
    EXPECT_TRUE(AppEnded);
    EXPECT_TRUE(ui::shownMessages().empty());
}

// A book of many sheets without the template's in place of the work folder's: refused at the
// start-up with the template's message, before the window builds a tab or a grid for it.
TEST_F(SheetReach, ABookOfManySheetsIsRefusedBeforeTheWindowBuildsATabForIt)
{
    {
        xl::Application writer;
        xl::Workbook& many = writer.workbooks().add();
        for (int i = 2; i <= 250; ++i)
            many.addSheet(u"S%1"_s.arg(i));
        ASSERT_TRUE(QFile::remove(book()));
        many.saveAs(book());
    }
    ui::resetMessages();
    EXPECT_FALSE(start());
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_TRUE(ui::shownMessages()[0].prompt.contains(u"ひな形"_s)) << ui::shownMessages()[0].prompt.toStdString();
    ASSERT_TRUE(xlApp);
    SheetWindow* window = SheetWindow::of(*xlApp);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->workbook(), nullptr);
    EXPECT_EQ(window->sheetTabs()->count(), 0);
    EXPECT_TRUE(window->findChildren<SheetView*>().isEmpty());
}

}  // namespace

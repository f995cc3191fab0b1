// The saved-shift browser over a database of its own: the listed periods with their numbers, the
// selection kept in one piece, and the delete answered through the scripted-answer hook.
#include "close_ways.h"
#include "common.h"
#include "work_folder.h"
#include "scripted_windows.h"
#include "shell/lifecycle.h"
#include "storage/forms/saved_shifts_form.h"
#include "storage/state.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets its own work folder and database. The database is opened only after 基準開始日 is set
// to 1, so the listed periods start on the 1st, as the expected 2027/05/01 dates show.
class BrowserTest : public WorkFolderTest<resetStorageState> {
protected:
    void SetUp() override
    {
        // Without the wrapper, a fatal failure in the base SetUp would return only from that call,
        // and the database would still be opened.
        ASSERT_NO_FATAL_FAILURE(WorkFolderTest::SetUp());
        基準開始日 = 1;
        ASSERT_NO_FATAL_FAILURE(openDatabase());
    }
    void TearDown() override
    {
        // A browser left open is closed through its own handler, so no window outlives the test
        // into the base teardown.
        if (frm既存シフト読込* f = savedShiftsWindow())
            f->cmd閉じる_Click();
        // No event loop runs in a test, so windows scheduled for deletion are destroyed only by
        // this explicit flush.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WorkFolderTest::TearDown();
    }
    // Inserts one row for member 101 with shift 1 on each day 1..days of month m in 2027. For
    // example, month(2, 28) adds the 28 days of February.
    void month(int m, int days)
    {
        db::Transaction t(cn);
        for (int d = 1; d <= days; ++d)
            cn.execute(QStringLiteral("INSERT INTO T_勤務表 (Id, 日付, 勤務No) VALUES (101, ?, 1)"), {QDate(2027, m, d)});
        // The commit comes only after every day has been inserted.
        t.commit();
    }
    frm既存シフト読込& open()
    {
        // The returned reference assumes showSavedShifts left a window that savedShiftsWindow
        // reports.
        showSavedShifts();
        return *savedShiftsWindow();
    }
    // The texts of a column, joined by "|".
    static QString column(const QTreeWidget* list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out.join(QLatin1Char('|'));
    }
    static void click(QTreeWidget* list, int row, Qt::KeyboardModifiers keys = {})
    {
        // The click lands on the viewport at the centre of the row's rectangle, so the selection
        // goes through the widget's own mouse handling with the given modifiers.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(list->topLevelItem(row)).center());
    }
};

TEST_F(BrowserTest, ListsSelectsInOnePieceDeletesAndAsksHowToRead)
{
    // With no saved shifts, opening the browser says データ無し exactly once.
    open().cmd閉じる_Click();
    ASSERT_EQ(ui::shownMessages().size(), 1u);
    EXPECT_EQ(ui::shownMessages().front().prompt, QStringLiteral("データ無し"));
    month(1, 31);
    month(2, 28);
    month(4, 30);
    month(5, 3);
    ui::resetMessages();
    frm既存シフト読込& f = open();
    EXPECT_TRUE(ui::shownMessages().empty());
    // Rows run newest period first. Column 3 holds each period's day count: May 3, April 30,
    // February 28, January 31.
    EXPECT_EQ(column(f.ListV, 0), QStringLiteral("1|2|4|5"));
    EXPECT_EQ(column(f.ListV, 3), QStringLiteral("3|30|28|31"));
    EXPECT_EQ(column(f.ListV, 1), QStringLiteral("2027/05/01|2027/04/01|2027/02/01|2027/01/01"));

    click(f.ListV, 0);
    // Control-clicking row 2 after row 0 also selects row 1, so the selection stays one unbroken
    // range.
    click(f.ListV, 2, Qt::ControlModifier);
    EXPECT_TRUE(f.ListV->topLevelItem(1)->isSelected());
    EXPECT_EQ(f.selectedRange(), std::make_pair(0, 2));

    // A plain click leaves only row 2, the February period, selected for the delete.
    click(f.ListV, 2);
    ui::setNextAnswer(ui::vbCancel);
    f.cmd削除->click();
    EXPECT_EQ(f.ListV->topLevelItemCount(), 4);
    ui::setNextAnswer(ui::vbOK);
    f.cmd削除->click();
    const auto& shown = ui::shownMessages();
    // The messages are the cancelled question, the accepted question and the completion notice.
    // The first open's message was cleared earlier by resetMessages.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].title, QStringLiteral("削除確認"));
    EXPECT_EQ(shown[1].prompt, QStringLiteral("2027/02/01～2027/02/28の勤務データを削除します。\r\nよろしいですか？"));
    EXPECT_EQ(shown[2].prompt, QStringLiteral("削除完了"));
    // Only February's row, the one shown as 4 in column 0, is gone.
    EXPECT_EQ(column(f.ListV, 0), QStringLiteral("1|2|5"));

    // No goes to the export, which wants a kind ticked; the window stays for the user to tick one.
    f.ChkDt[2]->setChecked(false);
    ui::setNextAnswer(ui::vbNo);
    f.cmd読み込み->click();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[3].title, QStringLiteral("読込方法"));
    EXPECT_EQ(shown[4].prompt, QStringLiteral("読み込むデータの種類を選択して下さい。"));
    // The window is still the open browser, so nothing was read.
    EXPECT_EQ(savedShiftsWindow(), &f);
}

// Once the program has ended, the window's events run nothing: no question, no deletion.
TEST_F(BrowserTest, AfterTheProgramHasEndedADeleteClickRunsNothing)
{
    month(1, 31);
    frm既存シフト読込& f = open();
    click(f.ListV, 0);
    // The flag is cleared right after the click, so the teardown's close handler runs normally.
    AppEnded = true;
    f.cmd削除->click();
    AppEnded = false;
    EXPECT_TRUE(ui::shownMessages().empty());
    EXPECT_EQ(f.ListV->topLevelItemCount(), 1);
}

// Asked to go while the deletion's question waits, the window stays until the deletion has
// ended, then goes.
TEST_F(BrowserTest, AskedToGoWhileTheDeleteQuestionWaitsItGoesOnceTheDeletionHasEnded)
{
    // Each round re-adds January, because the previous round's accepted deletion removed it.
    for (const auto& [name, way] : closeWays(false)) {
        SCOPED_TRACE(name);
        month(1, 31);
        ui::resetMessages();
        QPointer<frm既存シフト読込> f = &open();
        click(f->ListV, 0);
        bool asked = false;
        ScriptedWindows windows;
        // Every message is answered OK. When the deletion's question arrives, the window is asked
        // to close and deletions are flushed. The window must still be there and visible, because
        // the close is held while the handler runs.
        windows.onMessage([&, way = way](const ui::MessageRequest& r) {
            if (r.title == QStringLiteral("削除確認")) {
                asked = true;
                way(*f);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(f && f->isVisible());
            }
            return ui::vbOK;
        });
        f->cmd削除->click();
        // The hook is cleared so later messages are not answered by a lambda that captures this
        // round's locals.
        windows.onMessage(nullptr);
        EXPECT_TRUE(asked);
        EXPECT_EQ(ui::shownMessages().back().prompt, QStringLiteral("削除完了"));
        // The held close takes effect only after the handler returns. The window is then deleted
        // or hidden.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!f || !f->isVisible());
        // A window that was only hidden is closed properly, so the next round's open() and the
        // teardown find none.
        if (f)
            f->cmd閉じる_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

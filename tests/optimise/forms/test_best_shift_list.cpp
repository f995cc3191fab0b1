// The best-shift list window: opening on the best row with its table on the sheet, sorting by a
// column, restoring the selected row with its problem labels, and the labels' actions.
#include "close_ways.h"
#include "common.h"
#include "engine/engine_windows.h"
#include "engine/totals.h"
#include "optimise/best_shift.h"
#include "optimise/forms/best_shift_list_form.h"
#include "optimise/state.h"
#include "optimise/optimiser_windows.h"
#include "shell/lifecycle.h"
#include "small_model.h"
#include "workbook/template.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The main window as the list uses it: the post-processing begins with its rest-run adjustment,
// the list's label runs its consecutive-rest report; both counted.
struct CountingMainWindow : HeadlessEngineWindows, HeadlessOptimiserWindows {
    int postProcessed = 0;
    int restAdjusted = 0;
    void adjustRestRuns() override { ++postProcessed; }
    void mnuAdjDayOffCnt_Click() override { ++restAdjusted; }
    void showBestShiftList() override { openBestShiftList(); }
};

class BestShiftListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetOptimiseState();
        AppPath = QDir::homePath();  // the boot log goes to the test's own folder
        xlBook = &workbook::createTemplate(XlApp());
        stBookName = xlBook->name();
        engineWindows.install(mainWindow);
        optimiserWindows.install(mainWindow);
        makeModel();
        keepTables();
        openBestShiftList();
        w = loadedBestShiftList();
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override
    {
        if (w)
            w->cmdClose_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetBestShifts();
        resetOptimiseState();
    }
    static void makeModel()
    {
        smallmodel::make(3, 6, 2);
        Sw_勤務日数調整 = false;
    }
    // Three kept tables; row 2 has the lowest sort value without problems, row 3 three problems.
    void keepTables()
    {
        Sw_ベストシフト作成 = true;
        resetBestShifts();
        const QString patterns[] = {QStringLiteral("日休日休日休"), QStringLiteral("夜夜休日日休"), QStringLiteral("休夜休休日休")};
        for (const QString& p : patterns) {
            for (int m = 1; m <= 3; ++m)
                for (int d = 1; d <= 6; ++d)
                    Time_Table(m, d) = smallmodel::shiftOf(p.at((d + m) % 6));
            recalculateTotals();
            tables.push_back(Time_Table);
            ベストシフト追加();
        }
        const QString sortValues[] = {QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("2")};
        const QString singleWork[] = {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("4")};
        for (int n = 1; n <= 3; ++n) {
            BestShift_Table(n, 0) = sortValues[n - 1];
            BestShift_Table(n, 1) = singleWork[n - 1];
        }
        BestShift_Table(3, 11) = QStringLiteral("?");
        BestShift_Table(3, 12) = QStringLiteral("休み数不足 / 連続休み上限 / 連続勤務上限");
    }
    QStringList order() const
    {
        QStringList nos;
        for (int i = 0; i < w->lstBestShiftList->topLevelItemCount(); ++i)
            nos << w->lstBestShiftList->topLevelItem(i)->text(0);
        return nos;
    }
    QTreeWidgetItem* itemNo(const QString& no) const
    {
        return w->lstBestShiftList->findItems(no, Qt::MatchExactly, 0).value(0);
    }
    // The sheet holds table n, rest days by their symbol, and the work days are its own.
    void expectRestored(int n)
    {
        const xl::Range grid = xlBook->worksheets(QStringLiteral("人員配置表")).range(QStringLiteral("Time_Table"));
        for (int m = 1; m <= 3; ++m) {
            int days = 0;
            for (int d = 1; d <= 6; ++d) {
                const int t = tables[size_t(n - 1)](m, d);
                EXPECT_EQ(grid.cells(m, d).value().toString(), Type_Table(t, TYPE_略称));
                days += t != 0;
            }
            EXPECT_EQ(Member_WorkDays(m), days);
        }
    }

    frmベストシフトリスト* w = nullptr;
    std::vector<vb::TwoDimArray<int>> tables;
    CountingMainWindow mainWindow;
};

TEST_F(BestShiftListTest, OpensOnTheBestRowWithItsTableOnTheSheetAndNeedsASelectionToRestore)
{
    ASSERT_EQ(w->lstBestShiftList->currentItem(), itemNo(u"2"_s));
    EXPECT_TRUE(w->lstBestShiftList->currentItem()->isSelected());
    EXPECT_EQ(w->lblStatus->text(), u"SelNo=2"_s);
    EXPECT_EQ(mainWindow.postProcessed, 1);
    EXPECT_EQ(w->alert.size(), 1u);
    expectRestored(2);

    w->lstBestShiftList->clearSelection();
    EXPECT_FALSE(w->cmdRestore->isEnabled());
    w->cmdRestore_Click();
    EXPECT_EQ(mainWindow.postProcessed, 1);
}

TEST_F(BestShiftListTest, SortingTogglesOnTheSameColumnAndRestoresTheShownNo)
{
    w->lstBestShiftList_ColumnClick(3);  // Score
    EXPECT_EQ(order(), (QStringList{u"3"_s, u"2"_s, u"1"_s}));
    w->lstBestShiftList_ColumnClick(3);
    EXPECT_EQ(order(), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    w->lstBestShiftList_ColumnClick(4);  // 単勤 starts ascending again
    EXPECT_EQ(order(), (QStringList{u"2"_s, u"3"_s, u"1"_s}));

    w->lstBestShiftList->setCurrentItem(itemNo(u"3"_s));
    EXPECT_EQ(w->lblStatus->text(), QStringLiteral("SelNo=2"));
    w->cmdRestore->click();
    expectRestored(3);
    QStringList labels;
    for (size_t k = 1; k < w->alert.size(); ++k)
        labels << w->alert[k]->text();
    EXPECT_EQ(labels, (QStringList{u"休み数不足"_s, u"連続休み上限"_s, u"連続勤務上限"_s}));

    // The rest-run label runs the main window's adjustment; the work-run label does nothing.
    w->alert_Click(2);
    w->alert_Click(3);
    EXPECT_EQ(mainWindow.restAdjusted, 1);
    EXPECT_TRUE(w->alert[2]->isEnabled());
    EXPECT_TRUE(ui::shownMessages().empty());

    // Restoring another row takes the labels away again.
    w->lstBestShiftList->setCurrentItem(itemNo(u"1"_s));
    w->cmdRestore_Click();
    expectRestored(1);
    EXPECT_EQ(w->alert.size(), 1u);
}

// Once the program has ended, the window's events run nothing: no restore onto a closing workbook.
TEST_F(BestShiftListTest, AfterTheProgramHasEndedARestoreClickRunsNothing)
{
    w->lstBestShiftList->setCurrentItem(itemNo(u"3"_s));
    AppEnded = true;
    w->cmdRestore->click();
    AppEnded = false;
    EXPECT_EQ(mainWindow.postProcessed, 1);
    expectRestored(2);
    EXPECT_TRUE(ui::shownMessages().empty());
}

// Asked to go while a restore lets events run, the list stays until the restore has ended, then
// goes.
TEST_F(BestShiftListTest, AskedToGoDuringARestoreItGoesOnceTheRestoreHasEnded)
{
    for (const auto& [name, way] : closeWays(false)) {
        SCOPED_TRACE(name);
        openBestShiftList();
        QPointer<frmベストシフトリスト> list = loadedBestShiftList();
        ASSERT_TRUE(list);
        list->lstBestShiftList->setCurrentItem(list->lstBestShiftList->findItems(u"3"_s, Qt::MatchExactly, 0).value(0));
        bool came = false;
        QTimer::singleShot(0, list, [&, way = way] {
            came = true;
            way(*list);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(list && list->isVisible());
        });
        list->cmdRestore->click();
        EXPECT_TRUE(came);
        expectRestored(3);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!list || !list->isVisible());
    }
    openBestShiftList();
    w = loadedBestShiftList();
}

// The list stays open beside a new run: its restore and its labels' reports would re-read or
// replace the table the run is working on, so they are refused and leave it as it is.
TEST_F(BestShiftListTest, RestoreAndLabelsDuringARunAreRefusedAndLeaveTheRunsTable)
{
    w->lstBestShiftList->setCurrentItem(itemNo(u"3"_s));
    w->cmdRestore_Click();
    ASSERT_EQ(w->alert.size(), 4u);
    const xl::Range grid = xlBook->worksheets(QStringLiteral("人員配置表")).range(QStringLiteral("Time_Table"));
    const auto sheet = [&] {
        QStringList cells;
        for (int m = 1; m <= 3; ++m)
            for (int d = 1; d <= 6; ++d)
                cells << grid.cells(m, d).value().toString();
        return cells;
    };
    const QStringList before = sheet();
    w->lstBestShiftList->setCurrentItem(itemNo(u"1"_s));
    const int processed = mainWindow.postProcessed;
    {
        const RunScope running;
        // The run's own table, which no kept one matches.
        for (int m = 1; m <= 3; ++m)
            for (int d = 1; d <= 6; ++d)
                Time_Table(m, d) = (m + d) % 3;
        const vb::TwoDimArray<int> runs = Time_Table;
        ui::resetMessages();
        for (int i = 0; i < 3; ++i)
            ui::setNextAnswer(ui::vbOK);
        w->cmdRestore->click();
        w->alert_Click(1);  // 休み数不足: the report reads the sheet again
        w->alert_Click(2);  // 連続休み上限: the adjustment
        ASSERT_EQ(ui::shownMessages().size(), 3u);
        for (const ui::MessageRequest& r : ui::shownMessages())
            EXPECT_TRUE(r.prompt.startsWith(QStringLiteral("シフト表の作成中・最適化中は実行できません")));
        for (int m = 1; m <= 3; ++m)
            for (int d = 1; d <= 6; ++d)
                EXPECT_EQ(Time_Table(m, d), runs(m, d)) << m << "," << d;
        EXPECT_EQ(sheet(), before);
        EXPECT_EQ(mainWindow.postProcessed, processed);
        EXPECT_EQ(mainWindow.restAdjusted, 0);
        EXPECT_EQ(w->alert.size(), 4u);
    }
    // Once the run has ended, the same press restores.
    w->cmdRestore->click();
    expectRestored(1);
}

}  // namespace

// The query window and the save and load hub on a small database of saved shifts.
#include "common.h"
#include "help_base.h"
#include "work_folder.h"
#include "shell/desktop.h"
#include "storage/forms/save_load_form.h"
#include "storage/forms/query_form.h"
#include "storage/forms/saved_shifts_form.h"
#include "storage/state.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The period starts on 2024-04-16 and runs to 2024-05-15. The data is two roster members, two
// shift kinds and four shift rows. Three rows fall inside the period and one, on 2024-05-16, falls
// just after it.
class StorageWindowsTest : public WorkFolderTest<resetStorageState> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WorkFolderTest::SetUp());
        作成年 = 2024;
        作成月 = 4;
        基準開始日 = 16;
        ASSERT_NO_FATAL_FAILURE(openDatabase());
        // The doubled quote is SQL escaping, so the stored name is O'Brien, a name with a quote in
        // it.
        cn.execute(QStringLiteral("INSERT INTO T_名簿 (Id, 氏名) VALUES (1, '佐藤'), (2, 'O''Brien')"));
        cn.execute(QStringLiteral("INSERT INTO T_勤務種別 (勤務No, 勤務名, 略称, 勤務時間) VALUES (1, '日勤', '日', 8), (2, '夜勤', '夜', 16)"));
        // The 2024-05-16 row lies one day past the period, so the 勤務データ count is 3, not 4.
        cn.execute(QStringLiteral("INSERT INTO T_勤務表 (Id, 日付, 勤務No) VALUES (1, '2024-04-16', 1), (2, '2024-04-16', 2), "
                                  "(2, '2024-05-01', 1), (1, '2024-05-16', 2)"));
    }
    void TearDown() override
    {
        // Windows opened through the hub outlive the test body, so every top-level widget is
        // closed and then deleted by the flush.
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The opener and probe hooks set by a test are removed so they do not reach the next one.
        setShellOpener(nullptr);
        setOnlineProbe(nullptr);
        WorkFolderTest::TearDown();
    }

    // The check covers every message shown since the last resetMessages, matching either a prompt
    // prefix or an exact title.
    static bool said(const QString& text)
    {
        for (const ui::MessageRequest& r : ui::shownMessages())
            if (r.prompt.startsWith(text) || r.title == text)
                return true;
        return false;
    }
    static void kind(frmQuery& w, 集計種別 k)
    {
        // The kind is used as the combo index. The handler is then called directly, so the reload
        // runs even when the index did not change.
        w.cmb集計種別->setCurrentIndex(int(k));
        w.onKindChosen();
    }
};

template <class T>
T* openWindow()
{
    // Only visible windows count, so a window that is closed but not yet deleted is not found.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

}  // namespace

TEST_F(StorageWindowsTest, QueryWindowOpensOnThePeriodAndLocksTheSummaries)
{
    frmQuery w;
    // The Fatal tester checks the model's consistency through every reset and edit that follows.
    QAbstractItemModelTester tester(w.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The whole period, not only the days of its first month.
    EXPECT_EQ(w.DTP_St->date(), QDate(2024, 4, 16));
    EXPECT_EQ(w.DTP_Ed->date(), QDate(2024, 5, 15));
    EXPECT_EQ(w.cmb集計種別->currentText(), QStringLiteral("名簿"));
    EXPECT_EQ(w.cmb氏名->count(), 3);
    EXPECT_EQ(w.lblレコード数->text(), QStringLiteral("2"));
    // Editing is still offered for the roster kind.
    EXPECT_TRUE(w.chkEdit->isEnabled());

    kind(w, 集計種別::勤務データ);
    EXPECT_EQ(w.lblレコード数->text(), QStringLiteral("3"));
    // Picking this name narrows the three rows in the period to two.
    w.cmb氏名->setCurrentIndex(2);
    w.onKindChosen();
    EXPECT_EQ(w.lblレコード数->text(), QStringLiteral("2"));

    kind(w, 集計種別::全勤務データ);
    EXPECT_FALSE(w.chkEdit->isEnabled());
    EXPECT_FALSE(w.cmdDbDel->isEnabled());
    // Cells are not editable in the all-data kind, as well as the toggle and the delete being off.
    EXPECT_FALSE(w.model->flags(w.model->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(StorageWindowsTest, EditingIsSwitchedOnBeforeAnyChange)
{
    frmQuery w;
    QAbstractItemModelTester tester(w.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    kind(w, 集計種別::勤務データ);
    w.DataGrid1->setCurrentIndex(w.model->index(0, 0));
    QTest::keyClick(w.DataGrid1, Qt::Key_Delete);
    // Without editing switched on, Delete only asks for the switch, and all four rows stay in the
    // table.
    EXPECT_TRUE(said(QStringLiteral("編集切り替え")));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM T_勤務表")).toInt(), 4);

    w.chkEdit->click();
    EXPECT_TRUE(said(QStringLiteral("編集可能になりました。")));
    // The value in column 3 is written straight to 勤務No for member 1 on 2024-04-16.
    EXPECT_TRUE(w.model->setData(w.model->index(0, 3), QStringLiteral("2")));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT 勤務No FROM T_勤務表 WHERE Id = 1 AND 日付 = '2024-04-16'")).toInt(), 2);
    // A value that is not a number is refused, and the database keeps 2.
    EXPECT_FALSE(w.model->setData(w.model->index(0, 3), QStringLiteral("二")));
    EXPECT_TRUE(said(QStringLiteral("入力エラー")));

    // The Delete key asks for each row; Cancel keeps it.
    ui::setNextAnswer(ui::vbCancel);
    QTest::keyClick(w.DataGrid1, Qt::Key_Delete);
    EXPECT_EQ(w.lblレコード数->text(), QStringLiteral("3"));
    ui::setNextAnswer(ui::vbOK);
    QTest::keyClick(w.DataGrid1, Qt::Key_Delete);
    EXPECT_EQ(w.lblレコード数->text(), QStringLiteral("2"));
    // Deleting a shift row leaves the roster alone.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM T_名簿")).toInt(), 2);

    // Another kind turns editing off, and says so.
    ui::resetMessages();
    kind(w, 集計種別::名簿);
    EXPECT_FALSE(w.chkEdit->isChecked());
    EXPECT_TRUE(said(QStringLiteral("編集不可にしました。")));

    // The roster's last line takes a new member.
    w.chkEdit->click();
    // There are two members plus one empty last line. Filling it adds a database row, and a fresh
    // empty line brings the count to 4.
    ASSERT_EQ(w.model->rowCount(), 3);
    EXPECT_TRUE(w.model->setData(w.model->index(2, 1), QStringLiteral("田中")));
    EXPECT_EQ(w.model->rowCount(), 4);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM T_名簿 WHERE 氏名 = '田中'")).toInt(), 1);
}

TEST_F(StorageWindowsTest, FilterCopyAndBulkDeleteWorkOnTheShownRows)
{
    frmQuery w;
    kind(w, 集計種別::勤務データ);
    // The current cell's value, O'Brien, is what the filter then matches.
    w.DataGrid1->setCurrentIndex(w.model->index(1, 2));  // 氏名 O'Brien
    w.chkSelFilter->click();
    EXPECT_EQ(w.lblレコード数->text(), QStringLiteral("2"));

    w.cmdDbTool->click();
    // The clipboard gets the text of the shown result, not of the whole table.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), tableText(*w.model->result()));
    EXPECT_TRUE(said(QStringLiteral("クリップボードにデータ転送完了")));

    ui::setNextAnswer(ui::vbOK);
    w.cmdDbDel->click();
    EXPECT_TRUE(said(QStringLiteral("データ無し、または、未保存")));
    // The bulk delete removes only the two filtered rows, so 4 becomes 2 and the roster keeps both
    // members.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM T_勤務表")).toInt(), 2);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM T_名簿")).toInt(), 2);
}

TEST_F(StorageWindowsTest, HubOpensWindowsThatOutliveIt)
{
    showSaveLoad();
    QPointer<frm保存読込> hub = openWindow<frm保存読込>();
    ASSERT_TRUE(hub);
    EXPECT_TRUE(hub->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(hub->windowModality(), Qt::ApplicationModal);
    const QRect area = hub->screen()->availableGeometry();
    // Allowing 3 px around the horizontal centre tolerates frame rounding.
    EXPECT_LE(std::abs(hub->frameGeometry().center().x() - area.center().x()), 3);
    // The bottom must sit at least 13/20 of the way down. Example: on an area from 0 to 1000, the
    // bottom is at 650 or lower.
    EXPECT_GE(hub->frameGeometry().bottom(), area.top() + area.height() * 13 / 20);

    hub->cmdデーベース操作->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer is null only once the hub has been deleted, so this checks deletion rather than
    // hiding.
    EXPECT_FALSE(hub);
    frmQuery* query = openWindow<frmQuery>();
    ASSERT_NE(query, nullptr);
    // The query window is not modal, so it stays usable after the modal hub has gone.
    EXPECT_FALSE(query->isModal());
    EXPECT_EQ(query->windowTitle(), QStringLiteral("データベース操作＆集計"));

    showSaveLoad();
    hub = openWindow<frm保存読込>();
    hub->cmd勤務データ読込->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(hub);
    EXPECT_NE(openWindow<frm既存シフト読込>(), nullptr);

    // Publishing closes the hub however it ends: here the dialog finds no shifts to publish.
    showSaveLoad();
    hub = openWindow<frm保存読込>();
    hub->cmdCreateHtml->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(said(QStringLiteral("データ無し")));
    EXPECT_FALSE(hub);

    // A cancelled restore keeps the hub.
    showSaveLoad();
    hub = openWindow<frm保存読込>();
    ui::setNextAnswer(ui::vbCancel);
    hub->cmd復元->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cancel on the restore question leaves the hub open and visible.
    EXPECT_TRUE(hub && hub->isVisible());
}

TEST_F(StorageWindowsTest, HelpLinksOpenTheirPages)
{
    const HelpBaseSetting site(QStringLiteral("https://help.example/qv/"));
    QStringList opened;
    // The probe reports online, and the opener records each URL instead of launching it.
    setOnlineProbe([] { return true; });
    setShellOpener([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    frm保存読込 hub;
    // The hub stays on top; the page it asks for must not open beneath it.
    hub.show();
    ASSERT_TRUE(hub.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    for (QLabel* label : hub.lblHelp)
        emit label->linkActivated(label->text().section(QLatin1Char('"'), 1, 1));
    EXPECT_FALSE(hub.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // Each of the seven labels opens one page, in label order.
    ASSERT_EQ(opened.size(), 7);
    EXPECT_EQ(opened[0], HelpUrl(QStringLiteral("kinmu-hozon/index.htm#02")));
    EXPECT_EQ(opened[2], HelpBaseUrl() + QStringLiteral("output/index.html#ex_6"));
    EXPECT_EQ(opened[6], HelpBaseUrl() + QStringLiteral("joken-hozon/index.htm#new"));
}

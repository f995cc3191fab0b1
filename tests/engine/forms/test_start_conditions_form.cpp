#include "common.h"
#include "engine/forms/start_conditions_form.h"
#include "engine/state.h"
#include "help_base.h"
#include "shell/desktop.h"
#include "workbook/template.h"

#include <QApplication>
#include <QApplicationStateChangeEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class StartConditionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetEngineState();
        // The boot log goes to the test's own home.
        AppPath = QDir::homePath();
        xlBook = &workbook::createTemplate(XlApp(), QDate(2024, 3, 1));
        stBookName = xlBook->name();
        Type_Cnt = 2;
        テーブル再定義();
        Type_Table(1, TYPE_略称) = QStringLiteral("日");
        Type_Table(2, TYPE_略称) = QStringLiteral("夜");
        dialog = new frm開始条件設定;
    }
    void TearDown() override
    {
        delete dialog.data();
        resetEngineState();
    }
    QVariant mainCell(const char* name) { return xlBook->worksheets(QStringLiteral("Main")).range(QString::fromUtf8(name)).value(); }

    QPointer<frm開始条件設定> dialog;
};

// The dialog shows the sheet and the weights of the shift types there are; a refused value
// leaves it open, applied values close it.
TEST_F(StartConditionDialogTest, ShowsTheSheetAndClosesOnceApplied)
{
    dialog->show();
    EXPECT_EQ(dialog->cmbYear->currentText(), QStringLiteral("2024"));
    EXPECT_EQ(dialog->cmbMonth->currentText(), QStringLiteral("3"));
    dialog->chk詳細設定->setChecked(true);
    EXPECT_EQ(dialog->lbl[1]->text(), QStringLiteral("日"));
    EXPECT_TRUE(dialog->Opt[2]->isVisible());
    EXPECT_FALSE(dialog->Opt[3]->isVisible());

    dialog->txt制限時間->setValue(0);
    dialog->cmd設定_Click();
    EXPECT_EQ(ui::shownMessages().back().prompt, QStringLiteral("制限時間の入力値不正"));
    EXPECT_TRUE(dialog->isVisible());

    dialog->txt制限時間->setValue(2.5);
    // The period's first day is also the day generation starts from.
    dialog->cmbStdDay->setCurrentText(QStringLiteral("16"));
    EXPECT_EQ(dialog->cmbDay->currentText(), QStringLiteral("16"));
    for (QLineEdit* box : {dialog->Opt[1], dialog->Opt[2], dialog->Opt[kRestWeight]})
        box->setText(QStringLiteral("1"));
    dialog->cmd設定_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(mainCell("日").toDouble(), 16);
    EXPECT_EQ(mainCell("制限時間").toDouble(), 2.5);
}

// The dialog stays on top, and a help page opened from it would come up beneath it. The page
// comes up where the user sees it: the windows on top step back while it opens, and stay so until
// the user has been in another program (the browser) and comes back.
TEST_F(StartConditionDialogTest, HelpComesUpAboveTheWindowThatAskedForIt)
{
    const HelpBaseSetting site(QStringLiteral("https://help.example/qv/"));
    setOnlineProbe([] { return true; });
    QList<QUrl> opened;
    setShellOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([] {
        setShellOpener(nullptr);
        setOnlineProbe(nullptr);
    });
    dialog->show();
    QWindow* window = dialog->windowHandle();
    ASSERT_TRUE(window && window->flags().testFlag(Qt::WindowStaysOnTopHint));
    QString page;
    QLabel* help = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (const auto link = QRegularExpression(QStringLiteral("href=\"([^\"]+)\"")).match(label->text()); link.hasMatch()) {
            help = label;
            page = link.captured(1);
            break;
        }
    ASSERT_TRUE(help);
    emit help->linkActivated(page);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), HelpUrl(page));
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowStaysOnTopHint));

    const auto state = [](Qt::ApplicationState to) {
        QApplicationStateChangeEvent change(to);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    };
    state(Qt::ApplicationActive);  // the program never left
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    state(Qt::ApplicationInactive);  // the browser has the user
    EXPECT_FALSE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
    state(Qt::ApplicationActive);
    EXPECT_TRUE(window->flags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace

// The three manual-tool windows on a sample month: the exchange list's questions, lines, exchange
// and undo; the assignability window following the sheet's selection; the re-adjustment window's
// buttons.
#include "close_ways.h"
#include "common.h"
#include "headless_program.h"
#include "scripted_windows.h"
#include "shift_sheet.h"
#include "engine/convert.h"
#include "engine/rules.h"
#include "engine/totals.h"
#include "optimise/assignability.h"
#include "optimise/exchange_list.h"
#include "optimise/forms/assignability_form.h"
#include "optimise/forms/exchange_list_form.h"
#include "optimise/forms/readjust_form.h"
#include "optimise/manual_common.h"
#include "optimise/readjust.h"
#include "optimise/state.h"
#include "platform/text/vb.h"
#include "shell/lifecycle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace {

class ManualForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetOptimiseState();
        program.install();
        AppPath = QDir::homePath();
        ASSERT_TRUE(loadSampleModel(kGeneral));
        Randomize(5);
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = 1; d <= Day_Cnt; ++d)
                if (Time_Table(m, d) == 0)
                    Time_Table(m, d) = int(Int(Rnd() * (Type_Cnt + 1)));
        ASSERT_TRUE(putTableOnSheet());
    }
    void TearDown() override
    {
        if (loadedAssignability())
            loadedAssignability()->cmd閉じる_Click();
        if (loadedReadjust())
            loadedReadjust()->cmd閉じる_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetOptimiseState();
    }
    static void select(int m, int d) { shiftCell(m, d).worksheet().userSelect(shiftCell(m, d)); }
    static QString sheet(int m, int d) { return shiftCell(m, d).text(); }
    // The first member and day holding work, or rest.
    static std::pair<int, int> find(bool work)
    {
        for (int m = 1; m <= Member_Cnt; ++m)
            for (int d = 1; d < Day_Cnt; ++d)
                if ((Time_Table(m, d) != 0) == work)
                    return {m, d};
        return {0, 0};
    }

    // A close asked for by one of the user's ways while the window's handler waits: the window
    // stays until the handler has ended.
    static void askToGoDuringWork(const std::function<void(QWidget&)>& way, const QPointer<frmリストボックス_交換>& w)
    {
        way(*w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w && w->isVisible());
    }
    // The lines the list shows.
    static QStringList listedLines(const frmリストボックス_交換* w)
    {
        QStringList items;
        for (int i = 0; w && i < w->lstItem->count(); ++i)
            items << w->lstItem->item(i)->text();
        return items;
    }
    // A run that ends having given member m shift s on day d: the table on the sheet.
    static void runSets(int m, int d, int s)
    {
        ASSERT_TRUE(reloadMonth());
        Time_Table(m, d) = s;
        ASSERT_TRUE(putTableOnSheet());
    }
    // A shift member m does not hold on day d, nor member b (0: nobody); -1 when none is left.
    static int otherShift(int m, int d, int b)
    {
        for (int s = 0; s <= Type_Cnt; ++s)
            if (s != Time_Table(m, d) && (b == 0 || s != Time_Table(b, d)))
                return s;
        return -1;
    }
    // The rules let the cells of members a and b on day d stay as they are.
    static bool rulesKeep(int a, int b, int d)
    {
        long code = 0;
        return 交換可否判定(QStringLiteral("勤務日数判定要"), d, a, b, code) == 0;
    }
    struct CellChange {
        int m = 0, d = 0, s = 0;
    };
    // A cell of member a or b on another day than d, and a shift for it, after which the rules
    // refuse exchanging the two members' shifts on day d.
    static std::optional<CellChange> changeThatRefuses(int a, int b, int d)
    {
        for (int m : {a, b})
            for (int x = 1; x <= Day_Cnt; ++x)
                for (int s = 0; s <= Type_Cnt && x != d; ++s) {
                    const int kept = Time_Table(m, x);
                    if (s == kept)
                        continue;
                    Time_Table(m, x) = s;
                    recalculateTotals();
                    勤務変更(a, b, d);
                    const bool refused = !rulesKeep(a, b, d);
                    勤務変更(a, b, d);
                    Time_Table(m, x) = kept;
                    recalculateTotals();
                    if (refused)
                        return CellChange{m, x, s};
                }
        return std::nullopt;
    }

    HeadlessProgram program;
    ScriptedWindows windows;
};

TEST_F(ManualForms, TheExchangeListAsksAgainAppliesOneLineAndTakesItBack)
{
    const QString five = QString::number(MemNo(5));
    const QString two = QString::number(MemNo(2));
    QStringList answers{QStringLiteral("99999"), five + QStringLiteral(" *"), two, QString()};
    QStringList proposed;
    windows.on(ui::Kind::Input, [&](const ui::MessageRequest& r) {
        proposed << r.text;
        return ui::Answer{ui::vbOK, answers.takeFirst()};
    });
    int shown = 0;
    windows.on(ui::Kind::Dialog, [&](const ui::MessageRequest&) {
        frmリストボックス_交換* w = loadedExchangeList();
        if (++shown == 2) {
            // Member 2 is over the target and has nothing to take: the placeholder does nothing.
            EXPECT_EQ(w->lstItem->count(), 2);
            EXPECT_FALSE(w->frItem->isEnabled());
            EXPECT_EQ(w->width(), 450);
            return ui::Answer{};
        }
        EXPECT_GE(w->width(), 650);
        EXPECT_EQ(w->lblPromptTop->text(), QStringLiteral("5:") + five + QLatin1Char(' ') + MemName(5));
        const QList<QListWidgetItem*> allowed = w->lstItem->findItems(QStringLiteral("<==>"), Qt::MatchContains);
        EXPECT_LT(allowed.size(), w->lstItem->count());
        EXPECT_FALSE(w->cmdOk[0]->isEnabled());
        w->lstItem->setCurrentItem(allowed.value(0));
        EXPECT_TRUE(w->cmdOk[0]->isEnabled());
        EXPECT_TRUE(w->lblPromptBottom->text().endsWith(QStringLiteral("   交換しますか？")));
        const QStringList f = allowed.value(0)->text().split(QLatin1Char('\t'));
        const int b = toInteger(Val(f[3])), d = f[8].toInt();
        EXPECT_EQ(shiftCell(b, d).worksheet().selection(), shiftCell(b, d));
        const QString a5 = sheet(5, d), ab = sheet(b, d);

        {
            // A run started while the list is open (a weights window's countdown ending) is
            // writing the table: the exchange is refused and leaves it.
            const RunScope running;
            ui::setNextAnswer(ui::vbOK);
            w->cmdOk[0]->click();
            EXPECT_TRUE(ui::shownMessages().back().prompt.startsWith(QStringLiteral("シフト表の作成中・最適化中は実行できません")));
            EXPECT_EQ(sheet(5, d), a5);
            EXPECT_EQ(sheet(b, d), ab);
            EXPECT_TRUE(w->cmdOk[0]->isEnabled());
        }
        ui::setNextAnswer(ui::vbOK);
        w->cmdOk[0]->click();
        EXPECT_EQ(sheet(5, d), ab);
        EXPECT_EQ(sheet(b, d), a5);
        EXPECT_FALSE(w->frItem->isEnabled());
        EXPECT_TRUE(w->cmdOk[1]->isEnabled());
        const float days = Member_WorkDays(5);
        recalculateTotals();
        EXPECT_EQ(Member_WorkDays(5), days);

        ui::setNextAnswer(ui::vbOK);
        w->cmdOk[1]->click();
        EXPECT_EQ(sheet(5, d), a5);
        EXPECT_EQ(sheet(b, d), ab);
        EXPECT_TRUE(w->frItem->isEnabled());

        // A line listed as refused, picked knowingly, is made and taken back as it stands.
        QListWidgetItem* refused = w->lstItem->findItems(QStringLiteral("<…>"), Qt::MatchContains).value(0);
        EXPECT_TRUE(refused);
        if (refused) {
            w->lstItem->setCurrentItem(refused);
            const QStringList g = refused->text().split(QLatin1Char('\t'));
            const int rb = toInteger(Val(g[3])), rd = g[8].toInt();
            const QString r5 = sheet(5, rd), rbText = sheet(rb, rd);
            ui::setNextAnswer(ui::vbOK);
            w->cmdOk[0]->click();
            EXPECT_EQ(sheet(5, rd), rbText);
            EXPECT_EQ(sheet(rb, rd), r5);
            ui::setNextAnswer(ui::vbOK);
            w->cmdOk[1]->click();
            EXPECT_EQ(sheet(5, rd), r5);
            EXPECT_EQ(sheet(rb, rd), rbText);
        }
        w->cmdOk[2]->click();
        return ui::Answer{};
    });
    交換可能勤務一覧表示();
    EXPECT_EQ(shown, 2);
    // Only an accepted answer is proposed again.
    EXPECT_EQ(proposed, (QStringList{exchangeListDefaultAnswer(), exchangeListDefaultAnswer(), five + QStringLiteral(" *"), two}));
    EXPECT_EQ(ui::shownMessages()[0].title, QStringLiteral("入替可能判定"));
    EXPECT_EQ(ui::shownMessages()[1].prompt, QStringLiteral("ID不正"));
    EXPECT_EQ(ui::pendingAnswers(), 0u);
}

// Asked to go while the exchange's question waits, the list stays until the exchange is made
// (its buttons then set for the undo), then goes.
TEST_F(ManualForms, TheExchangeListAskedToGoWhileItsQuestionWaitsGoesOnceTheExchangeIsMade)
{
    const QString five = QString::number(MemNo(5));
    for (const auto& [name, way] : closeWays(true)) {
        SCOPED_TRACE(name);
        QStringList answers{five + QStringLiteral(" *"), QString()};
        windows.on(ui::Kind::Input, [&](const ui::MessageRequest&) {
            return ui::Answer{ui::vbOK, answers.takeFirst()};
        });
        windows.on(ui::Kind::Dialog, [&, way = way](const ui::MessageRequest&) {
            QPointer<frmリストボックス_交換> w = loadedExchangeList();
            w->show();
            w->lstItem->setCurrentItem(w->lstItem->findItems(QStringLiteral("<==>"), Qt::MatchContains).value(0));
            const QStringList f = w->lstItem->currentItem()->text().split(QLatin1Char('\t'));
            const int d = f[8].toInt();
            const QString mine = sheet(5, d);
            windows.onMessage([&](const ui::MessageRequest& r) {
                if (r.title == QStringLiteral("勤務交換"))
                    askToGoDuringWork(way, w);
                return ui::vbOK;
            });
            w->cmdOk[0]->click();
            windows.onMessage(nullptr);
            EXPECT_NE(sheet(5, d), mine);
            EXPECT_TRUE(w && w->cmdOk[1]->isEnabled());
            QCoreApplication::processEvents();
            EXPECT_TRUE(w && !w->isVisible());
            // Put back for the next way.
            ui::setNextAnswer(ui::vbOK);
            w->cmdOk[1]->click();
            EXPECT_EQ(sheet(5, d), mine);
            return ui::Answer{};
        });
        交換可能勤務一覧表示();
        EXPECT_TRUE(answers.isEmpty());
    }
}

// A run that ends while the list is open (a weights window's countdown) changes the table the
// lines were made from. Each exchange and undo is judged on the table as it is when it is made:
// cells that no longer hold what was listed, or an exchange the rules now refuse, are refused with
// the reason, leave the run's table, and the list is made again from it; what the new table still
// allows goes through.
TEST_F(ManualForms, TheExchangeListJudgesEachExchangeOnTheTableAsItIsNow)
{
    const ExchangeListRequest request{5, false, false};
    QStringList answers{QString::number(MemNo(5)), QString()};
    windows.on(ui::Kind::Input, [&](const ui::MessageRequest&) { return ui::Answer{ui::vbOK, answers.takeFirst()}; });
    int shown = 0;
    windows.on(ui::Kind::Dialog, [&](const ui::MessageRequest&) {
        ++shown;
        frmリストボックス_交換* w = loadedExchangeList();
        // Picks the first listed line that passes; a run changes the table while the question of
        // the next click waits.
        struct Picked {
            int b = 0, d = 0;
        };
        const auto pick = [&](const std::function<bool(int, int)>& passes) {
            for (int i = 0; i < w->lstItem->count(); ++i) {
                const QStringList f = w->lstItem->item(i)->text().split(QLatin1Char('\t'));
                const int b = toInteger(Val(f.value(3))), d = f.value(8).toInt();
                if (f.size() > 8 && passes(b, d)) {
                    w->lstItem->setCurrentRow(i);
                    return Picked{b, d};
                }
            }
            ADD_FAILURE() << "no line to pick";
            return Picked{};
        };
        const auto clickDuringRun = [&](int button, const std::function<void()>& run) {
            ui::resetMessages();
            windows.onMessage([&](const ui::MessageRequest& r) {
                if (r.buttons == ui::vbOKCancel)
                    run();
                return ui::vbOK;
            });
            w->cmdOk[size_t(button)]->click();
            windows.onMessage(nullptr);
            return ui::shownMessages().size() > 1 ? ui::shownMessages().back().prompt : QString();
        };
        const auto listIsTheTables = [&] { return listedLines(w) == buildExchangeList(request); };

        // The run gave member 5 another shift on the listed day.
        Picked p = pick([](int b, int d) { return otherShift(5, d, b) >= 0; });
        const int other = otherShift(5, p.d, p.b);
        QString refusal = clickDuringRun(0, [&] { runSets(5, p.d, other); });
        EXPECT_TRUE(refusal.contains(QStringLiteral("の勤務が一覧と違うため、この交換はできません。"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(QStringLiteral("一覧を今の勤務表で作り直します。")));
        EXPECT_EQ(sheet(5, p.d), shiftSymbol(other));
        EXPECT_TRUE(w->frItem->isEnabled());
        EXPECT_FALSE(w->cmdOk[0]->isEnabled());
        EXPECT_TRUE(listIsTheTables());

        // The run changed a cell beside the exchange that the rules now refuse.
        std::optional<CellChange> breaking;
        p = pick([&](int b, int d) { return (breaking = changeThatRefuses(5, b, d)).has_value(); });
        QString a5 = sheet(5, p.d), ab = sheet(p.b, p.d);
        refusal = clickDuringRun(0, [&] { runSets(breaking->m, breaking->d, breaking->s); });
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("今の勤務表では、この交換は「"))) << refusal.toStdString();
        EXPECT_EQ(sheet(5, p.d), a5);
        EXPECT_EQ(sheet(p.b, p.d), ab);
        EXPECT_EQ(sheet(breaking->m, breaking->d), shiftSymbol(breaking->s));
        EXPECT_TRUE(listIsTheTables());

        // A change elsewhere leaves an exchange the rules still allow: it is made. (The random
        // table may break a rule at the line's cells, which its undo would bring back.)
        p = pick([](int b, int d) { return rulesKeep(5, b, d); });
        a5 = sheet(5, p.d), ab = sheet(p.b, p.d);
        const int far = p.d > Day_Cnt / 2 ? 1 : Day_Cnt;
        const int bystander = p.b == 6 ? 7 : 6;
        EXPECT_TRUE(clickDuringRun(0, [&] { runSets(bystander, far, otherShift(bystander, far, 0)); }).isEmpty());
        EXPECT_EQ(sheet(5, p.d), ab);
        EXPECT_EQ(sheet(p.b, p.d), a5);
        EXPECT_TRUE(w->cmdOk[1]->isEnabled());

        // Its undo after a change elsewhere goes through as well.
        EXPECT_TRUE(clickDuringRun(1, [&] { runSets(bystander, far, otherShift(bystander, far, 0)); }).isEmpty());
        EXPECT_EQ(sheet(5, p.d), a5);
        EXPECT_EQ(sheet(p.b, p.d), ab);
        EXPECT_TRUE(w->frItem->isEnabled());

        // The undo of an exchange whose cell the run changed since is refused.
        ui::setNextAnswer(ui::vbOK);
        w->cmdOk[0]->click();
        refusal = clickDuringRun(1, [&] { runSets(p.b, p.d, otherShift(p.b, p.d, 5)); });
        EXPECT_TRUE(refusal.contains(QStringLiteral("の勤務が交換した時と違うため、元に戻せません。"))) << refusal.toStdString();
        EXPECT_EQ(sheet(5, p.d), ab);
        EXPECT_TRUE(w->frItem->isEnabled());
        EXPECT_FALSE(w->cmdOk[1]->isEnabled());
        EXPECT_TRUE(listIsTheTables());

        // And one the rules refuse after a change beside it.
        p = pick([&](int b, int d) {
            勤務変更(5, b, d);
            breaking = changeThatRefuses(5, b, d);
            勤務変更(5, b, d);
            return breaking.has_value();
        });
        a5 = sheet(5, p.d), ab = sheet(p.b, p.d);
        ui::setNextAnswer(ui::vbOK);
        w->cmdOk[0]->click();
        EXPECT_EQ(sheet(5, p.d), ab);
        refusal = clickDuringRun(1, [&] { runSets(breaking->m, breaking->d, breaking->s); });
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("今の勤務表では、元に戻すと「"))) << refusal.toStdString();
        EXPECT_EQ(sheet(5, p.d), ab);
        EXPECT_EQ(sheet(p.b, p.d), a5);
        EXPECT_TRUE(listIsTheTables());
        w->cmdOk[2]->click();
        return ui::Answer{};
    });
    交換可能勤務一覧表示();
    EXPECT_EQ(shown, 1);
}

// Asked to go while the refusal of an exchange waits, the list is still made again from the run's
// table, then goes.
TEST_F(ManualForms, TheExchangeListAskedToGoWhileARefusalIsShownGoesAfterIt)
{
    for (const auto& [name, way] : closeWays(true)) {
        SCOPED_TRACE(name);
        QStringList answers{QString::number(MemNo(5)), QString()};
        windows.on(ui::Kind::Input, [&](const ui::MessageRequest&) {
            return ui::Answer{ui::vbOK, answers.takeFirst()};
        });
        windows.on(ui::Kind::Dialog, [&, way = way](const ui::MessageRequest&) {
            QPointer<frmリストボックス_交換> w = loadedExchangeList();
            w->show();
            w->lstItem->setCurrentRow(0);
            const QStringList f = w->lstItem->currentItem()->text().split(QLatin1Char('\t'));
            const int d = f[8].toInt();
            const int other = otherShift(5, d, toInteger(Val(f[3])));
            windows.onMessage([&](const ui::MessageRequest& r) {
                if (r.buttons == ui::vbOKCancel) {
                    runSets(5, d, other);
                } else {
                    askToGoDuringWork(way, w);
                }
                return ui::vbOK;
            });
            w->cmdOk[0]->click();
            windows.onMessage(nullptr);
            EXPECT_EQ(sheet(5, d), shiftSymbol(other));
            EXPECT_EQ(listedLines(w), buildExchangeList({5, false, false}));
            QCoreApplication::processEvents();
            EXPECT_TRUE(w && !w->isVisible());
            return ui::Answer{};
        });
        交換可能勤務一覧表示();
        EXPECT_TRUE(answers.isEmpty());
    }
}

TEST_F(ManualForms, TheAssignabilityWindowFollowsTheSelectionAndTestsTheChosenDay)
{
    // A period from the 21st: entry d of the day box is day d of the period.
    基準開始日 = 21;
    showAssignability();
    frm勤務可能判定* w = loadedAssignability();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmbInConst[0]->count(), Member_Cnt + 1);
    EXPECT_EQ(w->cmbInConst[1]->itemText(0), QStringLiteral("21"));
    EXPECT_EQ(w->cmbInConst[2]->currentIndex(), 1);

    const auto [m, d] = find(false);
    w->chkAuto->setChecked(true);
    select(m, d);
    EXPECT_EQ(w->cmbInConst[0]->currentIndex(), m);
    EXPECT_EQ(w->cmbInConst[1]->currentIndex(), d - 1);
    EXPECT_EQ(w->cmbInConst[2]->currentIndex(), 0);
    EXPECT_EQ(w->lbl略称->text(), Yasumi_Kigou);
    EXPECT_TRUE(w->lbl略称->styleSheet().contains(QStringLiteral("#FFFFFF")));
    EXPECT_TRUE(w->chkAuto->isChecked());

    {
        // A run still changes the month: the test is refused.
        const RunScope running;
        ui::setNextAnswer(ui::vbOK);
        w->cmd開始->click();
        EXPECT_EQ(ui::shownMessages().back().kind, ui::Kind::Standard);
    }
    ui::setNextAnswer(ui::Answer{ui::vbOK, QStringLiteral("OK")});
    w->cmd開始->click();
    const ui::MessageRequest& report = ui::shownMessages().back();
    EXPECT_EQ(report.kind, ui::Kind::Custom);
    EXPECT_EQ(report.title, QStringLiteral("勤務割り当て可否判定"));
    EXPECT_EQ(report.width, 500);
    EXPECT_EQ(report.height, 600);
    EXPECT_EQ(report.prompt, assignabilityReport(m, 0, d));

    // Working in a box stops the following.
    w->cmbInConst_GotFocus(1);
    EXPECT_FALSE(w->chkAuto->isChecked());
    const auto [m2, d2] = find(true);
    select(m2, d2);
    EXPECT_EQ(w->cmbInConst[0]->currentIndex(), m);
}

// Asked to go while its report is shown, the assignability window stays until the report has
// been answered, then goes.
TEST_F(ManualForms, TheAssignabilityWindowAskedToGoWhileItsReportIsShownGoesAfterIt)
{
    for (const auto& [name, way] : closeWays(false)) {
        SCOPED_TRACE(name);
        showAssignability();
        QPointer<frm勤務可能判定> w = loadedAssignability();
        ASSERT_TRUE(w);
        bool reported = false;
        windows.on(ui::Kind::Custom, [&, way = way](const ui::MessageRequest&) {
            reported = true;
            way(*w);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(w && w->isVisible());
            return ui::Answer{ui::vbOK, QStringLiteral("OK")};
        });
        w->cmd開始->click();
        windows.on(ui::Kind::Custom, nullptr);
        EXPECT_TRUE(reported);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!w || !w->isVisible());
    }
}

TEST_F(ManualForms, TheReadjustmentWindowShowsTheCellAndUndoesWhatItApplied)
{
    const auto [rm, rd] = find(false);
    select(rm, rd);
    showReadjust();
    frm再調整* w = loadedReadjust();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->txtID->text().isEmpty());
    w->cmd再調整->click();
    EXPECT_EQ(ui::shownMessages().back().prompt, QStringLiteral("選択セルは空白(休み)です！"));

    // Member 1 on day 1 can be freed by a chain (the search's own tests show which).
    select(1, 1);
    EXPECT_EQ(w->txtTarget->text(), sheet(1, 1));
    EXPECT_EQ(w->txtID->text(), QString::number(MemNo(1)));
    EXPECT_EQ(w->txt氏名->text(), MemName(1));
    EXPECT_EQ(w->txt勤務名->text(), TypeName1(Time_Table(1, 1)));
    EXPECT_EQ(w->txtTargetDay->text(), QStringLiteral("2027/1/1(金)"));
    const QString before = sheet(1, 1);
    ui::setNextAnswer(ui::vbOK);
    ui::setNextAnswer(ui::vbOK);
    w->cmd再調整->click();
    EXPECT_TRUE(ui::shownMessages()[ui::shownMessages().size() - 2].prompt.startsWith(
        QStringLiteral("2027/1/1(金) の < ") + MemName(1) + QStringLiteral(" >さんの< ")));
    EXPECT_EQ(sheet(1, 1), Yasumi_Kigou);
    EXPECT_TRUE(w->cmd戻す->isEnabled());
    EXPECT_TRUE(w->txtTarget->text().isEmpty());

    w->cmd戻す->click();
    EXPECT_EQ(sheet(1, 1), before);
    EXPECT_FALSE(w->cmd戻す->isEnabled());
    EXPECT_EQ(w->txtTarget->text(), before);

    // Two exchanges that share a member on one day come back only when undone last first.
    for (int m = 1; m <= 3; ++m)
        shiftCell(m, 2).setValue(shiftSymbol(m));
    const QString day2 = sheet(1, 2) + sheet(2, 2) + sheet(3, 2);
    ReadjustState state{{{2, 1, 2}, {2, 3, 2}}, {}, true};
    ASSERT_TRUE(reloadMonth());
    for (const ExchangeRecord& r : state.records)
        勤務変更(r.x, r.y, r.day);
    for (int m = 1; m <= 3; ++m)
        shiftCell(m, 2).setValue(shiftSymbol(Time_Table(m, 2)));
    undoReadjust(state);
    EXPECT_EQ(sheet(1, 2) + sheet(2, 2) + sheet(3, 2), day2);
}

}  // namespace

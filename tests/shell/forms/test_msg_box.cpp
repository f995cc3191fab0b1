/*
 * Tests the shell's message windows. These are the frmMsgBox form, built from a request string
 * made by MsgBoxRequest; the MyMsgBox and MsgBox calls; ui::StandardMessageBox and
 * StandardInputBox; and the frmMsgWait notice with its stop button. Each test starts with the
 * shell state reset and the shell windows installed, and resets again at the end. Modal calls are
 * answered through pressLater, which queues a click by caption that runs once the modal window's
 * event loop starts. Countdowns are driven by calling the timer slots directly, so tick counts are
 * exact and do not depend on wall time.
 */
#include "platform/ui/prompt.h"
#include "platform/ui/widgets/message_box.h"
#include "shell/forms/message_box_form.h"
#include "shell/forms/wait_message_form.h"
#include "shell/forms/shell_windows.h"
#include "shell/globals.h"
#include "shell/msg_box.h"
#include "shell/state.h"
#include "shell/status.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShellState();
        installShellWindows();
    }
    void TearDown() override
    {
        // Resetting again keeps globals such as DlgParam, Sw_中止 and MsgWaitTime from reaching the
        // next test.
        resetShellState();
    }
};

// Presses the button of that caption in the modal window once it is open.
void pressLater(const QString& caption)
{
    // A zero-delay timer fires only when events next run, which here means inside the modal loop
    // the caller opens next. Searching at once would find no modal window.
    QTimer::singleShot(0, [caption] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        const auto buttons = modal->findChildren<QPushButton*>();
        for (QPushButton* b : buttons)
            if (b->isVisible() && b->text() == caption) {
                b->click();
                return;
            }
        FAIL() << "no button " << qPrintable(caption);
    });
}

// Builds a request with the given prompt, button set, auto-close time and display flag, the title
// 題, and zero or empty for every other field.
QString record(const QString& prompt, long buttons, long autoClose = 0, long displayFlag = 0)
{
    return MsgBoxRequest(prompt, buttons, QStringLiteral("題"), autoClose, 0, {}, 0, {}, 0, {}, 0, displayFlag);
}

}  // namespace

TEST_F(MsgBoxTest, AutoCloseCountsDownWholeSeconds)
{
    // An auto-close time of 5000 gives the five-second countdown checked below.
    frmMsgBox box(record(QStringLiteral("閉じます"), 0, 5000));
    box.show();
    ASSERT_TRUE(box.Timer_Wait.isActive());
    QStringList shown;
    int ticks = 0;
    // The cap of 100 ticks stops the loop if the box never closes.
    while (box.isVisible() && ticks < 100) {
        box.Timer_Wait_Timer();
        ++ticks;
        if (shown.isEmpty() || shown.last() != box.txtTime->text())
            shown << box.txtTime->text();
    }
    // 50 ticks close the box, so each call of Timer_Wait_Timer counts a tenth of 5000.
    EXPECT_EQ(ticks, 50);
    // The label stays blank through the first second, then shows whole seconds from 4 down to 0.
    EXPECT_EQ(shown, QStringList({QString(), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                                  QStringLiteral("1"), QStringLiteral("0")}));
    // Closed by time, the box returns 0 and records no caption.
    EXPECT_EQ(box.result(), 0);
    EXPECT_EQ(box.pressedCaption(), QString());
}

TEST_F(MsgBoxTest, AClickOnTheTextStopsTheCountdown)
{
    frmMsgBox box(record(QStringLiteral("閉じます"), 0, 5000));
    box.show();
    // Ten ticks make one second, so the label reads 4.
    for (int i = 0; i < 10; ++i)
        box.Timer_Wait_Timer();
    EXPECT_EQ(box.txtTime->text(), QStringLiteral("4"));
    // A click on the first text box's viewport stops the timer, clears the label and leaves the
    // box open.
    QTest::mouseClick(box.txtMsgBox[0]->viewport(), Qt::LeftButton);
    EXPECT_FALSE(box.Timer_Wait.isActive());
    EXPECT_EQ(box.txtTime->text(), QString());
    EXPECT_TRUE(box.isVisible());
}

TEST_F(MsgBoxTest, MyMsgBoxAnswersByTheCaptionPressed)
{
    struct Case {
        long buttons;
        const char16_t* press;
        long result;
    } cases[] = {{3 + 256, u"キャンセル", 2}, {3 + 256, u"いいえ", 7}, {3, u"はい", 6}, {2, u"中止", 3},
                 {2, u"再試行", 4},          {2, u"無視", 5},       {1, u"Cancel", 2}, {0, u"Ok", 1}};
    for (const Case& c : cases) {
        pressLater(QString::fromUtf16(c.press));
        EXPECT_EQ(MyMsgBox(QStringLiteral("確認"), c.buttons), c.result) << c.buttons;
        // DlgParam holds the caption of the button that was pressed.
        EXPECT_EQ(DlgParam.toString(), QString::fromUtf16(c.press));
    }
}

TEST_F(MsgBoxTest, ButtonSetsAndDefaultButton)
{
    // Set 3 shows three buttons; adding 256 makes the second one the default.
    frmMsgBox box(record(QStringLiteral("保存しますか"), 3 + 256));
    box.show();
    EXPECT_EQ(box.cmdClose[0]->text(), QStringLiteral("はい"));
    EXPECT_EQ(box.cmdClose[2]->text(), QStringLiteral("キャンセル"));
    EXPECT_TRUE(box.cmdClose[1]->isDefault());
    EXPECT_FALSE(box.cmdClose[0]->isDefault());
    // The frame holds exactly the visible buttons and is centred.
    EXPECT_EQ(box.frButton->width(), box.cmdClose[2]->x() + box.cmdClose[2]->width());
    // Centring: a form 400 wide with a frame 240 wide puts the frame at x 80.
    EXPECT_EQ(box.frButton->x(), (box.width() - box.frButton->width()) / 2);

    frmMsgBox one(record(QStringLiteral("x"), 0));
    one.show();
    EXPECT_TRUE(one.cmdClose[0]->isVisible());
    EXPECT_FALSE(one.cmdClose[1]->isVisible());
    // With one button, the frame is exactly that button's width.
    EXPECT_EQ(one.frButton->width(), one.cmdClose[0]->width());
}

TEST_F(MsgBoxTest, SizeAndTextBoxMode)
{
    frmMsgBox sized(record(QStringLiteral("x"), 0), 800, 500);
    EXPECT_EQ(sized.size(), QSize(800, 500));
    // A zero in either dimension keeps the designed size for both, as the two cases here show.
    frmMsgBox design(record(QStringLiteral("x"), 0), 0, 500);
    const QSize designSize = design.size();
    EXPECT_NE(designSize, QSize(0, 500));
    EXPECT_EQ(frmMsgBox(record(QStringLiteral("x"), 0), 800, 0).size(), designSize);

    QString longText;
    // Sixty lines, each holding 120 x's, are too long and too many for an 800 by 500 box, so both
    // scroll bars are needed.
    for (int i = 0; i < 60; ++i)
        longText += QStringLiteral("%1 行目: ").arg(i) + QString(120, QLatin1Char('x')) + QStringLiteral("\r\n");
    // Display flag 1 selects the second text box: read-only and unwrapped.
    frmMsgBox report(record(longText, 0, 0, 1), 800, 500);
    report.show();
    EXPECT_EQ(report.chosen, 1);
    EXPECT_TRUE(report.txtMsgBox[1]->isVisible());
    EXPECT_FALSE(report.txtMsgBox[0]->isVisible());
    EXPECT_EQ(report.txtMsgBox[1]->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(report.txtMsgBox[1]->isReadOnly());
    EXPECT_GT(report.txtMsgBox[1]->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(report.txtMsgBox[1]->horizontalScrollBar()->maximum(), 0);
    // Lines keep their breaks: CR LF is one break.
    EXPECT_EQ(report.txtMsgBox[1]->document()->blockCount(), 61);
    // The text box fills the form above the buttons.
    const QRect text = report.txtMsgBox[1]->geometry();
    // The text box is 20 pixels narrower than the form.
    EXPECT_EQ(text.width(), 800 - 20);
    EXPECT_LE(text.bottom(), report.frButton->y());
}

// The plain box (the 作成完了 report) shows a scroll bar only where its text is longer than it.
TEST_F(MsgBoxTest, PlainBoxScrollsWhenTheTextDoesNotFit)
{
    // In a box 450 high, 40 lines overflow and 2 do not.
    for (const auto& [lines, scrolls] : {std::pair{40, true}, std::pair{2, false}}) {
        QString text;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("%1：日勤 20日").arg(i) + QStringLiteral("\r\n");
        frmMsgBox box(record(text, 0), 500, 450);
        box.show();
        // Processing events lets the layout settle, so the scroll bar's visibility is final when
        // it is checked.
        QCoreApplication::processEvents();
        ASSERT_TRUE(box.txtMsgBox[0]->isVisible());
        EXPECT_EQ(box.txtMsgBox[0]->verticalScrollBar()->isVisible(), scrolls) << lines;
    }
}

TEST_F(MsgBoxTest, StandardBoxStylesAndResults)
{
    struct Case {
        int style;
        std::vector<int> results;
        int defaultResult;
    } cases[] = {
        {0, {ui::vbOK}, ui::vbOK},
        {1, {ui::vbOK, ui::vbCancel}, ui::vbOK},
        {3, {ui::vbYes, ui::vbNo, ui::vbCancel}, ui::vbYes},
        {4, {ui::vbYes, ui::vbNo}, ui::vbYes},
        {260, {ui::vbYes, ui::vbNo}, ui::vbNo},
        {4096, {ui::vbOK}, ui::vbOK},
        {4097, {ui::vbOK, ui::vbCancel}, ui::vbOK},
        {4353, {ui::vbOK, ui::vbCancel}, ui::vbCancel},
        {4356, {ui::vbYes, ui::vbNo}, ui::vbNo},
    };
    for (const Case& c : cases) {
        // Every button of every style is pressed once, each on a fresh box.
        for (int press : c.results) {
            ui::StandardMessageBox box(QStringLiteral("本文"), c.style, QStringLiteral("題"));
            ASSERT_EQ(box.buttons().size(), c.results.size()) << c.style;
            EXPECT_EQ(box.defaultButton(), box.buttonFor(c.defaultResult)) << c.style;
            EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), (c.style & 4096) != 0);
            // The click is queued before exec, so it fires inside the box's own loop.
            QTimer::singleShot(0, [&box, press] { box.buttonFor(press)->click(); });
            box.exec();
            EXPECT_EQ(box.vbResult(), press) << c.style;
        }
    }
    ui::StandardMessageBox yesNo(QStringLiteral("x"), 3, QString());
    // Captions carry an accelerator, as in はい(&Y); pressLater callers must pass that form.
    EXPECT_EQ(yesNo.buttonFor(ui::vbYes)->text(), QStringLiteral("はい(&Y)"));
    // In the Yes/No/Cancel set, Escape acts as Cancel.
    EXPECT_EQ(yesNo.escapeButton(), yesNo.buttonFor(ui::vbCancel));
}

// Dialogs carry a title and a close button only; the input box shows every line of its prompt.
TEST_F(MsgBoxTest, DialogsHaveNoMinimiseOrMaximiseButtonAndTheInputBoxShowsItsWholePrompt)
{
    const QString longest = QStringLiteral("交換不可も含める　スペース　* (アスタリスク)を入力");
    ui::StandardMessageBox box(QStringLiteral("本文"), 4096, QStringLiteral("題"));
    ui::StandardInputBox input(QStringLiteral("調査対象のIDを入力\r\n\r\n") + longest, QStringLiteral("入替可能判定"),
                               QStringLiteral("101"));
    QWidget tool(nullptr, Qt::Window);
    // A plain window given the dialog frame must end up with the same title-bar hints as the
    // boxes.
    ui::setDialogFrame(&tool);
    for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&input), &tool}) {
        const Qt::WindowFlags f = w->windowFlags();
        EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << w->windowTitle().toStdString();
        EXPECT_TRUE(f.testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint)) << w->windowTitle().toStdString();
    }
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    input.show();
    QCoreApplication::processEvents();
    QLabel* prompt = nullptr;
    for (QLabel* l : input.findChildren<QLabel*>())
        if (l->text().contains(longest))
            prompt = l;
    ASSERT_NE(prompt, nullptr);
    // The CR of each CR LF is removed from the label text, leaving plain line breaks.
    EXPECT_FALSE(prompt->text().contains(QLatin1Char('\r')));
    // The label is at least as wide as its longest line, so that line is neither wrapped nor cut.
    EXPECT_GE(prompt->width(), prompt->fontMetrics().horizontalAdvance(longest));
    EXPECT_EQ(input.textValue(), QStringLiteral("101"));
}

// A short text ("出力完了") must not leave the title bar too narrow for its caption.
TEST_F(MsgBoxTest, TheBoxIsWideEnoughForItsCaption)
{
    ui::StandardMessageBox box(QStringLiteral("出力完了"), 4096, QStringLiteral("Quorvane"));
    box.show();
    QCoreApplication::processEvents();
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    // Expected width: the caption's advance in the title-bar font plus six title heights.
    EXPECT_GE(box.width(), title.horizontalAdvance(QStringLiteral("Quorvane")) + 6 * title.height());
    box.hide();
}

// A message quotes names read from a workbook: a sheet named "<b>B</b>" shows as it is written.
TEST_F(MsgBoxTest, MessagesShowTheirTextAsWrittenNotAsMarkup)
{
    const QString text = QStringLiteral("シート '<b>B</b>' がありません");
    ui::StandardMessageBox box(text, 4096, QStringLiteral("題"));
    ui::StandardInputBox input(text, QStringLiteral("題"), QString());
    frmMsgWait wait;
    for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&input), static_cast<QWidget*>(&wait)}) {
        int quoting = 0;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            // Labels quoting the tagged text are checked, and so is the notice's lblMsg whatever
            // it holds.
            if (!l->text().contains(QStringLiteral("<b>")) && l != wait.lblMsg)
                continue;
            ++quoting;
            EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->text().toStdString();
        }
        // Every window must have at least one such label, so the check cannot pass vacuously.
        EXPECT_GE(quoting, 1);
    }
}

TEST_F(MsgBoxTest, StandardBoxThroughTheInstalledHandler)
{
    // MsgBox goes through the installed handler to the standard box; style 4 shows Yes and No.
    pressLater(QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(MsgBox(QStringLiteral("削除しますか"), 4), ui::vbNo);
}

TEST_F(MsgBoxTest, NoticeCountsDownAndStops)
{
    MsgWaitTime = 4000;
    frmMsgWait w;
    // The label shows the wait time in seconds even before the notice is shown.
    EXPECT_EQ(w.lblTime->text(), QStringLiteral("4"));
    w.show();
    QStringList labels;
    int ticks = 0;
    while (w.isVisible() && ticks < 100) {
        // Each tick counts a tenth of a second: 4000 gives 3.9 on the first tick and 0 after 40.
        w.Timer1_Timer();
        labels << w.lblTime->text();
        ++ticks;
    }
    EXPECT_EQ(ticks, 40);
    EXPECT_EQ(labels.first(), QStringLiteral("3.9"));
    EXPECT_EQ(labels.last(), QStringLiteral("0"));
    // Running out of time closes the notice without setting the stop switch.
    EXPECT_FALSE(Sw_中止);

    MsgWaitTime = 6000;
    // The stop button of the notice that ShowMsgWait opens sets Sw_中止.
    pressLater(QStringLiteral("中止"));
    ShowMsgWait(QStringLiteral("もう一度作成します"));
    EXPECT_TRUE(Sw_中止);
    EXPECT_GT(MsgWaitTime, 5000);
}

// The pickers and the input box are Qt's own windows: their captions come from Qt's Japanese texts.
TEST_F(MsgBoxTest, QtsOwnDialogsSpeakJapanese)
{
    // A translated text differing from its source shows that a Japanese translator for Qt's own
    // strings is loaded.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

/*
 * Shows a modal, stay-on-top message dialog built from a request record read by
 * ParseMsgBoxRequest. The prompt goes into one of two read-only text boxes chosen by displayFlag:
 * one wraps the text on a transparent background, the other keeps lines whole under both scroll
 * bars. Three buttons are made, and one is shown per caption from MsgBoxCaptions. A click stores
 * the button's caption and ends the dialog with 1, while an optional countdown ticked every 100 ms
 * ends it with 0. A mouse press on the dialog or on either text box stops the countdown, and
 * resizeEvent lays the parts out again whenever the size changes.
 */
#include "shell/forms/message_box_form.h"

#include "platform/ui/widgets/message_box.h"
#include "shell/forms/form_helpers.h"
#include "shell/msg_box.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Design sizes in pixels.
constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 260;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 10;
constexpr int kFrameHeight = kButtonHeight + 18;

QFont messageFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP"),
                   QStringLiteral("IPAGothic"), QStringLiteral("monospace")});
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(9.75);
    return f;
}

}  // namespace

frmMsgBox::frmMsgBox(const QString& record, int width, int height, QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ui::setDialogFrame(this);
    setModal(true);
    resize(kDesignWidth, kDesignHeight);
    // The given size replaces the 480 x 260 design size only when both width and height are
    // positive.
    if (width >= 1 && height > 0)
        resize(width, height);

    lblMsgBox = new QLabel(this);
    lblMsgBox->setTextFormat(Qt::PlainText);
    lblMsgBox->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < 2; ++i) {
        txtMsgBox[i] = new QPlainTextEdit(this);
        txtMsgBox[i]->setReadOnly(true);
        txtMsgBox[i]->setFont(messageFont());
        txtMsgBox[i]->setVisible(false);
        // Mouse presses land on the viewport, not on the text edit itself, so the filter is
        // installed there.
        txtMsgBox[i]->viewport()->installEventFilter(this);
    }
    // A text longer than the box (the 作成完了 report) can still be read to its end.
    txtMsgBox[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtMsgBox[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsgBox[0]->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtMsgBox[0]->setFrameShape(QFrame::NoFrame);
    txtMsgBox[0]->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    txtMsgBox[1]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMsgBox[1]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMsgBox[1]->setLineWrapMode(QPlainTextEdit::NoWrap);

    frButton = new QFrame(this);
    for (int i = 0; i < 3; ++i) {
        cmdClose[i] = new QPushButton(frButton);
        // The buttons sit side by side 106 pixels apart, at x = 0, 106 and 212.
        cmdClose[i]->setGeometry(i * (kButtonWidth + kButtonGap), 6, kButtonWidth, kButtonHeight);
        cmdClose[i]->setVisible(false);
        cmdClose[i]->setAutoDefault(false);
        OnClick(cmdClose[i], this, [this, i] { cmdClose_Click(i); });
    }
    txtTime = new QLabel(this);
    txtTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTime->setFixedSize(40, 20);

    const MsgBoxFields f = ParseMsgBoxRequest(record);
    // A displayFlag above 0 picks the unwrapped box with scroll bars; 0 or less picks the wrapped
    // one.
    chosen = f.displayFlag > 0 ? 1 : 0;
    txtMsgBox[chosen]->setVisible(true);
    txtMsgBox[chosen]->setPlainText(QString(f.prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    const QStringList captions = MsgBoxCaptions(f.buttons);
    for (int i = 0; i < captions.size(); ++i) {
        cmdClose[i]->setText(captions[i]);
        cmdClose[i]->setVisible(true);
    }
    const int last = int(captions.size()) - 1;
    // The frame reaches the right edge of the last shown button; with two captions that is 106 +
    // 96 = 202 pixels.
    frButton->resize(cmdClose[last]->x() + cmdClose[last]->width(), kFrameHeight);
    QPushButton* def = cmdClose[MsgBoxDefaultIndex(f.buttons)];
    def->setDefault(true);
    def->setFocus();

    Timer_Wait.setInterval(100);
    OnTimeout(&Timer_Wait, this, [this] { Timer_Wait_Timer(); });
    // The timer starts only for a positive autoCloseMs; otherwise the dialog waits for a button.
    if (f.autoCloseMs > 0) {
        waitLeft_ = f.autoCloseMs;
        Timer_Wait.start();
    }
    setWindowTitle(f.title);
}

void frmMsgBox::Timer_Wait_Timer()
{
    // For example, starting at 3000 the first tick leaves 2900 (29 tenths, nothing shown). The
    // tick at 2000 shows "2", and the one at 0 shows "0" and then closes the dialog.
    waitLeft_ -= 100;
    // Whole seconds only: tenths cut down, shown when they are zero.
    const long tenths = waitLeft_ >= 0 ? waitLeft_ / 100 : -((-waitLeft_ + 99) / 100);
    if (tenths % 10 == 0)
        txtTime->setText(QString::number(tenths / 10));
    if (waitLeft_ <= 0) {
        Timer_Wait.stop();
        // Result 0 tells a timeout apart from a button click, which gives 1.
        done(0);
    }
}

void frmMsgBox::stopCountdown()
{
    // Clearing the label removes the stale seconds, so from here on only a button ends the dialog.
    Timer_Wait.stop();
    txtTime->clear();
}

void frmMsgBox::cmdClose_Click(int index)
{
    // The caption, not the index, records which button was pressed.
    pressed_ = cmdClose[index]->text();
    Timer_Wait.stop();
    done(1);
}

void frmMsgBox::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = width();
    const int h = height();
    // The button frame is centred along the bottom, and the label and text boxes fill the space
    // above it, the boxes with a 10-pixel margin.
    const int frameTop = h - frButton->height();
    frButton->move((w - frButton->width()) / 2, frameTop);
    lblMsgBox->setGeometry(2, 2, w - 4, frameTop - 2);
    for (QPlainTextEdit* t : txtMsgBox)
        t->setGeometry(10, 10, w - 20, frameTop - 20);
    txtTime->move(w - txtTime->width() - 10, h - txtTime->height());
}

void frmMsgBox::mousePressEvent(QMouseEvent* e)
{
    stopCountdown();
    QDialog::mousePressEvent(e);
}

bool frmMsgBox::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && (watched == txtMsgBox[0]->viewport() || watched == txtMsgBox[1]->viewport()))
        stopCountdown();
    // The press is not consumed, so the text box still receives it for selecting text.
    return QDialog::eventFilter(watched, e);
}

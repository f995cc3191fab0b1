/*
 * A modal, always-on-top wait box that counts down the shared MsgWaitTime in 100 ms steps. It
 * closes with 0 when the time runs out, or with 3 after setting Sw_中止 when 中止 is pressed.
 */
#include "shell/forms/wait_message_form.h"

#include "platform/ui/widgets/message_box.h"
#include "shell/forms/form_helpers.h"
#include "shell/globals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString secondsText(long ms)
{
    // Shows milliseconds as seconds without padding: 1500 gives "1.5" and 2000 gives "2".
    return QString::number(double(ms) / 1000.0);
}

}  // namespace

frmMsgWait::frmMsgWait(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ui::setDialogFrame(this);
    setModal(true);
    setWindowTitle(stAppTitle);
    lblMsg = new QLabel(this);
    lblMsg->setTextFormat(Qt::PlainText);
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setMinimumWidth(300);
    lblTime = new QLabel(this);
    lblTime->setAlignment(Qt::AlignCenter);
    QFont big = lblTime->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTime->setFont(big);
    cmd中止 = new QPushButton(QStringLiteral("中止"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmd中止);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg);
    layout->addWidget(lblTime);
    layout->addLayout(buttons);
    OnClick(cmd中止, this, [this] { onStopClicked(); });

    Timer1.setInterval(100);
    OnTimeout(&Timer1, this, [this] { Timer1_Timer(); });
    lblTime->setText(secondsText(MsgWaitTime));
    Timer1.start();
}

void frmMsgWait::Timer1_Timer()
{
    // The global itself is consumed, so after the box closes MsgWaitTime holds what remained. A
    // start value of 0 or less closes the box on the first tick.
    MsgWaitTime -= Timer1.interval();
    lblTime->setText(secondsText(MsgWaitTime));
    if (MsgWaitTime <= 0) {
        Timer1.stop();
        done(0);
    }
}

void frmMsgWait::onStopClicked()
{
    Sw_中止 = true;
    Timer1.stop();
    done(3);
}

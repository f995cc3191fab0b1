/*
 * Builds and runs the pre-run analysis dialog. The constructor lays out a grid of figure captions
 * and values, the bold verdict line, the fixed-cell conflicts in red and an ask row with two
 * buttons, then starts a one-second timer. Each tick takes the interval off left_ and closes the
 * dialog with answer_ once it reaches zero. A button click sets answer_ and closes at once, while
 * a mouse press on the dialog stops the countdown and clears its seconds label. showAnalysisDialog
 * runs the dialog modally, reads answer() after exec, and flushes the closed window before
 * returning.
 */
#include "engine/forms/analysis_form.h"

#include "engine/analysis.h"
#include "platform/ui/widgets/message_box.h"
#include "shell/forms/form_helpers.h"
#include "shell/status.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only this label's own palette changes; the value named bgr goes through VbColor before it
// becomes the text colour.
void colour(QLabel* label, long bgr)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, VbColor(bgr));
    label->setPalette(p);
}

QString number(double v)
{
    // Up to 15 significant digits with no trailing zeros, so 2.5 shows as "2.5" and 120.0 as
    // "120".
    return QString::number(v, 'g', 15);
}

}  // namespace

frm分析結果::frm分析結果(const AnalysisFigures& f, const AnalysisVerdict& j, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("分析結果"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ui::setDialogFrame(this);
    // The verdict's default is what the dialog returns if the countdown runs out, and it also
    // picks the default button below.
    answer_ = j.defaultAnswer;

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    // Rows 0 to 4 and 6 to 7 are filled; row 5 stays empty as a gap. lbl and lblDt are indexed by
    // row, so their slot 5 stays null.
    const struct {
        int row;
        QString caption;
        QString value;
        long colour;
    } rows[] = {
        {0, QStringLiteral("要求人員総数"), QString::number(f.要求人員総数), kAnalysisBlue},
        {1, QStringLiteral("既定休み総数"), number(f.既定休み総数), kAnalysisBlue},
        {2, QStringLiteral("要求休み総数"), number(f.要求休み総数), kAnalysisBlue},
        {3, QStringLiteral("動員可能人日"), number(f.動員可能人日), kAnalysisBlue},
        {4, QStringLiteral("要求率"), rateText(f.要求率), j.rateColour},
        {6, QStringLiteral("週間勤務日数上限からの動員可能人日"), QString::number(std::lround(f.週間動員可能人日)), kAnalysisBlue},
        {7, QStringLiteral("同、要求率"), rateText(f.週間要求率), j.weeklyRateColour},
    };
    for (const auto& r : rows) {
        lbl[size_t(r.row)] = new QLabel(this);
        lblDt[size_t(r.row)] = new QLabel(this);
        lblDt[size_t(r.row)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        colour(lblDt[size_t(r.row)], r.colour);
        grid->addWidget(lbl[size_t(r.row)], r.row, 0);
        grid->addWidget(lblDt[size_t(r.row)], r.row, 1);
        // Nothing is shown for a month without need, nor the weekly rows while that limit is off.
        const bool filled = f.要求人員総数 > 0 && (r.row < 6 || f.weeklyShown);
        if (filled) {
            lbl[size_t(r.row)]->setText(r.caption);
            lblDt[size_t(r.row)]->setText(r.value);
        }
        // Hidden labels are still created and placed, so every row keeps its grid position.
        lbl[size_t(r.row)]->setVisible(filled);
        lblDt[size_t(r.row)]->setVisible(filled);
    }
    // Row 5 holds no widgets, so this minimum height only spaces the weekly rows from the ones
    // above when they are shown.
    if (f.weeklyShown)
        grid->setRowMinimumHeight(5, 6);

    lblResult = new QLabel(j.判定, this);
    lblResult->setWordWrap(true);
    colour(lblResult, j.verdictColour);
    QFont bold = lblResult->font();
    bold.setBold(true);
    lblResult->setFont(bold);
    lblResult->setVisible(!j.判定.isEmpty());
    // The heading and the trimmed conflict text are joined by a newline. Visibility tests the
    // untrimmed text, so text of only whitespace still shows the heading.
    auto* conflicts = new QLabel(fixedConflictHeading() + QLatin1Char('\n') + f.fixedCellConflicts.trimmed(), this);
    conflicts->setWordWrap(true);
    colour(conflicts, kAnalysisRed);
    conflicts->setVisible(!f.fixedCellConflicts.isEmpty());
    lblAsk = new QLabel(QStringLiteral("開始しますか？"), this);
    lblAsk2 = new QLabel(j.answerHint, this);
    lblAskTime = new QLabel(QStringLiteral("5秒"), this);
    cmdEnd[0] = new QPushButton(QStringLiteral("やってくれ"), this);
    cmdEnd[1] = new QPushButton(QStringLiteral("中止"), this);
    // answer_ indexes cmdEnd, so defaultAnswer must be 0 or 1. Button 0 means start and button 1
    // means stop, the same values cmdEnd_Click returns.
    cmdEnd[size_t(answer_)]->setDefault(true);
    // Each lambda captures its own i, so a click passes that button's index as the answer.
    for (int i = 0; i < 2; ++i)
        OnClick(cmdEnd[size_t(i)], this, [this, i] { cmdEnd_Click(i); });

    auto* ask = new QHBoxLayout;
    ask->addWidget(lblAsk);
    ask->addStretch();
    ask->addWidget(lblAsk2);
    ask->addWidget(lblAskTime);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEnd[0]);
    buttons->addWidget(cmdEnd[1]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addWidget(lblResult);
    layout->addWidget(conflicts);
    layout->addSpacing(6);
    layout->addLayout(ask);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // With left_ starting at 5000, the ticks show 4秒, 3秒, 2秒 and 1秒, and the fifth tick reaches 0
    // and closes the dialog.
    Timer1.setInterval(1000);
    OnTimeout(&Timer1, this, [this] { Timer1_Timer(); });
    Timer1.start();
}

void frm分析結果::Timer1_Timer()
{
    left_ -= Timer1.interval();
    if (left_ <= 0) {
        Timer1.stop();
        // done ends exec with answer_ as its result code, and answer() still returns it
        // afterwards.
        done(answer_);
        return;
    }
    lblAskTime->setText(QString::number(left_ / 1000) + QStringLiteral("秒"));
}

void frm分析結果::cmdEnd_Click(int index)
{
    answer_ = index;
    // The timer stops before done, so a pending tick cannot call done a second time.
    Timer1.stop();
    done(answer_);
}

void frm分析結果::stopCountdown()
{
    Timer1.stop();
    // Once the label is cleared, only a button click sets the answer.
    lblAskTime->clear();
}

void frm分析結果::mousePressEvent(QMouseEvent*)
{
    stopCountdown();
}

int showAnalysisDialog(const AnalysisFigures& figures, const AnalysisVerdict& verdict)
{
    // The dialog lives in an inner scope, so it is destroyed after its answer is copied out and
    // before the window is flushed.
    int answer = 0;
    {
        frm分析結果 dialog(figures, verdict, QApplication::activeWindow());
        dialog.exec();
        answer = dialog.answer();
    }
    // The run starts at once: the closed dialog must not stay behind as an empty frame.
    ui::flushClosedWindow();
    return answer;
}

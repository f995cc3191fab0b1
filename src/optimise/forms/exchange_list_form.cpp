/*
 * Lists the exchanges possible for one member and lets the user make one and undo it from a modal
 * dialog. 交換可能勤務一覧表示 keeps asking for a request, builds its lines and shows them through showList.
 * Choosing a line stores both members, the day and both shifts, and selects the partner's cell. 交換
 * and 戻す each check the request again against the freshly reloaded month in allowedNow, and a
 * refusal rebuilds the list from the stored request. g_open points at the open dialog for
 * loadedExchangeList.
 */
#include "optimise/forms/exchange_list_form.h"

#include "engine/convert.h"
#include "optimise/exchange_list.h"
#include "optimise/forms/manual_forms.h"
#include "optimise/manual_common.h"
#include "platform/text/vb.h"
#include "platform/ui/prompt.h"
#include "platform/ui/widgets/message_box.h"
#include "platform/ui/widgets/screen.h"
#include "shell/forms/form_helpers.h"
#include "shell/msg_box.h"
#include "shell/excel_layer.h"
#include "shell/desktop.h"
#include "shell/lifecycle.h"
#include "shell/status.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("交換勤務可能リスト");
const QString kBusy = QStringLiteral("処理中・・・・・");
// Set by the constructor and cleared by the destructor only when it still points at that dialog.
frmリストボックス_交換* g_open = nullptr;

QFont listFont()
{
    // A monospace font, so the tab-separated fields of the lines line up.
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic"),
                   QStringLiteral("monospace")});
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(9.75);
    return f;
}

void setBold(QPushButton* button, bool bold)
{
    QFont f = button->font();
    f.setBold(bold);
    button->setFont(f);
}

// The width the lines need up to the end of the rule's text; the blanks behind it and the day
// index after it need not be in sight.
int widthToReason(QListWidget* list, const QStringList& lines)
{
    for (const QString& line : lines) {
        // Only the first seven fields are measured, the last with its blanks trimmed. The list is
        // cleared afterwards, so this must run before fill.
        QStringList fields = line.split(QLatin1Char('\t')).mid(0, 7);
        fields.last() = fields.last().trimmed();
        list->addItem(fields.join(QLatin1Char('\t')));
    }
    const int width = list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() + 30;
    list->clear();
    return width;
}

// The lines of the request, with the busy message shown while they are made.
QStringList listedExchanges(const ExchangeListRequest& request)
{
    // The busy message goes however the listing ends.
    struct BusyMessage {
        BusyMessage() { DspSplash(QStringLiteral("処理中・・・・"), 0, 0, 0, false, 255); }
        ~BusyMessage() { DspSplash(QString()); }
    } busy;
    // The busy splash is removed by the destructor even when building the list throws.
    return buildExchangeList(request);
}

// Fills the window for the request and shows it modally.
void showList(const ExchangeListRequest& request, const QStringList& lines)
{
    frmリストボックス_交換 form;
    // The refused lines carry the rule at their end: wide enough to read it where the screen allows.
    int width = 450;
    if (request.includeForbidden) {
        // The width the rule text needs is clamped to the screen width less 20, but never below
        // 650. For example, 900 needed on a 1900-wide screen gives 900, and 2500 needed gives
        // 1900.
        const int room = screenOf(&form).width() - 20;
        width = std::max(650, std::min(widthToReason(form.lstItem, lines), room));
    }
    form.fill(request, lines);
    form.resize(width, 450);
    placeTopRight(&form);
    // exec blocks until cmdOk_Click calls done(0) or the dialog is closed; the dialog lives on
    // this stack frame.
    ui::ask(ui::MessageRequest(QString(), 0, QStringLiteral("frmリストボックス_交換"), ui::Kind::Dialog),
            [&form] { return ui::Answer{form.exec(), {}}; });
}

}  // namespace

frmリストボックス_交換::frmリストボックス_交換(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kTitle);
    ui::setDialogFrame(this);
    setModal(true);

    lblPromptTop = new QLabel(this);
    hlp交換可能勤務リスト = new QLabel(QStringLiteral("<a href=\"koukan-list/index.htm\">ヘルプ</a>"), this);
    hlp交換可能勤務リスト->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(hlp交換可能勤務リスト, &QLabel::linkActivated, this, [](const QString& page) { RunHandler([&] { WebHelp(page); }); });
    auto* top = new QHBoxLayout;
    top->addWidget(lblPromptTop, 1);
    top->addWidget(hlp交換可能勤務リスト);

    frItem = new QFrame(this);
    lstItem = new QListWidget(frItem);
    lstItem->setFont(listFont());
    lstItem->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* items = new QVBoxLayout(frItem);
    items->setContentsMargins(0, 0, 0, 0);
    items->addWidget(lstItem);

    frBottom = new QFrame(this);
    lblPromptBottom = new QLabel(frBottom);
    lblPromptBottom->setWordWrap(true);
    lblPromptBottom->setMinimumHeight(2 * lblPromptBottom->fontMetrics().height() + 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char16_t* captions[] = {u"交換", u"戻す", u"閉じる"};
    for (int i = 0; i < 3; ++i) {
        cmdOk[size_t(i)] = new QPushButton(QString::fromUtf16(captions[i]), frBottom);
        // No button is auto-default, so Enter in the list presses none of them.
        cmdOk[size_t(i)]->setAutoDefault(false);
        buttons->addWidget(cmdOk[size_t(i)]);
        OnClick(cmdOk[size_t(i)], this, [this, i] { cmdOk_Click(i); });
    }
    // Exchange waits for a chosen line and undo for a made exchange.
    cmdOk[0]->setEnabled(false);
    cmdOk[1]->setEnabled(false);
    auto* bottom = new QVBoxLayout(frBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(lblPromptBottom);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->addLayout(top);
    layout->addWidget(frItem, 1);
    layout->addWidget(frBottom);

    connect(lstItem, &QListWidget::itemClicked, this, [this] { RunHandler([this] { lstItem_Click(); }, this); });
    // Both a click and a keyboard move reach lstItem_Click, which acts only on a selected line.
    connect(lstItem, &QListWidget::currentRowChanged, this, [this] { RunHandler([this] { lstItem_Click(); }, this); });

    resize(480, 450);
    FormTopMost(this);
    g_open = this;
}

frmリストボックス_交換::~frmリストボックス_交換()
{
    if (g_open == this)
        g_open = nullptr;
}

void frmリストボックス_交換::fill(const ExchangeListRequest& request, const QStringList& lines)
{
    // Kept so allowedNow can rebuild the same list after a refusal.
    request_ = request;
    lstItem->clear();
    if (lines.isEmpty()) {
        lstItem->addItems({QString(), refusedExchangeLine()});
        // An empty result shows a blank line and the refusal line in a disabled frame, so
        // lstItem_Click ignores them.
        frItem->setEnabled(false);
    } else {
        lstItem->addItems(lines);
        frItem->setEnabled(true);
    }
    const int m = request.member;
    // lstItem_Click reads memberA_ back from the number before ':'. That number is the member
    // index, not the ID; for example, "5:1023 Name" gives 5.
    lblPromptTop->setText(QString::number(m) + QLatin1Char(':') + QString::number(MemNo(m)) + QLatin1Char(' ') + MemName(m));
}

void frmリストボックス_交換::showQuestion(const QString& question, const char* colour)
{
    lblPromptBottom->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    lblPromptBottom->setText(caption_ + QStringLiteral("   ") + question);
}

void frmリストボックス_交換::lstItem_Click()
{
    // The list's own focus makes a line current without choosing it.
    const QListWidgetItem* item = lstItem->currentItem();
    if (!item || !item->isSelected() || !frItem->isEnabled())
        return;
    // An unparseable line returns before any button or stored value changes.
    memberA_ = toInteger(Val(lblPromptTop->text().section(QLatin1Char(':'), 0, 0)));
    const std::optional<ExchangeLine> row = parseExchangeLine(item->text());
    if (!row)
        return;
    cmdOk[0]->setEnabled(true);
    setBold(cmdOk[0], true);
    memberB_ = row->memberB;
    day_ = row->day;
    shiftA_ = row->shiftA;
    shiftB_ = row->shiftB;
    caption_ = row->caption;
    forbidden_ = row->forbidden;
    // Red marks a line the rules forbid, blue an allowed one.
    showQuestion(QStringLiteral("交換しますか？"), forbidden_ ? "#FF0000" : "#0000FF");
    const xl::Range cell = shiftCell(memberB_, day_);
    cell.worksheet().activate();
    cell.select();
}

void frmリストボックス_交換::cmdOk_Click(int index)
{
    if (index == 0)
        交換();
    else if (index == 1)
        戻す();
    else
        done(0);
}

bool frmリストボックス_交換::allowedNow(bool undo)
{
    // A run may have started while the question waited; one that ended has changed the table the
    // list was made from.
    if (RefuseDuringRun() || !reloadMonth())
        return false;
    // A listed refusal is applied knowingly; an undo from the table the exchange left restores the
    // table before it.
    const bool keepRules = undo ? tableCells() != exchanged_ : !forbidden_;
    // An undo checks the swap back, with the two shifts in reverse order.
    const QString refusal = undo ? exchangeRefusal(memberA_, memberB_, day_, shiftB_, shiftA_, keepRules, true)
                                 : exchangeRefusal(memberA_, memberB_, day_, shiftA_, shiftB_, keepRules, false);
    if (refusal.isEmpty())
        return true;
    MsgBox(refusal + QStringLiteral("\r\n\r\n") + QStringLiteral("一覧を今の勤務表で作り直します。"), ui::vbOKOnly | ui::vbExclamation,
           undo ? QStringLiteral("元に戻す") : QStringLiteral("勤務交換"));
    // The table the message waited over is the one to list.
    if (RefuseDuringRun() || !reloadMonth())
        return false;
    // After a refusal both actions are disabled, and the list is rebuilt for the month just
    // reloaded. The function returns false either way.
    for (const int i : {0, 1}) {
        cmdOk[size_t(i)]->setEnabled(false);
        setBold(cmdOk[size_t(i)], false);
    }
    lblPromptBottom->clear();
    fill(request_, listedExchanges(request_));
    return false;
}

void frmリストボックス_交換::交換()
{
    // A run can start while the list is open (a weights window's countdown ending); it is
    // writing the table.
    if (RefuseDuringRun())
        return;
    const QString question = QStringLiteral("「") + QString::number(MemNo(memberA_)) + QStringLiteral("：") + MemName(memberA_)
        + QStringLiteral("」 を、") + QStringLiteral("下記で交換しますか？") + QStringLiteral("\r\n\r\n") + caption_;
    if (MsgBox(question, ui::vbOKCancel, QStringLiteral("勤務交換")) != ui::vbOK)
        return;
    if (!allowedNow(false))
        return;
    cmdOk[0]->setEnabled(false);
    setBold(cmdOk[0], false);
    // The list is disabled until 戻す, so no other line can be chosen over a made exchange.
    frItem->setEnabled(false);
    lblPromptBottom->setText(kBusy);
    makeExchange(memberA_, memberB_, day_);
    // The table after the exchange; allowedNow compares it with the table at undo time.
    exchanged_ = tableCells();
    cmdOk[1]->setEnabled(true);
    setBold(cmdOk[1], true);
    showQuestion(QStringLiteral("元に戻しますか？"), "#000000");
}

void frmリストボックス_交換::戻す()
{
    if (RefuseDuringRun())
        return;
    if (MsgBox(QStringLiteral("元に戻しますか？"), ui::vbOKCancel, QStringLiteral("元に戻す")) != ui::vbOK)
        return;
    if (!allowedNow(true))
        return;
    cmdOk[1]->setEnabled(false);
    setBold(cmdOk[1], false);
    lblPromptBottom->setText(kBusy);
    // The same call with the same members and day swaps the two shifts back.
    makeExchange(memberA_, memberB_, day_);
    cmdOk[0]->setEnabled(true);
    setBold(cmdOk[0], true);
    frItem->setEnabled(true);
    showQuestion(QStringLiteral("交換しますか？"), forbidden_ ? "#FF0000" : "#0000FF");
}

void 交換可能勤務一覧表示()
{
    QString previous;
    for (;;) {
        const QString answer = InputBox(exchangeListQuestion(), QStringLiteral("入替可能判定"),
                                        previous.isEmpty() ? exchangeListDefaultAnswer() : previous);
        // An empty answer ends the loop after restoring the application settings.
        if (answer.isEmpty()) {
            xlAppSetting(true, true, true);
            return;
        }
        // The member is looked up in the roster as the sheet holds it now, which a run started
        // while the question waited would still be changing.
        if (RefuseDuringRun() || !reloadMonth())
            return;
        const ExchangeListRequest request = parseExchangeListAnswer(answer);
        if (request.member < 0) {
            MsgBox(QStringLiteral("ID不正"));
            // A bad ID asks again with the last accepted answer, or the default, still filled in.
            continue;
        }
        // A valid answer becomes the next default; once the list closes, the question comes again.
        previous = answer;
        showList(request, listedExchanges(request));
    }
}

frmリストボックス_交換* loadedExchangeList()
{
    return g_open;
}

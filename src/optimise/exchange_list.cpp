/*
 * Lists, for one member, every colleague and day whose shifts the two could exchange, and carries
 * out one listed exchange. Each candidate is tried in Time_Table and the totals with 勤務変更, checked
 * with 交換可否判定, then exchanged back. So building the list or checking a refusal leaves the table
 * and totals as they were. Each pair becomes one TAB-separated line of nine fields.
 * parseExchangeLine reads the colleague's row, the period day and both shifts back from such a
 * line. exchangeRefusal and makeExchange take exactly those values.
 */
#include "optimise/exchange_list.h"

#include "engine/cells.h"
#include "engine/convert.h"
#include "engine/model.h"
#include "engine/reason.h"
#include "engine/rules.h"
#include "engine/sheet_refresh.h"
#include "engine/totals.h"
#include "optimise/manual_common.h"
#include "platform/text/cp932.h"
#include "platform/text/text_constants.h"
#include "platform/text/vb.h"
#include "shell/globals.h"
#include "shell/excel_layer.h"

#include <algorithm>
#include <cstdlib>

namespace {

const QString kTab = QStringLiteral("\t");
const QString kAllowed = QStringLiteral("<==>");
const QString kForbidden = QStringLiteral("<…>");
const QString kTargetsFlag = QStringLiteral("勤務日数判定要");

QString shiftColumnText(int s)
{
    return QString::number(s) + QLatin1Char(':') + TypeText2(s);
}

int remainingWorkDays(int i)
{
    return toInteger(double(Member_DayOff(i)) - double(Member_WorkDays(i)));
}

// Field 6 of a refused exchange: which member and which rule. Numbers stand right-aligned in
// their columns, texts left-aligned.
QString reasonColumnText(long code)
{
    // The code is split into three-digit groups: 12034005 gives a = 5, b = 34 and c = 12. Only a
    // is decoded into a rule text.
    const long a = code % 1000;
    const long b = (code / 1000) % 1000;
    const long c = code / 1000000;
    long reasonNo = 0, memberC = 0, memberB = 0;
    const QString text = 理由コード分解(a, reasonNo, memberC, memberB);
    // c is right-aligned in 2 columns and b left-aligned in 2, both through ZeroToBlank; a is
    // right-aligned in 3. The whole field is padded to 50, the width of the blank field of an
    // allowed line, so the columns stay aligned.
    const QString x = RSetA(ZeroToBlank(QString::number(c)), 2) + QLatin1Char(',')
        + LSetA(ZeroToBlank(QString::number(b)), 2) + QLatin1Char(' ') + RSetA(QString::number(a), 3)
        + QLatin1Char(':') + text;
    return LSetA(x, 50);
}

QString listLine(int j, int d, int sm, int sj, int gap, bool refused, long code)
{
    // Field order matters. parseExchangeLine reads fields 1, 3 and 4 up to their ':' and field 8
    // whole, so field 3 yields the roster row j, not the member number.
    const QStringList fields = {
        RSetA(QString::number(dayOfMonth(d)), 3) + QStringLiteral("日"),
        shiftColumnText(sm),
        refused ? kForbidden : kAllowed,
        RSetA(QString::number(j), 3) + QLatin1Char(':') + QString::number(MemNo(j)),
        shiftColumnText(sj),
        ZeroToBlank(QString::number(gap)),
        refused ? reasonColumnText(code) : QString(50, QLatin1Char(' ')),
        QString(),
        QString::number(d),
    };
    return fields.join(kTab);
}

}  // namespace

QString exchangeListDefaultAnswer()
{
    return QString::number(MemNo(1)) + QStringLiteral(" -");
}

QString exchangeListQuestion()
{
    const QString e = RSetA(QString::number(MemNo(1)), 6);
    const QStringList lines = {
        QStringLiteral("調査対象のIDを入力"),
        QString(),
        QStringLiteral("休みと勤務の交換　スペース　- (マイナス)を入力"),
        QStringLiteral("交換不可も含める　スペース　* (アスタリスク)を入力"),
        QString(),
        QStringLiteral("例"),
        e + QStringLiteral("　　交換可能な全て"),
        e + QStringLiteral(" -　片方が休みの場合のみ"),
        e + QStringLiteral(" *　交換不可も含める"),
    };
    return lines.join(kCrLf);
}

ExchangeListRequest parseExchangeListAnswer(const QString& answer)
{
    // An input method gives full-width digits, blanks and signs; they mean the same here.
    const QString narrow = answer.normalized(QString::NormalizationForm_KC);
    ExchangeListRequest request;
    // The signs count anywhere in the answer; only the part before the first blank is read as the
    // member number.
    request.restOnly = narrow.contains(QLatin1Char('-'));
    request.includeForbidden = narrow.contains(QLatin1Char('*'));
    const QString first = narrow.trimmed().section(QLatin1Char(' '), 0, 0);
    // A number no member number can be names nobody.
    const double number = Val(first);
    request.member = fitsIn(NumberType::Integer, number) ? MemIdxOrM1(toInteger(number)) : -1;
    return request;
}

QStringList buildExchangeList(const ExchangeListRequest& request)
{
    const int m = request.member;
    QStringList lines;
    // The days before the start day are the user's fixed table, as for the generation.
    for (int d = std::max(1, Start_Day); d <= Day_Cnt; ++d) {
        for (int j = 1; j <= Member_Cnt; ++j) {
            if (j == m)
                continue;
            const int sm = Time_Table(m, d);
            const int sj = Time_Table(j, d);
            // Equal shifts are skipped because exchanging them changes nothing. With restOnly, a
            // pair is kept only if one of the two shifts is 0, a rest day.
            if (sm == sj || (request.restOnly && sm != 0 && sj != 0))
                continue;
            // The gap is taken before the trial exchange, from target minus days worked: 3 left
            // against -1 gives 4.
            const int gap = std::abs(remainingWorkDays(m) - remainingWorkDays(j));
            // The check must see the exchanged table; the second 勤務変更 undoes the exchange before a
            // refused pair can be skipped.
            勤務変更(m, j, d);
            long code = 0;
            const bool refused = 交換可否判定(kTargetsFlag, d, m, j, code) != 0;
            勤務変更(m, j, d);
            if (refused && !request.includeForbidden)
                continue;
            lines << listLine(j, d, sm, sj, gap, refused, code);
        }
    }
    return lines;
}

QString refusedExchangeLine()
{
    return QStringLiteral("交換可能な勤務は有りません！") + kTab;
}

std::optional<ExchangeLine> parseExchangeLine(const QString& line)
{
    const QStringList fields = line.split(kTab);
    // refusedExchangeLine's text plus its tab splits into two fields, so it yields nothing here.
    if (fields.size() < 3)
        return std::nullopt;
    ExchangeLine row;
    row.memberB = toInteger(Val(fields.value(3).section(QLatin1Char(':'), 0, 0)));
    row.day = toInteger(Val(fields.value(8)));
    row.shiftA = toInteger(Val(fields.value(1).section(QLatin1Char(':'), 0, 0)));
    row.shiftB = toInteger(Val(fields.value(4).section(QLatin1Char(':'), 0, 0)));
    QString caption;
    // The caption joins fields 0..6 only; the period day of field 8 is left out.
    for (int k = 0; k <= 6; ++k)
        caption += fields.value(k) + QLatin1Char(' ');
    row.caption = TrimSpaces(caption);
    row.forbidden = row.caption.contains(kForbidden);
    return row;
}

QString exchangeRefusal(int a, int b, int d, int sa, int sb, bool keepRules, bool undo)
{
    const bool inTable = a >= 1 && a <= Member_Cnt && b >= 1 && b <= Member_Cnt && d >= 1 && d <= Day_Cnt;
    // A stale list is reported before any rule is checked. The exchange is never tried on cells
    // that no longer hold the listed shifts.
    if (!inTable || Time_Table(a, d) != sa || Time_Table(b, d) != sb) {
        const QString day = QString::number(inTable ? dayOfMonth(d) : d) + QStringLiteral("日");
        return undo ? QStringLiteral("交換の後に勤務表が変わり、%1の勤務が交換した時と違うため、元に戻せません。").arg(day)
                    : QStringLiteral("一覧を作った後に勤務表が変わり、%1の勤務が一覧と違うため、この交換はできません。").arg(day);
    }
    if (!keepRules)
        return {};
    // This is the same trial exchange, flag and undo as buildExchangeList, so a refusal here
    // matches the one the list showed.
    勤務変更(a, b, d);
    long code = 0;
    const bool refused = 交換可否判定(kTargetsFlag, d, a, b, code) != 0;
    勤務変更(a, b, d);
    if (!refused)
        return {};
    long reasonNo = 0, memberC = 0, memberB = 0;
    // Only the lowest three digits name the rule, as in reasonColumnText.
    const QString rule = 理由コード分解(code % 1000, reasonNo, memberC, memberB);
    return undo ? QStringLiteral("今の勤務表では、元に戻すと「%1」に当たるため、元に戻せません。").arg(rule)
                : QStringLiteral("今の勤務表では、この交換は「%1」に当たるため、できません。").arg(rule);
}

std::vector<int> tableCells()
{
    // The sizes lead the cells so that tables of equal cell count but different shape compare
    // unequal. For example, 2 members by 3 days and 3 members by 2 days both have 6 cells.
    std::vector<int> cells{Member_Cnt, Day_Cnt};
    for (int m = 1; m <= Member_Cnt; ++m)
        for (int d = 1; d <= Day_Cnt; ++d)
            cells.push_back(Time_Table(m, d));
    return cells;
}

void makeExchange(int a, int b, int d)
{
    const XlSwitchesGuard switches(XlSwitchesGuard::OnAtEnd{});
    xlAppSetting(false, false, false);
    勤務変更(a, b, d);
    勤務セル表示(a, b, d);
    // The shift colours are replaced while the settings are still off. The settings are switched
    // back on before 人員配置表更新, and the rest colours are replaced last.
    xlRunRetry(nullptr, stBookName + QStringLiteral("!勤務色置換"));
    xlAppSetting(true, true, true);
    人員配置表更新();
    xlRunRetry(nullptr, stBookName + QStringLiteral("!休み色置換"));
}

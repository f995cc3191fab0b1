#pragma once
// What the whole-run month tests share: a condition file written from rows, and a clock that
// counts a run's attempts instead of its time.
#include "engine/generation.h"
#include "platform/os/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <vector>

namespace months {

using Row = QStringList;
using Rows = std::vector<Row>;

// The program's condition file: one RANGE block per named range, its rows padded to one width.
class CondText {
public:
    void put(const QString& sheet, const QString& name, const Rows& rows)
    {
        qsizetype width = 0;
        for (const Row& r : rows)
            width = std::max(width, r.size());
        lines_ << QStringLiteral("RANGE,%1,%2,%3,%4").arg(sheet, name).arg(rows.size()).arg(width);
        for (Row r : rows) {
            r.resize(width);
            lines_ << r.join(u',');  // no field holds a comma or a quote
        }
    }
    void put(const QString& sheet, const QString& name, const QString& v) { put(sheet, name, Rows{Row{v}}); }
    QByteArray bytes() const { return (lines_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nEND\r\n")).toUtf8(); }

private:
    QStringList lines_{QStringLiteral("QVCOND,1"), QStringLiteral("SAVED,2027-01-01T00:00:00")};
};

inline QString n(int v)
{
    return QString::number(v);
}

inline QString flag(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// The settings of the sheet's look, the rest sign, the score's look back and weights, and no rest
// weekdays: the same in every generated month.
inline void putDisplaySettings(CondText& f)
{
    const QString basic = QStringLiteral("基本設定");
    f.put(basic, QStringLiteral("Yasumi_Kigou"), QStringLiteral("休"));
    for (const char* zero : {"Color_Yasumi", "経過表示", "進行状況表示"})
        f.put(basic, QString::fromUtf8(zero), QStringLiteral("0"));
    f.put(basic, QStringLiteral("過去参照スパン"), QStringLiteral("3"));
    f.put(basic, QStringLiteral("最適化比重"), Rows{Row(12, QStringLiteral("1"))});
    f.put(basic, QStringLiteral("休み_List"), Rows(7, Row{QStringLiteral("0")}));
}

// The run's clock counts attempts, one second each, so a limit of N seconds allows N attempts
// whatever the speed of the machine; waits pass at once and take no time.
class AttemptClock final : public os::Clock {
public:
    AttemptClock() { os::setClock(this); }
    ~AttemptClock() override { os::setClock(nullptr); }
    AttemptClock(const AttemptClock&) = delete;
    AttemptClock& operator=(const AttemptClock&) = delete;
    QDateTime now() const override { return QDateTime(QDate(2027, 1, 15), QTime(9, 0)).addMSecs(elapsedMs()); }
    qint64 elapsedMs() const override { return qint64(generationTiming.attempts) * 1000; }
    void sleepMs(qint64) override {}
};

}  // namespace months

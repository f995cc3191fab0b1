#pragma once
// A sample work folder ready for a generation attempt: its workbook open in the program's
// application, the condition model installed, a database of its own, no pacing waits, no windows
// and no optimiser but its report (tests install stand-ins of their own where they need one).
#include "common.h"
#include "engine/conditions.h"
#include "engine/engine_windows.h"
#include "manual_clock.h"
#include "no_optimiser.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace genfx {

class GenerationTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;
    void open(const char* sample);
    // The text of grid cell (member, day) of 人員配置表.
    QString cell(int m, int d) const;
    // The grid's texts, members 1..Member_Cnt by days 1..Day_Cnt, one line per member.
    QString gridText() const;
    // A named cell of the workbook set to value.
    void set(const QString& sheet, const QString& name, const QVariant& value, int row = 1, int column = 1);

    QTemporaryDir dir;
    HeadlessEngineWindows windows;
    NoOptimiser noOptimiser;
    ConditionModelRoutines model;
};

// Every shake between failed tries takes that long on the clock.
class SlowShakes : public NoOptimiser {
public:
    SlowShakes(ManualClock& clock, qint64 ms) : clock_(clock), ms_(ms) {}
    void ランダム交換(int, int) override { clock_.advance(ms_); }

private:
    ManualClock& clock_;
    qint64 ms_;
};

}  // namespace genfx

#pragma once
// What the weights reading and the array reset (shell/myfunc_main.h) ask of the condition model,
// which owns the arrays and the full reading of the conditions. The condition model lies above the
// shell; its implementation (engine/conditions.h) is installed at start-up, and by tests and
// benchmarks before they read conditions.
#include "platform/os/installed.h"

class ConditionModel {
public:
    virtual ~ConditionModel() = default;
    // 最適化比重(1..Type_Cnt) = 1.0
    virtual void resetShiftFactors() = 0;
    // 全条件読込(flag): the full reading of the conditions from the workbook; its result.
    virtual int readAllConditions(bool quiet) = 0;
    // Time_Table 0..51 x 0..32, Past_Table 0..51 x 0..31, Need_Table 0..11 x 0..32,
    // Holiday_Chk 0..32, Member_RndIdx 0..51, contents discarded.
    virtual void resizeToMaximum() = 0;
};

// Removed by the shell's reset.
inline Installed<ConditionModel> conditionModel{"ConditionModel"};

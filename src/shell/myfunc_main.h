#pragma once
// The optimiser's weights, read from the settings table before a generation run or the
// optimiser's state collection, and the reset of the shared work arrays before a reading.
inline long 荷重_総勤務日数 = 0;
inline long 荷重_各勤務日数 = 0;
inline long 荷重_休日出勤 = 0;
inline long 荷重_休日勤務 = 0;
inline long 荷重_総勤務日数_今期 = 0;
inline long 荷重_各勤務日数_今期 = 0;
inline long 荷重_休日出勤_今期 = 0;
inline long 荷重_休日勤務_今期 = 0;
inline long 荷重_休み曜日_今期 = 0;
inline long 荷重_単勤単休_今期 = 0;
inline long 荷重_単勤総数_今期 = 0;
inline long 荷重_単勤分散_今期 = 0;
inline long 荷重_単休総数_今期 = 0;
inline long 荷重_単休分散_今期 = 0;
inline long 荷重_優先勤務 = 0;
inline long 荷重_優先勤務倍率 = 0;
inline long 荷重_優先勤務倍率_今期 = 0;

// Reads the 17 weights from T_基本設定 (a missing record or column gives 0), resets the shift
// factors and returns the result of the full condition reading (the installed ConditionModel).
int 荷重読込();
// Gives the condition model's work arrays their largest sizes.
void 配列初期化();
// All weights 0 (part of the shell's reset).
void resetWeights();

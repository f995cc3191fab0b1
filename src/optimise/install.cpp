/*
 * Carries out what the engine asks of the optimiser. Each override forwards to the free function
 * of the same name, except that clearBestShifts calls resetBestShifts. Two calls add fixed
 * arguments of their own: the report and 単勤単休数.
 */
#include "optimise/install.h"

#include "optimise/best_shift.h"
#include "optimise/optimiser.h"
#include "optimise/random_exchange.h"
#include "optimise/report.h"
#include "optimise/rest_days.h"
#include "optimise/score.h"
#include "shell/globals.h"

float OptimiserRoutines::全分散計算()
{
    return ::全分散計算();
}

void OptimiserRoutines::ランダム交換(int lastDay, int firstDay)
{
    ::ランダム交換(lastDay, firstDay);
}

bool OptimiserRoutines::休み数均等化(bool refresh, int day)
{
    return ::休み数均等化(refresh, day);
}

void OptimiserRoutines::最適化実行(long passLimit, int dayCount, float startScore)
{
    ::最適化実行(passLimit, dayCount, startScore);
}

void OptimiserRoutines::ランダム入替処理(int rounds)
{
    ::ランダム入替処理(rounds);
}

void OptimiserRoutines::clearBestShifts()
{
    resetBestShifts();
}

void OptimiserRoutines::ベストシフト追加()
{
    ::ベストシフト追加();
}

void OptimiserRoutines::ベストシフト復元()
{
    ::ベストシフト復元();
}

QString OptimiserRoutines::荷重分散レポート作成(const QString& guide)
{
    // 作成開始時刻 is passed along with nullptr, nullptr and 0; only the guide text comes from the
    // caller.
    return ::荷重分散レポート作成(作成開始時刻, nullptr, nullptr, 0, guide);
}

QString OptimiserRoutines::荷重パラメータ一覧()
{
    return ::荷重パラメータ一覧();
}

long OptimiserRoutines::単勤単休数(const QString& kind)
{
    // The caller gives only the kind; 1 and 0 are always passed for the remaining two arguments.
    return ::単勤単休数(kind, 1, 0);
}

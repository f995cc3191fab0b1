/*
 * Fills the 17 weight globals from T_基本設定 through one table that pairs each field name with its
 * variable, then hands over to the condition model.
 */
#include "shell/myfunc_main.h"

#include "platform/text/vb.h"
#include "shell/condition_model.h"
#include "shell/rs_dbsub.h"

#include <QString>
#include <QStringList>
#include <iterator>
#include <utility>

namespace {

// In the order they are read.
const std::pair<const char*, long*> weights[] = {
    {"荷重_総勤務日数", &荷重_総勤務日数},
    {"荷重_各勤務日数", &荷重_各勤務日数},
    {"荷重_休日出勤", &荷重_休日出勤},
    {"荷重_休日勤務", &荷重_休日勤務},
    {"荷重_総勤務日数_今期", &荷重_総勤務日数_今期},
    {"荷重_各勤務日数_今期", &荷重_各勤務日数_今期},
    {"荷重_休日出勤_今期", &荷重_休日出勤_今期},
    {"荷重_休日勤務_今期", &荷重_休日勤務_今期},
    {"荷重_休み曜日_今期", &荷重_休み曜日_今期},
    {"荷重_単勤単休_今期", &荷重_単勤単休_今期},
    {"荷重_単勤総数_今期", &荷重_単勤総数_今期},
    {"荷重_単勤分散_今期", &荷重_単勤分散_今期},
    {"荷重_単休総数_今期", &荷重_単休総数_今期},
    {"荷重_単休分散_今期", &荷重_単休分散_今期},
    {"荷重_優先勤務", &荷重_優先勤務},
    {"荷重_優先勤務倍率", &荷重_優先勤務倍率},
    {"荷重_優先勤務倍率_今期", &荷重_優先勤務倍率_今期},
};

}  // namespace

int 荷重読込()
{
    QStringList fields;
    for (const auto& w : weights)
        fields << QString::fromUtf8(w.first);
    const QStringList values = SettingValues(QStringLiteral("T_基本設定"), fields);
    // Values come back in the order the names were asked for and are matched by position, so a new
    // weight needs only a row in the table and its variable.
    for (size_t i = 0; i < std::size(weights); ++i)
        *weights[i].second = toLong(Val(values[qsizetype(i)]));
    ConditionModel& model = conditionModel();
    // The shift factors are cleared before the reading whose result is returned.
    model.resetShiftFactors();
    return model.readAllConditions(true);
}

void 配列初期化()
{
    conditionModel().resizeToMaximum();
}

void resetWeights()
{
    for (const auto& w : weights)
        *w.second = 0;
}

/*
 * Gives each generation test a temporary folder that serves as application, work and database
 * path. The fixture's own members are installed as the engine's windows, optimiser and condition
 * model. It also provides helpers that read the grid sheet back as text or write a named cell.
 */
#include "generation_fixture.h"

#include "engine/generation.h"
#include "engine/run_window.h"
#include "engine/state.h"
#include "engine/time_limit.h"
#include "shell/rs_dbsub.h"

namespace genfx {

void GenerationTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    resetEngineState();
    engineWindows.install(windows);
    optimiser.install(noOptimiser);
    conditionModel.install(model);
    noDisplayWait = true;
    // Every path points into dir, so the database that AddTableField prepares belongs to this test
    // alone.
    AppPath = stWorkPath = stDbPath = dir.path();
    DbBusyTimeoutMs = 0;
    ASSERT_EQ(AddTableField(), 0);
}

void GenerationTest::TearDown()
{
    progwin.unload();
    resetEngineState();
}

void GenerationTest::open(const char* sample)
{
    xl::Workbook* book = nullptr;
    ASSERT_TRUE(openSampleBook(sourceFile(sample), &book).ok);
    giveWorkDayRoom(*book, 2);   // one attempt, without the optimiser's exchanges
}

QString GenerationTest::cell(int m, int d) const
{
    return XlText(xlBook->worksheets(QStringLiteral("人員配置表")).range(QStringLiteral("Time_Table")).cells(m, d).value());
}

QString GenerationTest::gridText() const
{
    QString text;
    for (int m = 1; m <= Member_Cnt; ++m) {
        for (int d = 1; d <= Day_Cnt; ++d)
            text += cell(m, d).isEmpty() ? QStringLiteral("・") : cell(m, d);
        text += QLatin1Char('\n');
    }
    return text;
}

void GenerationTest::set(const QString& sheet, const QString& name, const QVariant& value, int row, int column)
{
    xlBook->worksheets(sheet).range(name).cells(row, column).setValue(value);
}

}  // namespace genfx

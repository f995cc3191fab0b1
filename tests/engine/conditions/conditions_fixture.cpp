/*
 * Each condition test starts from a reset engine state, with headless windows installed and the
 * work, database and application paths all pointed at the home folder. Helpers open a sample
 * workbook, write into named ranges, freeze recalculation and read back the last message box.
 */
#include "conditions_fixture.h"
#include "engine/state.h"

#include <QDir>

namespace condfx {

void ConditionTest::SetUp()
{
    resetEngineState();
    engineWindows.install(windows);
    // The boot log and the database go to the test's own folder.
    AppPath = stWorkPath = stDbPath = QDir::homePath();
}

void ConditionTest::TearDown()
{
    DbClose();
    resetEngineState();
}

xl::Workbook& ConditionTest::open(const char* relativeFile)
{
    xl::Workbook* book = nullptr;
    const condition_file::Status st = openSampleBook(sourceFile(relativeFile), &book);
    EXPECT_TRUE(st.ok) << st.error.toStdString();
    return *book;
}

xl::Range ConditionTest::named(const QString& sheet, const QString& name)
{
    return xlBook->worksheets(sheet).range(name);
}

void ConditionTest::set(const QString& sheet, const QString& name, int row, int column, const QVariant& value)
{
    named(sheet, name).cells(row, column).setValue(value);
}

void ConditionTest::manual()
{
    xlBook->calculate();
    // Calculating first brings every derived cell up to date; only then is recalculation switched
    // to manual, so a value a test later writes over a formula cell is kept.
    XlApp().setCalculation(xl::kCalculationManual);
}

QString ConditionTest::lastTitle() const
{
    const auto& shown = ui::shownMessages();
    // Reads the most recent entry of the shown-message record, or an empty string if nothing was
    // shown.
    return shown.empty() ? QString() : shown.back().title;
}

QString ConditionTest::lastText() const
{
    const auto& shown = ui::shownMessages();
    return shown.empty() ? QString() : shown.back().prompt;
}

}  // namespace condfx

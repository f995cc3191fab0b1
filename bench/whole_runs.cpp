/*
 * Lists the default condition sets, names a set for reports, and readies one temporary folder for
 * whole runs, installing windowless windows and dialog answers that stay in place for the rest of
 * the process.
 */
#include "whole_runs.h"

#include "engine/conditions.h"
#include "engine/engine_windows.h"
#include "optimise/install.h"
#include "optimise/optimiser_windows.h"
#include "platform/ui/prompt.h"
#include "sample_book.h"
#include "scripted_windows.h"
#include "shell/globals.h"
#include "shell/desktop.h"
#include "shell/rs_dbsub.h"

#include <QDir>
#include <QFileInfo>

std::vector<QString> defaultRunSets()
{
    return {sourceFile("examples/シフト表作成/条件.csv"), sourceFile("examples/作成例1/条件.csv"),
            sourceFile("examples/作成例2/条件.csv"), QStringLiteral("bench")};
}

QString runSetLabel(const QString& set)
{
    if (set == u"bench")
        return set;
    const QFileInfo file(set);
    // A path ending in 条件.csv is named by its folder, so examples/作成例1/条件.csv reports as 作成例1; any
    // other file by its own name.
    return file.fileName() == u"条件.csv" ? file.dir().dirName() : file.fileName();
}

bool prepareHeadlessRuns(const QTemporaryDir& work)
{
    AppPath = stWorkPath = stDbPath = work.path();
    // Any nonzero result from AddTableField counts as the database not being made.
    if (AddTableField() != 0)
        return false;
    static ConditionModelRoutines model;
    static OptimiserRoutines routines;
    static HeadlessEngineWindows noEngineWindows;
    static HeadlessOptimiserWindows noOptimiserWindows;
    conditionModel.install(model);
    optimiser.install(routines);
    engineWindows.install(noEngineWindows);
    optimiserWindows.install(noOptimiserWindows);
    static ScriptedWindows noWindows;
    noWindows.onMessage(
        [](const ui::MessageRequest& r) { return (r.buttons & 7) == ui::vbYesNo ? ui::vbNo : ui::vbOK; });
    for (ui::Kind k : {ui::Kind::Custom, ui::Kind::Notice, ui::Kind::Dialog})
        noWindows.on(k, [](const ui::MessageRequest&) { return ui::Answer{0, {}}; });
    // Requests to open a URL report success without opening anything.
    setShellOpener([](const QUrl&) { return true; });
    return true;
}

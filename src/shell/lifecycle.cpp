/*
 * Counts nested runs in one counter and tells the installed watcher, if there is one, when the
 * count returns to 0.
 */
#include "shell/lifecycle.h"

#include "platform/ui/prompt.h"
#include "shell/msg_box.h"

namespace {

int g_runs = 0;

}  // namespace

RunScope::RunScope()
{
    ++g_runs;
}

RunScope::~RunScope()
{
    // Only the outermost scope's end notifies: with two nested scopes, the inner destructor leaves
    // the count at 1.
    if (--g_runs == 0)
        if (RunsEndedWatcher* watcher = runsEndedWatcher.ifInstalled())
            watcher->runsEnded();
}

bool RunActive()
{
    return g_runs > 0;
}

bool RefuseDuringRun()
{
    if (!RunActive())
        return false;
    MsgBox(QStringLiteral("シフト表の作成中・最適化中は実行できません。") + QStringLiteral("\r\n\r\n")
               + QStringLiteral("中止してから、もう一度実行して下さい。"),
           ui::vbOKOnly | ui::vbExclamation);
    return true;
}

void End()
{
    AppEnded = true;
}

void resetLifecycle()
{
    g_runs = 0;
    runsEndedWatcher.reset();
    AppEnded = false;
}

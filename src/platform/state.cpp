/*
 * Returns the platform layer to a fresh process's state by clearing, one part after another, what
 * each part keeps between calls.
 */
#include "platform/state.h"

#include "platform/text/vb.h"
#include "platform/ui/handlers_ended.h"
#include "platform/ui/prompt.h"
#include "platform/xl/application.h"

void resetPlatformState()
{
    ui::resetMessages();
    ui::modalWindows.reset();
    resetRnd();
    ui::handlersEndedWatcher.reset();
    xl::applicationWindows.reset();
}

/*
 * Resets the platform state and forgets the recalculation's remembered grid inputs, together.
 */
#include "workbook/state.h"

#include "platform/state.h"
#include "workbook/recalc.h"

void resetWorkbookState()
{
    resetPlatformState();
    workbook::forgetGridInputs();
}

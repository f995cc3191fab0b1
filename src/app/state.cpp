/*
 * Hands the reset of the program's globals to the storage layer's reset.
 */
#include "app/state.h"

#include "storage/state.h"

void resetAppState()
{
    resetStorageState();
}

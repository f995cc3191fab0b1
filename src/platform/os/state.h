#pragma once
// What the platform layer keeps between calls, as a fresh process has it: no queued or recorded
// messages, the random sequence from its start, no watcher installed (the end of handlers, the
// windows of new Applications). The test seams (dialogs, clock) stay.
void resetPlatformState();

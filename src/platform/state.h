#pragma once
// What the platform layer keeps between calls, as a fresh process has it: no queued or recorded
// messages, the random sequence from its start, nothing installed (the modal windows, the end of
// handlers, the windows of new Applications). The test seams (clock, shell opener) stay.
// The platform's one reset stands above all its parts, so that none of them includes another's.
void resetPlatformState();

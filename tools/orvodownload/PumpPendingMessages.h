// Lets a thread's windows go on working while it waits: every wait of the
// tool calls this between its looks at what it waits for.
#pragma once

// Dispatches the messages waiting for the calling thread. A quit message
// is posted again (with its exit code) for the outer loop, and ends the
// pumping.
void PumpPendingMessages();

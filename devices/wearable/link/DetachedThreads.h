// Threads that nobody joins (event deliveries, announcements, the closing
// of a lost link): each is counted, so that ending the library and
// unloading it wait until the last one has returned.
#pragma once

#include <functional>

namespace QZR::Orvo {

void StartDetached(std::function<void()> work);
// Returns when no counted thread runs (called by ORVO_End and at unload;
// never from such a thread).
void WaitForDetached();

}  // namespace QZR::Orvo

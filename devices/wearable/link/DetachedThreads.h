// Threads that no caller waits for (event deliveries, announcements, the
// closing of a lost link): each is kept, so that ending the library and
// unloading it wait until the last one has ended.
#pragma once

#include <functional>

namespace QZR::Orvo {

void StartDetached(std::function<void()> work);
// Returns when no such thread runs but the caller's own (ORVO_End and
// unloading).
void WaitForDetached();

}  // namespace QZR::Orvo

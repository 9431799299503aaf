// Internal: how a program shares its per-thread error slot with the copies
// of this layer inside the server libraries it loads.
#pragma once

#include "com/ErrorInfo.h"

namespace com::detail {

// Stores the given error object in the calling thread's slot and answers the
// one it held (both owning one reference).
using ErrorSlotExchangeFunction = IErrorInfo* (*)(IErrorInfo*);

ErrorSlotExchangeFunction ErrorSlotExchange();

}  // namespace com::detail

// Exported by every library carrying this layer; the loader calls it with
// its own ErrorSlotExchange().
extern "C" void AurelonComShareErrorSlot(com::detail::ErrorSlotExchangeFunction programExchange);

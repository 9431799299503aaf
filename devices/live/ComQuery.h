// Queries of the device components the engine talks to over COM: a failed
// query answers the caller's fallback value instead of raising.
#pragma once

#include "win32/HResult.h"

// The value `query` (a callable taking a T* and answering an HRESULT) gives,
// or `fallback` when it fails.
template <class T, class Query>
T QueryOr(Query query, T fallback) {
  T value{};
  return SUCCEEDED(query(&value)) ? value : fallback;
}

// Failing calls of the COM back ends (live control, calibration, session
// manager) travel inside the bridge as _com_error, carrying the
// description the object published, as a client of those controls expects.
#pragma once

#include <string>

#include "com/ComError.h"

namespace bridge {

// Throws _com_error for a failing HRESULT; answers the code otherwise.
HRESULT Check(HRESULT hr);
// The error's description, or the text of its code when it has none.
std::u16string DescriptionOf(const _com_error& error);

}  // namespace bridge

// APIFunction's work: the direct command codes, each routed to the back end
// the last open chose.
#pragma once

namespace bridge {

int Dispatch(int deviceSlot, unsigned code, void* params);

}  // namespace bridge

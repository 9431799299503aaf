#include "reports/CWordCell.h"

#include "mfc/EventSinkMap.h"

void CWordCell::Merge(LPDISPATCH mergeTo) {
  InvokeHelper(204, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_DISPATCH), mergeTo);
}

// What the owner-drawn variants of the controls send their parent.
#include "win32/CtlInternal.h"

namespace win32 {

UINT MeasureOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data, UINT height) {
  RECT client;
  GetClientRect(control, &client);
  MEASUREITEMSTRUCT measure{type, static_cast<UINT>(GetDlgCtrlID(control)), item, static_cast<UINT>(client.right),
                            height, data};
  SendMessage(GetParent(control), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  return measure.itemHeight;
}

void DrawOwnerItem(HWND control, UINT type, UINT item, UINT state, HDC hdc, const RECT& rect, ULONG_PTR data) {
  DRAWITEMSTRUCT draw{type, static_cast<UINT>(GetDlgCtrlID(control)), item, ODA_DRAWENTIRE, state, control, hdc,
                      rect, data};
  SendMessage(GetParent(control), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

void DeleteOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data) {
  DELETEITEMSTRUCT gone{type, static_cast<UINT>(GetDlgCtrlID(control)), item, control, data};
  SendMessage(GetParent(control), WM_DELETEITEM, gone.CtlID, reinterpret_cast<LPARAM>(&gone));
}

int SortedOwnerPlace(HWND control, UINT type, ULONG_PTR data, const std::vector<ULONG_PTR>& existing) {
  const UINT id = static_cast<UINT>(GetDlgCtrlID(control));
  auto compare = [&](size_t index) {
    COMPAREITEMSTRUCT items{type, id, control, static_cast<UINT>(-1), data, static_cast<UINT>(index), existing[index], 0};
    return static_cast<int>(SendMessage(GetParent(control), WM_COMPAREITEM, id, reinterpret_cast<LPARAM>(&items)));
  };
  // The items are in order already: halve the range each time.
  size_t low = 0, high = existing.size();
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (compare(middle) < 0) high = middle;
    else low = middle + 1;
  }
  return static_cast<int>(low);
}

UINT OwnerItemState(HWND control, bool selected, bool focused) {
  UINT state = selected ? ODS_SELECTED : 0;
  if (focused && GetFocus() == control) state |= ODS_FOCUS;
  if (!IsWindowEnabled(control)) state |= ODS_DISABLED;
  return state;
}

void PaintOwnerDrawn(HWND control, const std::function<void(HDC)>& drawItems) {
  PAINTSTRUCT paint{};
  HDC hdc = BeginPaint(control, &paint);
  drawItems(hdc);
  EndPaint(control, &paint);
}

}  // namespace win32

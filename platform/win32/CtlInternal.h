// What the control procedures of Ctl*.cpp share (internal to the user half).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/Ctl.h"
#include "win32/UserControl.h"

namespace win32 {

// Sends WM_NOTIFY to the control's parent, filling the header's sender
// fields; answers the parent's result.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header);
inline LRESULT NotifyParent(HWND control, UINT code) {
  NMHDR header{};
  return NotifyParent(control, code, &header);
}

// The state images of an item's check box.
constexpr UINT kUncheckedStateImage = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kCheckedStateImage = INDEXTOSTATEIMAGEMASK(2);

DWORD StyleOf(HWND hwnd);
POINT PointOf(LPARAM lParam);
// Copies text into a caller's buffer of `capacity` units, always ending it;
// answers the units copied.
int CopyText(const std::u16string& text, LPTSTR buffer, int capacity);
// Text of a caller's string, empty for null.
std::u16string TextOf(LPCTSTR text);
// Case-insensitive comparison of the whole texts or of `text`'s prefix.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
bool StartsIgnoringCase(std::u16string_view text, std::u16string_view prefix);
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);

// Owner-drawn items: the parent measures an item (WM_MEASUREITEM; answers
// the height it gave, `height` when it left it), draws one (WM_DRAWITEM with
// the device context of the paint under way, null without a drawing layer)
// and hears that one is gone (WM_DELETEITEM).
UINT MeasureOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data, UINT height);
void DrawOwnerItem(HWND control, UINT type, UINT item, UINT state, HDC hdc, const RECT& rect, ULONG_PTR data);
void DeleteOwnerItem(HWND control, UINT type, UINT item, ULONG_PTR data);
// Where a new item goes in a sorted owner-drawn list without strings: the
// parent compares it with the items (WM_COMPAREITEM, the new one as item 1
// with index -1); answers the index after the last item not above it.
int SortedOwnerPlace(HWND control, UINT type, ULONG_PTR data, const std::vector<ULONG_PTR>& existing);
// ODS_ flags for an item: selected, and focused while the control has the
// focus; disabled with the control.
UINT OwnerItemState(HWND control, bool selected, bool focused);
// The paint of an owner-drawn control: BeginPaint, `drawItems(hdc)`, EndPaint.
void PaintOwnerDrawn(HWND control, const std::function<void(HDC)>& drawItems);

// Registers the classes of Ctl*.cpp; called with the system classes.
void RegisterControlClasses();

LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxExWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TreeViewWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StatusBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ToolTipWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HeaderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32

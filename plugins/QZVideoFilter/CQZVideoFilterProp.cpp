/*
 * Takes the page through its life in a property sheet: SetObjects stores the filter, Activate
 * creates the dialog and copies the parameters in, Apply copies them back and Deactivate destroys
 * the window. The page holds one reference on its site and one on its filter until they are
 * replaced or the page is destroyed. Activate and Apply need a filter, Show and Move a window;
 * without it they return E_UNEXPECTED.
 */
#include "CQZVideoFilterProp.h"

#include <cstring>

#include "com/TaskMem.h"
#include "win32/Dialog.h"
#include "win32/User.h"

namespace {

const win32::DialogTemplate& PageTemplate() {
  static const win32::DialogTemplate page = [] {
    win32::DialogTemplate dialog;
    dialog.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    // In dialog units. GetPageInfo converts the same 188 by 45 to pixels, so both places change
    // together.
    dialog.cx = 188;
    dialog.cy = 45;
    dialog.number = CQZVideoFilterProp::IDD;
    dialog.fontName = u"MS Sans Serif";
    dialog.pointSize = 8;
    dialog.items = {
        win32::DialogItemTemplate{CQZVideoFilterProp::kCaption, u"Static", u"QZ MPEG4 Decoder",
                                  WS_VISIBLE | SS_LEFT, 0, 7, 7, 174, 10},
        win32::DialogItemTemplate{CQZVideoFilterProp::kNotice, u"Static",
                                  u"Blur, brightness and contrast of the video frames.", WS_VISIBLE | SS_LEFT, 0, 7,
                                  22, 174, 10},
    };
    return dialog;
  }();
  return page;
}

// The copy includes the terminator: 13 characters take 28 bytes. It belongs to the caller, who
// frees it with CoTaskMemFree; null means no memory.
OLECHAR* TaskText(const char16_t* text) {
  const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
  auto* copy = static_cast<OLECHAR*>(CoTaskMemAlloc(bytes));
  if (copy != nullptr) std::memcpy(copy, text, bytes);
  return copy;
}

}  // namespace

CQZVideoFilterProp::~CQZVideoFilterProp() {
  // The window goes first, because its dialog procedure holds a pointer to this page.
  Deactivate();
  Disconnect();
  SetPageSite(nullptr);
}

HRESULT CQZVideoFilterProp::SetPageSite(IPropertyPageSite* site) {
  // AddRef comes before Release, so setting the same site again cannot drop its last reference in
  // between.
  if (site != nullptr) site->AddRef();
  if (m_site != nullptr) m_site->Release();
  m_site = site;
  return S_OK;
}

HRESULT CQZVideoFilterProp::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) return Disconnect();
  if (objects == nullptr || objects[0] == nullptr) return E_POINTER;
  IQZVideoFilter* filter = nullptr;
  if (FAILED(objects[0]->QueryInterface(IID_IQZVideoFilter, reinterpret_cast<void**>(&filter)))) return E_NOINTERFACE;
  // QueryInterface has already added the new reference, and a failure there returned early with
  // the old filter still held.
  if (m_filter != nullptr) m_filter->Release();
  m_filter = filter;
  m_initialised = false;
  return S_OK;
}

HRESULT CQZVideoFilterProp::Disconnect() {
  if (m_filter == nullptr) return E_UNEXPECTED;
  m_filter->Release();
  m_filter = nullptr;
  return S_OK;
}

HRESULT CQZVideoFilterProp::Activate(HWND parent, const RECT* rect, BOOL) {
  if (m_filter == nullptr) return E_UNEXPECTED;
  m_window = CreateDialogIndirectParam(nullptr, &PageTemplate(), parent, DialogProc, reinterpret_cast<LPARAM>(this));
  if (m_window == nullptr) return E_OUTOFMEMORY;
  if (rect != nullptr) Move(rect);
  m_filter->GetParameters(&m_params);
  // Set last, so that commands sent while the dialog is being created do not mark the page as
  // changed. Deactivate clears it before destroying the window for the same reason.
  m_initialised = true;
  return S_OK;
}

HRESULT CQZVideoFilterProp::Deactivate() {
  m_initialised = false;
  if (m_window != nullptr) DestroyWindow(m_window);
  m_window = nullptr;
  return S_OK;
}

HRESULT CQZVideoFilterProp::GetPageInfo(PROPPAGEINFO* info) {
  if (info == nullptr) return E_POINTER;
  *info = PROPPAGEINFO{};
  info->cb = sizeof(PROPPAGEINFO);
  info->pszTitle = TaskText(u"QZVideoFilter");
  const RECT pixels = win32::DialogUnitsToPixels(RECT{0, 0, 188, 45}, win32::DialogBaseUnitsOf(8));
  info->size = SIZE{pixels.right, pixels.bottom};
  return info->pszTitle != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CQZVideoFilterProp::Show(UINT command) {
  if (m_window == nullptr) return E_UNEXPECTED;
  ShowWindow(m_window, static_cast<int>(command));
  return S_OK;
}

HRESULT CQZVideoFilterProp::Move(const RECT* rect) {
  if (m_window == nullptr || rect == nullptr) return E_UNEXPECTED;
  MoveWindow(m_window, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
  return S_OK;
}

HRESULT CQZVideoFilterProp::Apply() {
  if (m_filter == nullptr) return E_UNEXPECTED;
  m_filter->SetParameters(&m_params);
  m_dirty = false;
  return S_OK;
}

INT_PTR CALLBACK CQZVideoFilterProp::DialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  // Null for messages that arrive before WM_INITDIALOG has stored the page, such as WM_SETFONT.
  auto* page = reinterpret_cast<CQZVideoFilterProp*>(GetWindowLongPtr(dialog, DWLP_USER));
  if (message != WM_COMMAND || page == nullptr || !page->m_initialised) return FALSE;
  page->m_dirty = true;
  if (page->m_site != nullptr) page->m_site->OnStatusChange(PROPPAGESTATUS_DIRTY);
  return TRUE;
}

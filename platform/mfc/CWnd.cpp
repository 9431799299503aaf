// CWnd: the handle maps, hooking windows at creation and the message path.
#include "mfc/CWnd.h"

#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

#include "mfc/CButton.h"
#include "mfc/CCmdUI.h"
#include "mfc/CComboBox.h"
#include "mfc/CComboBoxEx.h"
#include "mfc/CEdit.h"
#include "mfc/CHeaderCtrl.h"
#include "mfc/CListBox.h"
#include "mfc/CListCtrl.h"
#include "mfc/CProgressCtrl.h"
#include "mfc/CScrollBar.h"
#include "mfc/CSliderCtrl.h"
#include "mfc/CSpinButtonCtrl.h"
#include "mfc/CStatic.h"
#include "mfc/CStatusBarCtrl.h"
#include "mfc/CTabCtrl.h"
#include "mfc/CToolBarCtrl.h"
#include "mfc/CToolTipCtrl.h"
#include "mfc/CTreeCtrl.h"
#include "mfc/CWinApp.h"
#include "win32/Path.h"
#include "win32/Window.h"

namespace {

struct PermanentWindowMap {
  std::mutex mutex;
  std::unordered_map<HWND, CWnd*> windows;
};

PermanentWindowMap& PermanentWindows() {
  static PermanentWindowMap map;
  return map;
}

thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> temporaryWindows;

template <class Control>
std::unique_ptr<CWnd> Make() {
  return std::make_unique<Control>();
}

// A temporary object over a control is of the control's own class, so that
// code may treat what GetDlgItem or FromHandle hands out as the control it
// is (a CComboBox over a combo box) the way programs for Windows do.
std::unique_ptr<CWnd> MakeTemporary(HWND hWnd) {
  struct Kind {
    std::u16string_view className;
    std::unique_ptr<CWnd> (*make)();
  };
  static constexpr Kind kinds[] = {
      {u"Button", Make<CButton>},           {u"Edit", Make<CEdit>},
      {u"Static", Make<CStatic>},           {WC_LISTBOX, Make<CListBox>},
      {WC_COMBOBOX, Make<CComboBox>},       {WC_COMBOBOXEX, Make<CComboBoxEx>},
      {WC_SCROLLBAR, Make<CScrollBar>},     {WC_LISTVIEW, Make<CListCtrl>},
      {WC_TREEVIEW, Make<CTreeCtrl>},       {WC_TABCONTROL, Make<CTabCtrl>},
      {WC_HEADER, Make<CHeaderCtrl>},       {UPDOWN_CLASS, Make<CSpinButtonCtrl>},
      {TRACKBAR_CLASS, Make<CSliderCtrl>},  {PROGRESS_CLASS, Make<CProgressCtrl>},
      {STATUSCLASSNAME, Make<CStatusBarCtrl>}, {TOOLBARCLASSNAME, Make<CToolBarCtrl>},
      {TOOLTIPS_CLASS, Make<CToolTipCtrl>},
  };
  char16_t name[64] = {};
  const int length = ::GetClassName(hWnd, name, static_cast<int>(std::size(name)));
  const std::u16string_view className(name, length > 0 ? static_cast<size_t>(length) : 0);
  for (const Kind& kind : kinds) {
    if (win32::EqualNoCase(kind.className, className)) return kind.make();
  }
  return std::make_unique<CWnd>();
}
thread_local CWnd* windowBeingCreated = nullptr;
thread_local MSG currentMessage{};

// The creation hook of a thread, set on its first framework window.
struct CreationHook {
  HHOOK hook = nullptr;
  ~CreationHook() {
    if (hook) UnhookWindowsHookEx(hook);
  }
};
thread_local CreationHook creationHook;

// Finds out whether an update handler disables a command, without touching
// any item.
class CTestCmdUI : public CCmdUI {
 public:
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
  BOOL m_bEnabled = TRUE;
};

// Lets the control's own CWnd handle a notification it sent (message
// reflection); answers whether it did.
BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

}  // namespace

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && windowBeingCreated) {
    CWnd* pWnd = windowBeingCreated;
    windowBeingCreated = nullptr;
    const auto hWnd = reinterpret_cast<HWND>(wParam);
    pWnd->Attach(hWnd);
    pWnd->PreSubclassWindow();
    const auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (old != AfxWndProc) pWnd->m_pfnSuper = old;
  }
  return CallNextHookEx(creationHook.hook, code, wParam, lParam);
}

void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
  if (!creationHook.hook) creationHook.hook = SetWindowsHookEx(WH_CBT, AfxCbtFilterHook, nullptr, GetCurrentThreadId());
  windowBeingCreated = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate() {
  const bool unused = windowBeingCreated != nullptr;
  windowBeingCreated = nullptr;
  return unused ? FALSE : TRUE;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  if (!pWnd) return ::DefWindowProc(hWnd, message, wParam, lParam);
  const MSG saved = currentMessage;
  currentMessage = MSG{hWnd, message, wParam, lParam, 0, {}};
  // The CWnd may be gone after WM_NCDESTROY; nothing of it is touched after.
  const LRESULT result = pWnd->WindowProc(message, wParam, lParam);
  currentMessage = saved;
  return result;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex mutex;
  static std::set<std::u16string> names;  // the names stay put for the callers
  CString name;
  name.Format(u"Afx:%x:%p:%p:%p", nClassStyle, hCursor, hbrBackground, hIcon);
  std::lock_guard lock(mutex);
  const auto [it, added] = names.insert(std::u16string(name.GetString()));
  if (added) {
    WNDCLASSEX windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = nClassStyle;
    windowClass.lpfnWndProc = ::DefWindowProc;
    windowClass.hCursor = hCursor;
    windowClass.hbrBackground = hbrBackground;
    windowClass.hIcon = hIcon;
    windowClass.lpszClassName = it->c_str();
    RegisterClassEx(&windowClass);
  }
  return it->c_str();
}

CWnd::~CWnd() {
  if (!m_hWnd) return;
  if (FromHandlePermanent(m_hWnd) == this && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  // Still attached: the window belongs to another thread or was not ours.
  if (m_hWnd) Detach();
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(hWnd)) return permanent;
  auto& temporary = temporaryWindows[hWnd];
  if (!temporary) {
    temporary = MakeTemporary(hWnd);
    temporary->m_hWnd = hWnd;
  }
  return temporary.get();
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
  auto& map = PermanentWindows();
  std::lock_guard lock(map.mutex);
  const auto it = map.windows.find(hWnd);
  return it == map.windows.end() ? nullptr : it->second;
}

void PASCAL CWnd::DeleteTempMap() {
  for (auto& [hWnd, temporary] : temporaryWindows) temporary->m_hWnd = nullptr;
  temporaryWindows.clear();
}

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd) return FALSE;
  m_hWnd = hWndNew;
  auto& map = PermanentWindows();
  std::lock_guard lock(map.mutex);
  map.windows[hWndNew] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hWnd = m_hWnd;
  if (!hWnd) return nullptr;
  {
    auto& map = PermanentWindows();
    std::lock_guard lock(map.mutex);
    const auto it = map.windows.find(hWnd);
    if (it != map.windows.end() && it->second == this) map.windows.erase(it);
  }
  m_hWnd = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  const auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  if (old != AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  return pParent ? SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*) {
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  const HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                     cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  AfxUnhookWindowCreate();
  return hWnd ? TRUE : FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  const HWND hWnd = m_hWnd;
  // A window that runs through AfxWndProc detaches itself at WM_NCDESTROY
  // (and may delete this object); any other is detached here.
  const bool detachesItself = FromHandlePermanent(hWnd) == this &&
                              ::GetWindowLongPtr(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(AfxWndProc);
  const BOOL result = ::DestroyWindow(hWnd);
  if (!detachesItself) Detach();
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    LRESULT result = 0;
    if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &result)) return FALSE;
    *pResult = result;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
  if (!entry) {
    if (message != WM_HELP || !AskMainWindowForHelp()) return FALSE;
    *pResult = TRUE;
    return TRUE;
  }
  AFX_MSGCALL call{message, wParam, lParam, 0, nullptr, 0};
  if (!entry->pfn(this, call)) return FALSE;
  *pResult = call.result;
  return TRUE;
}

bool CWnd::AskMainWindowForHelp() {
  // A child's request goes up to its parent first; with a modifier held, F1
  // means something else to the window.
  if (GetStyle() & WS_CHILD) return false;
  if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd) return false;
  main->SendMessage(WM_COMMAND, ID_HELP);
  return true;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const MSG& msg = currentMessage;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() { return &currentMessage; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd); pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const auto hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!hWndCtrl) {
    // A menu item or accelerator: a command its update handler disables
    // does not run.
    if (nID == 0) return FALSE;
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    if (!state.m_bEnabled) return TRUE;
    nCode = CN_COMMAND;
  } else {
    LRESULT ignored = 0;
    if (ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (ReflectToChild(header->hwndFrom, WM_NOTIFY, 0, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, header};
  return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND)
    return CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), pResult, nullptr);
  if (message == WM_NOTIFY) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify{pResult, header};
    return CCmdTarget::OnCmdMsg(0, MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
  }
  return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
}

namespace {

BOOL ReflectToChild(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* pChild = CWnd::FromHandlePermanent(child);
  return pChild ? pChild->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

}  // namespace

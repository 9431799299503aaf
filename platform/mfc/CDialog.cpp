#include "mfc/CDialog.h"

#include <algorithm>

#include "com/Guid.h"
#include "mfc/COleControlSite.h"
#include "mfc/CWinApp.h"

namespace {

// Puts things back after a modal run, however it ends: the owner enabled
// again, the dialog destroyed.
class ModalRunGuard {
 public:
  ModalRunGuard(CDialog& dialog, HWND owner) : dialog_(dialog), owner_(owner) {
    if (owner_ && ::IsWindowEnabled(owner_)) {
      ::EnableWindow(owner_, FALSE);
      reenable_ = true;
    }
  }
  ~ModalRunGuard() {
    dialog_.m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    if (dialog_.m_hWnd) dialog_.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (reenable_ && ::IsWindow(owner_)) ::EnableWindow(owner_, TRUE);
    if (dialog_.m_hWnd) dialog_.DestroyWindow();
  }
  ModalRunGuard(const ModalRunGuard&) = delete;
  ModalRunGuard& operator=(const ModalRunGuard&) = delete;

 private:
  CDialog& dialog_;
  HWND owner_;
  bool reenable_ = false;
};

win32::ModalRequest RequestFor(LPCTSTR templateName, const win32::DialogTemplate& dialogTemplate) {
  win32::ModalRequest request;
  request.kind = win32::ModalKind::Dialog;
  request.caption = dialogTemplate.caption;
  if (!templateName) return request;
  if (IS_INTRESOURCE(templateName))
    request.templateId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
  else
    request.templateName = templateName;
  return request;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
  if (!dialog) return TRUE;
  // A control that cannot be made ends the dialog, as a missing control
  // class does.
  if (!dialog->CreateControlItems()) {
    dialog->EndDialog(-1);
    return FALSE;
  }
  return dialog->OnInitDialog();
}

BOOL CDialog::CreateControlItems() {
  for (const win32::DialogItemTemplate& item : m_controlItems) {
    CLSID clsid{};
    if (FAILED(CLSIDFromString(item.className.c_str(), &clsid))) return FALSE;
    RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
    MapDialogRect(&rect);
    HRESULT hr = S_OK;
    const auto saved = m_controlData.find(item.id);
    const std::span<const BYTE> state =
        saved != m_controlData.end() ? std::span<const BYTE>(saved->second) : std::span<const BYTE>();
    if (!COleControlSite::CreateControl(clsid, m_hWnd, rect, static_cast<UINT>(item.id), item.style | WS_CHILD, state,
                                        &hr))
      return FALSE;
  }
  return TRUE;
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

HWND CDialog::PreModal() {
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND hWnd = SafeHwnd(parent);
  return hWnd ? ::GetAncestor(hWnd, GA_ROOT) : nullptr;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  // Items named by a class id are controls the framework makes; the window
  // system makes the others.
  const auto isControl = [](const win32::DialogItemTemplate& item) { return item.className.starts_with(u'{'); };
  win32::DialogTemplate windowItems;
  m_controlItems.clear();
  m_controlData = lpDialogTemplate->controlData;
  if (std::ranges::any_of(lpDialogTemplate->items, isControl)) {
    windowItems = *lpDialogTemplate;
    std::ranges::copy_if(lpDialogTemplate->items, std::back_inserter(m_controlItems), isControl);
    std::erase_if(windowItems.items, isControl);
    lpDialogTemplate = &windowItems;
  }
  AfxHookWindowCreate(this);
  const HWND hWnd = ::CreateDialogIndirectParam(AfxGetResourceHandle(), lpDialogTemplate, SafeHwnd(pParentWnd),
                                                AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  return hWnd ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
  std::shared_ptr<const win32::DialogTemplate> loaded;
  LPCDLGTEMPLATE dialogTemplate = m_lpDialogTemplate;
  if (!dialogTemplate) {
    loaded = win32::FindDialogTemplate(m_lpszTemplateName);
    if (!loaded) return -1;
    dialogTemplate = loaded.get();
  }
  win32::ModalResponse response(RequestFor(m_lpDialogTemplate ? nullptr : m_lpszTemplateName, *dialogTemplate),
                                [this](INT_PTR result) { EndDialog(static_cast<int>(result)); });
  const HWND owner = PreModal();
  ModalRunGuard guard(*this, owner);
  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  if (!CreateDlgIndirect(dialogTemplate, CWnd::FromHandle(owner))) return -1;
  if (m_nFlags & WF_CONTINUEMODAL) {
    // A dialog that showed itself while it started (maximised, say) keeps
    // the state it chose.
    if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
    response.Post(m_hWnd);
    RunModalLoop();
  }
  return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  auto dialogTemplate = win32::FindDialogTemplate(lpszTemplateName);
  return dialogTemplate ? CreateIndirect(dialogTemplate.get(), pParentWnd) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  if (!pParentWnd) pParentWnd = AfxGetMainWnd();
  m_pParentWnd = pParentWnd;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(SafeHwnd(pWndCtrl)), 1);
}

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }

DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  constexpr UINT kFirstCommand = 0x8000;
  constexpr UINT kFirstSystemCommand = 0xF000;
  if (nCode != CN_COMMAND && nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) return FALSE;
  if (nID < kFirstCommand || nID >= kFirstSystemCommand) return FALSE;
  if (CWnd* owner = GetParent(); owner && owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  const bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                     (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
  return input && ::IsDialogMessage(m_hWnd, pMsg);
}

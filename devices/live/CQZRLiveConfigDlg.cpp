/*
 * Builds the control's panel from a dialog template made in code. Posted notifications arrive at
 * WindowProc, which takes them out ahead of the message map and hands them to the control; other
 * messages go through the base class and the map to the buttons, the box and the tray icon. The
 * first constructor registers the template, CreatePanel then makes the window, and OnInitDialog
 * fills the controls once the base class has attached them. The sample-delay buttons walk over the
 * control's channels and write a line for each to the output list.
 */
#include "devices/live/CQZRLiveConfigDlg.h"

#include "devices/live/CQZRLiveControl.h"
#include "devices/live/QZRBaseHelpers.h"
#include "win32/DialogTemplate.h"

namespace {

// The worker priorities the panel offers, in the order it lists them.
constexpr const TCHAR* kPriorities[] = {
    u"THREAD_PRIORITY_ABOVE_NORMAL", u"THREAD_PRIORITY_BELOW_NORMAL", u"THREAD_PRIORITY_HIGHEST",
    u"THREAD_PRIORITY_IDLE",         u"THREAD_PRIORITY_LOWEST",       u"THREAD_PRIORITY_NORMAL",
    u"THREAD_PRIORITY_TIME_CRITICAL",
};

void RegisterQZRLiveConfigDlgTemplate() {
  using Item = win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.caption = u"QZRLiveCtrl Control Panel";
  // Created hidden: the panel is shown only on request.
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  // Positions and sizes from here on are in dialog units, which follow the dialog's font, and not
  // in pixels.
  dialog.cx = 352;
  dialog.cy = 256;
  dialog.fontName = u"MS Sans Serif";
  dialog.pointSize = 8;
  const DWORD check = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  dialog.items = {
      Item{IDC_STATIC, u"Static", u"QZRLiveCtrl Version", WS_VISIBLE | SS_LEFT, 0, 7, 7, 80, 8},
      Item{CQZRLiveConfigDlg::kVersionId, u"Static", u"---", WS_VISIBLE | SS_LEFT, 0, 90, 7, 120, 8},
      Item{CQZRLiveConfigDlg::kShowTrayIconId, u"Button", u"Show tray icon", check, 0, 7, 22, 120, 10},
      Item{IDC_STATIC, u"Static", u"Worker Thread Priority", WS_VISIBLE | SS_LEFT, 0, 7, 40, 90, 8},
      Item{CQZRLiveConfigDlg::kPriorityId, WC_COMBOBOX, u"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
           0, 100, 38, 160, 100},
      Item{CQZRLiveConfigDlg::kInitSdaFiltersId, u"Button", u"Init SDA Filters with first sample it receives.", check,
           0, 7, 58, 250, 10},
      Item{CQZRLiveConfigDlg::kGetSdaStateId, u"Button", u"Get SDA state for all channels.", button, 0, 7, 74, 160,
           14},
      Item{CQZRLiveConfigDlg::kActivateSdaId, u"Button", u"Activate SDA for all channels.", button, 0, 7, 92, 160, 14},
      Item{CQZRLiveConfigDlg::kDeactivateSdaId, u"Button", u"De-Activate SDA for all channels.", button, 0, 7, 110,
           160, 14},
      Item{CQZRLiveConfigDlg::kOutputId, WC_LISTBOX, u"",
           WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 7, 130, 338, 119},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CQZRLiveConfigDlg::IDD), std::move(dialog));
}

// Holds as long as the notification numbers form one range between these two; a message added
// outside it would go to the map and not reach the control.
bool IsNotification(UINT message) {
  return message >= QZRAPI_WM_ON_CHANNEL_DATA && message <= QZRAPI_WM_ON_EVENT_OUTPUT_FAILURE;
}

// Eight hex digits, so E_FAIL reads 0x80004005.
CString HexResult(HRESULT hr) {
  CString text;
  text.Format(u"0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

UINT CQZRLiveConfigDlg::TrayNotificationMessage() { return CQZRTrayIcon::NotificationMessage(); }

// The map needs the numbers as variables of their own.
static const UINT s_uiTrayNotification = CQZRTrayIcon::NotificationMessage();
static const UINT s_uiTaskbarCreated = CQZRTrayIcon::TaskbarCreatedMessage();
static const UINT s_uiTrayTick = CQZRTrayIcon::TickMessage();

BEGIN_MESSAGE_MAP(CQZRLiveConfigDlg, CDialog)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_BN_CLICKED(CQZRLiveConfigDlg::kInitSdaFiltersId, &CQZRLiveConfigDlg::OnInitSdaFiltersClicked)
  ON_BN_CLICKED(CQZRLiveConfigDlg::kGetSdaStateId, &CQZRLiveConfigDlg::OnGetSdaState)
  ON_BN_CLICKED(CQZRLiveConfigDlg::kActivateSdaId, &CQZRLiveConfigDlg::OnActivateSda)
  ON_BN_CLICKED(CQZRLiveConfigDlg::kDeactivateSdaId, &CQZRLiveConfigDlg::OnDeactivateSda)
  ON_REGISTERED_MESSAGE(s_uiTrayNotification, &CQZRLiveConfigDlg::OnTrayNotification)
  ON_REGISTERED_MESSAGE(s_uiTaskbarCreated, &CQZRLiveConfigDlg::OnTaskbarCreated)
  ON_REGISTERED_MESSAGE(s_uiTrayTick, &CQZRLiveConfigDlg::OnTrayTick)
END_MESSAGE_MAP()

CQZRLiveConfigDlg::CQZRLiveConfigDlg(CQZRLiveControl& control) : CDialog(IDD), m_Control(control) {
  // A function-local static registers the template once, however many panels are made.
  static const bool registered = (RegisterQZRLiveConfigDlgTemplate(), true);
  (void)registered;
}

CQZRLiveConfigDlg::~CQZRLiveConfigDlg() {
  if (m_hWnd) DestroyWindow();
}

BOOL CQZRLiveConfigDlg::CreatePanel() {
  m_lpszTemplateName = MAKEINTRESOURCE(IDD);
  m_nIDHelp = IDD;
  // The template was registered from code, so it is looked up in memory and passed indirectly
  // instead of by resource number.
  const auto dialogTemplate = win32::FindDialogTemplate(m_lpszTemplateName);
  // Without an owner: the panel belongs to no window of the host.
  return dialogTemplate && CreateDlgIndirect(dialogTemplate.get(), nullptr);
}

void CQZRLiveConfigDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kPriorityId, m_Priorities);
  DDX_Control(pDX, kOutputId, m_Output);
}

BOOL CQZRLiveConfigDlg::OnInitDialog() {
  // The base class runs DoDataExchange, which attaches m_Priorities and m_Output; the strings
  // below need the attached combo box.
  CDialog::OnInitDialog();
  for (const TCHAR* priority : kPriorities) m_Priorities.AddString(priority);
  m_Priorities.SetCurSel(0);
  m_TrayIcon.Load();
  if (QZRLiveGlobalSettings().showTrayIcon == 1) m_TrayIcon.Show(m_hWnd);
  const bool initSdaFilters = QZRLiveGlobalSettings().initSdaFiltersWithFirstSample;
  CheckDlgButton(kInitSdaFiltersId, initSdaFilters ? BST_CHECKED : BST_UNCHECKED);
  DWORD packed = 0;
  WORD parts[4] = {};
  // If the version cannot be read, the text keeps the template's dashes.
  if (SUCCEEDED(GetModuleVersion(CLSID_QZRLive, IID_IQZRLive, &packed, parts))) {
    CString version;
    version.Format(u"%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
    SetDlgItemText(kVersionId, version);
  }
  return TRUE;
}

// Notifications end here with 0, since the map has no entries for them.
LRESULT CQZRLiveConfigDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsNotification(message)) return CDialog::WindowProc(message, wParam, lParam);
  m_Control.RelayNotification(message, wParam, lParam);
  return 0;
}

// The panel is never closed before its control: every way out hides it.
void CQZRLiveConfigDlg::OnOK() { ShowWindow(SW_HIDE); }
void CQZRLiveConfigDlg::OnCancel() { ShowWindow(SW_HIDE); }
void CQZRLiveConfigDlg::OnClose() { ShowWindow(SW_HIDE); }

void CQZRLiveConfigDlg::OnDestroy() {
  // The icon was shown for this window, so it is taken away while the window still exists.
  m_TrayIcon.Destroy();
  CDialog::OnDestroy();
}

void CQZRLiveConfigDlg::OnInitSdaFiltersClicked() {
  // Written straight into the shared settings, from which OnInitDialog also took the box's first
  // state.
  QZRLiveGlobalSettings().initSdaFiltersWithFirstSample = IsDlgButtonChecked(kInitSdaFiltersId) == BST_CHECKED;
}

LRESULT CQZRLiveConfigDlg::OnTrayNotification(WPARAM, LPARAM lParam) {
  // The icon passes the mouse message in lParam; anything but a left double click is ignored.
  if (static_cast<UINT>(lParam) != WM_LBUTTONDBLCLK) return 0;
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  CenterWindow();
  return 0;
}

LRESULT CQZRLiveConfigDlg::OnTaskbarCreated(WPARAM, LPARAM) {
  m_TrayIcon.ShowAgain();
  return 0;
}

LRESULT CQZRLiveConfigDlg::OnTrayTick(WPARAM, LPARAM) {
  m_TrayIcon.OnTick();
  return 0;
}

// The letter is the input's index counted from A, so index 2 shows as C; the number is the
// channel's handle, padded to two digits.
CString CQZRLiveConfigDlg::ChannelLine(int32_t channel, const CString& rest) const {
  int32_t index = 0;
  m_Control.GetChannelPhysicalIndex(channel, &index);
  CString line;
  line.Format(u"Channel %c ---( %02d ) ", static_cast<TCHAR>(u'A' + index), channel);
  return line + rest;
}

void CQZRLiveConfigDlg::AddOutput(const CString& line) {
  m_Output.AddString(line);
}

void CQZRLiveConfigDlg::OnGetSdaState() {
  m_Output.ResetContent();
  int32_t channel = -1;
  // The walk moves the control's own channel cursor and ends at handle -1, which a control without
  // channels gives at once.
  for (m_Control.GetFirstChannelHND(&channel); channel != -1; m_Control.GetNextChannelHND(&channel)) {
    int32_t active = 0;
    // A channel that cannot answer ends the listing.
    if (FAILED(m_Control.GetSampleDelayActive(channel, &active))) return;
    AddOutput(ChannelLine(channel, CString(u"SDA is ") + (active ? u"Active" : u"Inactive")));
  }
}

void CQZRLiveConfigDlg::OnActivateSda() { SetSdaForAllChannels(true); }
void CQZRLiveConfigDlg::OnDeactivateSda() { SetSdaForAllChannels(false); }

// A failing channel gets a line of its own and the walk goes on, unlike in OnGetSdaState. A bank
// status other than 0 comes back as E_FAIL and shows as hr=0x80004005.
void CQZRLiveConfigDlg::SetSdaForAllChannels(bool active) {
  m_Output.ResetContent();
  int32_t channel = -1;
  for (m_Control.GetFirstChannelHND(&channel); channel != -1; m_Control.GetNextChannelHND(&channel)) {
    const HRESULT hr = m_Control.SetSampleDelayActive(channel, active ? 1 : 0);
    if (SUCCEEDED(hr))
      AddOutput(ChannelLine(channel, active ? u"SDA is active" : u"SDA is set inactive"));
    else
      AddOutput(ChannelLine(channel, CString(active ? u"Activate SDA failed (hr=" : u"de-activate SDA failed (hr=") +
                                         HexResult(hr) + u")"));
  }
}

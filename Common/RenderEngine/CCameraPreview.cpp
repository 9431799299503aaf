#include "RenderEngine/CCameraPreview.h"

#include <algorithm>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr DWORD kCameraPreviewHelpContext = 123;
constexpr int kCameraPreviewTitleText = 671;
constexpr int kCameraCaptionText = 672;
constexpr int kCameraPreviewOkText = 1002;
constexpr int kCameraPreviewFailedText = 739;
constexpr int kCameraPreviewErrorCaptionText = 504;
constexpr int kNoCaptureDeviceText = 740;
constexpr int kCaptureDevicesMenuText = 479;
// The picture's band, in pixels from the client area's top.
constexpr int kCameraPreviewTop = 11;
constexpr int kCameraPreviewBottom = 240;
constexpr int kCameraComboGap = 5;
constexpr int kCameraComboHeight = 12;

void RegisterCameraPreviewTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kCameraCaptionStyle = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kCameraComboStyle = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;  // shown by the previews
  win32::DialogTemplate dialog;
  dialog.cx = 450;
  dialog.cy = 196;
  dialog.items = {
      DialogItemTemplate{CCameraPreview::kFirstComboId, u"ComboBox", u"", kCameraComboStyle, 0, 7, 150, 213, 80},
      DialogItemTemplate{CCameraPreview::kSecondComboId, u"ComboBox", u"", kCameraComboStyle, 0, 230, 150, 213, 80},
      DialogItemTemplate{CCameraPreview::kFirstCaptionId, u"Static", u"", kCameraCaptionStyle, 0, 7, 162, 213, 10},
      DialogItemTemplate{CCameraPreview::kSecondCaptionId, u"Static", u"", kCameraCaptionStyle, 0, 230, 162, 213, 10},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 198, 175, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CCameraPreview::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CCameraPreview, CDialog)
  ON_CBN_SELCHANGE(CCameraPreview::kFirstComboId, &CCameraPreview::OnFirstComboChange)
  ON_CBN_SELCHANGE(CCameraPreview::kSecondComboId, &CCameraPreview::OnSecondComboChange)
  ON_MESSAGE(WM_HELP, &CCameraPreview::OnHelpRequest)
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(CCameraPreview::kFirstDeviceCommand, CCameraPreview::kFirstDeviceCommand + CCameraPreview::kMaxDevices - 1,
                   &CCameraPreview::OnDeviceCommand)
END_MESSAGE_MAP()

CCameraPreview::CCameraPreview(CWnd* parent, int cameraCount)
    : CCameraPreview(parent, cameraCount, qz::ListVideoCaptureDevices()) {}

CCameraPreview::CCameraPreview(CWnd* parent, int cameraCount, std::vector<qz::Capture_device> devices)
    : CDialog(IDD, parent),
      m_nCameraCount(std::clamp(cameraCount, 0, kMaxSlots)),
      m_devices(std::move(devices)) {
  static const bool registered = (RegisterCameraPreviewTemplate(), true);
  (void)registered;
  if (m_devices.size() > kMaxDevices) m_devices.resize(kMaxDevices);
}

CCameraPreview::~CCameraPreview() {
  DestroyPreviews();
  if (m_hMenu != nullptr) DestroyMenu(m_hMenu);  // the devices' menu with it
}

void CCameraPreview::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kFirstComboId, m_firstCombo);
  DDX_Control(pDX, kSecondComboId, m_secondCombo);
}

int CCameraPreview::GetSelectedCameras(std::vector<std::u16string>& out) const {
  if (m_nCameraCount == 0) return 0;
  out.clear();
  for (int slot = 0; slot < m_nCameraCount; ++slot)
    out.push_back(m_nSelected[slot] >= 0 ? m_devices[size_t(m_nSelected[slot])].location : std::u16string());
  return m_nCameraCount;
}

qz::Render_control* CCameraPreview::Preview(int slot) const {
  return slot >= 0 && slot < kMaxSlots ? m_previews[slot].get() : nullptr;
}

BOOL CCameraPreview::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  m_hMenu = CreatePopupMenu();
  m_hDevicesMenu = CreatePopupMenu();
  AppendMenu(m_hMenu, MF_POPUP | MF_STRING, UINT_PTR(m_hDevicesMenu), LoadLangString(kCaptureDevicesMenuText));
  for (size_t i = 0; i < m_devices.size(); ++i)
    AppendMenu(m_hDevicesMenu, MF_STRING, kFirstDeviceCommand + i, m_devices[i].name.c_str());
  if (m_devices.empty()) {
    m_nCameraCount = 0;
    const int answer =
        ShowAppMessage(m_hWnd, LoadLangString(kNoCaptureDeviceText), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EndDialog(answer == IDYES ? IDOK : IDCANCEL);
    return TRUE;
  }
  for (const qz::Capture_device& device : m_devices) {
    m_firstCombo.AddString(device.name.c_str());
    m_secondCombo.AddString(device.name.c_str());
  }
  m_nCameraCount = std::min(m_nCameraCount, int(m_devices.size()));
  for (int slot = 0; slot < m_nCameraCount; ++slot) m_nSelected[slot] = slot;
  if (!BuildPreviews()) {
    m_nCameraCount = 0;
    EndDialog(IDOK);
    return TRUE;
  }
  if (m_nCameraCount == 1) {
    GetDlgItem(kFirstCaptionId)->ShowWindow(SW_HIDE);
    GetDlgItem(kSecondCaptionId)->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CCameraPreview::SetTexts() {
  SetWindowText(LoadLangString(kCameraPreviewTitleText));
  SetDlgItemText(kFirstCaptionId, LoadLangString(kCameraCaptionText) + _T(" 1"));
  SetDlgItemText(kSecondCaptionId, LoadLangString(kCameraCaptionText) + _T(" 2"));
  SetDlgItemText(IDOK, LoadLangString(kCameraPreviewOkText));
}

CRect CCameraPreview::PreviewRect(int slot) const {
  CRect client;
  GetClientRect(&client);
  int left = (client.Width() - kPreviewWidth) / 2;
  if (m_nCameraCount == 2) left = slot == 0 ? 11 : client.Width() - kPreviewWidth - 11;
  return CRect(left, kCameraPreviewTop, left + kPreviewWidth, kCameraPreviewBottom);
}

void CCameraPreview::DestroyPreviews() {
  for (auto& preview : m_previews) {
    if (preview == nullptr) continue;
    preview->Close();
    if (preview->m_hWnd != nullptr) preview->DestroyWindow();
    preview.reset();
  }
}

bool CCameraPreview::BuildPreviews() {
  DestroyPreviews();
  for (int slot = 0; slot < m_nCameraCount; ++slot) {
    const CRect place = PreviewRect(slot);
    CComboBox& combo = Combo(slot);
    combo.ShowWindow(SW_SHOW);
    combo.MoveWindow(place.left, place.bottom + kCameraComboGap, place.Width(), kCameraComboHeight);
    combo.SetCurSel(m_nSelected[slot]);
    auto preview = std::make_unique<qz::Render_control>();
    if (m_nSelected[slot] < 0 ||
        !preview->CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, place, this, UINT(kFirstPreviewId + slot))) {
      ::MessageBox(m_hWnd, LoadLangString(kCameraPreviewFailedText), LoadLangString(kCameraPreviewErrorCaptionText),
                   MB_OK | MB_ICONERROR);
      return false;
    }
    // A camera has no end and no start position: it plays from now on.
    preview->CreateRenderer();
    preview->Open(m_devices[size_t(m_nSelected[slot])].location);
    preview->Play(0, 0.0f);
    m_previews[slot] = std::move(preview);
  }
  return true;
}

void CCameraPreview::ChooseDevice(int slot, int device) {
  if (device < 0 || device >= int(m_devices.size()) || device == m_nSelected[slot]) return;
  const int other = 1 - slot;
  // One device cannot feed both cameras: the two exchange theirs.
  if (m_nCameraCount == 2 && m_nSelected[other] == device) m_nSelected[other] = m_nSelected[slot];
  m_nSelected[slot] = device;
  BuildPreviews();
}

// The device menu of the camera under the point.
void CCameraPreview::OnContextMenu(CWnd*, CPoint point) {
  CPoint inside = point;
  ScreenToClient(&inside);
  m_nMenuSlot = -1;
  for (int slot = 0; slot < m_nCameraCount && m_nMenuSlot < 0; ++slot)
    if (PreviewRect(slot).PtInRect(inside)) m_nMenuSlot = slot;
  if (m_nMenuSlot < 0) return;
  for (size_t i = 0; i < m_devices.size(); ++i)
    CheckMenuItem(m_hDevicesMenu, UINT(kFirstDeviceCommand + i),
                  int(i) == m_nSelected[m_nMenuSlot] ? MF_CHECKED : MF_UNCHECKED);
  TrackPopupMenu(m_hMenu, TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
}

void CCameraPreview::OnDeviceCommand(UINT command) {
  if (m_nMenuSlot >= 0) ChooseDevice(m_nMenuSlot, int(command - kFirstDeviceCommand));
}

void CCameraPreview::OnFirstComboChange() { ChooseDevice(0, m_firstCombo.GetCurSel()); }

void CCameraPreview::OnSecondComboChange() { ChooseDevice(1, m_secondCombo.GetCurSel()); }

LRESULT CCameraPreview::OnHelpRequest(WPARAM, LPARAM) {
  HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kCameraPreviewHelpContext);
  return TRUE;
}

#include "dialogs/CZeroCheck.h"

#include <algorithm>

#include "com/ComError.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

constexpr int kTextZeroCheckCaption = 345;
constexpr int kTextPlugCables = 342;
constexpr int kTextRemoveCables = 343;
constexpr int kTextZeroChannels = 347;
constexpr int kTextStoredValue = 930;
constexpr int kTextNewValue = 931;
constexpr int kTextCannotSaveOffsets = 476;
// The file keeps the first four encoders' inputs only.
constexpr int kStoredChannels = 40;

void RegisterZeroCheckTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 200;
  dialog.items = {
      DialogItemTemplate{CZeroCheck::kInstructionId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 246, 28},
      DialogItemTemplate{CZeroCheck::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 40, 246, 130},
      DialogItemTemplate{CZeroCheck::kZeroId, u"Button", u"", kButton, 0, 7, 178, 90, 15},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 193, 178, 60, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CZeroCheck::IDD), std::move(dialog));
}

CString OffsetFilePath() { return g_strDataRoot + u"\\ChannelOffset.dat"; }

}  // namespace

BEGIN_MESSAGE_MAP(CZeroCheck, CDeviceInputsDialog)
  ON_BN_CLICKED(CZeroCheck::kZeroId, &CZeroCheck::OnZeroChannels)
  ON_WM_TIMER()
  ON_MESSAGE(WM_HELP, &CZeroCheck::OnHelpRequest)
END_MESSAGE_MAP()

CZeroCheck::CZeroCheck(CWnd* parent) : CDeviceInputsDialog(IDD, parent, kListId) {
  static const bool registered = (RegisterZeroCheckTemplate(), true);
  (void)registered;
}

BOOL CZeroCheck::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextZeroCheckCaption));
  SetDlgItemText(kInstructionId, LoadLangString(kTextPlugCables));
  SetDlgItemText(kZeroId, LoadLangString(kTextZeroChannels));
  SetDlgItemText(IDOK, LoadLangString(kTextClose));
  // The value column is wide enough for its title, the description giving
  // it the room; together the columns fit the list.
  // The offsets file is read before the list is filled, so that a file that
  // cannot be read is reported even when no input is left to list.
  const bool opened = OpenTestedChannels(
      u"SELECT * FROM PhysicalChannels WHERE SensorType = 1 OR SensorType = 2 ORDER BY PChannelNumber ASC ");
  const bool stored = opened && ReadStoredOffsets();
  if (!opened || !FillChannelList(ValueColumn{225, kTextStoredValue, 83}, kStoredChannels)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  KeepListRepainted();
  if (stored) ShowStoredOffsets();
  return TRUE;
}

LRESULT CZeroCheck::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }

// The offsets of the last run are shown only when they were taken for this
// channel set.
bool CZeroCheck::ReadStoredOffsets() {
  const CString path = OffsetFilePath();
  if (FileExists(path)) {
    const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) ShowSessionWarning(m_hWnd, kTextCannotSaveOffsets);
    else CloseHandle(file);
  }
  return ReadChannelOffsets(path, ChannelSetName(), m_offsets);
}

void CZeroCheck::ShowStoredOffsets() {
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    m_list.SetItemText(row, kValueColumn, OffsetText(m_offsets.offsets[ChannelOf(row) - 1]));
}

// Settles each input with a short time constant, refines it with a longer
// one and holds the zero reached; then keeps what the device settled on.
// The buttons stay disabled from the start of the run to its end.
void CZeroCheck::OnZeroChannels() {
  if (ZeroRunning()) return;
  const CString title = LoadLangString(kTextNewValue);
  LVCOLUMN column{};
  column.mask = LVCF_TEXT;
  column.pszText = const_cast<LPTSTR>(title.GetString());
  m_list.SetColumn(kValueColumn, &column);
  for (int row = 0; row < m_list.GetItemCount(); ++row) m_list.SetItemText(row, kValueColumn, u"");
  m_list.RedrawWindow();
  GetDlgItem(kZeroId)->EnableWindow(FALSE);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  m_offsets = TChannelOffsetRecord{};
  const CString& setName = ChannelSetName();
  std::copy_n(setName.GetString(), std::min(setName.GetLength(), 255), m_offsets.channelSet);
  if (!StartZeroRun()) FinishZeroRun(false);
}

// A device that fails a call keeps the zero it had, and so does the file:
// the offsets of the last good run are what the session window hands back
// to the device, and zeros or a half-read set would replace them.
bool CZeroCheck::StartZeroRun() {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  if (!device.StartChannels || !device.SetAutoZero || !device.GetChannelOffset) return false;
  try {
    device.StartChannels();
    SetAutoZeroAll(0.1f);
  } catch (const _com_error&) {
    return false;
  }
  m_nZeroStage = kSettling;
  SetTimer(kZeroTimer, kSettleMs);
  return true;
}

bool CZeroCheck::RefineZeroRun() {
  try {
    SetAutoZeroAll(0.5f);
  } catch (const _com_error&) {
    return false;
  }
  m_nZeroStage = kRefining;
  SetTimer(kZeroTimer, kRefineMs);
  return true;
}

void CZeroCheck::OnTimer(UINT_PTR id) {
  if (id != kZeroTimer || !ZeroRunning()) return;
  KillTimer(kZeroTimer);
  if (m_nZeroStage == kSettling) {
    if (!RefineZeroRun()) FinishZeroRun(false);
    return;
  }
  FinishZeroRun(ReadNewOffsets());
}

bool CZeroCheck::ReadNewOffsets() {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  try {
    SetAutoZeroAll(-1.0f);
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      const float offset = device.GetChannelOffset(DeviceIndexOf(row));
      m_offsets.offsets[ChannelOf(row) - 1] = offset;
      m_list.SetItemText(row, kValueColumn, OffsetText(offset));
    }
    if (device.StopChannels) device.StopChannels();
  } catch (const _com_error&) {
    return false;
  }
  return true;
}

// A failed run leaves the file as it was and says the offsets were not
// kept; the user may plug the cables again and retry.
void CZeroCheck::FinishZeroRun(bool completed) {
  m_nZeroStage = kIdle;
  if (completed) StoreOffsets();
  else ShowSessionWarning(m_hWnd, kTextCannotSaveOffsets);
  GetDlgItem(kZeroId)->EnableWindow(TRUE);
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  if (completed) SetDlgItemText(kInstructionId, LoadLangString(kTextRemoveCables));
}

void CZeroCheck::StoreOffsets() {
  const HANDLE file =
      CreateFile(OffsetFilePath(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ShowSessionWarning(m_hWnd, kTextCannotSaveOffsets);
    return;
  }
  DWORD written = 0;
  const BOOL ok = WriteFile(file, &m_offsets, sizeof(m_offsets), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != sizeof(m_offsets)) ShowSessionWarning(m_hWnd, kTextCannotSaveOffsets);
}

void CZeroCheck::OnOK() {
  if (!ZeroRunning() && CheckInputsAndClose()) EndDialog(IDOK);
}

// Escape or the close box during a run would leave the device averaging:
// the run finishes first.
void CZeroCheck::OnCancel() {
  if (!ZeroRunning()) CDialog::OnCancel();
}

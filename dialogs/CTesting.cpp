#include "dialogs/CTesting.h"

#include "com/ComError.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogParts.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextTestingCaption = 921;
constexpr int kTextOffsetValue = 922;
constexpr int kTextInstruction = 923;
// Above this the sensor needs service.
constexpr int kServiceLimitMicrovolts = 200;
constexpr float kAutoZeroSeconds = 1.0f;
constexpr int kEveryChannel = 0x7FFF;

void RegisterTestingTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 200;
  dialog.items = {
      DialogItemTemplate{CTesting::kInstructionId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 246, 28},
      DialogItemTemplate{CTesting::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 7,
                         40, 246, 130},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 193, 178, 60, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTesting::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CTesting, CDeviceInputsDialog)
  ON_MESSAGE(WM_HELP, &CTesting::OnHelpRequest)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CTesting::CTesting(CWnd* parent) : CDeviceInputsDialog(IDD, parent, kListId) {
  static const bool registered = (RegisterTestingTemplate(), true);
  (void)registered;
}

BOOL CTesting::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextTestingCaption));
  CString instruction;
  instruction.Format(LoadLangString(kTextInstruction), kServiceLimitMicrovolts);
  SetDlgItemText(kInstructionId, instruction);
  SetDlgItemText(IDCANCEL, LoadLangString(kTextClose));
  // The value column is wide enough for its title, the description giving
  // it the room; together the columns fit the list.
  if (!OpenTestedChannels(
          u"SELECT * FROM PhysicalChannels WHERE SensorType = 0 OR SensorType = 19 ORDER BY PChannelNumber ASC ") ||
      !FillChannelList(ValueColumn{208, kTextOffsetValue, 100}, kEveryChannel)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  try {
    if (device.StartChannels) device.StartChannels();
    SetAutoZeroAll(kAutoZeroSeconds);
  } catch (const _com_error&) {
  }
  KeepListRepainted();
  SetTimer(kRefreshTimer, kRefreshPeriodMs, nullptr);
  return TRUE;
}

void CTesting::OnTimer(UINT_PTR) {
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  if (!device.GetChannelOffset) return;
  try {
    for (int row = 0; row < m_list.GetItemCount(); ++row)
      m_list.SetItemText(row, kValueColumn, OffsetText(device.GetChannelOffset(DeviceIndexOf(row))));
  } catch (const _com_error&) {
  }
}

// Every way of closing comes here: the inputs the set needs must have their
// sensors back first. Automatic zeroing stays on.
void CTesting::OnCancel() {
  if (!CheckInputsAndClose()) return;
  const DeviceFunctionTable& device = acq::Acquisition().m_deviceFunctions;
  try {
    if (device.StopChannels) device.StopChannels();
  } catch (const _com_error&) {
  }
  KillTimer(kRefreshTimer);
  EndDialog(IDCANCEL);
}

LRESULT CTesting::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 88); }

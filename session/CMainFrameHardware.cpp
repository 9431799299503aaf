// The Hardware menu of a running session: sensor calibration (also run once
// while the window is created) and the encoder type verification. The
// impedance, offset, zero and balance platform commands stay greyed until
// their dialogs exist.
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionStartChecks.h"
#include "db/ProgramObjects.h"
#include "dialogs/CCheckEncoderType.h"
#include "session/CMainFrame.h"

namespace {

constexpr int kAskCalibrateNow = 2119;
constexpr int kNoCalibrationData = 2121;
constexpr int kCannotApplyCalibration = 2122;
constexpr int kCannotShowCalibrationDialog = 2123;

}  // namespace

void CMainFrame::ApplyStoredCalibration() {
  const DeviceFunctionTable& table = Program().m_deviceFunctions;
  if (!table.ApplySensorCalibration || !table.ApplySensorCalibration())
    ShowSessionWarning(m_hWnd, kCannotApplyCalibration);
}

// While the window is created a sensor that is not due gets the stored
// calibration silently and a due one is offered; from the menu the dialog
// always opens.
void CMainFrame::OnCalibration() {
  const DeviceFunctionTable& table = Program().m_deviceFunctions;
  if (!table.QuerySensorCalibration) return;
  int state = table.QuerySensorCalibration();
  if (state == 0 && m_bInitialised) state = 1;
  if (state == 0) {
    ApplyStoredCalibration();
    return;
  }
  if (state != 1) {
    ShowSessionWarning(m_hWnd, kNoCalibrationData);
    return;
  }
  if (!m_bInitialised &&
      MessageBox(LoadLangString(kAskCalibrateNow), g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
          IDNO) {
    ApplyStoredCalibration();
    return;
  }
  std::int32_t temperature = 0, force = 0, current = 0;
  CountUnitSensors(m_hWnd, temperature, force, current);
  if ((temperature > 0 || force > 0 || current > 0) &&
      CheckChannelUnitsMatch(m_hWnd, temperature, force, current) == 1)
    return;
  if (!table.ShowCalibrationDialog || !table.ShowCalibrationDialog())
    ShowSessionWarning(m_hWnd, kCannotShowCalibrationDialog);
}

void CMainFrame::OnEncoderTypeVerification() {
  CCheckEncoderType dialog(CCheckEncoderType::kSessionMenu, this);
  dialog.DoModal();
}

void CMainFrame::OnUpdateCalibration(CCmdUI* cmdUI) {
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive &&
                Program().m_deviceFunctions.QuerySensorCalibration != nullptr);
}

void CMainFrame::OnUpdateEncoderTypeVerification(CCmdUI* cmdUI) {
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive);
}

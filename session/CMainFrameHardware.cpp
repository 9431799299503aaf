// The Hardware menu of a running session: sensor calibration (also run once
// while the window is created), the EMG inputs' removed offset and their
// zeroing, the balance platform's calibration and the encoder type
// verification, and the electrodes' impedance check.
#include "datafiles/ChannelSetInspections.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "acquisition/SessionStartChecks.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "dialogs/CCheckEncoderType.h"
#include "dialogs/CTesting.h"
#include "dialogs/CZeroCheck.h"
#include "session/CImpedanceChecking.h"
#include "session/CMainFrame.h"
#include "session/CVivuVezizudoCalibration.h"

namespace {

constexpr int kAskCalibrateNow = 2119;
constexpr int kNoCalibrationData = 2121;
constexpr int kCannotApplyCalibration = 2122;
constexpr int kCannotShowCalibrationDialog = 2123;

}  // namespace

void CMainFrame::ApplyStoredCalibration() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (!table.ApplySensorCalibration || !table.ApplySensorCalibration())
    ShowSessionWarning(m_hWnd, kCannotApplyCalibration);
}

// While the window is created a sensor that is not due gets the stored
// calibration silently and a due one is offered; from the menu the dialog
// always opens.
void CMainFrame::OnCalibration() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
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
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && (!m_bRunning || m_bPaused) &&
                acq::Acquisition().m_deviceFunctions.QuerySensorCalibration != nullptr);
}

void CMainFrame::OnUpdateEncoderTypeVerification(CCmdUI* cmdUI) {
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && !m_bRunning);
}

// The notice of inputs replaced by constants is shown once per window,
// whichever dialog shows it first. False when the inputs the set needs
// miss a sensor, so the dialog did not run.
bool CMainFrame::RunDeviceInputsDialog(CDeviceInputsDialog& dialog) {
  if (!CheckEncoderInputsConnected(m_hWnd, m_bExcludedInputsNoticeShown, nullptr)) return false;
  dialog.m_bReplacedInputsReported = m_bExcludedInputsNoticeShown;
  dialog.DoModal();
  m_bExcludedInputsNoticeShown = dialog.m_bReplacedInputsReported;
  return true;
}

void CMainFrame::OnOffset() {
  CTesting dialog(this);
  RunDeviceInputsDialog(dialog);
}

// The offsets go back to the device whatever the dialog's end.
void CMainFrame::OnZero() {
  CZeroCheck dialog(this);
  if (RunDeviceInputsDialog(dialog)) ApplyStoredChannelOffsets();
}

// Both dialogs set the device's automatic zeroing and read its offsets.
void CMainFrame::OnUpdateDeviceInputs(CCmdUI* cmdUI) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && (!m_bRunning || m_bPaused) && table.SetAutoZero &&
                table.GetChannelOffset);
}

void CMainFrame::OnImpedance() {
  CImpedanceChecking dialog(this, m_channelSet);
  RunDeviceInputsDialog(dialog);
}

// The sensors are checked before a run or during a pause, never while it
// records.
void CMainFrame::OnUpdateImpedance(CCmdUI* cmdUI) {
  constexpr size_t kNeedsImpedance = 2;
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && (!m_bRunning || m_bPaused) &&
                m_bChannelSetFeatures[kNeedsImpedance] && table.SetImpedanceCheckType && table.GetImpedanceCheckResult);
}

void CMainFrame::OnPlatformCalibration() {
  CVivuVezizudoCalibration dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnUpdatePlatformCalibration(CCmdUI* cmdUI) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && !m_bRunning && table.IsBalancePlatformPresent &&
                table.IsBalancePlatformPresent());
}

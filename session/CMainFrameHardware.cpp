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
#include "session/SessionDevices.h"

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

// Offered while the session's sensors have a calibration to take: the
// calibration object exists and its free editing or a scheme covers a
// sensor of the channel set.
void CMainFrame::OnUpdateCalibration(CCmdUI* cmdUI) {
  const SessionDeviceState& devices = TheSessionDeviceState();
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && (!m_bRunning || m_bPaused) &&
                devices.calibrationCreated && devices.calibrationFlag &&
                acq::Acquisition().m_deviceFunctions.QuerySensorCalibration != nullptr);
}

// Only the encoders of protocols 2 and 3 tell their type to be confirmed.
void CMainFrame::OnUpdateEncoderTypeVerification(CCmdUI* cmdUI) {
  const int protocol = g_nCurrentEncoderProtocol;
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && !m_bRunning && (protocol == 2 || protocol == 3));
}

// The notice of inputs replaced by constants is shown once per window,
// whichever dialog shows it first. False when the inputs the set needs
// miss a sensor, so the dialog did not run.
// The impedance check asks each of the session's own device channels for
// its sensor; the offset and zero tests check the inputs before the
// session's channels are asked.
bool CMainFrame::RunDeviceInputsDialog(CDeviceInputsDialog& dialog, ISessionChannelSet* channels) {
  if (!CheckEncoderInputsConnected(m_hWnd, m_bExcludedInputsNoticeShown, channels)) return false;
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

// Both dialogs set the device's automatic zeroing and read its offsets;
// each is offered only when a sensor of the channel set takes its test.
void CMainFrame::OnUpdateDeviceInputs(CCmdUI* cmdUI) {
  constexpr size_t kZeroableSensor = 3;
  constexpr size_t kOffsetSensor = 4;
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  const bool tested = m_bChannelSetFeatures[cmdUI->m_nID == sessionwnd::kZero ? kZeroableSensor : kOffsetSensor];
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && (!m_bRunning || m_bPaused) && tested &&
                table.SetAutoZero && table.GetChannelOffset);
}

void CMainFrame::OnImpedance() {
  CImpedanceChecking dialog(this, m_channelSet);
  RunDeviceInputsDialog(dialog, &m_channelSet);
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
  if (dialog.m_nLastState == CVivuVezizudoCalibration::kCalibrated) m_bPlatformCalibrated = true;
}

// A balance platform is calibrated before the session starts: the window
// opens the calibration once by itself when the platform answers.
void CMainFrame::CalibratePlatformAtStart() {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  if (!table.IsBalancePlatformPresent || !table.IsBalancePlatformPresent()) return;
  SendMessage(WM_COMMAND, sessionwnd::kPlatformCalibration, 0);
}

void CMainFrame::OnUpdatePlatformCalibration(CCmdUI* cmdUI) {
  const DeviceFunctionTable& table = acq::Acquisition().m_deviceFunctions;
  cmdUI->Enable(TheReviewState().sessionMode == kSessionLive && !m_bRunning && table.IsBalancePlatformPresent &&
                table.IsBalancePlatformPresent());
}

/*
 * Loads and stores the movie instrument's settings row, hosts the video window and keeps the
 * effect ramps in step with the display's life. Loading reads the row, checks its channels,
 * creates the window and then sets the ramp times; in check mode it ends before the window. A
 * camera belongs to the instrument through the shared camera slots, and it is sent commands only
 * while its window is also the attached one. Until then a place mat can fill the client area.
 * Pausing, resuming and stopping act on all ramps and leave a mark in m_effectState that the next
 * action block acts on.
 */
#include "instruments/CMovieInstrument.h"

#include <cmath>

#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/CameraSlots.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "media/CQZVideoCapture.h"
#include "win32/DialogTemplate.h"

namespace {

// The ramps' tops: blur 0 to 100; brighten and darken move the brightness
// 50 either way.
constexpr int kRampTops[CMovieInstrument::kRampCount] = {100, 50, 50};
constexpr int kMovieNeutralBrightness = 50;

// The dialog template is built in memory and has no controls; the video window or the place mat
// fills its client area at run time.
void RegisterMovieTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 180;
  dialog.cy = 130;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CMovieInstrument::kTemplateId), std::move(dialog));
}

}  // namespace

CMovieInstrument::CMovieInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The static local makes the registration run once, with the first instrument constructed. It
  // must precede Create, which LoadFromDatabase calls with this template id.
  static const bool registered = (RegisterMovieTemplate(), true);
  (void)registered;
  for (int i = 0; i < kRampCount; ++i) {
    m_ramps[i].m_nMinimum = 0;
    m_ramps[i].m_nMaximum = kRampTops[i];
    // One second applies until SetRampTimes puts in the stored times.
    m_ramps[i].m_nRampTime = 1000;
  }
  for (BooleanInput& input : m_actions.inputs) input.flag = false;
}

// The slots outlive the instrument, so its pointer is cleared from them; otherwise a slot would go
// on naming a destroyed instrument.
CMovieInstrument::~CMovieInstrument() {
  ForEachRamp(&CTimeRamp::Stop);
  for (CameraSlot& slot : TheCameraSlots())
    if (slot.instrument == this) slot.instrument = nullptr;
  if (m_placeMat.m_hWnd) m_placeMat.DestroyWindow();
}

CQZVideoCapture* CMovieInstrument::BoundCamera() const {
  for (const CameraSlot& slot : TheCameraSlots())
    if (slot.instrument == this) return slot.capture;
  return nullptr;
}

// Returns the bound camera only if its window exists and is the one attached here. While the place
// mat stands in, the result is null: callers then skip the camera commands, though the ramps may
// still run.
CQZVideoCapture* CMovieInstrument::AttachedCamera() const {
  CQZVideoCapture* camera = BoundCamera();
  return camera != nullptr && m_attached == camera && camera->m_hWnd ? camera : nullptr;
}

void CMovieInstrument::ForEachRamp(void (CTimeRamp::*op)()) {
  for (CTimeRamp& ramp : m_ramps) (ramp.*op)();
}

// ---- Loading and saving ----

int CMovieInstrument::LoadFromDatabase(int controlId) {
  CRecMovie row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  // Tells SaveSettings that a row exists, so that it edits this row instead of adding one.
  m_rowStored = true;
  ReadRow(row);
  row.Close();
  CheckChannels();
  // In check mode the channels have been checked by now, and neither a window nor ramp times are
  // needed.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  SetRampTimes();
  return kLoaded;
}

void CMovieInstrument::ReadRow(const CRecMovie& row) {
  for (int i = 0; i < MovieActions::kActions; ++i) {
    m_actions.inputs[i] = BooleanInput{row.ChannelNumber[i], row.ChannelDescription[i], row.ActionSource[i],
                                       row.InversionSource[i] != FALSE, false, false};
    m_actions.transitionTimes[i] = row.StepValue[i];
  }
  m_actions.inhibitText = row.InhibitBy;
  m_actions.inhibitByControlId = row.InhibitByControlID;
  m_actions.inhibitByChannel = row.InhibitByChannel;
  m_cameraFlag = row.CameraFlag ? 1 : 0;
}

void CMovieInstrument::CheckChannels() {
  constexpr int kBooleanChannel = 1;
  // The darken input keeps its channel as stored.
  for (int i = kVideoOn; i <= kBrighten; ++i) {
    BooleanInput& input = m_actions.inputs[i];
    if (input.source != BooleanInput::kChannelSource || input.channel <= 0) continue;
    // A channel that no longer exists becomes 0 in memory. The row itself changes only with the
    // next SaveSettings.
    if (m_screen->CheckInstrumentChannel(input.channel, kBooleanChannel, input.description) ==
        CScreen::kChannelMissing)
      input.channel = 0;
  }
  // The inhibitor is either an instrument, looked up once and then kept, or a boolean channel,
  // which is checked like those of the actions.
  if (!m_actions.inhibitByChannel) {
    if (!m_inhibitingInstrument && m_actions.inhibitByControlId > 0)
      m_inhibitingInstrument = m_screen->FindInstrument(-1, m_actions.inhibitByControlId, true);
  } else if (m_screen->CheckInstrumentChannel(m_actions.inhibitByControlId, kBooleanChannel,
                                              m_actions.inhibitText) == CScreen::kChannelMissing) {
    m_actions.inhibitByControlId = 0;
  }
}

void CMovieInstrument::SetRampTimes() {
  for (int i = 0; i < kRampCount; ++i) {
    // The stored times are in seconds, and the ramps follow the action order starting at blur,
    // since the video action has none. A time of 2.5 becomes 2500 ms; 0 is raised to 1 ms, so a
    // ramp time is never zero.
    const int milliseconds = static_cast<int>(m_actions.transitionTimes[kBlur + i] * 1000.0f);
    m_ramps[i].m_nRampTime = std::max(milliseconds, 1);
  }
}

// The counterpart of ReadRow: a field added to one must be added to the other, or it is lost on
// the next save.
void CMovieInstrument::WriteRow(CRecMovie& row) const {
  const auto& in = m_actions.inputs;
  row.CameraFlag = m_cameraFlag != 0;
  for (int i = 0; i < MovieActions::kActions; ++i) {
    row.ChannelNumber[i] = short(in[i].channel);
    row.ChannelDescription[i] = in[i].description;
    row.ActionSource[i] = BYTE(in[i].source);
    row.InversionSource[i] = in[i].flag;
    row.StepValue[i] = m_actions.transitionTimes[i];
  }
  row.InhibitBy = m_actions.inhibitText;
  row.InhibitByControlID = short(m_actions.inhibitByControlId);
  row.InhibitByChannel = m_actions.inhibitByChannel;
}

bool CMovieInstrument::SaveSettings() {
  CRecMovie row(&m_screen->ScreenDatabase());
  // The row must be opened for editing or adding before WriteRow fills it, and Update then stores
  // it. If opening fails, m_rowStored keeps its value.
  if (!EditOrAddOwnRow(row, *this, m_rowStored)) return false;
  WriteRow(row);
  row.Update();
  row.Close();
  m_rowStored = true;
  return true;
}

// ---- Windows ----

BOOL CMovieInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  // Until the first camera gives pictures the place mat stands in.
  CQZVideoCapture* first = TheCameraSlots()[0].capture;
  // In a review session a camera that isn't ready doesn't call for the place mat; a missing one
  // does.
  if (!first || (first->GetReady() == 0 && !InReviewSession())) ShowPlaceMat();
  m_initialised = true;
  return TRUE;
}

void CMovieInstrument::AttachVideoWindow(CWnd* window) {
  if (!window || !window->m_hWnd) return;
  m_attached = window;
  CRect client;
  GetClientRect(&client);
  ::SetParent(window->m_hWnd, m_hWnd);
  window->MoveWindow(client, TRUE);
  window->ShowWindow(SW_SHOW);
}

void CMovieInstrument::HideVideoWindow() {
  // The window is shrunk to nothing rather than hidden, so it needs only a new size to reappear,
  // as WM_SIZE gives it.
  if (m_attached && ::IsWindow(m_attached->m_hWnd)) m_attached->MoveWindow(0, 0, 0, 0, TRUE);
}

void CMovieInstrument::ShowPlaceMat() {
  // The place mat is created and given its picture once; later calls only attach it again.
  if (!m_placeMat.m_hWnd) {
    m_placeMat.m_bCaptionDrag = IsDesignMode();
    m_placeMat.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, kPlaceMatId);
    m_placeMat.SetBackColor(m_screen->m_backgroundColor);
    m_placeMat.SetDrawMode(CPictureCtrlEx::drawFit);
    m_placeMat.SetReservedMode(0);
    m_placeMat.m_Picture.LoadFromFile(g_strAppFolder + u"\\Resources\\VideoPlaceMat.bmp");
  }
  AttachVideoWindow(&m_placeMat);
}

// ---- Lifecycle ----

void CMovieInstrument::PauseDisplay() {
  if (!m_running || m_paused) return;
  ForEachRamp(&CTimeRamp::Pause);
  // Anything but -1 makes the next action block resume the ramps, unless the instrument is
  // inhibited.
  m_effectState = 0;
  m_paused = true;
}

void CMovieInstrument::ResumeDisplay() {
  if (!m_paused) return;
  // Without a bound camera the ramps stay paused, yet the pause itself ends; OnActionBlock resumes
  // them once a camera is bound and a block gets through.
  if (BoundCamera()) {
    ForEachRamp(&CTimeRamp::Resume);
    m_effectState = 0;
  }
  m_paused = false;
}

void CMovieInstrument::ResetDisplay() {
  if (!m_running || InReviewSession() || !BoundCamera()) return;
  ForEachRamp(&CTimeRamp::ResetValue);
}

void CMovieInstrument::StopDisplay() {
  if (!m_running) return;
  // The ramps are stopped before their values are read below, so the camera receives the levels
  // they hold after the stop.
  ForEachRamp(&CTimeRamp::Stop);
  m_effectState = 0;
  // The camera goes back to its plain picture.
  if (CQZVideoCapture* camera = AttachedCamera()) {
    camera->SetBlur(m_ramps[kBlurRamp].GetValue());
    camera->SetVideoOn(1);
    camera->SetBrightness(kMovieNeutralBrightness + m_ramps[kBrightenRamp].GetValue() - m_ramps[kDarkenRamp].GetValue());
  }
  CInstrument::StopDisplay();
}

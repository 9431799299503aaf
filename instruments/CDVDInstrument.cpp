/*
 * Shows the session's one DVD player inside an instrument window and keeps the instrument's
 * settings in its database row. The player is shared through TheSessionDvd and may be absent, so
 * the methods fetch it through Player() and check for null. m_child names the window now filling
 * the client area: the place mat, the wait picture or the player itself. Loading reads the row,
 * creates the window and sets the player to neutral values; StartDisplay then plays the disc, and
 * a timer swaps the picture for the player's window once it is ready. Pausing and stopping act on
 * the ramps and flags here and leave the player running.
 */
#include "instruments/CDVDInstrument.h"

#include "datafiles/GlobalOptions.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "media/CQZDVDMain.h"
#include "media/SessionDvd.h"
#include "win32/DialogTemplate.h"
#include "win32/Profile.h"

namespace {

// ApplyInput divides ramp values by 1000, so this top must change together with its formulas.
constexpr int kDvdRampTop = 1000;

// The dialog template is built in code, so the window needs no resource entry. WS_CHILD lets it
// live inside the screen's window.
void RegisterDvdTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 160;
  dialog.cy = 120;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CDVDInstrument::kTemplateId), std::move(dialog));
}

}  // namespace

CDVDInstrument::CDVDInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // A static local runs its initialiser once, so the template is registered with the first
  // instrument and not again for later ones.
  static const bool registered = (RegisterDvdTemplate(), true);
  (void)registered;
  m_backgroundColor = RGB(255, 255, 255);
  for (CTimeRamp& ramp : m_ramps) {
    ramp.m_nMinimum = 0;
    ramp.m_nMaximum = kDvdRampTop;
  }
  SetRampTimes();
}

CDVDInstrument::~CDVDInstrument() {
  for (CTimeRamp& ramp : m_ramps) ramp.Stop();
  // The session's pointer is cleared only if it still names this instrument; another one that has
  // taken its place stays registered.
  if (TheSessionDvd().instrument == this) TheSessionDvd().instrument = nullptr;
  // The player belongs to the session window: it is never touched here.
  for (CPictureCtrlEx* picture : {&m_placeMat, &m_waitPicture})
    if (picture->m_hWnd) picture->DestroyWindow();
}

CQZDVDMain* CDVDInstrument::Player() { return TheSessionDvd().player; }

// ---- Loading and saving ----

int CDVDInstrument::LoadFromDatabase(int controlId) {
  CRecDVDInstrument row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  m_rowStored = true;
  ReadRow(row);
  CheckChannels();
  // In check mode the row is read and its channels are checked, but no window is made and the
  // player is not touched.
  if (m_screen->m_checkMode) return kLoaded;
  // Creating the window runs OnInitDialog, which already makes the place mat with the screen's
  // colour. The row's own colour is therefore given to the pictures at the end of loading.
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_highVolume = row.HighVolumeValue;
  m_lowVolume = row.LowVolumeValue;
  m_brightnessStep = row.BrightnessStepValue;
  m_saturationStep = row.SaturationStepValue;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  if (!InReviewSession()) ApplyInitialVolume();
  SetRampTimes();
  SetUpPlayer();
  for (CTimeRamp& ramp : m_ramps) ramp.Stop();
  row.Close();
  for (CPictureCtrlEx* picture : {&m_placeMat, &m_waitPicture})
    if (picture->m_hWnd) picture->SetBackColor(m_backgroundColor);
  return kLoaded;
}

bool CDVDInstrument::IsAlternativeDvdMode() {
  constexpr int kUnset = -1;
  const int mode = static_cast<int>(
      GetPrivateProfileInt(_T("ADVANCED_OPTIONS"), _T("DVD_Mode"), kUnset, g_strDataRoot + _T("\\Focusline.ini")));
  // A missing entry reads as -1 and counts like 0, so only an explicit value such as 1 turns the
  // mode on.
  return mode != 0 && mode != kUnset;
}

void CDVDInstrument::ReadRow(const CRecDVDInstrument& row) {
  // This array and the three after it must follow the input order kSize, kZoom, kVolume, kPlay,
  // kBrightness, kSaturation, since the loop below joins them by index. Each input starts without
  // a known state, so it does nothing until its first usable block.
  const short channels[kInputCount] = {row.ChannelSizeNumber,       row.ChannelZoomNumber,
                                       row.ChannelVolumeNumber,     row.ChannelPlayNumber,
                                       row.ChannelBrightnessNumber, row.ChannelSaturationNumber};
  const CString descriptions[kInputCount] = {row.ChannelSizeDescription,       row.ChannelZoomDescription,
                                             row.ChannelVolumeDescription,     row.ChannelPlayDescription,
                                             row.ChannelBrightnessDescription, row.ChannelSaturationDescription};
  const BYTE sources[kInputCount] = {row.SizeActionSource,       row.ZoomActionSource, row.VolumeActionSource,
                                     row.PlayActionSource,       row.BrightnessActionSource,
                                     row.SaturationActionSource};
  const bool flags[kInputCount] = {row.ShrinkSize != 0, row.ZoomOut != 0,          row.LowVolume != 0,
                                   row.PausePlay != 0,  row.BrightnessAction != 0, row.SaturationAction != 0};
  for (int i = 0; i < kInputCount; ++i)
    m_inputs[i] = BooleanInput{channels[i], descriptions[i], sources[i], flags[i], false, false};
  m_sizeStep = row.SizeStepValue;
  m_zoomStep = row.ZoomStepValue;
  // The player has one scale for both size and zoom: with both connected
  // the zoom input is left out (the row keeps it until the next save).
  if (!m_keepSizeAndZoom && m_inputs[kSize].source != BooleanInput::kNoSource &&
      m_inputs[kZoom].source != BooleanInput::kNoSource) {
    m_inputs[kZoom] = BooleanInput{0, CString(), BooleanInput::kNoSource, false, false, false};
    m_zoomStep = 0;
  }
  m_inhibitByChannel = row.InhibitByChannel;
  m_inhibitByControlId = row.InhibitByControlID;
  m_inhibitBy = row.InhibitBy;
}

void CDVDInstrument::CheckChannels() {
  CheckBooleanChannels(*m_screen, m_inputs, m_inhibitByChannel, m_inhibitByControlId, m_inhibitBy);
}

void CDVDInstrument::SetRampTimes() {
  // The order must match the ramp indexes that ApplyInput uses.
  const int steps[kRampCount] = {m_sizeStep, m_zoomStep, m_brightnessStep, m_saturationStep};
  for (int i = 0; i < kRampCount; ++i) {
    const int milliseconds = steps[i] * 1000;
    // Steps are whole seconds: 3 becomes 3000 ms. A step of 0 becomes 1 ms, an almost immediate
    // change that keeps the ramp time above zero.
    m_ramps[i].m_nRampTime = milliseconds == 0 ? 1 : milliseconds;
  }
}

void CDVDInstrument::ApplyInitialVolume() {
  if (CQZDVDMain* player = Player()) player->SetVolume(m_highVolume);
}

// The picture as the disc gives it: normal brightness and saturation, full
// size, the high volume.
void CDVDInstrument::SetUpPlayer() {
  CQZDVDMain* player = Player();
  if (!player) return;
  player->SetBrightness(0.5f);
  player->SetVideoAdjustment(0.5f);
  player->SetVolume(m_highVolume);
  player->SetZoomFactor(1.0f);
}

// The counterpart of ReadRow. It only fills the fields: the caller must have the row open for
// editing or adding, and must call Update afterwards, as SaveSettings does.
void CDVDInstrument::WriteRow(CRecDVDInstrument& row) const {
  const BooleanInput* in = m_inputs.data();
  row.ChannelSizeNumber = short(in[kSize].channel);
  row.ChannelZoomNumber = short(in[kZoom].channel);
  row.ChannelVolumeNumber = short(in[kVolume].channel);
  row.ChannelPlayNumber = short(in[kPlay].channel);
  row.ChannelBrightnessNumber = short(in[kBrightness].channel);
  row.ChannelSaturationNumber = short(in[kSaturation].channel);
  row.ChannelSizeDescription = in[kSize].description;
  row.ChannelZoomDescription = in[kZoom].description;
  row.ChannelVolumeDescription = in[kVolume].description;
  row.ChannelPlayDescription = in[kPlay].description;
  row.ChannelBrightnessDescription = in[kBrightness].description;
  row.ChannelSaturationDescription = in[kSaturation].description;
  row.SizeActionSource = BYTE(in[kSize].source);
  row.ZoomActionSource = BYTE(in[kZoom].source);
  row.VolumeActionSource = BYTE(in[kVolume].source);
  row.PlayActionSource = BYTE(in[kPlay].source);
  row.BrightnessActionSource = BYTE(in[kBrightness].source);
  row.SaturationActionSource = BYTE(in[kSaturation].source);
  row.ShrinkSize = in[kSize].flag;
  row.ZoomOut = in[kZoom].flag;
  row.LowVolume = in[kVolume].flag;
  row.PausePlay = in[kPlay].flag;
  row.BrightnessAction = in[kBrightness].flag;
  row.SaturationAction = in[kSaturation].flag;
  row.SizeStepValue = short(m_sizeStep);
  row.ZoomStepValue = short(m_zoomStep);
  row.BrightnessStepValue = short(m_brightnessStep);
  row.SaturationStepValue = short(m_saturationStep);
  row.HighVolumeValue = short(m_highVolume);
  row.LowVolumeValue = short(m_lowVolume);
  row.InhibitBy = m_inhibitBy;
  row.InhibitByControlID = short(m_inhibitByControlId);
  row.InhibitByChannel = m_inhibitByChannel;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
}

bool CDVDInstrument::SaveSettings() {
  CRecDVDInstrument row(&m_screen->ScreenDatabase());
  // m_rowStored tells whether to edit the existing row or add one. It is set after the first
  // successful save, so later saves edit that row.
  if (!EditOrAddOwnRow(row, *this, m_rowStored)) return false;
  WriteRow(row);
  row.Update();
  row.Close();
  m_rowStored = true;
  return true;
}

// ---- Windows ----

BOOL CDVDInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  ShowPlaceMat();
  // In review the flag is not taken from the session here.
  if (!InReviewSession()) m_playerReady = TheSessionDvd().ready;
  m_timer = SetTimer(kReadyTimer, kReadyPeriod, nullptr);
  // Set last, so size and colour messages that arrive during creation do not reach a half-built
  // instrument.
  m_initialised = true;
  return TRUE;
}

// Shrinks the window to nothing instead of destroying it, so it can be shown again with its
// content.
void CDVDInstrument::Collapse(CWnd& window) {
  if (window.m_hWnd) window.MoveWindow(0, 0, 0, 0, TRUE);
}

void CDVDInstrument::ShowPicture(CPictureCtrlEx& picture, int id, const char16_t* file, CPictureCtrlEx& other) {
  // The picture window is created and its file loaded on first use only; later calls just bring it
  // back to full size.
  if (!picture.m_hWnd) {
    picture.m_bCaptionDrag = IsDesignMode();
    picture.Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, id);
    picture.SetBackColor(m_screen->m_backgroundColor);
    picture.SetDrawMode(CPictureCtrlEx::drawFit);
    picture.SetReservedMode(0);
    picture.Invalidate(TRUE);
    picture.m_Picture.LoadFromFile(g_strAppFolder + file);
  }
  if (CQZDVDMain* player = Player()) {
    // The player's window and the other picture are collapsed first, so that only the chosen
    // picture covers the client area.
    Collapse(*player);
    player->SetVideoWindow();
  }
  Collapse(other);
  AttachPlayerWindow(&picture);
}

void CDVDInstrument::ShowPlaceMat() {
  ShowPicture(m_placeMat, kPlaceMatId, u"\\Resources\\DVDPlaceMat.bmp", m_waitPicture);
}

void CDVDInstrument::ShowWaitPicture() {
  ShowPicture(m_waitPicture, kWaitPictureId, u"\\Resources\\DVDWait.bmp", m_placeMat);
}

// Makes any window the visible child, the two pictures as well as the player. The window is
// reparented first because the player's window belongs to the session window, and its position
// must count from this client area. The result is the player's answer, or TRUE without a player.
int CDVDInstrument::AttachPlayerWindow(CWnd* window) {
  m_child = window;
  CRect client;
  GetClientRect(&client);
  ::SetParent(window->m_hWnd, m_hWnd);
  window->MoveWindow(client, TRUE);
  window->ShowWindow(SW_SHOW);
  window->Invalidate(TRUE);
  if (CQZDVDMain* player = Player()) return player->SetVideoRect(client);
  return TRUE;
}

void CDVDInstrument::PlaceChildOverClient() {
  if (!m_child || !m_child->m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // Size and position change, but the child keeps its place in the stacking order.
  m_child->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER);
}

void CDVDInstrument::ResetPlayerLayout() {
  // A fresh start forgets an earlier pause by the play input; otherwise ResumeDisplay would keep
  // the disc still.
  m_pausedByPlay = false;
  ShowFullSize();
}

void CDVDInstrument::ShowFullSize() {
  CQZDVDMain* player = Player();
  if (!player) return;
  player->Layout(0, 1);
  PlaceChildOverClient();
}

void CDVDInstrument::HidePlaceMat() {
  // If another window is the current child, the place mat is already collapsed and nothing is
  // done.
  if (m_child == &m_placeMat) Collapse(m_placeMat);
}

void CDVDInstrument::Repaint() {
  Invalidate(TRUE);
  // Paints at once instead of waiting for the message queue to run empty.
  UpdateWindow();
}

void CDVDInstrument::OnTimer(UINT_PTR id) {
  CQZDVDMain* player = Player();
  // Until the player is ready the timer goes on ticking and tries again at the next period.
  if (id != kReadyTimer || !m_playerReady || !player || !player->IsReady()) return;
  if (TheReviewState().running) {
    Collapse(m_placeMat);
    Collapse(m_waitPicture);
    AttachPlayerWindow(player);
    player->SetAspect4To3(GlobalOptions.DVD_Ratio);
    Repaint();
  } else {
    ShowPlaceMat();
  }
  // The switch is made once; after it the timer has no more work.
  KillTimer(m_timer);
  m_timer = 0;
}

void CDVDInstrument::OnSize() {
  // Size messages also come during creation, before there is a child window to fit.
  if (!m_initialised || !m_child || !m_child->m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  CQZDVDMain* player = Player();
  if (!player) {
    m_child->MoveWindow(client, FALSE);
    m_child->Invalidate(FALSE);
    return;
  }
  PlaceChildOverClient();
  const int state = player->GetState();
  // Without a running or paused disc the child is also moved, shown and repainted here.
  if (state != CQZDVDMain::kStateRunning && state != CQZDVDMain::kStatePaused) {
    m_child->MoveWindow(client, TRUE);
    m_child->ShowWindow(SW_SHOW);
    m_child->Invalidate(TRUE);
  }
  // The player places its video anew after the child has its final size.
  player->SetVideoWindow();
}

// ---- Lifecycle ----

void CDVDInstrument::ForEachRamp(void (CTimeRamp::*op)()) {
  for (CTimeRamp& ramp : m_ramps) (ramp.*op)();
}

void CDVDInstrument::StartDisplay() {
  CQZDVDMain* player = Player();
  if (!player) return;
  m_playerReady = TheSessionDvd().ready;
  if (m_running) return;
  // Without an open disc the instrument only counts as running; there is nothing to play yet.
  if (!m_playerReady) {
    m_running = true;
    return;
  }
  // The inhibitor is looked up once and kept. A control id of 0 or less means there is none.
  if (!m_inhibitByChannel && !m_inhibitingInstrument && m_inhibitByControlId > 0)
    m_inhibitingInstrument = m_screen->FindInstrument(-1, m_inhibitByControlId, true);
  const int state = player->GetState();
  if (state == CQZDVDMain::kStatePaused || state == CQZDVDMain::kStateRunning) {
    // The disc already runs: show it again where it stands.
    ResetPlayerLayout();
    // While the display is paused the disc is left as it stands; ResumeDisplay may play it later.
    if (!m_paused) {
      player->Play();
      Collapse(m_placeMat);
      Collapse(m_waitPicture);
      AttachPlayerWindow(player);
    }
    m_running = true;
    return;
  }
  // A stopped disc starts; the ready timer shows its picture once it plays.
  ResetPlayerLayout();
  if (!player->IsReady()) ShowWaitPicture();
  player->Play();
  m_running = true;
}

void CDVDInstrument::StopDisplay() {
  if (!m_running) return;
  if (m_playerReady) {
    ForEachRamp(&CTimeRamp::Stop);
    // With 0, the next uninhibited input block resumes the ramps and plays again.
    m_inhibitTransition = 0;
    Repaint();
  }
  // The player goes on: the session window stops it.
  CInstrument::StopDisplay();
}

void CDVDInstrument::PauseDisplay() {
  if (!m_running || m_paused) return;
  ForEachRamp(&CTimeRamp::Pause);
  m_inhibitTransition = 0;
  // From here on OnInputBlock drops its blocks, so no input moves a ramp or the player until the
  // display resumes.
  m_paused = true;
}

void CDVDInstrument::ResumeDisplay() {
  if (!m_paused) return;
  m_paused = false;
  if (!m_playerReady) return;
  CQZDVDMain* player = Player();
  // The disc stays still if the play input paused it or an inhibitor is active; in the latter case
  // the next input block pauses the ramps again.
  if (player && !m_pausedByPlay && !IsInhibited()) player->Play();
  ForEachRamp(&CTimeRamp::Resume);
  m_inhibitTransition = 0;
}

void CDVDInstrument::ResetDisplay() {
  CQZDVDMain* player = Player();
  if (!m_running || !m_playerReady || InReviewSession() || !player) return;
  player->Layout(0, 1);
  // The ramps return to their starting value along with the layout.
  ForEachRamp(&CTimeRamp::ResetValue);
  PlaceChildOverClient();
  player->SetVideoWindow();
  Repaint();
}

void CDVDInstrument::OnScreenMoved() {
  CQZDVDMain* player = Player();
  // The video's position is set again because the window has moved with its screen, although its
  // size is unchanged.
  if (m_running && m_playerReady && player) player->SetVideoWindow();
}

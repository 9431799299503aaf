/*
 * Shows a video, Flash or HTML5 animation as an instrument and drives it from the measured value.
 * CreatePlayer sets up the player for the type behind m_player while the window is created, so
 * OpenMediaFile can load the file into it later in the load. From then on ApplyValue turns each
 * value into a frame, a speed, a play or a pause, depending on the mode. The last request is
 * remembered so that an unchanged one is not sent again. Code that moves the player by another
 * route calls ForgetRequests first, or the next value could be skipped as already done.
 */
#include "instruments/CAVIInstrument.h"

#include <algorithm>
#include <stdexcept>

#include "acquisition/SharedHelpers.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/AnimationRows.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"
#include "mfc/EventSinkMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kVideoCategories = 6;
constexpr int kHtml5Categories = 5;
constexpr int kAnimationSizeClass = 5;
constexpr int kAnimationRestartText = 32808;
constexpr UINT_PTR kShowTimer = 1;
constexpr COLORREF kAnimationSecondThumbColor = RGB(255, 214, 64);
// The page of an HTML5 animation is laid over the instrument at this size
// until the first layout fits it.
constexpr RECT kAnimationViewBounds{0, 0, 800, 400};

// Builds the dialog in memory under kTemplateId, the template that Create looks for, so it must be
// registered before the first instrument window is created.
void RegisterAnimationTemplate() {
  using A = CAVIInstrument;
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 195;
  dialog.cy = 120;
  dialog.items.push_back({A::kPlayerId, CQZMcimotion::kClassId, u"", WS_VISIBLE, 0, 56, 3, 98, 66});
  dialog.items.push_back({A::kNameId, u"Edit", u"", ES_READONLY, 0, 0, 0, 195, 8});
  dialog.items.push_back({A::kScaleId, CQZScalora::kClassId, u"", WS_VISIBLE, 0, 0, 1, 50, 118});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(A::kTemplateId), std::move(dialog));
}

// FindFirstFile matches folders as well as files, so a true result does not prove that the path is
// a file. The search handle must be closed on success.
bool MediaPathExists(const CString& path) {
  WIN32_FIND_DATA found{};
  const HANDLE search = FindFirstFile(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

BEGIN_EVENTSINK_MAP(CAVIInstrument, CValueAnimation)
  ON_EVENT(CAVIInstrument, CAVIInstrument::kScaleId, CQZScalora::kChanged, &CAVIInstrument::OnScaleChanged, VTS_I4)
END_EVENTSINK_MAP()

CAVIInstrument::CAVIInstrument(CScreen* host, int type)
    : CValueAnimation(host, kTemplateId, kScaleId, kAnimationSecondThumbColor), m_type(type) {
  // A function-local static is initialised once, so the template is registered with the first
  // instrument and not again for later ones.
  static const bool registered = (RegisterAnimationTemplate(), true);
  (void)registered;
  m_sizeClass = kAnimationSizeClass;
}

CAVIInstrument::~CAVIInstrument() = default;

BOOL CAVIInstrument::OnInitDialog() {
  CValueAnimation::OnInitDialog();
  // Must come before CreatePlayer, which for a video asks this control for its control site.
  m_mciPlayer.SubclassDlgItem(kPlayerId, this);
  CreatePlayer();
  if (m_mciPlayer.m_hWnd) {
    // The template gives the control a size, but it stays at zero until PlaceAnimation moves it.
    // For Flash and HTML5 PlaceAnimation moves their own player instead, so this control keeps no
    // area.
    m_mciPlayer.MoveWindow(0, 0, 0, 0);
    // Outside review the player hands its keys to the instrument, which
    // passes them on to the screen.
    if (!Reviewing()) m_mciPlayer.keyTarget = this;
    m_mciPlayer.reviewing = Reviewing();
  }
  return TRUE;
}

void CAVIInstrument::CreatePlayer() {
  if (m_type == kVideoType) {
    if (!m_mciPlayer.GetControlSite()) return;
    m_player = &m_mciPlayer;
    m_mciPlayer.SetKeepRatio(1);
    m_mciPlayer.SetCenter(1);
  } else if (m_type == kFlashType) {
    if (m_mciPlayer.m_hWnd) m_mciPlayer.ShowWindow(SW_HIDE);
    m_player = nullptr;
    m_flashPlayer = std::make_unique<CQZFlashControl>();
    if (!m_flashPlayer->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kFlashPlayerId)) {
      // A Flash control that could not be created is dropped and m_player stays null.
      // OpenMediaFile then takes its "no player" path and the load fails with a message.
      m_flashPlayer.reset();
      return;
    }
    m_player = m_flashPlayer.get();
  } else {
    m_player = nullptr;
    // The old container is destroyed before the new one is built. Without the reset it would live
    // on until the assignment, and two containers would share this window for a moment. m_player
    // is cleared first so that it does not point at the destroyed one.
    m_html5Player.reset();
    m_html5Player = std::make_unique<CHTML5Container>(CHTML5Container::kNotifyMessage, m_hWnd, false);
    m_html5Player->CreateView(0, kAnimationViewBounds.left, kAnimationViewBounds.top, kAnimationViewBounds.right,
                              kAnimationViewBounds.bottom, m_hWnd);
    m_player = m_html5Player.get();
  }
  ApplyColors();
}

int CAVIInstrument::ReadRow(int controlId) {
  CRecAVIAnimation row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  animation_rows::ReadSource(*this, row);
  m_category = row.Category;
  m_enableSound = row.EnableSound != 0;
  const int checked = CheckSources();
  // In check mode the load ends here with kLoaded but without a window, which is why
  // LoadFromDatabase also tests m_hWnd before it goes on.
  if (checked != kLoaded || m_screen->m_checkMode) return checked;
  // Create runs OnInitDialog, so the player exists when this returns, but the settings read below
  // were not yet known to it.
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  // Mode 3 keeps its thresholds as frames of the file.
  m_numberOfFrames = row.NumberOfFrames;
  const float damping = animation_rows::ReadSettings(*this, row);
  m_frameRate = row.FrameRate;
  m_startPosition = row.StartFrame;
  FinishLoad(damping);
  return kLoaded;
}

int CAVIInstrument::LoadFromDatabase(int controlId) {
  const int result = ReadRow(controlId);
  if (result != kLoaded || !m_hWnd) return result;
  // The colours were first applied during window creation, before ReadSettings had run, so they
  // are applied again now.
  ApplyColors();
  // Only a player that is absent or fails to open the file ends the load here. A file that cannot
  // be found is reported, and the instrument is kept.
  if (!OpenMediaFile()) return kLoadMissingRow;
  // A mute switch without any sound to mute is a stale setting.
  if (!m_audioFeedback && m_muted && !HasOwnSound()) StoreFeedbackFlags();
  ApplySoundSwitch();
  StopAnimation();
  LayoutChildren();
  return kLoaded;
}

// Returns the full path, or an empty string when nothing matches, and tells in found which
// category the file belongs to. The stored category is tried first, then the folders in order.
// With category 2 and a video that lies only in folder 4, the direct try fails, the loop stops at
// i = 4 and found becomes 4.
CString CAVIInstrument::LocateMedia(int type, int category, const CString& fileName, int& found) {
  // found repeats the stored category here, so OpenMediaFile sees no difference and leaves the row
  // alone.
  if (type == kFlashType) {
    // The Flash folder has no categories.
    found = category;
    const CString path = g_strDataRoot + _T("\\Flash\\") + fileName;
    return MediaPathExists(path) ? path : CString();
  }
  const bool video = type == kVideoType;
  const int categories = video ? kVideoCategories : kHtml5Categories;
  const CString content = g_strDataRoot + (video ? _T("\\AVI\\") : _T("\\HTML5\\"));
  found = category < 0 || category >= categories ? 0 : category;
  if (category >= 0) {
    CString stored;
    if (video) {
      stored = content + GetAnimationCategoryFolder(category) + fileName;
    } else {
      CString folder = GetAnimationCategoryFolder(category);
      if (folder.IsEmpty()) folder = _T("Other\\");
      stored = content + folder + fileName + _T("\\index.html");
    }
    if (MediaPathExists(stored)) return stored;
  }
  // The first match wins, so a name present in two folders resolves to the lower category.
  for (int i = 0; i < categories; ++i) {
    const CString candidate = content + GetAnimationCategoryFolder(i) + fileName;
    if (!MediaPathExists(candidate)) continue;
    found = i;
    return candidate;
  }
  return CString();
}

bool CAVIInstrument::OpenMediaFile() {
  if (m_scale.m_hWnd) m_scale.ShowWindow(m_showScale ? SW_SHOW : SW_HIDE);
  if (!m_fileName.IsEmpty()) {
    int found = 0;
    CString path = LocateMedia(m_type, m_category, m_fileName, found);
    // Must come before the test for an empty path, because it may empty the path itself.
    if (IsDesignMode()) KeepStoredCategory(path, found);
    if (path.IsEmpty()) {
      // The instrument stays without an animation until another file is
      // chosen.
      ReportMissingFile();
      return true;
    }
    try {
      // Thrown inside the try so that a missing player and a file that fails to open end in the
      // same message and the same false result.
      if (!m_player) throw std::runtime_error("no player");
      m_player->Open(path);
    } catch (...) {
      ::MessageBox(m_hWnd, LoadLangString(589), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return false;
    }
    m_player->SetScaleMode(m_stretch);
    m_numberOfFrames = m_player->GetFrameCount();
    // A start outside the file moves to its last frame: with 100 frames a stored start of 250
    // becomes 99. A file with no frames gives 0, not -1.
    if (m_startPosition < 0 || m_startPosition >= m_numberOfFrames)
      m_startPosition = std::max(m_numberOfFrames - 1, 0);
    ShowStartPosition();
    // Reached only once the file has opened. In design mode KeepStoredCategory has already made
    // the two equal, so nothing is written.
    if (found != m_category) RewriteCategory(found);
  }
  m_frameRateDivisor = m_player ? m_player->GetFrameRate() / 1000 : 0;
  // Played with its sound or by value, the file keeps its own rate.
  m_frameRateFree = !m_enableSound && m_mode == kThresholdDependent;
  if (!m_frameRateFree) m_frameRate = static_cast<std::uint8_t>(m_frameRateDivisor);
  if (!IsDesignMode() && m_player) {
    if (m_mode < kEqualToSignal) m_player->SetLoop(m_cycle);
    if (!m_enableSound && m_mode == kThresholdDependent) {
      // A negative speed plays backwards, so m_direction only changes the sign of the rate.
      m_player->SetSpeed(SpeedFor(m_direction ? -m_frameRate : m_frameRate));
    } else if (m_enableSound) {
      m_player->EnableSound(1);
      m_player->SetSpeed(1000);
    } else {
      m_player->EnableSound(0);
    }
  }
  ApplyScaleSettings();
  if (IsDesignMode() || m_showName) UpdateCaption();
  ShowStartPosition();
  return true;
}

// For example, a video stored under category 2 but found in folder 4 loses its path and is
// reported as missing, with found set back to 2. With category 0 the path is kept and only found
// is reset.
void CAVIInstrument::KeepStoredCategory(CString& path, int& found) const {
  if (found == m_category) return;
  // A screen being edited changes only through the user's own edits: the
  // row's category is not rewritten, and a video of a named category is
  // previewed only from that category's folder.
  if (m_type == kVideoType && m_category > 0 && m_category < kVideoCategories) path.Empty();
  found = m_category;
}

// The member changes even if the row cannot be opened. In that case the database keeps the old
// category.
void CAVIInstrument::RewriteCategory(int category) {
  m_category = category;
  CRecAVIAnimation row(&m_screen->ScreenDatabase());
  if (OpenInstrumentRow(row, m_controlId, false) != kLoaded) return;
  row.Edit();
  row.Category = static_cast<short>(category);
  row.Update();
}

void CAVIInstrument::ApplyColors() {
  if (m_player) m_player->SetBackgroundColor(m_backgroundColor);
  if (!m_scale.GetControlSite()) return;
  m_scale.SetBackColor(m_backgroundColor);
  m_scale.SetForeColor(ContrastColor(m_backgroundColor));
  m_scale.SetFillColor(ContrastColor(m_backgroundColor));
}

// Without any sound to switch, the player keeps the setting OpenMediaFile gave it.
void CAVIInstrument::ApplySoundSwitch() {
  if (!m_player || !(m_audioFeedback || HasOwnSound())) return;
  ForgetRequests();
  m_player->EnableSound(!m_muted);
}

// Speeds are in thousandths of the file's own rate. For a file of 25 frames a second, 50 gives
// 2000, 10 gives 400 and -25 gives -1000. An unknown rate of 0 gives speed 0 instead of a division
// by zero.
int CAVIInstrument::SpeedFor(double framesPerSecond) const {
  if (m_frameRateDivisor == 0) return 0;
  return static_cast<int>(framesPerSecond * 1000.0 / m_frameRateDivisor);
}

void CAVIInstrument::ApplyValue(float value) {
  if (!m_player) return;
  const int frames = m_numberOfFrames;
  switch (m_mode) {
    case kThresholdDependent:
      // The animation runs one way while the output is active and back while it is not;
      // m_direction swaps the two. At a rate of 25 an inactive output asks for -25, or for 25 when
      // reversed.
      if (m_playBothWays) {
        int speed = m_outputActive ? m_frameRate : -m_frameRate;
        if (m_direction) speed = -speed;
        PlayAt(SpeedFor(speed));
      } else if (!m_outputActive) {
        PauseOnce();
      } else {
        PlayOnce();
      }
      return;
    case kThresholdIndependent:
      if (m_toSpeed) {
        // Up to twice the chosen rate.
        const int top = 2 * m_frameRate;
        const int g = MapToPosition(value, top);
        // With a rate of 25 top is 50, so a position of 10 plays at 10 frames a second, or at 40
        // when reversed.
        PlayAt(SpeedFor(m_direction ? top - g : g));
        return;
      }
      [[fallthrough]];
    case kScaleIndependent: {
      // A file without frames has nothing to show.
      if (frames <= 0) return;
      // Frames count from 0, so 100 frames map to 0 to 99. Position 10 shows frame 10, or frame 89
      // when reversed.
      const int e = MapToPosition(value, frames - 1);
      GotoFrameOnce(m_direction ? frames - 1 - e : e);
      return;
    }
    default: {
      if (frames <= 0) return;
      // Here the value itself is the frame number, cut to a whole number and held inside the file.
      // With 100 frames 12.7 shows frame 12, 150 shows 99 and a negative value shows 0.
      const int e = std::clamp(static_cast<int>(value), 0, frames - 1);
      GotoFrameOnce(m_direction ? frames - 1 - e : e);
      return;
    }
  }
}

void CAVIInstrument::GotoFrameOnce(int frame) {
  // The frame counts as shown only while no play or pause has been asked since; m_askedFrame alone
  // would not tell.
  if (m_asked == Asked::kNothing && frame == m_askedFrame) return;
  ForgetRequests();
  m_player->GotoFrame(frame);
  m_askedFrame = frame;
}

// Played both ways or by value, the animation runs silent at a speed.
void CAVIInstrument::PlayAt(int speed) {
  // PlayOnce also leaves kPlaying but asks for no speed, so m_speedAsked must be tested before
  // m_askedSpeed means anything.
  if (m_asked == Asked::kPlaying && m_speedAsked && speed == m_askedSpeed) return;
  ForgetRequests();
  if (m_mode == kThresholdDependent) m_player->EnableSound(0);
  m_player->SetSpeed(speed);
  m_player->Play();
  m_asked = Asked::kPlaying;
  m_speedAsked = true;
  m_askedSpeed = speed;
}

void CAVIInstrument::PlayOnce() {
  // While the output stays active, further values end here and do not disturb the running
  // animation.
  if (m_asked == Asked::kPlaying) return;
  ForgetRequests();
  // A page starts again from where it was paused.
  if (m_type == kHtml5Type) m_player->Resume();
  m_player->Play();
  m_asked = Asked::kPlaying;
}

void CAVIInstrument::PauseOnce() {
  if (m_asked == Asked::kPaused) return;
  ForgetRequests();
  m_player->Pause();
  m_asked = Asked::kPaused;
}

// No valid frame equals -1, so after this the next frame, speed, play or pause passes its guard
// and reaches the player.
void CAVIInstrument::ForgetRequests() {
  m_asked = Asked::kNothing;
  m_askedFrame = -1;
  m_speedAsked = false;
}

void CAVIInstrument::ShowStartPosition() {
  if (!m_player) return;
  ForgetRequests();
  m_player->StartFrame = m_startPosition;
  m_player->GotoFrame(m_startPosition);
}

// Without forgetting, a pause during play would leave m_asked at kPlaying, and PlayOnce would
// return early and never start the animation again. Resume and stop forget for the same reason.
void CAVIInstrument::PauseAnimation() {
  if (!m_player) return;
  ForgetRequests();
  m_player->Pause();
}

void CAVIInstrument::ResumeAnimation() {
  if (!m_player) return;
  ForgetRequests();
  m_player->Resume();
}

void CAVIInstrument::StopAnimation() {
  if (!m_player) return;
  ForgetRequests();
  m_player->Stop();
}

void CAVIInstrument::PlaceAnimation(int left, int top, int width, int height) {
  // The scale lies over the name line, which on the designer's canvas runs
  // across it.
  if (m_showScale && m_scale.m_hWnd) ::SetWindowPos(m_scale.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (m_type == kVideoType) {
    if (m_mciPlayer.m_hWnd) m_mciPlayer.MoveWindow(left, top, width, height, TRUE);
  } else if (m_type == kFlashType) {
    if (m_flashPlayer) m_flashPlayer->MoveWindow(left, top, width, height, TRUE);
  } else if (m_html5Player) {
    // FitView is given the right and bottom edges, not a size: left 50 and width 300 are passed as
    // 350.
    m_html5Player->FitView(left + width, top + height, m_stretch, left, top);
  }
}

// An HTML5 page, or a Flash control that could not be created, is represented by the instrument's
// own window.
CWnd* CAVIInstrument::AnimationWindow() {
  if (m_type == kVideoType) return &m_mciPlayer;
  if (m_type == kFlashType && m_flashPlayer) return m_flashPlayer.get();
  return this;
}

void CAVIInstrument::ExtendMenu(CMenu& menu) {
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kRewind, LoadLangString(kAnimationRestartText));
  // Only the threshold modes play on from where they stand.
  GreyMenuItem(menu, kRewind, Reviewing() || !HasFixedThreshold());
}

void CAVIInstrument::FillSettings(CAnimationSettings& dialog) {
  dialog.NumberOfFrames = m_numberOfFrames;
  dialog.FrameRate = m_frameRate;
  dialog.FrameRateFree = m_frameRateFree;
  dialog.StartFrame = static_cast<std::int16_t>(m_startPosition);
  dialog.Category = static_cast<std::int16_t>(m_category);
  dialog.EnableSound = m_enableSound;
}

void CAVIInstrument::TakeSettings(const CAnimationSettings& dialog) {
  m_numberOfFrames = dialog.NumberOfFrames;
  m_startPosition = dialog.StartFrame;
  m_category = dialog.FileCategory;
  // Tests the mode chosen in the dialog, not m_mode. In the other modes the dialog's rate and
  // sound are ignored and the members keep their values.
  if (dialog.Mode != kThresholdDependent) return;
  m_frameRate = dialog.FrameRate;
  m_enableSound = dialog.EnableSound != 0;
}

void CAVIInstrument::WriteRow(CRecAVIAnimation& row) {
  animation_rows::WriteSettings(*this, row);
  row.Category = static_cast<short>(m_category);
  row.EnableSound = m_enableSound;
  row.NumberOfFrames = static_cast<short>(m_numberOfFrames);
  row.FrameRate = m_frameRate;
  row.StartFrame = static_cast<short>(m_startPosition);
}

void CAVIInstrument::StoreSettings() {
  animation_rows::StoreSettings<CRecAVIAnimation>(*this, [this](CRecAVIAnimation& row) { WriteRow(row); });
}

bool CAVIInstrument::SaveToDatabase() { return animation_rows::SaveScale<CRecAVIAnimation>(*this); }

void CAVIInstrument::StoreFeedbackFlags() {
  animation_rows::SaveFeedbackFlags<CRecAVIAnimation>(*this, HasOwnSound());
}

// In review, clicks on an HTML5 instrument stop here. A right click is turned into a request for
// the menu, with the point converted because WM_CONTEXTMENU carries screen coordinates; a left
// click is swallowed.
bool CAVIInstrument::OnReviewClick(UINT message, LPARAM lParam) {
  if (m_type != kHtml5Type || !Reviewing()) return false;
  if (message == WM_RBUTTONDOWN) {
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(&point);
    if (m_showScale && m_scale.m_hWnd) {
      CRect scale;
      m_scale.GetWindowRect(&scale);
      point.x += scale.Width();
    }
    SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
  }
  return true;
}

LRESULT CAVIInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && LOWORD(wParam) == kRewind) {
    ShowStartPosition();
    return 0;
  }
  if ((message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) && OnReviewClick(message, lParam)) return 0;
  // A page has no player control to take the keys, so outside review its
  // own window wants them all and hands them to the screen (Tab selects
  // the next instrument) instead of letting the dialog move the focus.
  if (message == WM_GETDLGCODE && m_type == kHtml5Type && !Reviewing()) return DLGC_WANTALLKEYS;
  // A right click on the frame or on a child asks for the menu at the click.
  if (message == WM_NCRBUTTONDOWN) {
    // A non-client click already carries screen coordinates, so lParam is passed on as it is. The
    // parent notification below carries client coordinates and has to be converted.
    SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), lParam);
    return 0;
  }
  if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_RBUTTONDOWN) {
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    ClientToScreen(&point);
    SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
    return 0;
  }
  // The screen shows a hidden instrument again on timer 1.
  if (message == WM_TIMER && wParam == kShowTimer) {
    ShowWindow(SW_SHOWNORMAL);
    // A window timer repeats until it is killed, so this makes it fire once. The message still
    // goes on to the base class.
    KillTimer(kShowTimer);
  }
  // The player lets go of its file while its window still exists.
  if (message == WM_DESTROY && m_player) m_player->Unload();
  return CValueAnimation::WindowProc(message, wParam, lParam);
}

/*
 * Lets the user gather up to five sound files of one kind, hear a listed one first, and set how
 * they play. The caller's members decide in OnInitDialog which items are shown and enabled, and
 * OnOK checks the entries before it closes the dialog with the values in those members. A preview
 * is held by the sound, its channel, a timer and m_previewPlaying: OnPlay sets them up, the
 * timer's updates let FMOD report the end of the file, and StopPreview takes them down. OK and
 * Cancel both stop the preview while the window still exists.
 */
#include "instruments/CSoundFileSelect.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogParts.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/FileFind.h"

namespace {

// The option items sit below the file lists.
constexpr short kOptionsTop = 126;

// Builds the layout in code. The item order matters: WS_GROUP on the first playing-time radio
// button and on the duration field bounds the pair that DDX_Radio reads, and WS_GROUP on OK ends
// any group the option items leave open.
void RegisterSoundFileSelectTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL;
  // No WS_VISIBLE: like the other playing-time items, the radio buttons stay hidden until
  // LayOutFileDependent shows them for a target counter.
  constexpr DWORD kHiddenRadio = BS_AUTORADIOBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 330;
  dialog.cy = 250 + kOptionsTop;
  dialog.items = {
      DialogItemTemplate{CSoundFileSelect::kMessageId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 5, 316, 18},
      DialogItemTemplate{CSoundFileSelect::kAlarmId, u"Button", u"", kCheckBox, 0, 7, 25, 100, 10},
      DialogItemTemplate{CSoundFileSelect::kAvailableTitleId, u"Static", u"", kLabel, 0, 7, 38, 120, 10},
      DialogItemTemplate{CSoundFileSelect::kAvailableId, u"ListBox", u"", kList | LBS_SORT | LBS_NOTIFY, 0, 7, 49, 130,
                         60},
      DialogItemTemplate{CSoundFileSelect::kAddId, u"Button", u"---->", kButton, 0, 142, 60, 40, 14},
      DialogItemTemplate{CSoundFileSelect::kChosenTitleId, u"Static", u"", kLabel, 0, 187, 38, 120, 10},
      DialogItemTemplate{CSoundFileSelect::kChosenId, u"ListBox", u"", kList | LBS_NOSEL, 0, 187, 49, 136, 60},
      DialogItemTemplate{CSoundFileSelect::kPlayId, u"Button", u"", kButton, 0, 7, 110, 60, 14},
      DialogItemTemplate{CSoundFileSelect::kStopId, u"Button", u"", kButton, 0, 72, 110, 60, 14},
      DialogItemTemplate{CSoundFileSelect::kClearId, u"Button", u"", kButton, 0, 187, 110, 80, 14},
      DialogItemTemplate{CSoundFileSelect::kTargetGroupId, u"Button", u"", BS_GROUPBOX, 0, 7, kOptionsTop + 145, 155,
                         75},
      DialogItemTemplate{CSoundFileSelect::kPlayForTimeId, u"Button", u"", kHiddenRadio | WS_GROUP, 0, 15,
                         kOptionsTop + 157, 140, 10},
      DialogItemTemplate{CSoundFileSelect::kPlayToEndId, u"Button", u"", kHiddenRadio, 0, 15, kOptionsTop + 169, 140,
                         10},
      DialogItemTemplate{CSoundFileSelect::kPlayDurationLabelId, u"Static", u"", SS_LEFT, 0, 15, kOptionsTop + 186, 80,
                         10},
      DialogItemTemplate{CSoundFileSelect::kPlayDurationId, u"Edit", u"",
                         WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP, 0, 100, kOptionsTop + 184, 55, 13},
  };
  for (const DialogItemTemplate& item : CCDSettings::OptionItems(kOptionsTop)) dialog.items.push_back(item);
  dialog.items.push_back(DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 201,
                                            kOptionsTop + 228, 58, 16});
  dialog.items.push_back(
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 265, kOptionsTop + 228, 58, 16});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSoundFileSelect::IDD), std::move(dialog));
}

struct KindTexts {
  const char16_t* pattern;
  int caption;
  int fiveFiles;
};

KindTexts TextsOf(int kind) {
  switch (kind) {
    case kMidiFiles: return {u"*.mid", 1362, 1369};
    case kSoundFiles: return {u"*.mp3", 1363, 1373};
    default: return {u"*.wav", 1374, 1370};
  }
}

constexpr int kAlarmOneFileText = 1376;

}  // namespace

BEGIN_MESSAGE_MAP(CSoundFileSelect, CCDSettings)
  ON_MESSAGE(WM_HELP, &CSoundFileSelect::OnHelpRequest)
  ON_BN_CLICKED(kAddId, &CSoundFileSelect::OnAdd)
  ON_LBN_DBLCLK(kAvailableId, &CSoundFileSelect::OnAdd)
  ON_BN_CLICKED(kAlarmId, &CSoundFileSelect::OnAlarm)
  ON_BN_CLICKED(kClearId, &CSoundFileSelect::OnClear)
  ON_BN_CLICKED(kPlayId, &CSoundFileSelect::OnPlay)
  ON_BN_CLICKED(kStopId, &CSoundFileSelect::OnStop)
  ON_BN_CLICKED(kPlayForTimeId, &CSoundFileSelect::OnPlayForTime)
  ON_BN_CLICKED(kPlayToEndId, &CSoundFileSelect::OnPlayToEnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSoundFileSelect::CSoundFileSelect(bool pacer, CWnd* pParent) : CCDSettings(IDD, pParent), m_pacer(pacer) {
  // A static's initializer runs once, so the first dialog built registers the template and later
  // ones reuse it.
  static const bool registered = (RegisterSoundFileSelectTemplate(), true);
  (void)registered;
  PacerInput = pacer ? 1 : 0;
  VolumeBelow = 100;
}

// The window may be gone here, so the timer and the buttons are left alone. The body runs before
// the members are destroyed, so the sound goes before m_preview, whose system made it.
CSoundFileSelect::~CSoundFileSelect() { ReleasePreviewSound(); }

CString CSoundFileSelect::Folder() const { return g_strDataRoot + CInstrument::GetSoundFolder(FileKind); }

void CSoundFileSelect::DoDataExchange(CDataExchange* pDX) {
  CCDSettings::DoDataExchange(pDX);
  DDX_Control(pDX, kAlarmId, m_alarmCheck);
  DDX_Control(pDX, kAvailableId, m_available);
  DDX_Control(pDX, kChosenId, m_chosen);
  DDX_Control(pDX, kPlayDurationId, m_playDurationEdit);
  // Maps the pair by its position in the group: playing for a time gives 0, playing to the end
  // gives 1.
  DDX_Radio(pDX, kPlayForTimeId, PlayToEnd);
}

// Calls CDialog's version directly, past CCDSettings, and then sets up texts, visibility, enabled
// states and lists itself. The final UpdateData(FALSE) comes after the layout, which may still
// change members such as FeedbackMode.
BOOL CSoundFileSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  SetWindowText(LoadLangString(TextsOf(FileKind).caption));
  SetDialogTexts(*this, {{kAlarmId, 1311}, {kAvailableTitleId, 1364}, {kChosenTitleId, 1365}, {kPlayId, 1366},
                         {kStopId, 1367}, {kClearId, 1368}, {kTargetGroupId, 6279}, {kPlayForTimeId, 6281},
                         {kPlayToEndId, 6280}, {kPlayDurationLabelId, 6282}, {kVolumeAboveLabelId, 6018},
                         {kVolumeBelowLabelId, 6018}, {kFeedbackGroupId, 1294}, {kSteadyId, 1295},
                         {kProportionalId, 1296}, {kReverseId, 1297}});
  // Kept before the alarm's notice can replace it, so that OnAlarm can put the caller's message
  // back when the alarm is cleared.
  m_savedMessage = Message;
  if (AlarmMode && ThresholdInput) Message = LoadLangString(kAlarmOneFileText);
  SetDlgItemText(kMessageId, Message);
  if (!ShowScaleIndependent) {
    ShowDlgItems(*this,
                 {kScaleGroupId, kScaleEnableId, kRangeId, kVolumeAtRangeId, kVolumeAtThresholdId, kRangeLabelId,
                  kVolumeAtThresholdLabelId, kVolumeAtRangeLabelId},
                 false);
  }
  if (VolumeDependent) {
    ShowDlgItems(*this, {kAlarmId}, false);
    LayOutVolumeDependent();
  } else {
    LayOutFileDependent();
  }
  LoopCheck.SetCheck(LoopEnabled ? BST_CHECKED : BST_UNCHECKED);
  ShowLoop();
  if (!VolumeDependent) ApplyAlarmState(!AlarmMode);
  ScaleIndependentCheck.SetCheck(ScaleIndependentEnabled ? BST_CHECKED : BST_UNCHECKED);
  ShowScaleIndependentValues();
  // An alarm keeps its feedback mode fixed, whatever the ramp settings.
  if (!VolumeDependent && AlarmMode) EnableDlgItems(*this, {kSteadyId, kProportionalId, kReverseId}, false);
  FillLists();
  m_previewPlaying = false;
  UpdateData(FALSE);
  return TRUE;
}

// Without the volumes of the two conditions: the alarm and feedback mode,
// or a target counter's playing time.
void CSoundFileSelect::LayOutFileDependent() {
  m_alarmCheck.SetCheck(AlarmMode ? BST_CHECKED : BST_UNCHECKED);
  const std::initializer_list<int> secondCondition = {kVolumeAboveLabelId, kVolumeBelowLabelId, kVolumeAboveId,
                                                      kVolumeBelowId, kAboveConditionGroupId, kBelowConditionGroupId,
                                                      kSpeakersBelowGroupId, kLeftBelowId, kRightBelowId, kBothBelowId};
  ShowDlgItems(*this, secondCondition, false);
  // A plain input keeps its feedback mode, and has the alarm only when ThresholdInput is set. A
  // Boolean input loses the feedback mode but keeps the alarm. A target counter loses the alarm
  // and the loop as well and gets the playing-time items.
  if (!BooleanInput && !TargetCounter) {
    if (!ThresholdInput) ShowDlgItems(*this, {kAlarmId}, false);
    return;
  }
  ShowDlgItems(*this, {kFeedbackGroupId, kSteadyId, kProportionalId, kReverseId}, false);
  FeedbackMode = 0;
  if (!TargetCounter) return;
  ShowDlgItems(*this, {kAlarmId, kLoopId, kLoopIntervalId, kLoopIntervalLabelId, kLoopGroupId}, false);
  ShowDlgItems(*this, {kTargetGroupId, kPlayForTimeId, kPlayToEndId, kPlayDurationId, kPlayDurationLabelId}, true);
  if (PlayToEnd) {
    m_playDurationEdit.SetWindowText(_T(""));
  } else {
    m_playDurationEdit.SetValue(PlayDuration);
  }
  m_playDurationEdit.EnableWindow(!PlayToEnd);
}

// An alarm plays one file once: the loop, the feedback mode and the volume
// ramp are off while it is set.
void CSoundFileSelect::ApplyAlarmState(bool enabled) {
  EnableDlgItems(*this, {kLoopId}, enabled);
  // Switching off covers the interval whatever the loop says, but switching on must respect it:
  // with LoopEnabled 0, clearing the alarm frees the loop box and leaves the interval as it was.
  // The ramp fields below follow ScaleIndependentEnabled in the same way.
  if (!enabled || LoopEnabled) EnableDlgItems(*this, {kLoopIntervalId, kLoopIntervalLabelId}, enabled);
  EnableDlgItems(*this, {kSteadyId, kProportionalId, kReverseId, kScaleEnableId}, enabled);
  if (!enabled || ScaleIndependentEnabled) {
    EnableDlgItems(*this,
                   {kRangeId, kVolumeAtRangeId, kVolumeAtThresholdId, kRangeLabelId, kVolumeAtThresholdLabelId,
                    kVolumeAtRangeLabelId},
                   enabled);
  }
}

// The kind's folder is searched by its full path: the process's current
// directory, which the session's worker threads share, is not moved there
// and back for a listing that comes out the same.
void CSoundFileSelect::FillLists() {
  m_available.ResetContent();
  m_chosen.ResetContent();
  WIN32_FIND_DATA entry{};
  const HANDLE search = FindFirstFile(Folder() + TextsOf(FileKind).pattern, &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) m_available.AddString(entry.cFileName);
    } while (FindNextFile(search, &entry));
    FindClose(search);
  }
  // Unused slots hold empty names. The chosen list has no LBS_SORT, so its files keep their stored
  // order, unlike the available ones.
  for (const CString& name : FileNames)
    if (!name.IsEmpty()) m_chosen.AddString(name);
}

// Copies the selected name to the chosen list; FileNames changes only at OK. A full list and a
// missing selection get the same message. Duplicates are accepted: one file added twice fills two
// of the five places.
void CSoundFileSelect::OnAdd() {
  const int selected = m_available.GetCurSel();
  if (m_chosen.GetCount() >= kFiles || selected == LB_ERR) {
    ShowAppMessage(m_hWnd, LoadLangString(TextsOf(FileKind).fiveFiles), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (AlarmMode && m_chosen.GetCount() > 0) {
    ShowAppMessage(m_hWnd, LoadLangString(kAlarmOneFileText), MB_OK | MB_ICONINFORMATION);
    return;
  }
  CString name;
  m_available.GetText(selected, name);
  // The limit is inclusive: a name of 50 characters, extension included, is taken and one of 51 is
  // refused.
  if (name.GetLength() > kLongestName) {
    ShowAppMessage(m_hWnd, LoadLangString(1443), MB_OK | MB_ICONWARNING);
    return;
  }
  m_chosen.AddString(name);
}

void CSoundFileSelect::OnAlarm() {
  const bool checked = m_alarmCheck.GetCheck() == BST_CHECKED;
  if (checked) {
    LoopIntervalEdit.SetValue(0.0);
    // With two or more files chosen the user must agree to lose them all, not just the surplus. No
    // is the default button and takes the check mark back.
    if (m_chosen.GetCount() > 1) {
      if (ShowAppMessage(m_hWnd, LoadLangString(1375), MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING) != IDYES) {
        m_alarmCheck.SetCheck(BST_UNCHECKED);
        AlarmMode = 0;
        return;
      }
      m_chosen.ResetContent();
    }
    Message = LoadLangString(kAlarmOneFileText);
  } else {
    Message = m_savedMessage;
  }
  SetDlgItemText(kMessageId, Message);
  AlarmMode = checked ? 1 : 0;
  FeedbackMode = 0;
  ApplyAlarmState(!AlarmMode);
  UpdateData(FALSE);
}

void CSoundFileSelect::OnClear() { m_chosen.ResetContent(); }

// UpdateData first brings the clicked button into PlayToEnd. The field then shows the stored
// PlayDuration, since typed text reaches that member only in ValidatePlayDuration.
void CSoundFileSelect::OnPlayForTime() {
  UpdateData(TRUE);
  m_playDurationEdit.EnableWindow(TRUE);
  m_playDurationEdit.SetValue(PlayDuration);
}

void CSoundFileSelect::OnPlayToEnd() {
  UpdateData(TRUE);
  m_playDurationEdit.EnableWindow(FALSE);
  m_playDurationEdit.SetWindowText(_T(""));
}

// ---- Preview ----

void CSoundFileSelect::OnPlay() {
  const int selected = m_available.GetCurSel();
  if (selected == LB_ERR) {
    ShowAppMessage(m_hWnd, LoadLangString(1371), MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (!m_preview.Open(m_hWnd)) return;
  ReleasePreviewSound();
  CString name;
  m_available.GetText(selected, name);
  const CString path = Folder() + name;
  FMOD::System* system = m_preview.System();
  // FMOD_UNICODE makes FMOD read the pointer as UTF-16 text in spite of the cast. The channel
  // starts paused, so that the user data and the callback are in place before the file can end.
  // The chain stops at the first failure, and PreviewCheck has then already released the sound.
  if (!PreviewCheck(system->createStream(reinterpret_cast<const char*>(path.GetString()), FMOD_SOFTWARE | FMOD_UNICODE,
                                         nullptr, &m_previewSound)) ||
      !PreviewCheck(system->playSound(FMOD_CHANNEL_FREE, m_previewSound, true, &m_previewChannel)) ||
      !PreviewCheck(m_previewChannel->setUserData(this)) ||
      !PreviewCheck(m_previewChannel->setCallback(&CSoundFileSelect::OnPreviewEnd)) ||
      !PreviewCheck(m_previewChannel->setPaused(false))) {
    return;
  }
  if (m_previewTimer == 0) m_previewTimer = SetTimer(kPreviewTimerId, 300, nullptr);
  GetDlgItem(kPlayId)->EnableWindow(FALSE);
  m_previewPlaying = true;
}

// A failure is shown and leaves nothing of the preview behind.
bool CSoundFileSelect::PreviewCheck(FMOD_RESULT result) {
  if (result == FMOD_OK) return true;
  ReleasePreviewSound();
  m_preview.Check(result);
  return false;
}

// Only the sound needs releasing: the channel belongs to the FMOD system, so its pointer is just
// dropped. The null check and the reset allow repeated calls, as when the destructor follows a
// failed OnPlay.
void CSoundFileSelect::ReleasePreviewSound() {
  m_previewChannel = nullptr;
  if (m_previewSound != nullptr) m_previewSound->release();
  m_previewSound = nullptr;
}

// FMOD reports the end of a channel from within update, so without these ticks Play would stay
// disabled after the file ended. At 300 ms a tick, the button comes back up to about a third of a
// second late.
void CSoundFileSelect::OnTimer(UINT_PTR id) {
  if (id == kPreviewTimerId && m_preview.System() != nullptr) m_preview.System()->update();
}

// The end of the file arrives inside the timer's update.
FMOD_RESULT CSoundFileSelect::OnPreviewEnd(FMOD_CHANNEL* channel, FMOD_CHANNEL_CALLBACKTYPE, void*, void*) {
  void* dialog = nullptr;
  channel->getUserData(&dialog);
  if (dialog != nullptr) static_cast<CSoundFileSelect*>(dialog)->StopPreview();
  return FMOD_OK;
}

void CSoundFileSelect::StopPreview() {
  if (!m_previewPlaying) return;
  KillTimer(kPreviewTimerId);
  m_previewTimer = 0;
  GetDlgItem(kPlayId)->EnableWindow(TRUE);
  m_previewPlaying = false;
  if (m_previewChannel != nullptr) {
    // Stopping a channel can itself raise the end callback. The user data and the callback are
    // removed first, and the flag above is already false, so StopPreview is not run again halfway
    // through.
    m_previewChannel->setUserData(nullptr);
    m_previewChannel->setCallback(nullptr);
    m_previewChannel->stop();
  }
  ReleasePreviewSound();
}

// ---- OK ----

bool CSoundFileSelect::ValidatePlayDuration() {
  if (!TargetCounter || PlayToEnd) return true;
  PlayDuration = static_cast<float>(m_playDurationEdit.GetValue());
  // Zero is refused and the upper limit is included: 0.5 and 30 pass, while 0 and 30.5 bring the
  // message.
  if (PlayDuration > 0.0f && PlayDuration <= kLongestPlayTime) return true;
  CString text;
  text.Format(LoadLangString(6283), kLongestPlayTime);
  ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
  return false;
}

// The slots are emptied first so that a shorter choice leaves no old names behind: with two files
// chosen, slots 0 and 1 are filled and 2 to 4 stay empty.
bool CSoundFileSelect::TakeChosenFiles() {
  for (CString& name : FileNames) name.Empty();
  if (m_chosen.GetCount() == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(1347), MB_OK | MB_ICONWARNING);
    return false;
  }
  for (int i = 0; i < m_chosen.GetCount() && i < kFiles; ++i) m_chosen.GetText(i, FileNames[static_cast<size_t>(i)]);
  return true;
}

void CSoundFileSelect::OnOK() {
  StopPreview();
  if (!ValidatePlayDuration()) return;
  LoopEnabled = LoopCheck.GetCheck() == BST_CHECKED ? 1 : 0;
  // The loop and ramp items are disabled during an alarm but may still show old values, so fixed
  // ones replace them before the checks below.
  if (AlarmMode) {
    LoopEnabled = 0;
    LoopCheck.SetCheck(BST_UNCHECKED);
    LoopInterval = 1.0;
    ScaleIndependentEnabled = 0;
    ScaleIndependentCheck.SetCheck(BST_UNCHECKED);
    RangeFromThreshold = 10.0;
    VolumeAbove = 0;
    VolumeBelow = 100;
    VolumeAtRange = 90;
    VolumeAtThreshold = 10;
  }
  if (!ValidateLoop() || !ValidateRamp() || !TakeChosenFiles()) return;
  if (VolumeDependent && !ValidateVolumePair(VolumeAboveEdit, VolumeAbove, VolumeBelowEdit, VolumeBelow)) return;
  UpdateData(TRUE);
  EndDialog(IDOK);
}

// StopPreview comes first because it works through the window: it kills the timer and enables the
// Play button.
void CSoundFileSelect::OnCancel() {
  StopPreview();
  CDialog::OnCancel();
}

LRESULT CSoundFileSelect::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 135); }

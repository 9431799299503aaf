/*
 * Lets the user edit a base tone, a beat frequency, the speakers and either a feedback mode or two
 * volumes, and plays the tones through FMOD as a preview. Flags set before the dialog opens choose
 * which controls OnInitDialog shows. Radio clicks update their fields at once, while the edits are
 * read when Play or OK runs ValidateSettings, which begins with ReadControls. Play therefore
 * changes the fields too, so a caller should take them over only after IDOK. OK and Cancel both
 * stop the preview before the dialog closes.
 */
#include "instruments/CBinauralBeatSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

// Both ends of these ranges are accepted. The refusal messages in ValidateSettings pass their
// limits as separate literals, so a change here has to be repeated there.
constexpr double kLowestBase = 1.0;
constexpr double kHighestBase = 1000.0;
constexpr double kHighestBeat = 1000.0;

// The texts stay empty here because SetTexts and OnInitDialog fill them in the loaded language.
// The feedback radios and the volume rows occupy the same area of the group box, so one of the two
// sets must be hidden. WS_GROUP on the edit after each radio run ends that run, which DDX_Radio
// relies on to count the buttons.
void RegisterBinauralBeatSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 250;
  dialog.cy = 214;
  dialog.items = {
      DialogItemTemplate{CBinauralBeatSettings::kSpeakersGroupId, u"Button", u"", kGroupBox, 0, 7, 7, 236, 30},
      DialogItemTemplate{CBinauralBeatSettings::kLeftId, u"Button", u"", kFirstRadio, 0, 15, 19, 65, 10},
      DialogItemTemplate{CBinauralBeatSettings::kRightId, u"Button", u"", kRadio, 0, 90, 19, 65, 10},
      DialogItemTemplate{CBinauralBeatSettings::kBothId, u"Button", u"", kRadio, 0, 165, 19, 65, 10},
      DialogItemTemplate{CBinauralBeatSettings::kBaseLabelId, u"Static", u"", kLabel, 0, 7, 46, 150, 10},
      DialogItemTemplate{CBinauralBeatSettings::kBaseId, u"Edit", u"", kEdit | WS_GROUP, 0, 165, 44, 78, 13},
      DialogItemTemplate{CBinauralBeatSettings::kBeatLabelId, u"Static", u"", kLabel, 0, 7, 64, 150, 10},
      DialogItemTemplate{CBinauralBeatSettings::kBeatId, u"Edit", u"", kEdit, 0, 165, 62, 78, 13},
      DialogItemTemplate{CBinauralBeatSettings::kFeedbackGroupId, u"Button", u"", kGroupBox, 0, 7, 84, 236, 80},
      DialogItemTemplate{CBinauralBeatSettings::kSteadyId, u"Button", u"", kFirstRadio, 0, 15, 97, 200, 10},
      DialogItemTemplate{CBinauralBeatSettings::kProportionalId, u"Button", u"", kRadio, 0, 15, 111, 200, 10},
      DialogItemTemplate{CBinauralBeatSettings::kReverseId, u"Button", u"", kRadio, 0, 15, 125, 200, 10},
      DialogItemTemplate{CBinauralBeatSettings::kVolumeAboveLabelId, u"Static", u"", kLabel, 0, 15, 99, 160, 18},
      DialogItemTemplate{CBinauralBeatSettings::kVolumeAboveId, u"Edit", u"", kEdit | WS_GROUP, 0, 180, 97, 55, 13},
      DialogItemTemplate{CBinauralBeatSettings::kVolumeBelowLabelId, u"Static", u"", kLabel, 0, 15, 123, 160, 18},
      DialogItemTemplate{CBinauralBeatSettings::kVolumeBelowId, u"Edit", u"", kEdit, 0, 180, 121, 55, 13},
      DialogItemTemplate{CBinauralBeatSettings::kPlayId, u"Button", u"", kButton | WS_GROUP, 0, 7, 190, 60, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 121, 190, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 185, 190, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CBinauralBeatSettings::IDD), std::move(dialog));
}

// Language text numbers for the captions of the two volume edits.
struct VolumeLabels {
  int above;
  int below;
};

}  // namespace

BEGIN_MESSAGE_MAP(CBinauralBeatSettings, CDialog)
  ON_BN_CLICKED(kLeftId, &CBinauralBeatSettings::OnSpeakers)
  ON_BN_CLICKED(kRightId, &CBinauralBeatSettings::OnSpeakers)
  ON_BN_CLICKED(kBothId, &CBinauralBeatSettings::OnSpeakers)
  ON_BN_CLICKED(kSteadyId, &CBinauralBeatSettings::OnFeedbackMode)
  ON_BN_CLICKED(kProportionalId, &CBinauralBeatSettings::OnFeedbackMode)
  ON_BN_CLICKED(kReverseId, &CBinauralBeatSettings::OnFeedbackMode)
  ON_BN_CLICKED(kPlayId, &CBinauralBeatSettings::OnPlay)
  ON_MESSAGE(WM_HELP, &CBinauralBeatSettings::OnHelpRequest)
END_MESSAGE_MAP()

CBinauralBeatSettings::CBinauralBeatSettings(CWnd* pParent) : CDialog(IDD, pParent) {
  // The static's initialiser registers the template on the first construction and is skipped on
  // later ones, so the template exists before any dialog of this class can open.
  static const bool registered = (RegisterBinauralBeatSettingsTemplate(), true);
  (void)registered;
}

CBinauralBeatSettings::~CBinauralBeatSettings() = default;

// The edits are only attached here; their numbers move through SetValue and GetValue. The radios
// travel as an index from the first button: Speakers is 0 for left, 1 for right and 2 for both,
// and FeedbackMode is 0 to 2 in the same way.
void CBinauralBeatSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kBeatId, BeatEdit);
  DDX_Control(pDX, kBaseId, BaseEdit);
  DDX_Control(pDX, kVolumeBelowId, VolumeBelowEdit);
  DDX_Control(pDX, kVolumeAboveId, VolumeAboveEdit);
  DDX_Radio(pDX, kLeftId, Speakers);
  DDX_Radio(pDX, kSteadyId, FeedbackMode);
}

BOOL CBinauralBeatSettings::OnInitDialog() {
  // A negative index would leave no speaker button checked, so this comes before the base call,
  // which runs the first exchange.
  if (Speakers < 0) Speakers = 0;
  CDialog::OnInitDialog();
  SetTexts();
  // VolumeDependent wins over the other flags; with it set, BooleanInput merely affects the
  // captions.
  if (VolumeDependent) {
    LayOutVolumeDependent();
  } else if (BooleanInput || HideFeedbackMode) {
    ShowDlgItems(*this,
                 {kFeedbackGroupId, kSteadyId, kProportionalId, kReverseId, kVolumeAboveLabelId, kVolumeBelowLabelId,
                  kVolumeAboveId, kVolumeBelowId},
                 false);
    FeedbackMode = 0;
  } else {
    SetDlgItemText(kFeedbackGroupId, LoadLangString(1294));
    SetDlgItemText(kSteadyId, LoadLangString(1295));
    SetDlgItemText(kProportionalId, LoadLangString(1296));
    SetDlgItemText(kReverseId, LoadLangString(1297));
    ShowDlgItems(*this, {kVolumeAboveLabelId, kVolumeBelowLabelId, kVolumeAboveId, kVolumeBelowId}, false);
  }
  BaseEdit.SetValue(BaseFrequency);
  ShowBeatEdit();
  // The first exchange ran before FeedbackMode could be set to 0 above. Without this second one
  // the hidden radios would keep the old choice, and the next ReadControls would bring it back.
  UpdateData(FALSE);
  return TRUE;
}

void CBinauralBeatSettings::SetTexts() {
  SetWindowText(LoadLangString(1283));
  SetDlgItemText(kSpeakersGroupId, LoadLangString(1284));
  SetDlgItemText(kBaseLabelId, LoadLangString(1285) + LoadLangString(1287));
  SetDlgItemText(kBeatLabelId, LoadLangString(1286) + LoadLangString(1287));
  SetDlgItemText(kLeftId, LoadLangString(1288));
  SetDlgItemText(kRightId, LoadLangString(1289));
  SetDlgItemText(kBothId, LoadLangString(1209));
  PlayText = LoadLangString(1366);
  StopText = LoadLangString(1367);
  SetDlgItemText(kPlayId, PlayText);
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

// Two volumes instead of a feedback mode, named after the instrument's
// conditions.
void CBinauralBeatSettings::LayOutVolumeDependent() {
  SetDlgItemText(kFeedbackGroupId, LoadLangString(1299));
  ShowDlgItems(*this, {kSteadyId, kProportionalId, kReverseId}, false);
  VolumeAboveEdit.SetValue(VolumeAbove);
  VolumeBelowEdit.SetValue(VolumeBelow);
  // The first matching flag decides: with DualThreshold and BooleanInput both set, the captions
  // are 1302 and 1303.
  VolumeLabels labels{1300, 1301};
  if (DualThreshold) {
    labels = {1302, 1303};
  } else if (BooleanInput) {
    labels = {1377, 1378};
  } else if (PacerInput) {
    labels = {1360, 1361};
  }
  SetDlgItemText(kVolumeAboveLabelId, LoadLangString(labels.above));
  SetDlgItemText(kVolumeBelowLabelId, LoadLangString(labels.below));
}

// Blanking the edit leaves BeatFrequency alone: with 10 stored, choosing left empties the field
// and choosing both shows 10 again.
void CBinauralBeatSettings::ShowBeatEdit() {
  const bool both = Speakers == 2;
  BeatEdit.EnableWindow(both ? TRUE : FALSE);
  if (both) {
    BeatEdit.SetValue(BeatFrequency);
  } else {
    BeatEdit.SetWindowText(_T(""));
  }
}

void CBinauralBeatSettings::OnSpeakers() {
  const int previous = Speakers;
  Speakers = GetCheckedRadioButton(kLeftId, kBothId) - kLeftId;
  // A click on the button already chosen must not refill the edit, as that would replace a typed
  // beat with the stored one.
  if (Speakers != previous) ShowBeatEdit();
}

void CBinauralBeatSettings::OnFeedbackMode() { FeedbackMode = GetCheckedRadioButton(kSteadyId, kReverseId) - kSteadyId; }

void CBinauralBeatSettings::ReadControls() {
  UpdateData(TRUE);
  BaseFrequency = BaseEdit.GetValue();
  // With one speaker the edit is blank, so it is not read and the stored beat stays.
  if (Speakers == 2) BeatFrequency = BeatEdit.GetValue();
  if (!VolumeDependent) return;
  // The cast drops the fraction before the range check, so 55.9 becomes 55.
  VolumeAbove = static_cast<int>(VolumeAboveEdit.GetValue());
  VolumeBelow = static_cast<int>(VolumeBelowEdit.GetValue());
}

// Stops at the first refused value, so one message appears per attempt. The fields have already
// been overwritten by then, even when the answer is false.
bool CBinauralBeatSettings::ValidateSettings() {
  ReadControls();
  if (BaseFrequency < kLowestBase || BaseFrequency > kHighestBase) {
    RefuseEditValue(*this, BaseEdit, FormatMessageText(LoadLangString(1290), {1LL, 1000LL}), MB_ICONINFORMATION);
    return false;
  }
  if (Speakers == 2 && (BeatFrequency < 0.0 || BeatFrequency > kHighestBeat)) {
    RefuseEditValue(*this, BeatEdit, FormatMessageText(LoadLangString(1291), {0LL, 1000LL}), MB_ICONINFORMATION);
    return false;
  }
  if (!VolumeDependent) return true;
  const bool aboveOk = VolumeAbove >= 0 && VolumeAbove <= 100;
  const bool belowOk = VolumeBelow >= 0 && VolumeBelow <= 100;
  if (aboveOk && belowOk) return true;
  // If both volumes are out of range, the upper edit is reported first.
  RefuseEditValue(*this, aboveOk ? VolumeBelowEdit : VolumeAboveEdit, LoadLangString(1298), MB_ICONWARNING);
  return false;
}

void CBinauralBeatSettings::OnPlay() {
  if (Playing) {
    StopPreview();
    return;
  }
  if (ValidateSettings()) StartPreview();
}

// Every failing call has been shown and has released the sound objects by
// the time a step answers false.
void CBinauralBeatSettings::StartPreview() {
  if (!SoundSystem.Open(m_hWnd)) return;
  if (!SoundSystem.MakeOscillator(BaseOscillator) || !SoundSystem.MakeOscillator(BeatOscillator)) return;
  const auto base = static_cast<float>(BaseFrequency);
  // The second tone lies above the base by the beat: 200 and 10 give 200 Hz and 210 Hz.
  const auto beat = static_cast<float>(BaseFrequency + BeatFrequency);
  // Oscillator type 0 is FMOD's sine wave.
  if (!SoundSystem.Check(BaseOscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, base)) ||
      !SoundSystem.Check(BaseOscillator->setParameter(FMOD_DSP_OSCILLATOR_TYPE, 0.0f)) ||
      !SoundSystem.Check(BeatOscillator->setParameter(FMOD_DSP_OSCILLATOR_RATE, beat)) ||
      !SoundSystem.Check(BeatOscillator->setParameter(FMOD_DSP_OSCILLATOR_TYPE, 0.0f))) {
    return;
  }
  FMOD::System* system = SoundSystem.System();
  // Starting paused allows the pan to be set before anything is heard. With both speakers the base
  // tone goes left and the second tone right.
  if (!SoundSystem.Check(system->playDSP(FMOD_CHANNEL_FREE, BaseOscillator, true, &BaseChannel))) return;
  if (!SoundSystem.Check(BaseChannel->setPan(Speakers == 1 ? 1.0f : -1.0f))) return;
  if (Speakers == 2) {
    if (!SoundSystem.Check(system->playDSP(FMOD_CHANNEL_FREE, BeatOscillator, true, &BeatChannel)) ||
        !SoundSystem.Check(BeatChannel->setPan(1.0f)) || !SoundSystem.Check(BeatChannel->setPaused(false))) {
      return;
    }
  }
  if (!SoundSystem.Check(BaseChannel->setPaused(false))) return;
  SetDlgItemText(kPlayId, StopText);
  // Set last, so a start that fails midway leaves the button on its play text and the next click
  // tries again.
  Playing = 1;
}

// Works when nothing is playing, as OnOK and OnCancel call it unconditionally. Clearing the
// pointers keeps a later call from stopping an old channel.
void CBinauralBeatSettings::StopPreview() {
  for (FMOD::Channel** channel : {&BaseChannel, &BeatChannel}) {
    if (*channel != nullptr) (*channel)->stop();
    *channel = nullptr;
  }
  SetDlgItemText(kPlayId, PlayText);
  Playing = 0;
}

void CBinauralBeatSettings::OnOK() {
  StopPreview();
  BaseFrequency = 0.0;
  // ReadControls skips the beat unless both speakers are chosen, so this zero is what the caller
  // receives for one speaker, even if 10 was stored before.
  BeatFrequency = 0.0;
  if (!ValidateSettings()) return;
  EndDialog(IDOK);
}

void CBinauralBeatSettings::OnCancel() {
  StopPreview();
  CDialog::OnCancel();
}

LRESULT CBinauralBeatSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 133); }

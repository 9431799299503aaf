/*
 * Edits four pacer numbers in member copies and touches the owning pacer only when OK finds all of
 * them valid. The constructor copies the owner's values and OnInitDialog puts them in the edit
 * boxes. ValidateInput is the one way back from the boxes to the members, and both the preview and
 * OK go through it. Leaving by Cancel therefore keeps the pacer as it was. The preview and the
 * caption of its button change together through OnPlayStop and StopPreview.
 */
#include "instruments/CBBPacerSettingsCh.h"

#include <cmath>

#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "instruments/BBPacerLimits.h"
#include "instruments/CBBPacerInstrument.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

using Ch = CBBPacerSettingsCh;

// Upper limit for the minutes spent on 1 Hz: at 45, moving the beat by 4 Hz takes 180 minutes.
constexpr int kHighestMinutesPerHz = 45;
constexpr int kHighestSyncSeconds = 600;

// Builds the dialog's layout in code and hands it over under IDD, so this must have run before the
// dialog is opened. The texts are empty here because SetTexts fills them in from the language
// texts.
void RegisterChannelTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 200;
  dialog.items = {
      {Ch::kInstrumentId, u"Static", u"", kLabel, 0, 7, 5, 240, 10},
      {Ch::kChannelId, u"Static", u"", kLabel, 0, 7, 18, 246, 18},
      {Ch::kFrequencyGroupId, u"Button", u"", kGroupBox, 0, 4, 40, 252, 44},
      {Ch::kBaseLabelId, u"Static", u"", kLabel, 0, 10, 54, 160, 10},
      {Ch::kBaseId, u"Edit", u"", kEdit, 0, 180, 52, 60, 13},
      {Ch::kStartNoteId, u"Static", u"", kLabel, 0, 10, 70, 240, 10},
      {Ch::kBeatGroupId, u"Button", u"", kGroupBox, 0, 4, 88, 252, 28},
      {Ch::kTargetLabelId, u"Static", u"", kLabel, 0, 10, 100, 160, 10},
      {Ch::kTargetId, u"Edit", u"", kEdit, 0, 180, 98, 60, 13},
      {Ch::kDurationGroupId, u"Button", u"", kGroupBox, 0, 4, 120, 252, 46},
      // Two lines: the text and its unit.
      {Ch::kSpeedLabelId, u"Static", u"", kLabel, 0, 10, 129, 160, 18},
      {Ch::kSpeedId, u"Edit", u"", kEdit, 0, 180, 130, 60, 13},
      {Ch::kSyncLabelId, u"Static", u"", kLabel, 0, 10, 150, 140, 10},
      {Ch::kSyncId, u"Edit", u"", kEdit, 0, 150, 148, 40, 13},
      {Ch::kSecondsLabelId, u"Static", u"", kLabel, 0, 195, 150, 55, 10},
      {Ch::kPlayId, u"Button", u"", kButton | WS_GROUP, 0, 7, 178, 60, 16},
      {IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 136, 178, 55, 16},
      {IDCANCEL, u"Button", u"", kButton, 0, 196, 178, 55, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Ch::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CBBPacerSettingsCh, CDialog)
  ON_BN_CLICKED(kPlayId, &CBBPacerSettingsCh::OnPlayStop)
  ON_MESSAGE(WM_HELP, &CBBPacerSettingsCh::OnHelpRequest)
END_MESSAGE_MAP()

CBBPacerSettingsCh::CBBPacerSettingsCh(CBBPacerInstrument* owner, bool showChannel)
    : CDialog(IDD, owner),
      Owner(owner),
      ShowChannel(showChannel),
      BaseFrequency(owner->BaseFrequency),
      TargetBeat(owner->TargetFreq),
      MinutesPerHz(owner->SpeedOfChange),
      SyncSeconds(owner->SyncPeriod) {
  // A function-local static runs its initialiser once, so the second and later dialogs find the
  // template already registered.
  static const bool registered = (RegisterChannelTemplate(), true);
  (void)registered;
}

// Only binds the edit controls. The numbers do not travel through here: OnInitDialog writes them
// with SetValue and ValidateInput reads them with GetValue.
void CBBPacerSettingsCh::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kBaseId, BaseEdit);
  DDX_Control(pDX, kTargetId, TargetEdit);
  DDX_Control(pDX, kSpeedId, SpeedEdit);
  DDX_Control(pDX, kSyncId, SyncEdit);
}

void CBBPacerSettingsCh::SetTexts() {
  SetWindowText(LoadLangString(6102));
  SetDlgItemText(kInstrumentId, Owner->IdText());
  if (ShowChannel) {
    // The language text may hold line breaks, which are taken out so that the channel label
    // follows on the same line.
    CString connected = LoadLangString(1055);
    connected.Remove(u'\n');
    SetDlgItemText(kChannelId, connected + u" " + FormatChannelLabel(Owner->ChannelNumber) + Owner->ChannelDescription);
  }
  ShowDlgItems(*this, {kChannelId}, ShowChannel);
  PlayText = LoadLangString(1366);
  StopText = LoadLangString(1367);
  SetDlgItemText(kPlayId, PlayText);
  SetDlgItemText(kFrequencyGroupId, LoadLangString(6113));
  SetDlgItemText(kBeatGroupId, LoadLangString(6112) + LoadLangString(1287));
  SetDlgItemText(kTargetLabelId, LoadLangString(6110));
  SetDlgItemText(kSecondsLabelId, LoadLangString(746));
  SetDlgItemText(kBaseLabelId, LoadLangString(1285) + LoadLangString(1287));
  SetDlgItemText(kDurationGroupId, LoadLangString(6103));
  SetDlgItemText(kStartNoteId, LoadLangString(6119));
  SetDlgItemText(kSpeedLabelId, LoadLangString(6120) + u" (" + LoadLangString(455) + u")");
  SetDlgItemText(kSyncLabelId, LoadLangString(6121));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

BOOL CBBPacerSettingsCh::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange, and SetValue needs edit controls
  // that are already bound.
  CDialog::OnInitDialog();
  SetTexts();
  BaseEdit.SetValue(BaseFrequency);
  TargetEdit.SetValue(TargetBeat);
  SpeedEdit.SetValue(MinutesPerHz);
  SyncEdit.SetValue(SyncSeconds);
  return TRUE;
}

// Checks in field order and stops at the first failure. A member takes its number before the
// check, so after a false return it may hold a rejected value; callers must not use the members
// then.
bool CBBPacerSettingsCh::ValidateInput() {
  BaseFrequency = BaseEdit.GetValue();
  if (!bbeat::CheckBase(*this, BaseEdit, BaseFrequency)) return false;
  TargetBeat = TargetEdit.GetValue();
  if (!bbeat::CheckBeat(*this, TargetEdit, TargetBeat)) return false;
  MinutesPerHz = SpeedEdit.GetValue();
  if (!bbeat::CheckTime(*this, SpeedEdit, MinutesPerHz, kHighestMinutesPerHz)) return false;
  // The interval is kept in whole seconds and the fraction is cut off, not rounded: 12.9 becomes
  // 12 before the range check.
  SyncSeconds = static_cast<std::int32_t>(std::trunc(SyncEdit.GetValue()));
  return bbeat::CheckTime(*this, SyncEdit, SyncSeconds, kHighestSyncSeconds);
}

void CBBPacerSettingsCh::StopPreview() {
  Preview.Stop();
  SetDlgItemText(kPlayId, PlayText);
}

// One button both starts and stops, decided by whether the preview is playing. Starting needs all
// four fields to be valid, even the two the preview does not use, and the caption changes only
// once Play has succeeded.
void CBBPacerSettingsCh::OnPlayStop() {
  if (Preview.Playing()) {
    StopPreview();
    return;
  }
  if (!ValidateInput() || !Preview.Play(m_hWnd, BaseFrequency, TargetBeat)) return;
  SetDlgItemText(kPlayId, StopText);
}

void CBBPacerSettingsCh::OnOK() {
  // Stopped before the check, so the sound ends even when a bad value keeps the dialog open.
  StopPreview();
  if (!ValidateInput()) return;
  Owner->BaseFrequency = BaseFrequency;
  Owner->TargetFreq = TargetBeat;
  Owner->SpeedOfChange = MinutesPerHz;
  Owner->SyncPeriod = SyncSeconds;
  EndDialog(IDOK);
}

LRESULT CBBPacerSettingsCh::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, bbeat::kHelpTopic);
}

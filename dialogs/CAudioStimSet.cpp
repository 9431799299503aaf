#include "dialogs/CAudioStimSet.h"

#include "Common/RenderEngine/AudioProbes.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterAudioStimSetTemplate() {
  using namespace item_style;
  using S = CAudioStimSet;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 150;
  const TemplateItems add{dialog};
  add(S::kKindGroup, u"Button", kGroupBox, 7, 7, 110, 70);
  add(S::kWave, u"Button", kFirstRadio & ~WS_VISIBLE, 12, 18, 100, 10);
  add(S::kClicks, u"Button", kRadio, 12, 30, 100, 10);
  add(S::kContinuous, u"Button", kRadio, 12, 42, 100, 10);
  add(S::kBursts, u"Button", kRadio, 12, 54, 100, 10);
  add(S::kToneLabel, u"Static", kLabel, 125, 10, 90, 18);
  add(S::kTone, u"Edit", kEdit, 215, 10, 38, 12);
  add(S::kDurationLabel, u"Static", kLabel, 125, 32, 90, 18);
  add(S::kDuration, u"Edit", kEdit, 215, 32, 38, 12);
  add(S::kRepetitionLabel, u"Static", kLabel, 125, 54, 90, 18);
  add(S::kRepetition, u"Edit", kEdit, 215, 54, 38, 12);
  add(S::kHiddenList, u"ListBox", WS_BORDER, 7, 84, 10, 10);
  add(S::kPlay, u"Button", kButton, 7, 90, 52, 14);
  add(S::kStop, u"Button", kButton, 65, 90, 52, 14);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 140, 128, 52, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, 200, 128, 52, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CAudioStimSet, CDialog)
  ON_COMMAND_RANGE(CAudioStimSet::kWave, CAudioStimSet::kBursts, &CAudioStimSet::OnKind)
  ON_BN_CLICKED(CAudioStimSet::kPlay, &CAudioStimSet::OnPlay)
  ON_BN_CLICKED(CAudioStimSet::kStop, &CAudioStimSet::OnStop)
  ON_MESSAGE(WM_HELP, &CAudioStimSet::OnHelpRequest)
END_MESSAGE_MAP()

CAudioStimSet::CAudioStimSet(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterAudioStimSetTemplate(), true);
  (void)registered;
}

CAudioStimSet::~CAudioStimSet() { ReleaseOwnControl(); }

BOOL CAudioStimSet::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::pair<int, int> texts[] = {{kKindGroup, 1184}, {kWave, 1185},           {kClicks, 1186},
                                       {kContinuous, 1187}, {kBursts, 1188},        {kToneLabel, 1189},
                                       {kDurationLabel, 1191}, {kRepetitionLabel, 1190}, {kPlay, 1366},
                                       {kStop, 1367},       {IDOK, 1002},           {IDCANCEL, 1003}};
  SetWindowText(LoadLangString(1183));
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
  m_duration.SubclassDlgItem(kDuration, this);
  m_repetition.SubclassDlgItem(kRepetition, this);
  m_tone.SubclassDlgItem(kTone, this);
  // A wave file is no longer offered: a stored one opens as clicks.
  if (StimType == kWaveFile) StimType = kClickKind;
  SyncDevicePresent = false;
  if (StimulusControl == nullptr || StimulusControl->m_hWnd == nullptr) {
    m_ownControl = new CQZStimulux;
    m_ownControl->Create(u"", WS_CHILD, CRect(0, 0, 0, 0), this, kOwnControl);
    StimulusControl = m_ownControl;
  }
  m_duration.SetValue(Duration);
  m_tone.SetValue(ToneFrequency);
  m_repetition.SetValue(RepetitionFrequency);
  ShowKind();
  return TRUE;
}

void CAudioStimSet::ShowKind() {
  StopStimulus();
  CheckRadioButton(kWave, kBursts, kWave + StimType);
  ShowDlgItems(*this, {kToneLabel, kTone}, StimType != kClickKind);
  ShowDlgItems(*this, {kRepetitionLabel, kRepetition}, StimType != kContinuousTone);
}

void CAudioStimSet::OnKind(UINT id) {
  const int kind = static_cast<int>(id) - kWave;
  if (kind == StimType) return;
  ReadValues();
  StimType = kind;
  ShowKind();
}

void CAudioStimSet::ReadValues() {
  Duration = static_cast<float>(m_duration.GetValue());
  ToneFrequency = static_cast<float>(m_tone.GetValue());
  RepetitionFrequency = static_cast<float>(m_repetition.GetValue());
}

void CAudioStimSet::DropUnusedValues() {
  if (StimType == kClickKind) ToneFrequency = 0.0f;
  if (StimType == kContinuousTone) RepetitionFrequency = 0.0f;
}

bool CAudioStimSet::Refuse(int edit, int text, double limit) {
  CString message;
  message.Format(LoadLangString(text), limit);
  ::MessageBox(m_hWnd, message, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
  GotoDlgCtrl(GetDlgItem(edit));
  SendDlgItemMessage(edit, EM_SETSEL, 0, -1);
  return false;
}

bool CAudioStimSet::Validate() {
  const double durationLimit = DurationLimit - 0.5;
  if (!(Duration > 0.0 && Duration <= durationLimit)) return Refuse(kDuration, 1179, durationLimit);
  if (StimType > kClickKind && !(ToneFrequency > 0.0 && ToneFrequency <= kFrequencyLimit))
    return Refuse(kTone, 1180, kFrequencyLimit);
  if (StimType != kContinuousTone && !(RepetitionFrequency > 0.0 && RepetitionFrequency <= kFrequencyLimit))
    return Refuse(kRepetition, 1181, kFrequencyLimit);
  return true;
}

bool CAudioStimSet::FindSyncDevice(bool& asked) {
  for (;;) {
    if (IsUsbAudioCodecPresent()) {
      SyncDevicePresent = true;
      return true;
    }
    if (UseDefaultDevice && SyncDevicePresent) UseDefaultDevice = false;
    if (UseDefaultDevice) return true;
    asked = true;
    switch (::MessageBox(m_hWnd, LoadLangString(1192), g_strAppTitle, MB_CANCELTRYCONTINUE | MB_ICONWARNING)) {
      case IDTRYAGAIN: continue;
      case IDCONTINUE:
        SyncDevicePresent = false;
        UseDefaultDevice = true;
        return true;
      default: return false;
    }
  }
}

void CAudioStimSet::OnPlay() {
  bool asked = false;
  if (!FindSyncDevice(asked)) return;
  {
    const HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    StimulusControl->ReinitDirectSound(SyncDevicePresent);
    ::SetCursor(previous);
  }
  // After the question the sound output is new: the stimulus plays on the
  // next press.
  if (asked) return;
  ReadValues();
  DropUnusedValues();
  if (!Validate() || StimulusControl->m_hWnd == nullptr) return;
  StimulusControl->Stop();
  StimulusControl->PlayGeneratedSound(short(StimType), ToneFrequency, Duration * 1000.0f, RepetitionFrequency);
}

void CAudioStimSet::OnStop() { StopStimulus(); }

void CAudioStimSet::StopStimulus() {
  if (StimulusControl != nullptr && StimulusControl->m_hWnd != nullptr) StimulusControl->Stop();
}

void CAudioStimSet::ReleaseOwnControl() {
  if (m_ownControl == nullptr) return;
  if (m_ownControl->m_hWnd) m_ownControl->DestroyWindow();
  delete m_ownControl;
  if (StimulusControl == m_ownControl) StimulusControl = nullptr;
  m_ownControl = nullptr;
}

void CAudioStimSet::OnOK() {
  StopStimulus();
  ReadValues();
  WaveFile.Empty();
  DropUnusedValues();
  if (!Validate()) return;
  ReleaseOwnControl();
  EndDialog(IDOK);
}

void CAudioStimSet::OnCancel() {
  StopStimulus();
  ReleaseOwnControl();
  EndDialog(IDCANCEL);
}

LRESULT CAudioStimSet::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }

/*
 * Makes, edits, saves and deletes a text instrument while its screen is being designed, with Kind
 * deciding which steps apply. A command enters through WindowProc and goes to OnDesignCommand,
 * then to the designer's shared handlers, and last to the running program's class. Creation makes
 * the window in CreateKind before font and colours are applied to the text control. SourceID has
 * two meanings: a channel for the read-out and the label, but another instrument on the canvas for
 * the counters and the numeric child. Dependency checks, renaming and the dialogs follow that
 * split. The last chosen font is shared by all text instruments.
 */
#include "designer/design_time/CTextInstrument.h"

#include <algorithm>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Formatting.h"
#include "designer/CEditor.h"
#include "designer/CSelectParent.h"
#include "designer/PanelsmithTexts.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeCommands.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CCounterSettings.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CScreen.h"
#include "instruments/DefaultInstrumentFont.h"
#include "instruments/InputChannelChoice.h"
#include "mfc/CFontDialog.h"
#include "win32/UserCursor.h"

namespace design {

namespace {

constexpr int kPromptText = 437;
constexpr int kLabelText = 436;
// The label may show any channel's description.
constexpr int kAnyChannelKind = -1;
// Upper end of the target spin's range; it has to fit the 16-bit TargetValue.
constexpr std::int16_t kHighestCounterTarget = 10000;

// Any kind other than the two named ones gets the plain counter mode, so the caller checks
// IsCounter first.
int CounterModeOf(int kind) {
  return kind == ::CTextInstrument::kTargetCounter ? CCounterSettings::kTarget
         : kind == ::CTextInstrument::kTimeAbove   ? CCounterSettings::kTimeAbove
                                                   : CCounterSettings::kCounter;
}

}  // namespace

// The static is filled on the first call and handed out by reference, so ChooseRememberedFont can
// store a new choice through it.
LOGFONT& CTextInstrument::RememberedFont() {
  static LOGFONT font = DefaultInstrumentFont();
  return font;
}

// The count is read from the canvas on the spot, so call this after a prompt has been added or
// removed. A canvas that is no CEditor, or an editor whose tool bar has no window yet, is left
// alone.
void CTextInstrument::UpdatePromptButton(CScreen& canvas) {
  auto* editor = dynamic_cast<CEditor*>(&canvas);
  if (!editor || !editor->InstrumentToolBar().m_hWnd) return;
  editor->InstrumentToolBar().GetToolBarCtrl().EnableButton(
      kPromptButton, canvas.CountInstrumentsOfType(kPrompt) < kMostPrompts);
}

LRESULT CTextInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A zero lParam marks a menu or accelerator command; notifications from child controls carry
  // their window handle there and pass on.
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && OnDesignCommand(LOWORD(wParam))) return 0;
  if (message == WM_CONTEXTMENU && IsDesignMode()) {
    // As in the running program, the menu opens at the pointer rather than
    // at the point the request names.
    POINT pointer{};
    ::GetCursorPos(&pointer);
    DesignTimeMenu::Open(*this, Offer(), MenuPointFor(pointer));
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CTextInstrument::WindowProc(message, wParam, lParam);
}

// True ends the handling of the command; false lets the shared handlers and then the base class
// have it.
bool CTextInstrument::OnDesignCommand(UINT command) {
  if (command >= kDesignAlignLeft && command <= kDesignAlignRight) {
    // The three alignment commands are consecutive, so the offset is the alignment: 6012 - 6011 =
    // 1, centre.
    SetAlignment(static_cast<int>(command - kDesignAlignLeft));
    return true;
  }
  switch (command) {
    case kDesignSettings: OnDesignSettings(); return true;
    case kDesignSetChannels: SetChannels(); return true;
    case kDesignFont: EditFont(); return true;
    case kDesignTransparent: ToggleTransparent(); return true;
    case kDesignSetText:
      StartLabelEdit();
      return true;
    case kDesignSound:
      // The counters' sound is the shared class's.
      if (Kind != kNumericChild) return false;
      RefreshFromParent();
      return true;
    default: return false;
  }
}

// Only prompts are limited: with two on the canvas, 2 < 2 is false and no copy is offered.
bool CTextInstrument::IsDuplicable() const {
  return Kind != kPrompt || m_screen->CountInstrumentsOfType(kPrompt) < kMostPrompts;
}

// The template branch has to mark the screen modified itself; SelectParent and ChooseInputs do so
// on their own once something is chosen.
bool CTextInstrument::SetChannels() {
  if (Kind == kNumericChild) return SelectParent(false);
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    if (!m_screen->ShowComputations(DesignTimeCommands::kValueKind, m_controlId, DesignTimeCommands::kFirstInputGroup,
                                    true, true, false, -1))
      return false;
    MarkModified();
    return true;
  }
  InstrumentBusy busy(*this);
  return ChooseInputs();
}

// Takes a snapshot of the parent's colour and value, so it is called again whenever either should
// be shown afresh. Without a parent the child keeps its present look.
void CTextInstrument::RefreshFromParent() {
  if (!ParentInstrument) return;
  TextColor = static_cast<COLORREF>(ParentInstrument->GetFeedbackColor());
  ShowColors();
  const float value = ParentInstrument->m_currentValue;
  CString shown;
  // A value above the threshold counts as no data and leaves the text empty; otherwise two
  // decimals are shown, 1.5 as 1.50.
  if (value <= acq::kNoDataThreshold) shown.Format(u"%.2f", static_cast<double>(value));
  SetText(shown, false);
}

// Only the numeric read-out goes on to template conversion, and the result of that conversion then
// becomes the result of the load. The prompt button is updated here because a loaded prompt counts
// towards the limit too.
int CTextInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CTextInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  if (Kind == kPrompt) UpdatePromptButton(*m_screen);
  if (Kind != kNumeric) return kLoaded;
  const int converted = DesignTimeInput::ConvertForTemplate(*this, SourceID, SourceName);
  if (converted == kLoaded && m_hWnd) ShowPlaceholder();
  return converted;
}

// A failed or cancelled CreateKind is returned before any styling. The final ShowColors is needed
// even for the numeric child, which has already shown its parent's colour, because the background
// is set only afterwards.
int CTextInstrument::CreateAtDesignTime() {
  const int made = CreateKind();
  if (made != kLoaded) return made;
  Font = RememberedFont();
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  // Text in the background's own colour could not be read, so it changes to a contrasting one;
  // this also covers a child whose parent's colour matches the canvas default.
  if (TextColor == m_backgroundColor) TextColor = ContrastColor(m_backgroundColor);
  if (TextControl.m_hWnd) TextControl.SetLogFont(&Font);
  ShowColors();
  return kLoaded;
}

// Without a text control the colours simply stay in the members; creation calls this again once
// the window is there.
void CTextInstrument::ShowColors() {
  if (!TextControl.m_hWnd) return;
  TextControl.SetBkColor(m_backgroundColor);
  TextControl.SetTextColor(TextColor);
}

// The order of window and dialog depends on the kind: counters get their window first, while the
// read-out and the child are asked for their source first and leave no window behind when
// cancelled.
int CTextInstrument::CreateKind() {
  switch (Kind) {
    case kPrompt:
      if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
      SetText(PanelsmithText(kPromptText), false);
      UpdatePromptButton(*m_screen);
      return kLoaded;
    case kLabel:
      if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
      SetText(PanelsmithText(kLabelText), false);
      return kLoaded;
    case kNumeric:
      return CreateNumeric();
    case kCounter:
    case kTargetCounter:
    case kTimeAbove:
      if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
      // The window is made first, yet a cancelled setting-up gives it up.
      if (!EditCounterSettings()) return kCreateCancelled;
      if (Kind == kTimeAbove) {
        Count = 0;
        SetText(u"0.0 %", false);
        return kLoaded;
      }
      // EditCounterSettings only stores the name, so it is put on the face here.
      ShowCounterName();
      if (Kind == kTargetCounter) {
        if (TargetSpin.m_hWnd) {
          // The range goes in before the position, because an up-down control limits a position to
          // the range it has at that moment.
          TargetSpin.SetRange(1, kHighestCounterTarget);
          TargetSpin.SetPos(TargetValue);
        }
        m_audioFeedback = FALSE;
        Count = 0;
      }
      return kLoaded;
    case kNumericChild:
      // Passing true keeps SelectParent from refreshing a child that has no window yet;
      // RefreshFromParent follows once it is made.
      if (!SelectParent(true)) return kCreateCancelled;
      if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
      RefreshFromParent();
      return kLoaded;
    default:
      return kCreateCancelled;
  }
}

int CTextInstrument::CreateNumeric() {
  // ChooseInputs is handed over as the ordinary way to pick a channel. It skips the placeholder
  // while there is no window, which is why the placeholder is shown after Create below.
  const int input = DesignTimeInput::ChooseNewInput(
      *this, DesignTimeCommands::kValueKind, [this] { return ChooseInputs(); }, SourceID, SourceName);
  if (input != kLoaded) return input;
  // The read-out is known by its channel: none of its rows keeps a name,
  // so it takes none that a reopened screen would not show.
  m_name.Empty();
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  ShowPlaceholder();
  return kLoaded;
}

// The dialog works on a local choice, so a cancel leaves the members and the modified state
// untouched.
bool CTextInstrument::ChooseInputs() {
  if (Kind != kNumeric && Kind != kLabel) return false;
  InputChannelChoice choice = DesignTimeInput::PresetChoice(*this, SourceID, UseArrayItem, AlgorithmID, ArrayItem);
  if (Kind == kLabel) choice.kind = kAnyChannelKind;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  MarkModified();
  SourceID = choice.channel;
  SourceName = choice.description;
  UseArrayItem = choice.arrayItem;
  // Without an array item the algorithm returns to 0 and the item to -1, so nothing of an earlier
  // array channel lingers.
  AlgorithmID = static_cast<std::uint8_t>(choice.arrayItem ? choice.algorithm : 0);
  ArrayItem = choice.arrayItem ? choice.item : -1;
  // Has to follow the assignments above, since it looks up the new channel and algorithm, and come
  // before the label text, which reads ElementAlgorithm.
  const DesignTimeInput::ArrayItems items = DesignTimeInput::ItemsOf(*m_screen, SourceID, AlgorithmID);
  ElementAlgorithm = items.effectiveAlgorithm;
  ItemsPerSample = items.count;
  if (Kind == kNumeric && m_hWnd) ShowPlaceholder();
  if (Kind == kLabel) SetText(LabelTextOfChannel(), false);
  return true;
}

// Channels below 101, and choices without an array item, show the plain description. Channel 100
// gives its SourceName alone, while channel 101 with an item gives the SourceName, a comma and the
// item's name.
CString CTextInstrument::LabelTextOfChannel() const {
  constexpr int kFirstVirtualChannel = 101;
  if (SourceID < kFirstVirtualChannel || !UseArrayItem) return SourceName;
  // A zero ElementAlgorithm means no effective algorithm was found, so the chosen one names the
  // item.
  const int algorithm = ElementAlgorithm != 0 ? ElementAlgorithm : AlgorithmID;
  return SourceName + u", " +
         GetArrayItemName(static_cast<std::uint8_t>(algorithm), ArrayItem, false, SourceID,
                          m_screen->GetChannelSetName());
}

void CTextInstrument::ShowPlaceholder() {
  CString shown;
  // Precision sets the number of decimals: 2 gives 0.00 and 0 gives 0.
  shown.Format(u"%.*f", static_cast<int>(Precision), 0.0);
  SetText(shown, false);
}

// For the read-out and the label SourceID is a channel, so a channel number that happens to equal
// controlId is no dependency. A counter depends on its reset instrument as well as on its source.
bool CTextInstrument::IsIndependentOf(int controlId) {
  if (IsCounter()) return SourceID != controlId && ResetID != controlId;
  if (Kind == kNumericChild) return SourceID != controlId;
  return true;
}

// Both tests run for a counter, as one instrument may be its source and its reset at once. Other
// kinds are passed over because their SourceName describes a channel.
void CTextInstrument::OnSourceRenamed(int controlId, const CString& name) {
  if (!IsCounter() && Kind != kNumericChild) return;
  if (SourceID == controlId) SourceName = name;
  if (IsCounter() && ResetID == controlId) ResetName = name;
}

bool CTextInstrument::DeleteAtDesignTime() {
  // A label whose text is being typed stays.
  if (Kind == kLabel && TextControl.Editing) return true;
  // A deleted instrument is gone with its members: what the prompt button
  // needs is taken first.
  const bool prompt = Kind == kPrompt;
  CScreen& canvas = *m_screen;
  const bool deleted = ::CTextInstrument::DeleteAtDesignTime();
  // The instrument has left the canvas's list when it went.
  if (deleted && prompt) UpdatePromptButton(canvas);
  return deleted;
}

// The shared row goes first, then the row in the table of the kind; an unknown kind loses only the
// shared one. The kinds here have to match those in SaveToDatabase, or rows would be left behind.
void CTextInstrument::DeleteOwnRows(CADODatabase& screen) {
  const char16_t* second = nullptr;
  switch (Kind) {
    case kPrompt: second = u"Prompt"; break;
    case kLabel: second = u"Label"; break;
    case kNumeric: second = u"Numeric"; break;
    case kCounter: second = u"Counter"; break;
    case kTargetCounter: second = u"TargetCounter"; break;
    case kTimeAbove: second = u"TimeAboveCounter"; break;
    case kNumericChild: second = u"NumericChild"; break;
    default: break;
  }
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"TextInstr"});
  if (second) DesignTimeInput::DeleteRowsOf(screen, m_controlId, {second});
}

// The record type selects the WriteRow that fills the row, so one helper serves the shared table
// and the tables of the kinds.
template <class Record>
void CTextInstrument::SaveRow() {
  DesignTimeSave::Row<Record>(*this, [this](Record& row) { WriteRow(row); });
}

bool CTextInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    SaveRow<CRecTextInstr>();
    switch (Kind) {
      // A prompt gets a row in its table but adds no fields of its own to it.
      case kPrompt: DesignTimeSave::Row<CRecPromptInfo>(*this, [](CRecPromptInfo&) {}); break;
      case kLabel: SaveRow<CRecLabelInfo>(); break;
      case kNumeric: SaveRow<CRecNumericInfo>(); break;
      case kNumericChild: SaveRow<CRecNumericChild>(); break;
      case kCounter: SaveRow<CRecCounter>(); break;
      case kTargetCounter: SaveRow<CRecTargetCounter>(); break;
      case kTimeAbove: SaveRow<CRecTimeAboveCounter>(); break;
      default: break;
    }
  });
}

// Members are copied into the dialog and back only after OK. It does not mark the screen modified;
// OnDesignSettings does that for an existing counter.
bool CTextInstrument::EditCounterSettings() {
  if (!IsCounter()) return false;
  InstrumentBusy busy(*this);
  ScreenSettingsCanvas canvas(*m_screen);
  CCounterSettings dialog(CounterModeOf(Kind), this, &canvas);
  dialog.m_counterName = CounterName;
  dialog.m_inputName = SourceName;
  dialog.m_inputId = SourceID;
  dialog.m_resetName = ResetName;
  dialog.m_resetId = ResetID;
  dialog.m_inversedReset = InversedReset;
  dialog.m_targetValue = static_cast<std::uint32_t>(TargetValue);
  dialog.m_showTarget = ShowTarget;
  if (dialog.DoModal() != IDOK) return false;
  // A time-above counter keeps its names; for the other two the instrument's name follows the
  // counter's.
  if (Kind != kTimeAbove) CounterName = m_name = dialog.m_counterName;
  SourceID = dialog.m_inputId;
  SourceName = dialog.m_inputName;
  ResetID = dialog.m_resetId;
  ResetName = dialog.m_resetName;
  InversedReset = dialog.m_inversedReset;
  if (Kind == kTargetCounter) {
    TargetValue = static_cast<std::int16_t>(dialog.m_targetValue);
    ShowTarget = dialog.m_showTarget;
    LayOut();  // the target controls show or hide at once
  }
  return true;
}

bool CTextInstrument::SelectParent(bool initial) {
  InstrumentBusy busy(*this);
  ScreenSettingsCanvas canvas(*m_screen);
  CSelectParent dialog(this, &canvas);
  dialog.m_parentId = SourceID;
  if (dialog.DoModal() != IDOK) return false;
  SourceID = dialog.m_parentId;
  SourceName = dialog.m_parentText;
  // The pointer has to be looked up again whenever SourceID changes, because RefreshFromParent
  // reads the pointer and not the id.
  ParentInstrument = m_screen->FindInstrument(-1, SourceID, true);
  MarkModified();
  if (!initial && m_hWnd) RefreshFromParent();
  return true;
}

void CTextInstrument::ShowCounterName() { SetText(CounterName, false); }

// Labels, prompts and numeric children have no settings here, so the command does nothing for
// them.
void CTextInstrument::OnDesignSettings() {
  if (Kind == kNumeric) {
    EditPrecision();
    return;
  }
  if (!IsCounter()) return;
  // The result is not needed: after Cancel the members are unchanged, and the lines below show the
  // same name and target again.
  EditCounterSettings();
  if (Kind != kTimeAbove) ShowCounterName();
  if (Kind == kTargetCounter && TargetSpin.m_hWnd) TargetSpin.SetPos(TargetValue);
  // Marked also after Cancel, as the counters always were.
  MarkModified();
}

void CTextInstrument::EditPrecision() {
  InstrumentBusy busy(*this);
  CDampingSettings dialog(this);
  dialog.Precision = Precision;
  if (dialog.DoModal() != IDOK) return;
  const bool changed = dialog.Precision != Precision;
  Precision = dialog.Precision;
  // Only a different precision changes the text, but OK marks the screen modified either way.
  if (changed && m_hWnd) ShowPlaceholder();
  MarkModified();
}

void CTextInstrument::SetAlignment(int align) {
  Align = align;
  if (TextControl.m_hWnd) {
    const DWORD alignment = align == 1 ? ES_CENTER : align == 2 ? ES_RIGHT : ES_LEFT;
    // ES_LEFT is zero, so left alignment comes from clearing the other two bits. The control is
    // repainted explicitly because a style change alone does not redraw it.
    TextControl.ModifyStyle(ES_CENTER | ES_RIGHT, alignment);
    TextControl.Invalidate();
  }
  MarkModified();
}

void CTextInstrument::ToggleTransparent() {
  // Kept strictly at 0 or 1, since the menu's check mark compares it with 1.
  Transparent = Transparent ? 0 : 1;
  if (m_hWnd) ApplyTransparency();
  MarkModified();
}

bool CTextInstrument::ChooseRememberedFont(CWnd* owner, LOGFONT& font) {
  // The dialog starts from a copy, so Cancel leaves both the caller's font and the remembered one
  // as they were.
  LOGFONT start = font.lfFaceName[0] ? font : RememberedFont();
  CFontDialog dialog(&start, CF_SCREENFONTS, nullptr, owner);
  if (dialog.DoModal() != IDOK) return false;
  dialog.GetCurrentFont(&font);
  // Any non-zero italic flag is stored as 1, for example 255.
  font.lfItalic = font.lfItalic ? 1 : 0;
  RememberedFont() = font;
  return true;
}

void CTextInstrument::EditFont() {
  InstrumentBusy busy(*this);
  if (!ChooseRememberedFont(this, Font)) return;
  if (TextControl.m_hWnd) TextControl.SetLogFont(&Font);
  MarkModified();
}

}  // namespace design

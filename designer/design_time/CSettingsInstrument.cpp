/*
 * Lets the settings text, which shows a channel's settings or a general constant, be made,
 * converted, edited and saved on the canvas. SettingsType, ChannelNumber and Description are the
 * state its methods share, and ShowDesignText brings the text into line after they change. In
 * conversion mode 1 the setting is held as a connection of the control's group and the text names
 * its kind; otherwise it is a chosen channel whose values are shown. Choosing takes two steps, the
 * kind and then its source, so callers remember the old kind and put it back when the second step
 * is cancelled.
 */
#include "designer/design_time/CSettingsInstrument.h"

#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CEditor.h"
#include "designer/CSelectComputationType.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/CTextInstrument.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"
#include "instruments/InstrumentRows.h"

namespace design {

namespace {

// The connection written for a constant, the computations offered and the connections resolved all
// use this group, so they must keep the same number.
constexpr int kSettingsGroup = 1;
constexpr int kConstantOption = 3;
constexpr int kNoSettingsChannelText = 160;
constexpr int kConstantRemovedText = 462;
constexpr int kRecordMissingText = 6105;
constexpr int kSettingsBecomingTemplate = 1;
constexpr int kSettingsTemplateApplied = 2;
// Numbers from here on are general constants: TurnIntoConnection treats 501 as a constant and 500
// as a computed channel.
constexpr int kFirstGeneralConstant = 501;
// The names of the kinds, shown while a screen is converted.
constexpr int kKindCaptions[] = {667, 668, 876, 141, 6275};

}  // namespace

// The result is the kind handed to both the channel choice and the computations dialog. The
// general constant has no case of its own and gets 27 through the default, as would an unknown
// type.
int CSettingsInstrument::ChannelKindOf(int settingsType) {
  switch (settingsType) {
    case kCutoffs: return 20;
    case kConstant: return 21;
    case kBandEdges: return 22;
    case kLimits: return 24;
    default: return 27;
  }
}

// The instrument's own commands are handled before Intercept, so its versions of choosing and
// showing the connection win over the shared ones. Menu commands have a zero lParam; a nonzero one
// is a child control's handle, with the notification code in the high word of wParam.
LRESULT CSettingsInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && LOWORD(wParam) == kShowDescription) {
    OnShowDescription();
    return 0;
  }
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && LOWORD(wParam) == kHideDescription) {
    OnHideDescription();
    return 0;
  }
  // What is typed into the text is part of the screen, as any other edit.
  if (message == WM_COMMAND && lParam != 0 && IsDesignMode() && HIWORD(wParam) == EN_UPDATE) {
    MarkModified();
    return 0;
  }
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && LOWORD(wParam) == kDesignFont) {
    EditFont();
    return 0;
  }
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && LOWORD(wParam) == DesignTimeMenu::kSetChannels) {
    ReselectSetting();
    return 0;
  }
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode() && LOWORD(wParam) == DesignTimeMenu::kShowConnected) {
    ShowConnection();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CSettingsInstrument::WindowProc(message, wParam, lParam);
}

// The cast gives null when the screen is not an editor, and the shared class then names the file.
// OpenGeneralConstants and TellSettingsUnavailable both ask here, so they look at the same file.
CString CSettingsInstrument::GeneralConstantsFile() const {
  auto* editor = dynamic_cast<CEditor*>(m_screen);
  return editor ? editor->ChannelSetPath() : ::CSettingsInstrument::GeneralConstantsFile();
}

bool CSettingsInstrument::OpenGeneralConstants(CADODatabase& database) const {
  return database.Open(GeneralConstantsFile());
}

// Nothing changes on Cancel. On OK the filter kind is kept for cutoffs only; the other types set
// it to 4. The new type takes effect at once, so a caller with a further step must save the old
// one beforehand.
bool CSettingsInstrument::ChooseSettingsType() {
  InstrumentBusy busy(*this);
  CSelectComputationType dialog(GetDialogOwner());
  dialog.m_computationType = SettingsType;
  if (dialog.DoModal() != IDOK) return false;
  SettingsType = dialog.m_computationType;
  FilterKind = SettingsType == kCutoffs ? FilterKind : 4;
  return true;
}

// The group's rows are deleted before the insert, so choosing again replaces the connection
// instead of adding a second one. Control 12 ends with the single row (12, 1, 0, 3).
void CSettingsInstrument::WriteConstantConnection() {
  CADODatabase& screen = m_screen->ScreenDatabase();
  CString sql;
  sql.Format(u"DELETE FROM InputConnections WHERE ControlID = %d AND GroupNumber = %d", m_controlId, kSettingsGroup);
  screen.Execute(sql);
  sql.Format(u"INSERT INTO InputConnections (ControlID, GroupNumber, AlgorithmID, ConnectionOption) "
             u"VALUES (%d, %d, 0, %d)",
             m_controlId, kSettingsGroup, kConstantOption);
  screen.Execute(sql);
}

// The kind is asked for only outside conversion mode 1. A cancelled channel choice puts the old
// type back, since ChooseSettingsType may already have replaced it.
bool CSettingsInstrument::ChooseInputs() {
  const int oldType = SettingsType;
  if (ConversionMode != 1 && !ChooseSettingsType()) return false;
  InputChannelChoice choice;
  choice.kind = ChannelKindOf(SettingsType);
  choice.channel = ChannelNumber;
  if (ConversionMode == 1 && m_screen->GetTemplateState() == kSettingsTemplateApplied) {
    choice.controlId = m_controlId;
    choice.group = kSettingsGroup;
  }
  if (!m_screen->ChooseInputChannel(*this, choice)) {
    SettingsType = oldType;
    return false;
  }
  ChannelNumber = choice.channel;
  Description = choice.description;
  // An accepted choice without a channel still answers true, but neither refreshes the text nor
  // marks the screen; CreateAtDesignTime turns it into a cancelled creation.
  if (ChannelNumber == 0) return true;
  // While the instrument is being made there is no window yet; CreateAtDesignTime shows the text
  // itself once there is one.
  if (m_hWnd) ShowDesignText();
  MarkModified();
  return true;
}

void CSettingsInstrument::ShowDesignText() {
  if (!ValueText.m_hWnd) return;
  if (ConversionMode == 1) {
    // The type is used as an index into the captions, so it is checked first; a type outside the
    // range gives an empty text.
    const bool known = SettingsType >= kCutoffs && SettingsType <= kGeneralConstant;
    ValueText.SetText(known ? PanelsmithText(kKindCaptions[SettingsType]) : CString(), true);
    return;
  }
  ShowChannelValues();
}

// Channel 100 shows nothing and 101 shows its setting. The test also keeps out channel 0, an
// instrument with no channel.
void CSettingsInstrument::ShowChannelValues() {
  constexpr int kLastPhysicalChannel = 100;
  if (ValueText.m_hWnd && ChannelNumber > kLastPhysicalChannel) ShowSetting();
}

void CSettingsInstrument::ShowGeneralConstant() {
  float value = 0.0f;
  // Zero means the constant was found and value filled in; with another answer the text stays as
  // it is.
  if (CheckGeneralConstant(&value) == 0) SetValues(value, 0.0f);
}

int CSettingsInstrument::CreateAtDesignTime() {
  if (ConversionMode == 1) {
    ChannelNumber = 0;
    Description.Empty();
    const int oldType = SettingsType;
    if (!ChooseSettingsType()) return kCreateCancelled;
    // A general constant has no computations to choose from, so its connection is written straight
    // away; the other types open the dialog, and cancelling it restores the type.
    if (SettingsType == kGeneralConstant) {
      WriteConstantConnection();
    } else if (!ShowComputations()) {
      SettingsType = oldType;
      return kCreateCancelled;
    }
  } else {
    if (!ChooseInputs()) return kCreateCancelled;
    if (ChannelNumber == 0) {
      m_screen->MessageBox(PanelsmithText(kNoSettingsChannelText), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return kCreateCancelled;
    }
  }
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_font = CTextInstrument::RememberedFont();
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  // Text in the background's own colour could not be read, so it gets the contrast colour.
  if (ForeColor == m_backgroundColor) ForeColor = ContrastColor(m_backgroundColor);
  ValueText.SetLogFont(&m_font);
  ApplyColors();
  ShowDesignText();
  return kLoaded;
}

int CSettingsInstrument::LoadFromDatabase(int controlId) {
  CString stored;
  {
    // The name is read before the shared load, which may replace Description with the one in the
    // set; the later comparison needs the old one. The braces end this recordset before the shared
    // load begins.
    CRecSettingsInstr row(&m_screen->ScreenDatabase());
    if (OpenInstrumentRow(row, controlId) == kLoaded) {
      stored = row.ChannelDescription;
      m_font = RowFont(row);
    }
  }
  const int result = ::CSettingsInstrument::LoadFromDatabase(controlId);
  if (result != kLoaded) return result;
  // Conversion leaves here, so a row is brought into line with its constant only on an ordinary
  // load. With "Gain" stored and "Gain 2" in the set, the names differ and the row is rewritten.
  if (ConversionMode == 1) return ConvertForTemplate();
  if (SettingsType == kGeneralConstant && (stored != Description || ChannelNumber == 0))
    FollowGeneralConstant(controlId);
  return result;
}

// The shared load took the constant's name from the set, or cleared a
// constant the set lost: the row follows.
void CSettingsInstrument::FollowGeneralConstant(int controlId) {
  CRecSettingsInstr row(&m_screen->ScreenDatabase());
  if (OpenInstrumentRow(row, controlId, false) == kLoaded) {
    row.Edit();
    row.ChannelDescription = Description;
    row.ChannelNumber = static_cast<short>(ChannelNumber);
    row.Update();
  }
  // The screen is marked even if the row could not be opened, since the members already differ
  // from what was stored.
  MarkModified();
}

int CSettingsInstrument::ConvertForTemplate() {
  const int state = m_screen->GetTemplateState();
  if (state == kSettingsBecomingTemplate && !TurnIntoConnection()) return kLoadMissingRow;
  if (state == kSettingsTemplateApplied && TakeTemplateSetting()) MarkModified();
  // The order matters: ShowDesignText puts in the caption of the kind, and for an applied template
  // the values then replace it. If no channel was found the caption stays.
  ShowDesignText();
  // A template applied to a set has the set's settings to show.
  if (state == kSettingsTemplateApplied) ShowChannelValues();
  return kLoaded;
}

// A general constant is a connection of its own option; a channel, the
// computation it shows when the set knows it.
bool CSettingsInstrument::TurnIntoConnection() {
  // The channel number selects the branch and is passed to the conversion, so it is cleared only
  // after the connection is written. A database error skips the clearing, and ConvertForTemplate
  // reports it as a missing row.
  try {
    if (ChannelNumber >= kFirstGeneralConstant)
      WriteConstantConnection();
    else
      DesignTimeInput::ConvertComputationForTemplate(*this, ChannelNumber, Description);
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
  ChannelNumber = 0;
  Description.Empty();
  return true;
}

// True means a setting was taken, and ConvertForTemplate then marks the screen as modified.
bool CSettingsInstrument::TakeTemplateSetting() {
  if (SettingsType == kGeneralConstant) return TakeOnlyGeneralConstant();
  return m_screen->ResolveInputConnections(m_controlId, kSettingsGroup, ChannelNumber, Description);
}

// A template's constant stands for the set's general constant when the set
// has exactly one.
bool CSettingsInstrument::TakeOnlyGeneralConstant() {
  // The set is declared before the row, so the recordset is destroyed before the database it reads
  // from.
  CADODatabase set;
  if (!OpenGeneralConstants(set)) return false;
  CRecGeneralConstant row(&set);
  try {
    if (!row.Open(CADORecordset::openQuery, u"SELECT * FROM GeneralConstants", true) || row.IsEOF()) return false;
    // Number and name are copied before MoveNext leaves the record. A second record means the
    // choice is not clear: a set with only 503 gives 503, one with 501 and 502 gives none. A
    // constant already held answers false too, so the screen is not marked for nothing.
    const int number = row.ConstantNumber;
    const CString name = row.Description;
    row.MoveNext();
    if (!row.IsEOF() || (number == ChannelNumber && name == Description)) return false;
    ChannelNumber = number;
    Description = name;
    return true;
  } catch (CADOException* error) {
    error->Delete();
    return false;
  }
}

// The kind comes from the current SettingsType, so a new type must be set before this is called.
bool CSettingsInstrument::ShowComputations() {
  return m_screen->ShowComputations(ChannelKindOf(SettingsType), m_controlId, kSettingsGroup, false, true, false, -1);
}

void CSettingsInstrument::ReselectSetting() {
  if (DesignTimeMenu::InTemplateEditing(*this)) {
    ReselectComputations();
    return;
  }
  InstrumentBusy busy(*this);
  // The result can be ignored: ChooseInputs restores the type on Cancel and marks the screen
  // itself when a channel is taken.
  ChooseInputs();
}

// The kind changes what the template's group stands for: its connections
// are chosen again, a general constant's written at once.
void CSettingsInstrument::ReselectComputations() {
  const int oldType = SettingsType;
  if (!ChooseSettingsType()) return;
  if (SettingsType == kGeneralConstant) {
    WriteConstantConnection();
  } else if (!ShowComputations()) {
    SettingsType = oldType;
    return;
  }
  MarkModified();
  ShowDesignText();
}

// Outside template editing the channel's text is shown. Inside it the computations dialog opens
// instead, except for a general constant, which has none, so nothing appears.
void CSettingsInstrument::ShowConnection() {
  if (!DesignTimeMenu::InTemplateEditing(*this)) {
    ShowConnectedChannels(ChannelConnectionText(ChannelNumber, Description, 0, -1), 0);
    return;
  }
  InstrumentBusy busy(*this);
  if (SettingsType != kGeneralConstant) ShowComputations();
}

bool CSettingsInstrument::KeepMissingConstant() {
  CString text;
  // The message names the constant by Description, which must therefore still hold the lost
  // constant's name when this is called.
  text.Format(PanelsmithText(kConstantRemovedText), Description.GetString());
  m_screen->MessageBox(text, PanelsmithText(panelsmith::kChannelSetChangedText), MB_OK | MB_ICONINFORMATION);
  return true;
}

void CSettingsInstrument::TellSettingsUnavailable(bool constant) {
  // Silent unless a general constant is meant, the screen names a channel set and the constants
  // file exists; the message is about a missing record, not a missing file.
  if (!constant || m_screen->GetChannelSetName().IsEmpty() || !FileExists(GeneralConstantsFile())) return;
  m_screen->MessageBox(PanelsmithText(kRecordMissingText), g_strAppTitle, MB_OK | MB_ICONWARNING);
}

void CSettingsInstrument::EditFont() {
  InstrumentBusy busy(*this);
  if (!CTextInstrument::ChooseRememberedFont(this, m_font)) return;
  // Without a text window the chosen font is still kept in m_font, from which WriteRow stores it.
  if (ValueText.m_hWnd) ValueText.SetLogFont(&m_font);
  MarkModified();
}

void CSettingsInstrument::OnShowDescription() { SwitchDescription(FALSE); }

void CSettingsInstrument::OnHideDescription() { SwitchDescription(TRUE); }

void CSettingsInstrument::SwitchDescription(BOOL hidden) {
  // Both sides are compared as truth values because a BOOL may hold any nonzero number: 2 and TRUE
  // count as the same state. Repeating a command thus neither redraws nor marks the screen.
  if ((HideDescription != FALSE) == (hidden != FALSE)) return;
  HideDescription = hidden;
  ShowDesignText();
  MarkModified();
}

// Type and channel number are narrowed to short, so they must stay within 32767. The font goes out
// through SetRowFont, the counterpart of the RowFont call in LoadFromDatabase.
void CSettingsInstrument::WriteRow(CRecSettingsInstr& row) {
  row.SettingsType = static_cast<short>(SettingsType);
  row.ChannelNumber = static_cast<short>(ChannelNumber);
  row.ChannelDescription = Description;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ForeColor = static_cast<int>(ForeColor);
  row.HideDescription = HideDescription != FALSE;
  SetRowFont(row, m_font);
}

bool CSettingsInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::RecordedRow<CRecSettingsInstr>(*this, [this](CRecSettingsInstr& row) { WriteRow(row); });
  });
}

void CSettingsInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"SettingsInstr"});
}

}  // namespace design

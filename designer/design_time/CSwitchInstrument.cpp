/*
 * The switch's source is a pair: m_fromChannel tells whether m_instrumentId is a data channel or
 * another instrument's control id. In template work the connection dialog fills it, followed by
 * the computations when a channel is chosen; otherwise the switch settings fill it together with
 * the number and the normal position. Both dialogs change the members only after OK. SwitchCount
 * sets the range for every choice of a number, and loading uses it to drop a stored switch that
 * lies beyond it.
 */
#include "designer/design_time/CSwitchInstrument.h"

#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/CEditor.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "designer/settings/CSwitchSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InputChannelChoice.h"

namespace design {

namespace {

// The channel choice and the computations are both asked for this kind, so the two stay in step.
constexpr int kSwitchBooleanChannelKind = 1;
constexpr int kSwitchComputationGroup = 1;
// The connection dialog's choices in the switch's layout.
constexpr int kChannelChoice = CAnimationLink::kCounter;
constexpr int kOutputChoice = CAnimationLink::kBooleanOutput;

}  // namespace

LRESULT CSwitchInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool command = message == WM_COMMAND && lParam == 0 && IsDesignMode();
  if (command && LOWORD(wParam) == kDesignSettings) {
    if (EditSwitchSettings(NumberChangeAllowed())) MarkModified();
    return 0;
  }
  // The two connection commands are answered with 0 even outside template editing: they do nothing
  // then, and neither the common menu handling nor the shared class sees them.
  if (command && LOWORD(wParam) == DesignTimeMenu::kSetChannels) {
    if (DesignTimeMenu::InTemplateEditing(*this)) ReselectConnection();
    return 0;
  }
  if (command && LOWORD(wParam) == DesignTimeMenu::kShowConnected) {
    if (DesignTimeMenu::InTemplateEditing(*this)) ShowConnection();
    return 0;
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CSwitchInstrument::WindowProc(message, wParam, lParam);
}

// The list is built anew on each call, so the connection items come and go with template editing.
DesignOffer CSwitchInstrument::Offer() {
  DesignOffer offer;
  offer.menu = DesignOffer::kInvisibleMenu;
  offer.keyboardAnchor = kPictureId;
  offer.ownItems = {{DesignTimeMenu::kSettings, 177}, {}};
  if (DesignTimeMenu::InTemplateEditing(*this))
    offer.ownItems.insert(offer.ownItems.end(),
                          {{DesignTimeMenu::kSetChannels, 332}, {DesignTimeMenu::kShowConnected, 336}, {}});
  offer.ownItems.push_back({DesignTimeMenu::kDelete, 159});
  return offer;
}

bool CSwitchInstrument::ShowComputations() {
  return m_screen->ShowComputations(kSwitchBooleanChannelKind, m_controlId, kSwitchComputationGroup, false, true, false, -1);
}

void CSwitchInstrument::ReselectConnection() {
  // The order of the conditions matters: the computations open only after OK and only for a
  // channel source. For an instrument's output, EditConnection has already marked the change
  // itself.
  if (EditConnection(true) && m_fromChannel && ShowComputations()) MarkModified();
}

void CSwitchInstrument::ShowConnection() {
  if (m_fromChannel)
    ShowComputations();
  else
    EditConnection(false);
}

int CSwitchInstrument::SwitchCount() const {
  // A set whose information names no encoders says nothing about them:
  // counted as no set. A count of 0 would leave no number to choose and
  // would delete every stored switch of the screen as it loads.
  const int encoders = ::CSwitchInstrument::SwitchCount();
  // A set with 8 encoders gives 8; an empty set name gives 4 whatever the shared class counted,
  // and so does a count of 0 or less.
  if (m_screen->GetChannelSetName().IsEmpty() || encoders < 1) return kSwitchesWithoutSet;
  return encoders;
}

bool CSwitchInstrument::NumberChangeAllowed() {
  // True in template work, except while a template is being applied to a screen. Creation does not
  // ask: it passes true to the settings itself.
  return ConversionMode == 1 && m_screen->GetTemplateState() != CScreen::kTemplateBeingApplied;
}

// With 1 and 2 taken the answer is 3. When every number is taken, or the canvas is not an editor,
// it is 1.
int CSwitchInstrument::LowestFreeNumber() {
  auto* editor = dynamic_cast<CEditor*>(m_screen);
  for (int number = 1; number <= SwitchCount(); ++number)
    if (!editor || editor->IsSwitchEncoderFree(this, number)) return number;
  return 1;
}

void CSwitchInstrument::ShowNumber() {
  if (!m_hWnd) return;
  CString number;
  number.Format(u"%d", m_switchNumber);
  SetDlgItemText(kNumberId, number);
}

int CSwitchInstrument::CreateAtDesignTime() {
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  // The settings that follow start at switch 1 and refuse a taken number;
  // in template work no dialog follows to refuse one, so the switch takes
  // the lowest free number instead of sharing another's.
  m_switchNumber = ConversionMode == 1 ? LowestFreeNumber() : 1;
  ShowNumber();
  if (ConversionMode != 1) return EditSwitchSettings(true) ? kLoaded : kCreateCancelled;
  // A new switch enters the connection dialog without a source.
  m_instrumentId = 0;
  if (!EditConnection(true)) return kCreateCancelled;
  // An instrument's output is complete after the connection dialog; a channel source still needs
  // its computation, and a cancel there cancels the whole creation.
  if (!m_fromChannel) return kLoaded;
  return ShowComputations() ? kLoaded : kCreateCancelled;
}

int CSwitchInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CSwitchInstrument::LoadFromDatabase(controlId);
  // Only a switch that stays turns its channel into a connection: a
  // dropped one would leave the connection behind.
  if (result == kLoaded && m_fromChannel)
    DesignTimeInput::ConvertComputationForTemplate(*this, m_instrumentId, m_instrumentName);
  // A missing row alone is no reason to delete: the number must also lie beyond the set. With 4
  // switches, a stored number 6 loses its row, while a missing row with number 3 is only reported.
  if (result != kLoadMissingRow || m_switchNumber <= SwitchCount()) return result;
  CString sql;
  sql.Format(u"DELETE FROM Switch WHERE ControlID = %d", controlId);
  m_screen->ScreenDatabase().Execute(sql);
  // The row is already gone from the screen's database, so the screen counts as changed although
  // the user did nothing.
  m_screen->MarkScreenModified();
  return kLoadMissingRow;
}

bool CSwitchInstrument::EditConnection(bool enable) {
  InstrumentBusy busy(*this);
  ScreenSettingsCanvas canvas(*m_screen);
  CAnimationLink dialog(this, &canvas);
  dialog.m_connectionKind = m_fromChannel ? kChannelChoice : kOutputChoice;
  dialog.m_sourceId = m_instrumentId;
  dialog.m_sourceName = m_instrumentName;
  dialog.m_radiosEnabled = enable;
  if (dialog.DoModal() != IDOK) return false;
  m_fromChannel = dialog.m_connectionKind == kChannelChoice;
  // For a channel only the kind of source is taken over; its id and name are left to the step that
  // follows. For an output the id is cut to its low 16 bits, so 0x10005 becomes 5.
  if (!m_fromChannel) {
    m_instrumentId = dialog.m_sourceId & 0xFFFF;
    m_instrumentName = dialog.m_sourceName;
    MarkModified();
  }
  return true;
}

bool CSwitchInstrument::ChooseInputs() {
  // The question is asked only for a channel source that has no channel yet. In the other cases
  // the inputs count as chosen, and true lets the caller go on.
  if (!m_fromChannel || m_instrumentId != 0) return true;
  InputChannelChoice choice;
  choice.kind = kSwitchBooleanChannelKind;
  choice.channel = m_instrumentId;
  if (!m_screen->ChooseInputChannel(*this, choice)) return false;
  m_instrumentId = choice.channel;
  m_instrumentName = choice.description;
  return true;
}

bool CSwitchInstrument::EditSwitchSettings(bool allowNumberChange) {
  InstrumentBusy busy(*this);
  SwitchValues values;
  values.controlId = m_controlId;
  values.sourceName = m_instrumentName;
  values.sourceNumber = m_instrumentId;
  values.fromChannel = m_fromChannel;
  values.switchNumber = m_switchNumber;
  values.normalPosition = m_normalPosition;
  values.allowNumberChange = allowNumberChange;
  values.switchCount = SwitchCount();
  const int state = m_screen->GetTemplateState();
  // These two flags are exact opposites: in template work the source is locked and no channels are
  // offered, except while a template is being applied. Change one condition only together with the
  // other.
  values.sourceLocked = ConversionMode == 1 && state != CScreen::kTemplateBeingApplied;
  values.offerChannels = ConversionMode != 1 || state == CScreen::kTemplateBeingApplied;
  ScreenSettingsCanvas canvas(*m_screen);
  CSwitchSettings dialog(this, values, &canvas);
  auto* editor = dynamic_cast<CEditor*>(m_screen);
  // Without an editor behind the screen there are no other switches to ask about, and every number
  // passes as free.
  dialog.m_numberFree = [this, editor](int number) { return !editor || editor->IsSwitchEncoderFree(this, number); };
  if (dialog.DoModal() != IDOK) return false;
  m_switchNumber = values.switchNumber;
  m_instrumentId = values.sourceNumber;
  m_fromChannel = values.fromChannel;
  m_instrumentName = values.sourceName;
  m_normalPosition = values.normalPosition;
  ShowNumber();
  return true;
}

void CSwitchInstrument::OnSourceRenamed(int controlId, const CString& name) {
  // Channel numbers and control ids can coincide: a switch on channel 7 must keep its name when
  // the instrument with control id 7 is renamed.
  if (!m_fromChannel && m_instrumentId == controlId) m_instrumentName = name;
}

void CSwitchInstrument::WriteRow(CRecSwitch& row) const {
  // The row keeps the number in a byte and the source in a short, so both must stay within those
  // ranges.
  row.SwitchNumber = static_cast<BYTE>(m_switchNumber);
  row.NormalPosition = m_normalPosition != 0;
  row.InstrumentID = static_cast<short>(m_instrumentId);
  row.InstrumentName = m_instrumentName;
  row.FromChannel = m_fromChannel;
}

bool CSwitchInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::RecordedRow<CRecSwitch>(*this, [this](CRecSwitch& row) { WriteRow(row); });
  });
}

void CSwitchInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"Switch"});
}

}  // namespace design

// The canvas's services for the design-time operations of its instruments:
// removal checks and rows, sensor classes and input connections, and the
// screen's own information row.
#include <algorithm>
#include <vector>

#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CEditor.h"
#include "designer/CShowComputations.h"
#include "designer/GroupConnections.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "designer/design_time/DesignTimeKeys.h"
#include "instruments/CInstrument.h"
#include "instruments/InputChannelChoice.h"
#include "instruments/ReviewState.h"

using namespace panelsmith;

namespace {

// Rows of VirtualChannels numbered below this are passed over when an input is resolved.
constexpr int kFirstVirtualChannel = 101;

}  // namespace

// The screen sees a key only when the design-time rules have refused it, so one key press is never
// handled twice.
bool CEditor::HandleKey(UINT key, UINT repeat, UINT flags) {
  return HandleDesignKey(key) || CScreen::HandleKey(key, repeat, flags);
}

bool CEditor::HandleDesignKey(UINT key) {
  // Read before the key is handled, so that the position shown afterwards belongs to the
  // instrument that was current when the key arrived.
  CInstrument* current = TheReviewState().currentInstrument;
  if (!design::DesignTimeKeys::Handle(*this, key, CountSelectedInstruments())) return false;
  const bool moved = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
  if (moved && current && current->m_hWnd) {
    CRect rect;
    current->GetWindowRect(&rect);
    // GetWindowRect gives screen coordinates; the status bar shows the position relative to the
    // client window.
    ClientWindow()->ScreenToClient(&rect);
    ShowInstrumentPosition(rect.left, rect.top);
  }
  return true;
}

// No is the default button, so a stray Enter keeps the instrument. An instrument without a window
// asks through the canvas instead.
bool CEditor::ConfirmInstrumentDeletion(CInstrument* instrument) {
  return ::MessageBox(instrument->m_hWnd ? instrument->m_hWnd : m_hWnd, PanelsmithText(kDeleteInstrumentText),
                      g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool CEditor::CanRemoveInstrument(CInstrument* instrument) { return CanRemoveInstrumentById(instrument->m_controlId); }

bool CEditor::DeleteInstrumentRecord(CInstrument* instrument) {
  // Runs inside the deleting instrument's transaction: a failure throws and
  // takes every row back. The sound goes as the sound manager deletes one,
  // giving the CD back to the other instruments.
  DeleteInstrumentSound(instrument->m_controlId);
  // An instrument that was never saved has no ControlInfo row to delete.
  if (instrument->m_bHasRecord) {
    CString sql;
    sql.Format(u"DELETE FROM ControlInfo WHERE ControlID = %d", instrument->m_controlId);
    ScreenDatabase().Execute(sql);
  }
  // The next paste reads this pointer, so it must not outlive the instrument it names.
  if (m_copiedInstrument == instrument) m_copiedInstrument = nullptr;
  return true;
}

// Returns 0 whenever no class can be told: no set, a set that does not open, a channel without
// exactly one row, or a database error. Only the first and the last of these tell the user.
int CEditor::GetSensorTypeOfChannel(int channel) {
  if (GetChannelSetName().IsEmpty()) {
    ShowWarning(PanelsmithText(kNoChannelSetText));
    return 0;
  }
  CADODatabase set;
  if (!set.Open(g_strDataRoot + u"\\Channels\\" + GetChannelSetName())) return 0;
  CRecPhysChan row(&set);
  CString sql;
  sql.Format(u"SELECT * FROM PhysicalChannels WHERE PChannelNumber = %d", channel);
  try {
    if (!row.Open(CADORecordset::openQuery, sql, true) || row.GetRecordCount() != 1) return 0;
    return GroupConnections::SensorClassOf(row.SensorType);
  } catch (CADOException* error) {
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, GetChannelSetName());
    return 0;
  }
}

// channel and description are both input and result: they hold the present connection and are
// overwritten only when true is returned. False therefore means either that nothing fits or that
// the connection already stands as it should.
bool CEditor::ResolveInputConnections(int controlId, int group, int& channel, CString& description) {
  const GroupConnections connections(ScreenDatabase(), controlId, group);
  if (connections.IsEmpty()) return false;
  CADODatabase set;
  if (!set.Open(g_strDataRoot + u"\\Channels\\" + GetChannelSetName())) return false;
  // The least form: the lowest-numbered channel any of the group's rows
  // accepts, physical channels by their sensor class, virtual ones by
  // their algorithm.
  int best = 0;
  CString bestDescription;
  CRecPhysChan physical(&set);
  if (physical.Open(CADORecordset::openQuery, u"SELECT * FROM PhysicalChannels ORDER BY PChannelNumber", true)) {
    // Rows come in ascending channel order, so the first match is the lowest; best doubles as the
    // stop flag, 0 meaning nothing found yet.
    for (; !physical.IsEOF() && best == 0; physical.MoveNext()) {
      if (!connections.NamesSensor(physical.SensorType)) continue;
      best = physical.PChannelNumber;
      bestDescription = physical.Description;
    }
  }
  CRecVirtChan computed(&set);
  // Computations are tried only when no physical channel fits: with matches at 7 and 101, 7 is
  // taken.
  if (best == 0 &&
      computed.Open(CADORecordset::openQuery, u"SELECT * FROM VirtualChannels ORDER BY VChannelNumber", true)) {
    for (; !computed.IsEOF() && best == 0; computed.MoveNext()) {
      if (computed.VChannelNumber < kFirstVirtualChannel) continue;
      if (!connections.NamesComputation(computed.AlgorithmID)) continue;
      best = computed.VChannelNumber;
      bestDescription = computed.Description;
    }
  }
  // A changed description alone counts as a change: channel 3 found again under a new description
  // returns true, so the caller gets the new text.
  if (best == 0 || (best == channel && bestDescription == description)) return false;
  channel = best;
  description = bestDescription;
  return true;
}

// Runs the dialog modally and returns true only when it is closed with OK. The header and subKind
// arguments have no effect here.
bool CEditor::ShowComputations(int kind, int controlId, int group, bool sensors, bool required, bool /*header*/,
                               int /*subKind*/) {
  CShowComputations::Request request;
  request.kind = kind;
  request.controlId = controlId;
  request.group = group;
  request.sensorsShown = sensors;
  request.choiceRequired = required;
  CShowComputations dialog(this, request);
  return dialog.DoModal() == IDOK;
}

// A single choice uses slot 0 of the dialog's arrays. Cancelling leaves choice exactly as it came
// in.
bool CEditor::ChooseInputChannel(CInstrument& instrument, InputChannelChoice& choice) {
  if (choice.multiple) return ChooseInputChannels(instrument, choice);
  CChannelSelect dialog(&instrument, choice.kind, false);
  dialog.m_prompt = choice.prompt.IsEmpty() ? PanelsmithText(choice.titleText) : choice.prompt;
  dialog.m_referenceOption = choice.referenceOption;
  dialog.m_referenceRate = choice.referenceRate;
  dialog.m_allowEmpty = choice.allowEmpty ? 1 : 0;
  dialog.m_channelNumber[0] = choice.channel;
  dialog.m_channelText[0] = choice.description;
  // Item -1 stands for a channel that is not an array, both on the way in and in the result below.
  dialog.m_arrayItem[0] = choice.arrayItem ? choice.item : -1;
  dialog.m_connectionControlId = choice.controlId;
  dialog.m_connectionGroup = choice.group;
  if (dialog.DoModal() != IDOK) return false;
  choice.channel = dialog.m_channelNumber[0];
  choice.description = dialog.m_channelText[0];
  choice.arrayItem = dialog.m_arrayItemChosen != 0;
  choice.algorithm = choice.arrayItem ? dialog.m_arrayAlgorithm : 0;
  choice.item = choice.arrayItem ? dialog.m_arrayItem[0] : -1;
  // The dialog reports 255 for no option, which callers receive as -1.
  choice.option = dialog.m_resultOption == 255 ? -1 : dialog.m_resultOption;
  choice.rate = static_cast<int>(dialog.m_resultRate);
  return true;
}

// The renamed instrument itself is skipped; the others decide in OnSourceRenamed whether the name
// concerns them.
void CEditor::BroadcastSourceRenamed(int controlId, const CString& name) {
  for (CInstrument* instrument : Instruments())
    if (instrument->m_controlId != controlId) instrument->OnSourceRenamed(controlId, name);
}

// Fills the single [ScreenInfo] row from the canvas's state, then copies it to info. When the
// table cannot be opened, info stays untouched.
bool CEditor::StoreScreenInfo(const CString& fileName, TScreenFileInfo& info) {
  bool found = false;
  const int midiTones = CountMidiFeedbackRows(&found, -1);
  CRecScreenInfo& row = ScreenInfoRecord();
  if (!CADORecordset::OpenTableChecked(&row, false)) return false;
  // A minimized window reports no usable rectangle, so it is restored before being measured.
  if (IsIconic()) ShowWindow(SW_RESTORE);
  CRect rect;
  GetWindowRect(&rect);
  // A maximized frame is stored 5 pixels smaller at the right and bottom: a right edge of 1928
  // becomes 1923.
  if (IsZoomed()) {
    rect.right -= 5;
    rect.bottom -= 5;
  }
  // A row is added only to an empty table; otherwise the existing one is overwritten, which keeps
  // the table at one row.
  if (row.IsEOF()) row.AddNew();
  // The stored rectangle changes only for a new screen or after the user moved or sized the
  // window; the fields further down are written every time.
  if (m_windowMovedOrSized || m_isNewScreen) {
    row.Left = rect.left;
    row.Top = rect.top;
    row.Bottom = rect.bottom;
    row.Right = rect.right;
    m_windowMovedOrSized = false;
  }
  ClientWindow()->GetWindowRect(&m_clientWindowRect);
  ScreenToClient(&m_clientWindowRect);
  row.MaxControlID = static_cast<short>(m_maxControlId);
  // The field is one byte, so a negative count is stored as 255.
  row.MIDIToneChannels = static_cast<BYTE>(midiTones < 0 ? 255 : midiTones);
  row.DefaultInstrumentBgrColor = static_cast<int>(m_defaultInstrumentColor);
  row.Category = m_category;
  // An empty description defaults to the file name less its last four characters: "Alpha.scr"
  // gives "Alpha". A name of four characters or fewer leaves it empty.
  if (m_description.IsEmpty() && fileName.GetLength() > 4) m_description = fileName.Left(fileName.GetLength() - 4);
  row.Description = m_description;
  row.DefaultGraphMode = TheReviewState().displayMode == 1;
  row.DefaultTimeFrame = m_timeFrameSeconds;
  row.DateModified = COleDateTime::GetCurrentTime();
  row.ScreenType = static_cast<short>(m_screenType);
  row.ReviewTimeFrame = m_reviewTimeFrameSeconds;
  // Taken while the record is still open and holds the values just assigned, so info matches what
  // Update writes.
  info.FromRecord(row);
  row.Update();
  row.Close();
  if (m_backgroundType == 0) RegisterComponent(m_pictureName);
  return true;
}

// The counterpart for several channels: whole arrays of slots go in and come back, and a cancel
// again changes nothing. The option and rate of choice are not set here.
bool CEditor::ChooseInputChannels(CInstrument& instrument, InputChannelChoice& choice) {
  CChannelSelect dialog(&instrument, choice.kind, true);
  dialog.m_prompt = choice.prompt.IsEmpty() ? PanelsmithText(choice.titleText) : choice.prompt;
  dialog.m_allowEmpty = choice.allowEmpty ? 1 : 0;
  dialog.m_channelNumber = choice.channels;
  dialog.m_channelText = choice.descriptions;
  // Without an array item, every slot starts at -1, so no item is preset.
  dialog.m_arrayItem = choice.arrayItem ? choice.items : std::array<int, CChannelSelect::kSlots>{-1, -1, -1, -1};
  dialog.m_connectionControlId = choice.controlId;
  dialog.m_connectionGroup = choice.group;
  if (dialog.DoModal() != IDOK) return false;
  choice.arrayItem = dialog.m_arrayItemChosen != 0;
  choice.algorithm = choice.arrayItem ? dialog.m_arrayAlgorithm : 0;
  choice.channels = dialog.m_channelNumber;
  choice.descriptions = dialog.m_channelText;
  // The items come back as the dialog holds them even when no array item was chosen, so arrayItem
  // has to be looked at before them.
  choice.items = dialog.m_arrayItem;
  return true;
}

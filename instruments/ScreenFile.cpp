// The screen's side of its screen file: [ScreenInfo], the instrument
// factory over [ControlInfo], the channel checks instruments ask for while
// they load, and the list of files the screen needs ([Components]).
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "datafiles/CPictureHolder.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "instruments/CClientWnd.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentFactory.h"
#include "instruments/InstrumentNumbers.h"

namespace {

constexpr int kSettingsInstrumentType = 22;
constexpr int kStretchedBackground = 3;
constexpr int kPictureLoadFailedText = 1050;
constexpr int kErrorCaptionText = 1051;

bool IsOneOf(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// Builds the text for a recordset's Find, for example "PChannelNumber = 5". It works for any
// integer column and also serves ControlID.
CString ChannelCriterion(LPCTSTR column, int channel) {
  CString criterion;
  criterion.Format(u"%s = %d", column, channel);
  return criterion;
}

// Keeps the record's table open for a scope when the scope opened it.
class TableScope {
 public:
  // Whether the scope owns the open table is settled here, before Open is called. A table already
  // open at this point is left open by the destructor, so scopes can be nested.
  explicit TableScope(CADORecordset& record) : m_record(record), m_opened(!record.IsOpen()) {}
  ~TableScope() {
    if (m_opened) m_record.Close();
  }
  TableScope(const TableScope&) = delete;
  TableScope& operator=(const TableScope&) = delete;
  bool Open(bool readOnly) {
    // An open table is taken as it is and readOnly is ignored, so an outer scope must have opened
    // it for writing if an inner one means to write.
    if (!m_opened) return true;
    try {
      return m_record.OpenTable(CADORecordset::openTable, readOnly);
    } catch (CADOException* e) {
      e->Delete();
      return false;
    }
  }

 private:
  CADORecordset& m_record;
  bool m_opened;
};

// Keeps the channel set open for a scope, opening it for the scope when
// closed: a screen's load closes it when done, while a designer's
// instrument given another channel still asks for that channel's rate. The
// open says nothing: the load has already told the user about the file.
class ChannelSetScope {
 public:
  // m_opened becomes true only when the database was closed and this open succeeded, so the
  // destructor never closes a database that someone else opened.
  ChannelSetScope(CADODatabase& database, const CString& path)
      : m_database(database), m_opened(!database.IsOpen() && OpenCurrentChannelSet(database, path)) {}
  ~ChannelSetScope() {
    if (m_opened) m_database.Close();
  }
  ChannelSetScope(const ChannelSetScope&) = delete;
  ChannelSetScope& operator=(const ChannelSetScope&) = delete;
  // Asks the database and not m_opened, because a channel set that was open beforehand is just as
  // usable.
  bool IsOpen() { return m_database.IsOpen(); }

 private:
  CADODatabase& m_database;
  bool m_opened;
};

}  // namespace

// The recordsets are given raw pointers to the two databases. Members are built in the order of
// their declaration in the class, whatever the order here, so the databases must be declared
// before the recordsets.
CScreen::CScreen()
    : m_screenDatabase(std::make_unique<CADODatabase>()),
      m_channelSetDatabase(std::make_unique<CADODatabase>()),
      m_controlInfo(std::make_unique<CRecControlInfo>(m_screenDatabase.get())),
      m_screenInfo(std::make_unique<CRecScreenInfo>(m_screenDatabase.get(), true)),
      m_components(std::make_unique<CRecComponents>(m_screenDatabase.get())),
      m_physicalChannels(std::make_unique<CRecPhysChan>(m_channelSetDatabase.get())),
      m_virtualChannels(std::make_unique<CRecVirtChan>(m_channelSetDatabase.get())),
      m_backgroundPicture(std::make_unique<CPictureHolder>()) {}

// Defined here and not in the class because unique_ptr needs the complete types of its objects to
// delete them.
CScreen::~CScreen() = default;

// Copies the current [ScreenInfo] record into the screen, so the caller must have the record on
// its row. The picture name and background type have to be set before LoadBackgroundPicture runs.
bool CScreen::ApplyScreenInfo() {
  const CRecScreenInfo& info = *m_screenInfo;
  m_maxControlId = info.MaxControlID;
  m_backgroundType = info.BackgroundType;
  m_backgroundColor = static_cast<COLORREF>(info.BackgroundColor);
  m_backgroundDisplayMode = m_stretchBackgrounds ? kStretchedBackground : info.DisplayMode;
  m_pictureName = info.Picture;
  m_screenType = info.ScreenType;
  m_reviewTimeFrame = info.ReviewTimeFrame;
  m_monitors = info.Monitors;
  m_dualMonitor = info.DualMonitor;
  // Packs the monitor count into the high word and the dual-monitor value into the low one: 2 and
  // 1 give 0x00020001. The mask keeps a negative DualMonitor, such as -1, from overwriting the
  // high word with its sign bits.
  m_monitorWord = (static_cast<std::uint32_t>(info.Monitors) << 16) | (static_cast<std::uint32_t>(info.DualMonitor) & 0xFFFF);
  // The stored defaults for graph mode and time window are applied outside review only. In review
  // just a time frame of -1 is replaced by the default, and only when a display session is being
  // opened.
  if (TheReviewState().sessionMode != kSessionReview) {
    SetDisplayMode(info.DefaultGraphMode != 0);
    SetTimeWindow(static_cast<unsigned>(info.DefaultTimeFrame));
  } else if (m_openDisplaySession && m_reviewTimeFrame == -1) {
    m_reviewTimeFrame = info.DefaultTimeFrame;
  }
  m_defaultInstrumentColor = static_cast<COLORREF>(info.DefaultInstrumentBgrColor);
  if (m_backgroundType == 0) LoadBackgroundPicture();
  // The record holds edges while MoveWindow wants a size: Left 100 and Right 900 give a width of
  // 800. Without a window yet the step is skipped.
  if (m_hWnd) MoveWindow(info.Left, info.Top, info.Right - info.Left, info.Bottom - info.Top, TRUE);
  return true;
}

// A screen without a picture name is no error and passes silently. A picture that does not load is
// told to the user, and the screen carries on.
void CScreen::LoadBackgroundPicture() {
  if (m_pictureName.IsEmpty()) return;
  if (m_backgroundPicture->LoadFromFile(g_strDataRoot + u"\\Pictures\\" + m_pictureName)) return;
  ::MessageBox(m_hWnd, LoadLangString(kPictureLoadFailedText) + m_pictureName, LoadLangString(kErrorCaptionText),
               MB_OK | MB_ICONERROR);
}

// The fields change only after the picture has loaded, so on failure the screen keeps its old
// name, type and display mode. No message is shown; the caller learns of it from the result.
bool CScreen::TakeBackgroundPicture(const CString& name, int displayMode) {
  if (name.IsEmpty() || !m_backgroundPicture->LoadFromFile(g_strDataRoot + u"\\Pictures\\" + name)) return false;
  m_pictureName = name;
  m_backgroundType = 0;
  m_backgroundDisplayMode = displayMode;
  return true;
}

// Opens the channel set and [ControlInfo], copies the rows, then creates and places an instrument
// for each. The tables stay open while instruments load, so that their channel checks need not
// open them each time, and are closed together at the end.
void CScreen::LoadScreenInstruments(bool check, bool openChannels) {
  if (!OpenDataFile(*m_channelSetDatabase, ChannelSetPath())) return;
  // Each way out after the channel set has been opened goes through here, so no table or database
  // stays open behind an abandoned load.
  auto closeAll = [this] {
    m_controlInfo->Close();
    m_virtualChannels->Close();
    m_physicalChannels->Close();
    m_channelSetDatabase->Close();
  };
  if (openChannels && (!CADORecordset::OpenTableChecked(m_virtualChannels.get(), true) ||
                       !CADORecordset::OpenTableChecked(m_physicalChannels.get(), true))) {
    closeAll();
    return;
  }
  // Opened for writing because a row may be deleted below when its instrument cannot be placed.
  if (!CADORecordset::OpenTableChecked(m_controlInfo.get(), false) || m_controlInfo->IsEOF()) {
    closeAll();
    return;
  }
  m_checkMode = check;
  // The rows are read first: an instrument that loads may look at
  // [ControlInfo] itself.
  struct Row {
    int id, type, left, top, width, height;
  };
  std::vector<Row> rows;
  for (m_controlInfo->MoveFirst(); !m_controlInfo->IsEOF(); m_controlInfo->MoveNext()) {
    const CRecControlInfo& row = *m_controlInfo;
    rows.push_back({row.ControlID, row.Type, row.Left, row.Top, row.Width, row.Height});
  }
  for (const Row& row : rows) {
    CInstrument* instrument = CreateInstrument(row.type);
    // A type the factory makes nothing for is skipped, and its row stays in the file even in
    // design mode.
    if (!instrument) continue;
    // Only the designer removes the row of an instrument that could not be placed; in a session
    // the screen file keeps it.
    if (!PlaceInstrument(instrument, row.id, row.left, row.top, row.width, row.height, check) && m_designMode)
      DeleteControlInfoRow(row.id);
  }
  closeAll();
  if (m_hWnd) SetFocus();
}

CString CScreen::ChannelSetPath() { return g_strDataRoot + u"\\Channels\\" + GetChannelSetName(); }

// The leading :: reaches the free factory function. Without it, name lookup would stop at this
// member, which takes a single argument.
CInstrument* CScreen::CreateInstrument(int type) { return ::CreateInstrument(type, this); }

// Needs [ControlInfo] open for writing, as it is during LoadScreenInstruments. An id that is not
// found changes nothing.
void CScreen::DeleteControlInfoRow(int controlId) {
  try {
    // The reading pass leaves the table past its last row, so it is put back on a row before the
    // search.
    m_controlInfo->MoveFirst();
    if (m_controlInfo->Find(ChannelCriterion(u"ControlID", controlId))) m_controlInfo->Delete();
  } catch (CADOException* e) {
    // The row stays; the instrument is gone from the canvas all the same.
    e->Delete();
  }
}

// Compares the description an instrument has stored with the channel set and answers unchanged,
// renamed or missing. description is both input and output: a stored "EMG" against "EMG left" in
// the table gives kChannelRenamed and comes back as "EMG left"; a missing channel comes back
// blank.
int CScreen::CheckInstrumentChannel(int channel, int required, CString& description) {
  // The designer keeps every channel as stored, whatever the channel set
  // holds: nothing here would change that answer.
  if (m_designMode) return kChannelUnchanged;
  TableScope virtualScope(*m_virtualChannels);
  TableScope physicalScope(*m_physicalChannels);
  // Tables that cannot be opened count as unchanged and not as missing, so a failed read does not
  // wipe the instrument's description.
  if (!virtualScope.Open(true) || !physicalScope.Open(true)) return kChannelUnchanged;
  int result = kChannelMissing;
  // Numbers below kFirstVirtualChannel are physical channels. They suit only an instrument that
  // requires kind 0 or 9; for any other kind the result stays kChannelMissing even though the
  // channel exists.
  if (channel < kFirstVirtualChannel) {
    if (m_physicalChannels->Find(ChannelCriterion(u"PChannelNumber", channel)) && (required == 0 || required == 9))
      result = m_physicalChannels->Description == description ? kChannelUnchanged : kChannelRenamed;
    if (result == kChannelRenamed) description = m_physicalChannels->Description;
  } else {
    if (!m_virtualChannels->Find(ChannelCriterion(u"VChannelNumber", channel))) {
      description.Empty();
      return kChannelMissing;
    }
    // Relies on the Find above having left m_virtualChannels on this channel's row.
    result = CheckVirtualChannel(required, description);
  }
  if (result == kChannelMissing) description.Empty();
  return result;
}

// Judges the row m_virtualChannels stands on. With required 23, algorithm 82 gives type 23 and the
// descriptions are compared; algorithm 81 gives -1, so the channel counts as missing.
int CScreen::CheckVirtualChannel(int required, CString& description) {
  const int type = EffectiveOutputType(required);
  if (type == -2) return kChannelUnchanged;  // the algorithm settings could not be read
  if (type != required) return kChannelMissing;
  if (m_virtualChannels->Description == description) return kChannelUnchanged;
  description = m_virtualChannels->Description;
  return kChannelRenamed;
}

// The kind of output the current virtual channel gives for an instrument
// that requires the kind: its stored output type, except for the kinds
// that only some algorithms give; -1 for none, -2 when the check cannot be
// made.
int CScreen::EffectiveOutputType(int required) {
  const CRecVirtChan& row = *m_virtualChannels;
  const int a = row.AlgorithmID;
  switch (required) {
    case 8: {
      if (a == 57) return 8;
      if (a != 96) return -1;
      // A selector over a z-score channel gives its frames.
      CRecVirtChan input(m_channelSetDatabase.get());
      CString query;
      // The input channel is looked up through a recordset of its own, so that m_virtualChannels
      // stays on the row whose description the caller still has to compare.
      query.Format(u"SELECT * FROM VirtualChannels WHERE VChannelNumber=%d", static_cast<int>(row.Input1));
      try {
        if (input.Open(CADORecordset::openQuery, query, true) && !input.IsEOF() && input.AlgorithmID == 57) return 8;
      } catch (CADOException* e) {
        e->Delete();
      }
      return -1;
    }
    case 20: return IsOneOf(a, {19, 20, 99}) ? 20 : -1;
    // This kind does not depend on the algorithm: the channel fits when it has no second input.
    case 21: return row.Input2 == 0 ? 21 : -1;
    // Algorithm 31 falls in the first range and 66 is in the list, so both give 22; 34 is in
    // neither and gives -1.
    case 22: return InRange(a, 30, 33) || InRange(a, 50, 52) || IsOneOf(a, {66, 75, 81}) ? 22 : -1;
    case 23: return a == 82 ? 23 : -1;
    case 24: return a == 87 ? 24 : -1;
    case 25: return InRange(a, 37, 39) || IsOneOf(a, {49, 58, 84, 90, 91, 93, 102, 105}) ? 25 : -1;
    case 26: {
      if (IsOneOf(a, {5, 11, 12, 14, 56, 76, 101})) return 26;
      if (a != 65) return -1;
      // A filter of one particular design gives the same output.
      CRecAlgSettings settings(m_channelSetDatabase.get());
      try {
        if (!settings.OpenTable(CADORecordset::openTable, true)) return -2;
        // Algorithm 65 fits only with type 3, option 0 and order 1 in its settings row. The same
        // filter with order 2, or one without a settings row, gives -1.
        if (settings.Find(ChannelCriterion(u"VChannelNumber", row.VChannelNumber)) && settings.Type == 3 &&
            settings.Option == 0 && settings.Order == 1)
          return 26;
      } catch (CADOException* e) {
        e->Delete();
        // Unreadable settings are kept apart from an unsuitable filter: CheckVirtualChannel turns
        // -2 into unchanged, while -1 would make the channel missing.
        return -2;
      }
      return -1;
    }
    default:
      return row.OutputType;
  }
}

// Returns 0 when the file, the table or the channel cannot be had, so callers must take 0 as no
// rate.
short CScreen::GetVirtChannelInputRate(int channel) {
  ChannelSetScope file(*m_channelSetDatabase, ChannelSetPath());
  if (!file.IsOpen()) return 0;
  // Declared after the file scope on purpose: destructors run in reverse order, so the table is
  // closed before its database.
  TableScope scope(*m_virtualChannels);
  if (!scope.Open(true)) return 0;
  if (!m_virtualChannels->Find(ChannelCriterion(u"VChannelNumber", channel))) return 0;
  return m_virtualChannels->InputSamplingRate;
}

// Follows the channel's first input and returns the algorithm that produces it: if Input1 is 35
// and channel 35 has AlgorithmID 57, the result is 57. An input without a row in VirtualChannels
// gives 0, as does any failure. It does not open the channel set itself.
int CScreen::GetVirtChannelInputAlgorithm(int channel) {
  CString query;
  query.Format(u"SELECT * FROM VirtualChannels WHERE VChannelNumber=%d", channel);
  CRecVirtChan row(m_channelSetDatabase.get());
  try {
    if (!row.Open(CADORecordset::openQuery, query, true) || row.IsEOF()) return 0;
    query.Format(u"SELECT * FROM VirtualChannels WHERE VChannelNumber=%d", static_cast<int>(row.Input1));
    CRecVirtChan input(m_channelSetDatabase.get());
    if (!input.Open(CADORecordset::openQuery, query, true) || input.IsEOF()) return 0;
    return input.AlgorithmID;
  } catch (CADOException* e) {
    e->Delete();
    return 0;
  }
}

bool CScreen::HasSettingsInstrumentFor(int channel) const {
  return std::any_of(m_instruments.begin(), m_instruments.end(), [channel](CInstrument* instrument) {
    return instrument->GetInstrumentType() == kSettingsInstrumentType && instrument->GetChannelNumber() == channel;
  });
}

// Algorithms 19, 20 and 99 are closed to editing while a settings instrument on the screen uses
// the same channel. Any other algorithm may be edited whatever the screen holds.
bool CScreen::MayEditVirtualSignal(int channel, const VirtualChannelRecord& record) const {
  const int algorithm = record.algorithm;
  const bool settingsAlgorithm = algorithm == 19 || algorithm == 20 || algorithm == 99;
  return !settingsAlgorithm || !HasSettingsInstrumentFor(channel);
}

// Physical channels are refused before the lookup is called, and a channel the lookup does not
// find is refused as well.
bool CScreen::MayEditVirtualSignal(int channel, const VirtualChannelLookup& lookup) const {
  if (channel < kFirstVirtualChannel) return false;
  const std::optional<VirtualChannelRecord> record = lookup(channel);
  return record && MayEditVirtualSignal(channel, *record);
}

// Adds the file name unless a row already has it. When RebuildComponents holds the table open, the
// scope here neither reopens nor closes it.
void CScreen::RegisterComponent(const CString& fileName) {
  TableScope scope(*m_components);
  if (!scope.Open(false)) return;
  for (m_components->MoveFirst(); !m_components->IsEOF(); m_components->MoveNext())
    if (m_components->FileName == fileName) return;
  m_components->AddNew();
  m_components->FileName = fileName;
  try {
    m_components->Update();
  } catch (CADOException*) {
    // The refused row is dropped: the table's close would write it again.
    m_components->CancelUpdate();
    // Passes on the same exception object, so it must not be deleted here; the handler that
    // finally catches it does that.
    throw;
  }
}

// Adds the sound files named in [Sound] to [Components], which the caller must already have open
// for writing. Returns -1 when [Sound] cannot be opened and 0 otherwise.
int CScreen::RegisterSoundComponents() {
  CRecFeedback sound(m_screenDatabase.get());
  if (!CADORecordset::OpenTableChecked(&sound, true)) return -1;
  std::vector<CString> names;
  for (; !sound.IsEOF(); sound.MoveNext()) {
    const auto take = [&names](std::initializer_list<const CString*> slots) {
      for (const CString* name : slots)
        if (!name->IsEmpty()) names.push_back(*name);
    };
    // Only sides of kinds 1 to 3 play files, so a name left in the row of another kind is not
    // listed.
    if (InRange(sound.AudioAbove, 1, 3))
      take({&sound.FileNameAbove1, &sound.FileNameAbove2, &sound.FileNameAbove3, &sound.FileNameAbove4,
            &sound.FileNameAbove5});
    if (InRange(sound.AudioBelow, 1, 3))
      take({&sound.FileNameBelow1, &sound.FileNameBelow2, &sound.FileNameBelow3, &sound.FileNameBelow4,
            &sound.FileNameBelow5});
  }
  sound.Close();
  for (const CString& name : names) {
    // The table is searched again for each name, rows just added included, so a file used by
    // several instruments gets one row.
    bool present = false;
    for (m_components->MoveFirst(); !present && !m_components->IsEOF(); m_components->MoveNext())
      present = m_components->FileName == name;
    if (present) continue;
    m_components->AddNew();
    m_components->FileName = name;
    m_components->Update();
  }
  return 0;
}

// Runs op on every instrument with [ControlInfo] open; an instrument's
// database or file failure is told to the user (its settings or media are
// not in the file) and the walk goes on with the next instrument.
void CScreen::ForEachInstrumentWithControlInfo(const std::function<void(CInstrument&)>& op) {
  if (!CADORecordset::OpenTableChecked(m_controlInfo.get(), false)) return;
  // Works on a copy of the list, so an operation that changes m_instruments does not upset the
  // walk.
  for (CInstrument* instrument : std::vector<CInstrument*>(m_instruments)) {
    try {
      op(*instrument);
    } catch (CADOException* e) {
      ShowAppMessage(m_hWnd, e->GetErrorMessage(), MB_OK | MB_ICONWARNING);
      e->Delete();
    } catch (CException* e) {
      TCHAR text[512] = {};
      e->GetErrorMessage(text, 512);
      ShowAppMessage(m_hWnd, text, MB_OK | MB_ICONWARNING);
      e->Delete();
    }
  }
  // Closes the table whether or not it was open before the call, so a caller must not count on it
  // staying open.
  m_controlInfo->Close();
}

void CScreen::RegisterInstrumentMediaFiles() {
  ForEachInstrumentWithControlInfo([](CInstrument& instrument) { instrument.RegisterMediaFiles(); });
}

namespace {

// Rows that name no media of the screen's instruments: a name without an
// extension, a template (".tlt") or a description (".xml").
bool IsKeptComponent(const CString& fileName) {
  const int dot = fileName.ReverseFind(u'.');
  // "Session.TLT" is kept because the extension is compared in lower case, while "song.mid" is not
  // kept and must be registered again by its user.
  if (dot < 0) return true;
  CString extension = fileName.Mid(dot + 1);
  extension.MakeLower();
  return extension == u"tlt" || extension == u"xml";
}

}  // namespace

// Empties the list of media rows and then collects them again from the sounds, the background and
// the instruments. The scope keeps [Components] open for writing throughout, which
// RegisterSoundComponents depends on.
bool CScreen::RebuildComponents() {
  TableScope scope(*m_components);
  if (!scope.Open(false)) return false;
  for (m_components->MoveFirst(); !m_components->IsEOF(); m_components->MoveNext())
    if (!IsKeptComponent(m_components->FileName)) m_components->Delete();
  if (RegisterSoundComponents() == -1) return false;
  if (m_backgroundType == 0 && !m_pictureName.IsEmpty()) RegisterComponent(m_pictureName);
  RegisterInstrumentMediaFiles();
  return true;
}

void CScreen::SaveModifiedInstruments() { SaveInstruments(true); }

void CScreen::SaveInstruments(bool modifiedOnly) {
  ForEachInstrumentWithControlInfo([modifiedOnly](CInstrument& instrument) {
    if (!modifiedOnly || instrument.m_bModified) instrument.SaveToDatabase();
  });
}

void CScreen::UpdateConnectedChannelsWindow() {
  constexpr int kShowConnection = 8055;
  CInstrument* current = TheReviewState().currentInstrument;
  if (!TheReviewState().connectedChannelsWindow || !current || !current->m_hWnd) return;
  // SendMessage returns only after the instrument has handled the command, so the window is up to
  // date when this method ends.
  current->SendMessage(WM_COMMAND, MAKEWPARAM(kShowConnection, 0), 0);
}

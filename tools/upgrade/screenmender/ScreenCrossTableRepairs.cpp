// The steps of ScreenMender that work across the tables of a screen: the
// component file names, the Flash instruments, the widened names, the names
// copied into [ControlInfo] and the keys.
#include <utility>
#include <vector>

#include "../frame/UpgradeColumn.h"
#include "CScreenMenderDlg.h"

namespace {


// Repairs a screen database across tables: it widens text columns, turns Flash instruments into
// animations, copies instrument names into [ControlInfo], and drops, retypes and adds keys. The
// tables and columns are data in the lists below, and each method walks its lists with one
// statement or one recordset pass per entry. Recordset work runs inside Guarded, whose false
// result leads to a reported line, while the key steps go through ExecuteQuietly. The two steps on
// [ControlInfo] keep a recordset open on it while they work on other tables.
const TableColumn kInstrumentNames[] = {
    {_T("AVIAnimation"), _T("Name")}, {_T("Bargraph"), _T("Name")},         {_T("Counter"), _T("Name")},
    {_T("FilledGraph"), _T("Name")},  {_T("GrowingShape"), _T("Name")},     {_T("Linegraph"), _T("Name")},
    {_T("PaletteAnimation"), _T("Name")}, {_T("PercentageInstrument"), _T("Name")}, {_T("Scale"), _T("Name")},
    {_T("ControlInfo"), _T("Name")},  {_T("TargetCounter"), _T("Name")},    {_T("Link"), _T("LinkName")},
};

// Columns that hold another instrument's name and so need the same width, 50, as the names
// themselves. The TargetCounter and TimeAboveCounter entries matter for new tables too: their
// creators make these columns as VARCHAR(20).
const TableColumn kInstrumentReferenceNames[] = {
    {_T("Band"), _T("InstrumentNameCh1")},  {_T("Band"), _T("InstrumentNameCh2")},  {_T("Band"), _T("InstrumentNameCh3")},
    {_T("Band"), _T("InstrumentNameCh4")},  {_T("Band"), _T("InstrumentNameCh5")},  {_T("Band"), _T("InstrumentNameCh6")},
    {_T("Band"), _T("InstrumentNameCh7")},  {_T("Band"), _T("InstrumentNameCh8")},  {_T("Band"), _T("InstrumentNameCh9")},
    {_T("Band"), _T("InstrumentNameCh10")}, {_T("Link"), _T("InstrumentNameCh1")},  {_T("Link"), _T("InstrumentNameCh2")},
    {_T("Link"), _T("InstrumentNameCh3")},  {_T("Link"), _T("InstrumentNameCh4")},  {_T("Link"), _T("InstrumentNameCh5")},
    {_T("Switch"), _T("InstrumentName")},   {_T("Counter"), _T("InputInstrumentName")},
    {_T("Counter"), _T("ResetInstrumentName")},
    {_T("TargetCounter"), _T("InputInstrumentName")},    {_T("TargetCounter"), _T("ResetInstrumentName")},
    {_T("TimeAboveCounter"), _T("InputInstrumentName")}, {_T("TimeAboveCounter"), _T("ResetInstrumentName")},
};

// The creators of FilledGraph, PercentageInstrument, DVD and Video make InhibitBy as VARCHAR(50),
// so the width used for this list has to stay equal to theirs.
const TableColumn kInhibitByNames[] = {
    {_T("AVIAnimation"), _T("InhibitBy")}, {_T("Bargraph"), _T("InhibitBy")},
    {_T("DVD"), _T("InhibitBy")},          {_T("FilledGraph"), _T("InhibitBy")},
    {_T("GrowingShape"), _T("InhibitBy")}, {_T("Linegraph"), _T("InhibitBy")},
    {_T("PaletteAnimation"), _T("InhibitBy")}, {_T("PercentageInstrument"), _T("InhibitBy")},
    {_T("Scale"), _T("InhibitBy")},        {_T("Movie"), _T("InhibitBy")},
    {_T("Video"), _T("InhibitBy")},
};

// Widened to 40, the width the creators give channel descriptions. Histogram's
// SignalChannelDescription2 to 8 are absent because the Histogram columns are added at 40 from the
// start.
const TableColumn kChannelDescriptions[] = {
    {_T("Bargraph"), _T("ChannelDescription")},     {_T("Correlation"), _T("ChannelDescription")},
    {_T("GrowingShape"), _T("ChannelDescription")}, {_T("History"), _T("ChannelDescription")},
    {_T("Linegraph"), _T("ChannelDescription")},    {_T("Scale"), _T("ChannelDescription")},
    {_T("Numeric"), _T("ChannelDescription")},      {_T("MultiLine"), _T("Channel1Description")},
    {_T("MultiLine"), _T("Channel2Description")},   {_T("MultiLine"), _T("Channel3Description")},
    {_T("MultiLine"), _T("Channel4Description")},   {_T("MultiLine"), _T("Channel5Description")},
    {_T("MultiLine"), _T("Channel6Description")},   {_T("MultiLine"), _T("Channel7Description")},
    {_T("MultiLine"), _T("Channel8Description")},   {_T("Histogram"), _T("SignalChannelDescription")},
    {_T("Histogram"), _T("ControlChannelDescription")}, {_T("Spectrum"), _T("Channel1Description")},
    {_T("Spectrum"), _T("Channel2Description")},
};

// Columns that need 50. MultiLine's ParentName columns and Movie's ChannelDescription1 to 4 are
// added by their table updates as VARCHAR(40), so those updates have to run before this list is
// used.
const TableColumn kDescriptionsAndParentNames[] = {
    {_T("AVIAnimation"), _T("ChannelDescription")}, {_T("PaletteAnimation"), _T("ChannelDescription")},
    {_T("NumericChild"), _T("ParentDescription")},  {_T("MultiLine"), _T("Y1Guide1ParentName")},
    {_T("MultiLine"), _T("Y1Guide2ParentName")},    {_T("MultiLine"), _T("Y2Guide1ParentName")},
    {_T("MultiLine"), _T("Y2Guide2ParentName")},    {_T("Movie"), _T("ChannelDescription1")},
    {_T("Movie"), _T("ChannelDescription2")},       {_T("Movie"), _T("ChannelDescription3")},
    {_T("Movie"), _T("ChannelDescription4")},       {_T("DVD"), _T("ChannelSizeDescription")},
    {_T("DVD"), _T("ChannelZoomDescription")},      {_T("DVD"), _T("ChannelVolumeDescription")},
    {_T("DVD"), _T("ChannelPlayDescription")},      {_T("DVD"), _T("ChannelBrightnessDescription")},
    {_T("DVD"), _T("ChannelSaturationDescription")}, {_T("Video"), _T("ChannelSizeDescription")},
    {_T("Video"), _T("ChannelTunnelVisionDescription")}, {_T("Video"), _T("ChannelVolumeDescription")},
    {_T("Video"), _T("ChannelPlayDescription")},    {_T("Video"), _T("ChannelBlurDescription")},
    {_T("Video"), _T("ChannelPixelationDescription")},
};

// The tables whose instrument names [ControlInfo] takes, a later one
// overwriting an earlier one.
const TableColumn kNamedInstruments[] = {
    {_T("AVIAnimation"), _T("Name")},     {_T("Bargraph"), _T("Name")},
    {_T("Counter"), _T("Name")},          {_T("FilledGraph"), _T("Name")},
    {_T("GrowingShape"), _T("Name")},     {_T("Linegraph"), _T("Name")},
    {_T("Pacer"), _T("Name")},            {_T("PaletteAnimation"), _T("Name")},
    {_T("PercentageInstrument"), _T("Name")}, {_T("Scale"), _T("Name")},
    {_T("TargetCounter"), _T("Name")},    {_T("TemplatedLinegraph"), _T("Name")},
    {_T("ZScore"), _T("Name")},           {_T("Link"), _T("LinkName")},
};

// Keys whose constraints are named like their column.
constexpr const TCHAR* kControlIdKeysFirst[] = {
    _T("Movie"),        _T("AVIAnimation"), _T("Band"),       _T("BarChild"),    _T("Bargraph"),      _T("ControlInfo"),
    _T("Correlation"),  _T("Counter"),      _T("GrowingShape"), _T("Histogram"),  _T("History"),       _T("Label"),
    _T("Link"),         _T("Numeric"),      _T("PaletteAnimation"), _T("Prompt"), _T("Scale"),         _T("SEAInstr"),
    _T("Spectrum"),     _T("Switch"),       _T("TargetCounter"), _T("TextInstr"), _T("TimeAboveCounter"), _T("Linegraph"),
    _T("Multiline"),    _T("PercentageInstrument"), _T("SettingsInstr"),
};
// Here the second member serves as the constraint's name. Multiline has two such constraints
// besides its ControlID one in the list above.
const TableColumn kOtherKeys[] = {
    {_T("Sound"), _T("FeedbackID")},
    {_T("Multiline"), _T("NumberofChannels")},
    {_T("Multiline"), _T("Y1NumberofChannels")},
    {_T("ScreenInfo"), _T("ScreenID")},
};
constexpr const TCHAR* kControlIdKeysThen[] = {
    _T("ConnectionInstrument"), _T("DVD"), _T("EPInstrument"), _T("FilledGraph"), _T("Lissajous"),
    _T("MultiBandInstrument"),  _T("NumericChild"),
};
// MultiBandSubsets as its creator makes it has the key SubsetID and no PointID column, so the
// first entry can match only a table made elsewhere.
const TableColumn kSubsetKeys[] = {{_T("MultiBandSubsets"), _T("PointID")}, {_T("MultiBandSubsets"), _T("SubsetID")}};
constexpr const TCHAR* kControlIdKeysLast[] = {
    _T("Pacer"), _T("PacerChild"), _T("PictureInstrument"), _T("STFTInstrument"), _T("TemplatedLinegraph"),
};

// A key column with its type, because ALTER COLUMN has to state the type again even when only NOT
// NULL and the default are wanted.
struct KeyColumn {
  const TCHAR* table;
  const TCHAR* column;
  const TCHAR* type;
};

// Sound's ControlID is LONG where the others are SMALLINT, and SplitterInputs is the one entry
// keyed by InputNumber.
const KeyColumn kNotNullKeys[] = {
    {_T("Movie"), _T("ControlID"), _T("SMALLINT")},        {_T("AVIAnimation"), _T("ControlID"), _T("SMALLINT")},
    {_T("Band"), _T("ControlID"), _T("SMALLINT")},         {_T("BarChild"), _T("ControlID"), _T("SMALLINT")},
    {_T("Bargraph"), _T("ControlID"), _T("SMALLINT")},     {_T("ControlInfo"), _T("ControlID"), _T("SMALLINT")},
    {_T("Correlation"), _T("ControlID"), _T("SMALLINT")},  {_T("Counter"), _T("ControlID"), _T("SMALLINT")},
    {_T("GrowingShape"), _T("ControlID"), _T("SMALLINT")}, {_T("Histogram"), _T("ControlID"), _T("SMALLINT")},
    {_T("History"), _T("ControlID"), _T("SMALLINT")},      {_T("Label"), _T("ControlID"), _T("SMALLINT")},
    {_T("Link"), _T("ControlID"), _T("SMALLINT")},         {_T("Numeric"), _T("ControlID"), _T("SMALLINT")},
    {_T("PaletteAnimation"), _T("ControlID"), _T("SMALLINT")}, {_T("Prompt"), _T("ControlID"), _T("SMALLINT")},
    {_T("Scale"), _T("ControlID"), _T("SMALLINT")},        {_T("Spectrum"), _T("ControlID"), _T("SMALLINT")},
    {_T("Switch"), _T("ControlID"), _T("SMALLINT")},       {_T("TextInstr"), _T("ControlID"), _T("SMALLINT")},
    {_T("Linegraph"), _T("ControlID"), _T("SMALLINT")},    {_T("PercentageInstrument"), _T("ControlID"), _T("SMALLINT")},
    {_T("SplitterInputs"), _T("InputNumber"), _T("SMALLINT")}, {_T("Multiline"), _T("ControlID"), _T("SMALLINT")},
    {_T("ConnectionInstrument"), _T("ControlID"), _T("SMALLINT")}, {_T("DVD"), _T("ControlID"), _T("SMALLINT")},
    {_T("Lissajous"), _T("ControlID"), _T("SMALLINT")},    {_T("STFTInstrument"), _T("ControlID"), _T("SMALLINT")},
    {_T("TemplatedLinegraph"), _T("ControlID"), _T("SMALLINT")}, {_T("Sound"), _T("ControlID"), _T("LONG")},
};

// ScreenInfo is the one table keyed by ScreenID, a column its update list adds when missing, so
// that column has to be there before the key can be set.
const TableColumn kPrimaryKeys[] = {
    {_T("TargetCounter"), _T("ControlID")},    {_T("BarChild"), _T("ControlID")},
    {_T("PercentageInstrument"), _T("ControlID")}, {_T("SEAInstr"), _T("ControlID")},
    {_T("SettingsInstr"), _T("ControlID")},    {_T("TimeAboveCounter"), _T("ControlID")},
    {_T("ScreenInfo"), _T("ScreenID")},
};

}  // namespace

// 255 is the most a VARCHAR takes in an Access database.
void CScreenMenderDlg::WidenComponentFileName() {
  if (!Guarded([&] { m_database.Execute(_T("ALTER TABLE [Components] ALTER COLUMN [FileName] VARCHAR(255)")); }))
    FailWith(_T("Cannot change FileName field size in Components table in database %s\n"), m_strDisplayName);
}

// Flash instruments become animation instruments: type 35 turns 8, its
// animation file and component take the ".avi" name. FromFlashToAVI tells
// the rows this run converted.
void CScreenMenderDlg::ConvertFlashInstruments() {
  // Stays false when the question itself fails; the return below keeps that case from being taken
  // for a missing column.
  bool present = false;
  if (!Guarded([&] { present = m_database.FieldExists(_T("ControlInfo"), _T("FromFlashToAVI")); })) {
    FailWith(_T("Cannot open ControlInfo TableDef in database %s\n"), m_strDisplayName);
    return;
  }
  // Added before the recordset is opened, because the loop writes this field in each row.
  if (!present) AddColumnIfMissing(_T("ControlInfo"), UpgradeColumn(_T("FromFlashToAVI"), _T("YESNO"), _T("False")));
  CADORecordset rows(&m_database);
  if (!Guarded([&] { rows.Open(CADORecordset::openTable, _T("[ControlInfo]"), false); })) {
    FailWith(_T("Cannot open ControlInfo recordset in database %s\n"), m_strDisplayName);
    return;
  }
  const bool converted = Guarded([&] {
    for (; !rows.IsEOF(); rows.MoveNext()) {
      long type = 0;
      rows.GetFieldLong(_T("Type"), type);
      const bool flash = type == 35;
      // Set in unconverted rows too, so a second run clears old marks: a row of type 35 becomes 8
      // and True, and the next run reads 8 and stores False.
      rows.SetFieldBool(_T("FromFlashToAVI"), flash);
      if (flash) {
        long id = 0;
        rows.GetFieldLong(_T("ControlID"), id);
        rows.SetFieldLong(_T("Type"), 8);
        // The cast fits because ControlID is a 16-bit SMALLINT. The returned old name is what
        // leads to the [Components] row; when it is empty there is nothing to rename.
        const CString oldName = ConvertAnimationFileName(static_cast<short>(id));
        if (!oldName.IsEmpty()) RenameComponentToAvi(oldName);
      }
      rows.Update();
    }
  });
  // A row that cannot be stored is logged as such, not as a table that
  // could not be opened.
  if (!converted) FailWith(_T("Cannot modify ControlInfo recordset in database %s\n"), m_strDisplayName);
  // A failed row can leave an edit pending, and ADO does not close a recordset in that state, so
  // the edit is cancelled first. The result is unused, as the failure has been reported above.
  Guarded([&] {
    if (!converted) rows.CancelUpdate();
    rows.Close();
  });
}

// The old name is compared with the rows' names here, never put into a
// statement.
void CScreenMenderDlg::RenameComponentToAvi(const CString& oldName) {
  // False only when something in the pass throws; finding no matching row is not a failure.
  const bool done = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, _T("[Components]"), false);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      CString name;
      rows.GetFieldText(_T("FileName"), name);
      if (name.CompareNoCase(oldName) != 0) continue;
      // The first dot ends the name: in "clip.swf" Find gives 4, Left(4) is "clip", and "clip.avi"
      // is stored.
      const int dot = name.Find(_T('.'));
      rows.SetFieldText(_T("FileName"), (dot < 0 ? CString() : name.Left(dot)) + _T(".avi"));
      rows.Update();
      // Only the first matching row is renamed.
      break;
    }
    rows.Close();
  });
  // A failure is logged and nothing is returned, so ConvertFlashInstruments goes on with its row.
  if (done) return;
  CString line;
  line.Format(_T("Cannot open Components recordset in database %s\n"), m_strDisplayName.GetString());
  Log(line);
}

// 50 equals the VARCHAR(50) the creators give Name.
void CScreenMenderDlg::WidenInstrumentNames() { WidenTextColumns(kInstrumentNames, 50); }
void CScreenMenderDlg::WidenInstrumentReferenceNames() { WidenTextColumns(kInstrumentReferenceNames, 50); }
void CScreenMenderDlg::WidenInhibitByNames() { WidenTextColumns(kInhibitByNames, 50); }
void CScreenMenderDlg::WidenChannelDescriptions() { WidenTextColumns(kChannelDescriptions, 40); }
void CScreenMenderDlg::WidenDescriptionsAndParentNames() { WidenTextColumns(kDescriptionsAndParentNames, 50); }

// Every named instrument's name, by ControlID, goes into its [ControlInfo]
// row, table by table, so that the names of the tables read before one that
// cannot be opened are kept; an instrument without a name leaves the row's
// name alone. The gathering has no limit on the named rows of a table.
void CScreenMenderDlg::CopyInstrumentNamesToControlInfo() {
  CADORecordset info(&m_database);
  long rowCount = 0;
  if (!Guarded([&] {
        info.Open(CADORecordset::openTable, _T("[ControlInfo]"), false);
        rowCount = info.GetRecordCount();
      })) {
    FailWith(_T("Cannot open ControlInfo table in database %s\n"), m_strDisplayName);
    return;
  }
  // With no [ControlInfo] rows there is nothing to name, and the instrument tables are not opened.
  if (rowCount > 0) {
    for (const auto& [table, column] : kNamedInstruments)
      if (!CopyNamesOf(info, table, column)) break;
  }
  Guarded([&] { info.Close(); });
}

// Works in two phases: the names are read into memory and the source recordset is closed, then
// they are written to info one by one. False means a failure already reported and tells the caller
// to stop.
bool CScreenMenderDlg::CopyNamesOf(CADORecordset& info, LPCTSTR table, LPCTSTR column) {
  std::vector<std::pair<long, CString>> names;
  const bool read = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, CString(_T("[")) + table + _T("]"), true);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      CString name;
      long id = 0;
      rows.GetFieldText(column, name);
      rows.GetFieldLong(_T("ControlID"), id);
      // Two named rows with ControlID 7 are both kept and applied in order, so the second name
      // stays.
      if (!name.IsEmpty()) names.emplace_back(id, name);
    }
    rows.Close();
  });
  // The message names the table as well as the database, so it is formatted here instead of by
  // FailWith.
  if (!read) {
    CString line;
    line.Format(_T("Cannot open %s recordset in database %s\n"), table, m_strDisplayName.GetString());
    Fail(line);
    return false;
  }
  // The first row of an instrument takes its name, as a find gives it.
  for (const auto& named : names) {
    CString criteria;
    criteria.Format(_T("ControlID = %d"), static_cast<int>(named.first));
    const bool stored = Guarded([&] {
      // An instrument without a [ControlInfo] row is skipped and counts as stored.
      if (!info.Find(criteria)) return;
      info.SetFieldText(_T("Name"), named.second);
      info.Update();
    });
    if (!stored) {
      FailWith(_T("Cannot modify ControlInfo recordset in database %s\n"), m_strDisplayName);
      // Drops the unfinished edit so that the caller can close info.
      Guarded([&] { info.CancelUpdate(); });
      return false;
    }
  }
  return true;
}

void CScreenMenderDlg::DropKeyConstraints() {
  const auto drop = [&](const TCHAR* table, const TCHAR* constraint) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] DROP CONSTRAINT [%s]"), table, constraint);
    ExecuteQuietly(statement);
  };
  for (const TCHAR* table : kControlIdKeysFirst) drop(table, _T("ControlID"));
  for (const auto& [table, column] : kOtherKeys) drop(table, column);
  for (const TCHAR* table : kControlIdKeysThen) drop(table, _T("ControlID"));
  for (const auto& [table, column] : kSubsetKeys) drop(table, column);
  for (const TCHAR* table : kControlIdKeysLast) drop(table, _T("ControlID"));
}

// For Sound the statement is ALTER TABLE [Sound] ALTER COLUMN [ControlID] LONG NOT NULL DEFAULT 0.
void CScreenMenderDlg::SetKeyColumnsNotNull() {
  for (const KeyColumn& key : kNotNullKeys) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] ALTER COLUMN [%s] %s NOT NULL DEFAULT 0"), key.table, key.column, key.type);
    ExecuteQuietly(statement);
  }
}

// A table takes one primary key, and its values must be unique and not null, so a table that has
// such a key or holds repeated IDs does not accept the statement.
void CScreenMenderDlg::AddPrimaryKeys() {
  for (const auto& [table, column] : kPrimaryKeys) {
    CString statement;
    statement.Format(_T("ALTER TABLE [%s] ADD CONSTRAINT [PrimaryKey] PRIMARY KEY ([%s])"), table, column);
    ExecuteQuietly(statement);
  }
}

// The table steps of ScreenMender: the creators and the standard table
// update driven by the column lists, and the steps that do more.
#include <algorithm>

#include "../frame/UpgradeColumn.h"
#include "CScreenMenderDlg.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/COleDateTime.h"

namespace {

// Both adding a column and checking the type of an existing one go through this conversion, so the
// two agree on what a type text means.
TADOFieldInfo ColumnInfo(const ScreenColumn& column) {
  return UpgradeColumn(column.name, column.type, column.defaultText, column.notNull);
}

// An empty list counts as nothing added.
bool AnyAdded(const std::vector<bool>& added) { return std::find(added.begin(), added.end(), true) != added.end(); }

// The value starts at 0, so a read that leaves it unwritten hands 0 to the rules below.
double Number(CADORecordset& row, LPCTSTR column) {
  double value = 0;
  row.GetFieldDouble(column, value);
  return value;
}

// As with Number, the start value false is what a rule sees when the read writes nothing.
bool Flag(CADORecordset& row, LPCTSTR column) {
  bool value = false;
  row.GetFieldBool(column, value);
  return value;
}

// Two inserts are passed whatever the format holds. A format with one %s takes the first, and the
// second is then left unused.
CString Formatted(LPCTSTR format, LPCTSTR first, const CString& second) {
  CString line;
  line.Format(format, first, second.GetString());
  return line;
}

// DateModified becomes now where it is empty; ReviewTimeFrame takes the
// row's DefaultTimeFrame as it stands.
void ScreenInfoRule(CADORecordset& row, const CString& column) {
  // An existing date is kept, since the current time is written only over a null field.
  if (column == _T("DateModified")) {
    if (row.IsFieldNull(column)) row.SetFieldDate(column, COleDateTime::GetCurrentTime());
  } else {
    // Columns are set in list order, so when DefaultTimeFrame is added in the same run it has to
    // stand before this column; otherwise the copy takes what the field held before its own value
    // was written.
    row.SetFieldDouble(column, Number(row, _T("DefaultTimeFrame")));
  }
}

// The visible limits of the 3D spectrum are moved into the range.
void HistoryRule(CADORecordset& row, const CString& column) {
  // The rule judges the value the row holds now, with both limits read from the same row, so every
  // row is repaired against its own range.
  const double max = Number(row, _T("YMax"));
  const double min = Number(row, _T("YMin"));
  const double value = Number(row, column);
  if (column == _T("YMaxVisible")) {
    // With YMin 0 and YMax 100, an upper limit of 0 or of 120 becomes 100, while 60 stays. The
    // upper limit may equal YMax but not YMin, which would leave nothing to show.
    if (value > max || value <= min) row.SetFieldDouble(column, max);
  } else if (value >= max || value < min || value >= Number(row, _T("YMaxVisible"))) {
    row.SetFieldDouble(column, min);
  }
}

// TemplateColor is handed to the shared template rule; each other column is taken as a visible
// limit on the X axis.
void SpectrumRule(CADORecordset& row, const CString& column) {
  if (column == _T("TemplateColor")) return TemplateRule(row, column);
  const double max = Number(row, _T("XMax"));
  const double min = Number(row, _T("XMin"));
  const double value = Number(row, column);
  // Values on either end of the range are kept. With XMin 5 and XMax 50, a value of 0 becomes 50
  // in XMaxVisible and 5 in any other limit column.
  if (value > max || value < min) row.SetFieldDouble(column, column == _T("XMaxVisible") ? max : min);
}

// The added flag becomes true as soon as one of the channels 5 to 8 has a number other than 0.
// Once one is found, the remaining channels are no longer read.
void HistogramRule(CADORecordset& row, const CString& column) {
  bool upper = false;
  for (LPCTSTR channel : {_T("SignalChannelNumber5"), _T("SignalChannelNumber6"), _T("SignalChannelNumber7"),
                          _T("SignalChannelNumber8")})
    upper = upper || Number(row, channel) != 0;
  row.SetFieldBool(column, upper);
}

// A row marked as Counter gets 0, any other row gets 2.
void PrecisionRule(CADORecordset& row, const CString& column) {
  row.SetFieldDouble(column, Flag(row, _T("Counter")) ? 0 : 2);
}

// A pattern for the TINYINT columns of the retypes. The name is only a filler: each user copies
// the pattern and sets the real column name before passing it on.
constexpr ScreenColumn kTinyFlag = {_T("?"), _T("TINYINT"), _T("0"), false, nullptr};

}  // namespace

// Writes one field of the current row from text, choosing the setter by the column's declared
// type. A null literal means the column's own default text. The caller still has to call Update.
void SetColumnValue(CADORecordset& row, const ScreenColumn& column, const TCHAR* literal) {
  const CString text = literal ? literal : column.defaultText;
  const CString type = column.type;
  if (type == _T("YESNO")) {
    // Only the word True, in any letter case, gives true; every other text, 1 and -1 included,
    // gives false.
    row.SetFieldBool(column.name, text.CompareNoCase(_T("True")) == 0);
  } else if (type.Left(7) == _T("VARCHAR") || type == _T("TEXT")) {
    // Comparing the first seven characters lets every length match, such as VARCHAR(50) and
    // VARCHAR(255).
    row.SetFieldText(column.name, text);
  } else if (type != _T("DATETIME")) {
    // What is left is taken as a number, and text that does not start with one becomes 0. A
    // DATETIME column is not written at all, so dates have to come from a rule.
    row.SetFieldDouble(column.name, _tstof(text.GetString()));
  }
}

// The added column starts out with the same value as the row's CalculationType.
void CalculationTypeRule(CADORecordset& row, const CString& column) {
  row.SetFieldDouble(column, Number(row, _T("CalculationType")));
}

// Serves TemplateColor and, through the other branch, a numeric column that depends on the same
// two flags.
void TemplateRule(CADORecordset& row, const CString& column) {
  const bool templated = Flag(row, _T("Template"));
  if (column == _T("TemplateColor")) {
    row.SetFieldDouble(column, templated ? 0xFF0080 : 0);
  } else {
    // ThickTemplate counts only when Template is set: without a template the value is 1, with a
    // thin one 2, with a thick one 20.
    row.SetFieldDouble(column, !templated ? 1 : Flag(row, _T("ThickTemplate")) ? 20 : 2);
  }
}

// Returns false when the table is already there, and leaves it untouched. True says that the table
// was missing and its creation was run, not that the creation succeeded.
bool CScreenMenderDlg::CreateScreenTable(const ScreenTableDef& table) {
  if (ScreenTableExists(table.table)) return false;
  // Key and columns are made inside one CreateTableWhole call, so that they stand or fall as a
  // unit.
  CreateTableWhole(table.table, [&] {
    if (table.autoNumberedKey) {
      m_database.CreateTable(table.table, table.key, 0, 0, nullptr, true);
    } else {
      // A key that is not numbered by the database is a two-byte small integer with default 0, so
      // whoever adds rows has to supply its values.
      m_database.CreateTable(table.table, table.key, ado::adSmallInt, 2, _T("0"), false);
    }
    std::vector<TADOFieldInfo> infos;
    for (const ScreenColumn& column : table.columns) infos.push_back(ColumnInfo(column));
    // All columns are tried in one call first. Only when that returns false are they added one by
    // one below. A table without listed columns keeps just its key.
    if (infos.empty() || m_database.AddColumns(table.table, infos)) return;
    for (const TADOFieldInfo& column : infos) m_database.AddColumn(table.table, column);
  });
  return true;
}

// The answer is used by position: entry i tells whether columns[i] was added by this call. Callers
// index it with the positions of the same list, so neither may be reordered alone.
std::vector<bool> CScreenMenderDlg::AddScreenColumns(LPCTSTR table, std::span<const ScreenColumn> columns) {
  std::vector<TADOFieldInfo> infos;
  for (const ScreenColumn& column : columns) infos.push_back(ColumnInfo(column));
  return AddColumnsIfMissing(table, infos);
}

// Fills the added columns of the current row and leaves the others alone. It neither moves nor
// saves the row, so the caller has to call Update. The added list needs an entry for every column
// of the update.
void CScreenMenderDlg::SetAddedColumnsOfRow(CADORecordset& row, const ScreenTableUpdate& update,
                                            const std::vector<bool>& added) {
  for (size_t i = 0; i < update.columns.size(); ++i) {
    if (!added[i]) continue;
    const ScreenColumn& column = update.columns[i];
    if (column.rows == kComputed) {
      // The rule is called without a check, so an update that lists a kComputed column must also
      // name a rule. Because columns are handled in list order, a rule sees the values already
      // given to earlier columns.
      update.rule(row, column.name);
    } else {
      SetColumnValue(row, column, column.rows);
    }
  }
}

// Walks the whole table and saves each row after filling it. The result is false when anything in
// the walk threw; the failure line is then already reported, so callers only need to stop.
bool CScreenMenderDlg::SetAddedColumns(const ScreenTableUpdate& update, const std::vector<bool>& added) {
  const bool done = Guarded([&] {
    CADORecordset rows(&m_database);
    // The brackets let a table name be used even where it is a reserved word. The last argument is
    // false here because the rows are written; the read-only checks pass true.
    rows.Open(CADORecordset::openTable, CString(_T("[")) + update.table + _T("]"), false);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      SetAddedColumnsOfRow(rows, update, added);
      rows.Update();
    }
    rows.Close();
  });
  if (!done) FailWith(update.openFailure, m_strDisplayName);
  return done;
}

void CScreenMenderDlg::UpdateScreenTable(const ScreenTableUpdate& update) {
  const std::vector<bool> added = AddScreenColumns(update.table, update.columns);
  // Rows are touched only in the run that adds a column. A later run finds all columns present and
  // leaves values changed since then as they are.
  if (AnyAdded(added)) SetAddedColumns(update, added);
}

// Answers 1 when the column has another type than wanted, 0 when nothing is to be done, and -1
// when the check failed and was reported. A column that does not exist counts as 0.
int CScreenMenderDlg::RetypeDue(const ScreenRetype& retype) {
  int due = 0;
  const bool checked = Guarded([&] {
    if (!m_database.FieldExists(retype.table, retype.column)) return;
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, CString(_T("[")) + retype.table + _T("]"), true);
    TADOFieldInfo info;
    rows.GetFieldInfo(retype.column, &info);
    // Types are compared by their ADO type number, not by their text, so lengths and defaults play
    // no part in the decision.
    due = info.m_nType != ColumnInfo(retype.to).m_nType ? 1 : 0;
    rows.Close();
  });
  if (checked) return due;
  FailWith(retype.checkFailure, m_strDisplayName);
  return -1;
}

// The column changes its type in place, so every row keeps its own value;
// the change is one statement, which either happens whole or not at all.
// A value that stands for "set" is then written where the old value was
// not zero.
void CScreenMenderDlg::Retype(const ScreenRetype& retype) {
  // For FromCounter this gives ALTER TABLE [AVIAnimation] ALTER COLUMN [FromCounter] TINYINT
  // DEFAULT 0. The default goes in without quotes, so it has to be text that SQL accepts as a bare
  // value.
  CString statement;
  statement.Format(_T("ALTER TABLE [%s] ALTER COLUMN [%s] %s DEFAULT %s"), retype.table, retype.column, retype.to.type,
                   retype.to.defaultText);
  // The second statement must not run after a failure here, since it writes a value meant for the
  // new type.
  if (!Guarded([&] { m_database.Execute(statement); })) {
    FailWith(retype.dropFailure, m_strDisplayName);
    return;
  }
  // A value of 0 means that the converted numbers are kept as they came out of the type change.
  if (retype.valueWhenSet == 0) return;
  // With a value of 1, a row that holds 0 keeps it and a row with any other number ends up with 1.
  // Null rows do not match the condition and stay null.
  statement.Format(_T("UPDATE [%s] SET [%s] = %d WHERE [%s] <> 0"), retype.table, retype.column, retype.valueWhenSet,
                   retype.column);
  if (!Guarded([&] { m_database.Execute(statement); })) FailWith(retype.openFailure, m_strDisplayName);
}

// A column that is already gone counts as success, so the step can be repeated. A thrown error and
// a false from DropColumn are treated alike: one failure line and the result false.
bool CScreenMenderDlg::DropColumnIfThere(LPCTSTR table, LPCTSTR column, LPCTSTR failure) {
  bool dropped = true;
  const bool done = Guarded([&] {
    if (m_database.FieldExists(table, column)) dropped = m_database.DropColumn(table, column);
  });
  // The text decides the inserts. "Cannot delete %s field from the History..." takes the column
  // and then the database, while "Cannot delete DrawingMode field..." holds one %s and takes the
  // database alone.
  if (done && dropped) return true;
  // Some lines name the column in their text, others take it as an insert.
  Fail(CString(failure).Find(_T("%s field")) >= 0 ? Formatted(failure, column, m_strDisplayName)
                                                   : Formatted(failure, m_strDisplayName, CString()));
  return false;
}

// Brings the table of the screen's single row up to date: columns first, then a look at the row,
// then a write only if something is missing, and the index at the end. A failed drop of
// DrawingMode ends the step before anything is added.
void CScreenMenderDlg::UpdateScreenInfoTable() {
  if (!DropColumnIfThere(_T("ScreenInfo"), _T("DrawingMode"),
                         _T("Cannot delete DrawingMode field of the ScreenInfo recordset in database %s\n")))
    return;
  static const ScreenTableUpdate update = {_T("ScreenInfo"), ScreenInfoColumns(),
                                           _T("Cannot open ScreenInfo recordset in database %s\n"), ScreenInfoRule};
  // The positions matter from here on: entry 0 has to be ScreenID and entry 1 DefaultTimeFrame in
  // the column list.
  const std::vector<bool> added = AddScreenColumns(update.table, update.columns);
  // Only a DefaultTimeFrame that was there before needs its type and default changed; one added
  // just now was created from the column list.
  if (!added[1]) ExecuteQuietly(_T("ALTER TABLE [ScreenInfo] ALTER COLUMN [DefaultTimeFrame] SMALLINT DEFAULT 5"));
  bool valid = false;
  // This pass opens the table read-only. In an empty table id stays 0, so valid stays false and
  // the completion below is entered, finds no row and still reports success.
  const bool read = Guarded([&] {
    CADORecordset info(&m_database);
    info.Open(CADORecordset::openTable, _T("[ScreenInfo]"), true);
    long id = 0;
    if (!info.IsEOF()) info.GetFieldLong(_T("ScreenID"), id);
    valid = id >= 1;
    info.Close();
  });
  // A screen with every column and a real key is only read.
  const bool completed = read && ((!AnyAdded(added) && valid) || CompleteScreenInfoRow(update, added, valid));
  if (!completed) {
    FailWith(update.openFailure, m_strDisplayName);
    return;
  }
  // The index is made only in the run that added ScreenID, and after the row has received its key
  // value.
  if (!added[0]) return;
  // The index info holds only the address of this key, so both must live until CreateIndex has
  // returned.
  TADOIndexColumn key{_T("ScreenID"), 0, ado::adInteger};
  TADOIndexInfo index{_T("ScreenID"), &key, 1, 0, TRUE, 0, TRUE};
  Guarded([&] { m_database.CreateIndex(_T("ScreenInfo"), index); });
}

// The screen's one row: a first row without a real ScreenID takes 1 and
// keeps every value, which is what a row put in its place with the old
// values would hold; the columns added now get their values in it alone.
bool CScreenMenderDlg::CompleteScreenInfoRow(const ScreenTableUpdate& update, const std::vector<bool>& added,
                                             bool valid) {
  // An empty table leaves the lambda early and still yields true; only an error gives false.
  return Guarded([&] {
    CADORecordset info(&m_database);
    info.Open(CADORecordset::openTable, _T("[ScreenInfo]"), false);
    if (info.IsEOF()) return;
    // The key is set before the other columns and saved by the same Update, so the row is never
    // stored with only half of the changes.
    if (!valid) info.SetFieldLong(_T("ScreenID"), 1);
    std::vector<bool> rowColumns = added;
    rowColumns[0] = false;  // the key is the row's own, set above when it had none
    SetAddedColumnsOfRow(info, update, rowColumns);
    info.Update();
    info.Close();
  });
}

// Gives a screen without a description its file name, and a screen narrower than 1024 a width of
// 1024. Both repairs share one Update, and a row that needs neither is not written.
void CScreenMenderDlg::FixScreenDescriptionAndWidth() {
  const bool done = Guarded([&] {
    CADORecordset info(&m_database);
    info.Open(CADORecordset::openTable, _T("[ScreenInfo]"), false);
    if (info.IsEOF()) return;
    CString description;
    info.GetFieldText(_T("Description"), description);
    const long left = static_cast<long>(Number(info, _T("Left")));
    // The width is Right minus Left. With Left 100 and Right 600 it is 500, so Right becomes 1124
    // below; a width of exactly 1024 is left alone.
    const bool narrow = static_cast<long>(Number(info, _T("Right"))) - left < 1024;
    if (!description.IsEmpty() && !narrow) return;
    // The four characters taken off are the dot and a three-letter ending: a name of ten
    // characters gives a description of six. A name with nothing before its ending leaves the
    // description empty, and 255 characters is the upper limit.
    const int length = m_strCurrentFileName.GetLength() - 4;
    if (description.IsEmpty() && length >= 1)
      info.SetFieldText(_T("Description"), m_strCurrentFileName.Left(std::min(length, 255)));
    if (narrow) info.SetFieldLong(_T("Right"), left + 1024);
    info.Update();
  });
  if (!done) FailWith(_T("Cannot open ScreenInfo recordset in database %s\n"), m_strDisplayName);
}

namespace {

// Builds the retype shared by the two animation tables: FromCounter becomes a TINYINT in which
// every value other than 0 turns into 1. Only the table and the failure lines differ.
ScreenRetype FromCounterRetype(LPCTSTR table, LPCTSTR checkFailure, LPCTSTR openFailure, LPCTSTR dropFailure) {
  ScreenColumn to = kTinyFlag;
  to.name = _T("FromCounter");
  return {table, _T("FromCounter"), to, 1, checkFailure, openFailure, dropFailure};
}

}  // namespace

// The check comes before any change, so a table that cannot be examined is left as it was. New
// columns are added and filled next, and the type change comes last.
void CScreenMenderDlg::UpdateRetypedTable(const ScreenTableUpdate& update, const ScreenRetype& retype) {
  const int due = RetypeDue(retype);
  if (due < 0) return;
  const std::vector<bool> added = AddScreenColumns(update.table, update.columns);
  // Stopping here leaves the old type in place, so the next run finds the retype due again.
  if (AnyAdded(added) && !SetAddedColumns(update, added)) return;
  // The retype does not depend on added columns; a table that has them all can still hold the old
  // type.
  if (due > 0) Retype(retype);
}

void CScreenMenderDlg::UpdateAVIAnimationTable() {
  // No rule is given, so each column in this list has to take a literal or its default.
  static const ScreenTableUpdate update = {_T("AVIAnimation"), AVIAnimationColumns(),
                                           _T("Cannot open AVIAnimation recordset in database %s\n")};
  UpdateRetypedTable(update, FromCounterRetype(_T("AVIAnimation"), _T("Cannot open AVIAnimation TableDef in database %s\n"),
                                               update.openFailure,
                                               _T("Cannot delete FromCounter field of the AVIAnimation recordset in database %s\n")));
}

void CScreenMenderDlg::UpdatePaletteAnimationTable() {
  static const ScreenTableUpdate update = {_T("PaletteAnimation"), PaletteAnimationColumns(),
                                           _T("Cannot open PaletteAnimation recordset in database %s\n")};
  UpdateRetypedTable(
      update, FromCounterRetype(_T("PaletteAnimation"), _T("Cannot open PaletteAnimation TableDef in database %s\n"),
                                update.openFailure,
                                _T("Cannot delete FromCounter field of the PaletteAnimation recordset in database %s\n")));
}

// Gives one control's file name the ending .avi and returns the name it had before, so "clip.flc"
// is returned and "clip.avi" stored. An empty result can mean no such row, an empty name or a
// failure; only the failure is logged.
CString CScreenMenderDlg::ConvertAnimationFileName(short controlId) {
  CString oldName;
  const bool done = Guarded([&] {
    CString query;
    query.Format(_T("SELECT * FROM [AVIAnimation] WHERE ControlID = %d"), static_cast<int>(controlId));
    CADORecordset row(&m_database);
    row.Open(CADORecordset::openQuery, query, false);
    if (!row.IsEOF()) {
      row.GetFieldText(_T("FileName"), oldName);
      const int dot = oldName.Find(_T('.'));
      row.SetFieldText(_T("FileName"), (dot < 0 ? CString() : oldName.Left(dot)) + _T(".avi"));
      row.Update();
    }
    row.Close();
  });
  if (!done) Log(Formatted(_T("Cannot open AVIAnimation recordset in database %s\n"), m_strDisplayName, CString()));
  return done ? oldName : CString();
}

void CScreenMenderDlg::UpdateBargraphTable() {
  static const ScreenTableUpdate update = {_T("Bargraph"), BargraphColumns(),
                                           _T("Cannot open Bargraph recordset in database %s\n")};
  // Rows that held a value other than 0 get 1 and rows with 0 keep 0, while the column default of
  // 1 applies to rows added later.
  static const ScreenRetype retype = {
      _T("Bargraph"), _T("OutputAbove"), {_T("OutputAbove"), _T("SMALLINT"), _T("1"), false, nullptr}, 1,
      _T("Cannot open Bargraph TableDef in database %s\n"),
      _T("Cannot open Bargraph recordset in database %s to update OutputAbove field values\n"),
      _T("Cannot delete OutputAbove field of the Bargraph recordset in database %s\n")};
  UpdateRetypedTable(update, retype);
}

// The two existing flags are turned into BIT columns without nulls on every run. The outcome is
// not examined, so the new columns are added either way.
void CScreenMenderDlg::UpdateScaleTable() {
  ExecuteQuietly(_T("ALTER TABLE [Scale] ALTER COLUMN [AudioFeedback] BIT NOT NULL DEFAULT False"));
  ExecuteQuietly(_T("ALTER TABLE [Scale] ALTER COLUMN [Horizontal] BIT NOT NULL DEFAULT False"));
  static const ScreenTableUpdate update = {_T("Scale"), ScaleColumns(), _T("Cannot open Scale recordset in database %s\n")};
  UpdateScreenTable(update);
}

// The first column that cannot be dropped ends the step before any new one is added. A later run
// passes over those already gone and goes on from there. The dropped YVisibleMax and YVisibleMin
// are other columns than the YMaxVisible and YMinVisible style of limits HistoryRule handles.
void CScreenMenderDlg::UpdateHistoryTable() {
  for (LPCTSTR column : {_T("ViewXCenter"), _T("ViewYCenter"), _T("ViewZCenter"), _T("ViewLatitude"),
                         _T("ViewLongitude"), _T("ViewDistance"), _T("YVisibleMax"), _T("YVisibleMin")}) {
    if (!DropColumnIfThere(_T("History"), column, _T("Cannot delete %s field from the History recordset in database %s\n")))
      return;
  }
  static const ScreenTableUpdate update = {_T("History"), HistoryColumns(),
                                           _T("Cannot open History recordset in database %s\n"), HistoryRule};
  UpdateScreenTable(update);
}

// Follows the order of UpdateRetypedTable, but with the ShowOutlines change between the type check
// and the new columns, so a failed check leaves that column untouched too.
void CScreenMenderDlg::UpdateSpectrumTable() {
  static const ScreenTableUpdate update = {_T("Spectrum"), SpectrumColumns(),
                                           _T("Cannot open Spectrum recordset in database %s\n"), SpectrumRule};
  ScreenColumn to = kTinyFlag;
  to.name = _T("ColorChange");
  const ScreenRetype retype = {_T("Spectrum"), _T("ColorChange"), to, 1, _T("Cannot open Spectrum TableDef in database %s\n"),
                               update.openFailure,
                               _T("Cannot delete ColorChange field of the Spectrum recordset in database %s\n")};
  const int due = RetypeDue(retype);
  if (due < 0) return;
  ExecuteQuietly(_T("ALTER TABLE [Spectrum] ALTER COLUMN [ShowOutlines] BIT NOT NULL DEFAULT False"));
  const std::vector<bool> added = AddScreenColumns(update.table, update.columns);
  if (AnyAdded(added) && !SetAddedColumns(update, added)) return;
  if (due > 0) Retype(retype);
}

// Unlike in the spectrum step, ShowOutlines is changed before the type check. A LineGraphType
// other than 0 becomes 2 here, not 1; 0 stays 0.
void CScreenMenderDlg::UpdateHistogramTable() {
  ExecuteQuietly(_T("ALTER TABLE [Histogram] ALTER COLUMN [ShowOutlines] BIT NOT NULL DEFAULT False"));
  static const ScreenTableUpdate update = {_T("Histogram"), HistogramColumns(),
                                           _T("Cannot open Histogram recordset in database %s\n"), HistogramRule};
  ScreenColumn to = kTinyFlag;
  to.name = _T("LineGraphType");
  UpdateRetypedTable(update, {_T("Histogram"), _T("LineGraphType"), to, 2, _T("Cannot open Histogram TableDef in database %s\n"),
                              update.openFailure,
                              _T("Cannot delete LineGraphType field of the Histogram recordset in database %s\n")});
}

void CScreenMenderDlg::UpdateNumericTable() {
  // Counter gets its BIT type before the rows are filled, because PrecisionRule reads it as a
  // flag.
  ExecuteQuietly(_T("ALTER TABLE [Numeric] ALTER COLUMN [Counter] BIT NOT NULL DEFAULT False"));
  static const ScreenTableUpdate update = {_T("Numeric"), NumericColumns(),
                                           _T("Cannot open Numeric recordset in database %s\n"), PrecisionRule};
  UpdateScreenTable(update);
}

// The bitmap columns are widened only in a run that added columns and filled them without an
// error; otherwise the step ends before the loop.
void CScreenMenderDlg::UpdateEPInstrumentTable() {
  static const ScreenTableUpdate update = {_T("EPInstrument"), EPInstrumentColumns(),
                                           _T("Cannot open EPInstrument recordset in database %s\n")};
  const std::vector<bool> added = AddScreenColumns(update.table, update.columns);
  if (!AnyAdded(added) || !SetAddedColumns(update, added)) return;
  for (LPCTSTR column : {_T("FocusBitmap"), _T("VisualA1Bitmap1"), _T("VisualA1Bitmap2"), _T("VisualA2Bitmap1"),
                         _T("VisualA2Bitmap2"), _T("VisualB1Bitmap1"), _T("VisualB1Bitmap2"), _T("VisualB2Bitmap1"),
                         _T("VisualB2Bitmap2")}) {
    CString statement;
    statement.Format(_T("ALTER TABLE [EPInstrument] ALTER COLUMN [%s] VARCHAR(255)"), column);
    // One column that cannot be widened is logged, and the loop still goes on to the others.
    if (ExecuteQuietly(statement)) continue;
    CString line;
    line.Format(_T("Cannot change %s field size in EPInstrument table in database %s\n"), column,
                m_strDisplayName.GetString());
    Log(line);
  }
}

// A failed drop in the loop does not stop the step, as it is reported there and has no bearing on
// the move from Mode to ConnectionType.
void CScreenMenderDlg::UpdateConnectionInstrumentTable() {
  for (LPCTSTR column : {_T("BackgroundColor"), _T("Namespace")})
    DropColumnIfThere(_T("ConnectionInstrument"), column,
                      _T("Cannot delete %s field from the ConnectionInstrument recordset in database %s\n"));
  bool hasMode = false;
  // The presence of Mode marks a table whose values still have to be moved. Once it is dropped,
  // later runs end here.
  if (!Guarded([&] { hasMode = m_database.FieldExists(_T("ConnectionInstrument"), _T("Mode")); }) || !hasMode) return;
  // The values go over before the old column is dropped: a failure at any
  // point loses none.
  AddColumnIfMissing(_T("ConnectionInstrument"), UpgradeColumn(_T("ConnectionType"), _T("SMALLINT"), _T("0")));
  if (!Guarded([&] { m_database.Execute(_T("UPDATE [ConnectionInstrument] SET [ConnectionType] = [Mode]")); })) {
    FailWith(_T("Cannot open ConnectionInstrument table in database %s\n"), m_strDisplayName);
    // Mode is kept when the copy failed, so the next run can try again. AddColumnIfMissing then
    // accepts the ConnectionType that is already there.
    return;
  }
  DropColumnIfThere(_T("ConnectionInstrument"), _T("Mode"),
                    _T("Cannot delete Mode field of the ConnectionInstrument recordset in database %s\n"));
}

// Visits every row on every run: a pacer without a name gets one.
void CScreenMenderDlg::UpdatePacerTable() {
  // The first entry of this list has to be Name, since the loop below treats position 0 apart from
  // the others.
  const std::span<const ScreenColumn> columns = PacerColumns();
  const std::vector<bool> added = AddScreenColumns(_T("Pacer"), columns);
  const bool any = AnyAdded(added);
  const CString text = LoadLangString(10053);
  const bool done = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, _T("[Pacer]"), false);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      CString name;
      rows.GetFieldText(_T("Name"), name);
      // A row is left unsaved only when no column was added in this run and it already has a name.
      if (!any && !name.IsEmpty()) continue;
      // Starts at 1 because the name is not taken from a default but built from the row itself.
      // The null literal selects each column's default.
      for (size_t i = 1; i < columns.size(); ++i)
        if (added[i]) SetColumnValue(rows, columns[i], nullptr);
      if (added[0] || name.IsEmpty()) {
        CString named;
        // A pacer with ControlID 7 is named "7: " followed by the loaded text.
        named.Format(_T("%d: %s"), static_cast<int>(Number(rows, _T("ControlID"))), text.GetString());
        rows.SetFieldText(_T("Name"), named);
      }
      rows.Update();
    }
    rows.Close();
  });
  if (!done) FailWith(_T("Cannot open Pacer recordset in database %s\n"), m_strDisplayName);
}

namespace {

// A tone range is pulled into the notes its feedback mode plays.
void RepairToneRange(CADORecordset& row, LPCTSTR audio, LPCTSTR mode, LPCTSTR lowest, LPCTSTR highest) {
  // Only a row whose audio value is 4 is examined, and a feedback mode other than 1 or 2 leaves
  // its tones as they are.
  if (Number(row, audio) != 4) return;
  const int feedbackMode = static_cast<int>(Number(row, mode));
  int low = static_cast<int>(Number(row, lowest));
  const int high = static_cast<int>(Number(row, highest));
  if (feedbackMode == 1) {
    // The repaired value is also stored in low, because the limit for the highest tone is computed
    // from it. Lowest 0 and highest 9 become 6 and 5, since 11 - 6 is 5.
    if (low == 0 || low > 10) row.SetFieldLong(lowest, low = 6);
    if (high > 11 - low) row.SetFieldLong(highest, 11 - low);
  } else if (feedbackMode == 2) {
    // Here the lowest tone must lie from 2 to 11 and the highest must stay under it: 15 and 12
    // become 6 and 5, while 3 and 5 become 3 and 2.
    if (low < 2 || low > 11) row.SetFieldLong(lowest, low = 6);
    if (high > low - 1) row.SetFieldLong(highest, low - 1);
  }
}

}  // namespace

// Visits every row on every run: speaker options and tone ranges are
// repaired whatever was added.
void CScreenMenderDlg::UpdateSoundTable() {
  const std::span<const ScreenColumn> columns = SoundColumns();
  const std::vector<bool> added = AddScreenColumns(_T("Sound"), columns);
  // Looks the column up by name, so the order of the sound columns is free, unlike that of the
  // pacer columns.
  const auto wasAdded = [&](LPCTSTR name) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (added[i] && CString(columns[i].name) == name) return true;
    return false;
  };
  const bool speakersAdded = wasAdded(_T("SpeakerOptionAbove")) || wasAdded(_T("SpeakerOptionBelow"));
  const bool done = Guarded([&] {
    CADORecordset rows(&m_database);
    rows.Open(CADORecordset::openTable, _T("[Sound]"), false);
    for (; !rows.IsEOF(); rows.MoveNext()) {
      for (size_t i = 0; i < columns.size(); ++i)
        if (added[i]) SetColumnValue(rows, columns[i], nullptr);
      // Audio value 5 is turned into 6 only in the run that adds a speaker option; a 5 stored
      // later is kept. The options are set after the defaults were written above, so 2 is what
      // remains.
      if (speakersAdded) {
        for (LPCTSTR audio : {_T("AudioAbove"), _T("AudioBelow")})
          if (Number(rows, audio) == 5) rows.SetFieldLong(audio, 6);
        rows.SetFieldLong(_T("SpeakerOptionAbove"), 2);
        rows.SetFieldLong(_T("SpeakerOptionBelow"), 2);
      } else {
        // When the options were there before, only the value -1 is replaced; other choices stay.
        for (LPCTSTR option : {_T("SpeakerOptionAbove"), _T("SpeakerOptionBelow")})
          if (Number(rows, option) == -1) rows.SetFieldLong(option, 2);
      }
      // The tone repair comes after the added columns have their values, so it works on what the
      // row will finally hold.
      RepairToneRange(rows, _T("AudioAbove"), _T("FeedbackModeAbove"), _T("LowestToneAbove"), _T("HighestToneAbove"));
      RepairToneRange(rows, _T("AudioBelow"), _T("FeedbackModeBelow"), _T("LowestToneBelow"), _T("HighestToneBelow"));
      rows.Update();
    }
    rows.Close();
  });
  if (!done) FailWith(_T("Cannot open Sound recordset in database %s\n"), m_strDisplayName);
}

// The three drops are independent: one that fails is reported and the next is still tried.
void CScreenMenderDlg::RemoveOldVideoColumns() {
  DropColumnIfThere(_T("Video"), _T("StartTime"), _T("Cannot delete StartTime field of the Video recordset in database %s\n"));
  DropColumnIfThere(_T("Video"), _T("MuteSound"), _T("Cannot delete MuteSound field of the Video recordset in database %s\n"));
  DropColumnIfThere(_T("Video"), _T("StreamType"), _T("Cannot delete StreamType field of the Video recordset in database %s\n"));
}

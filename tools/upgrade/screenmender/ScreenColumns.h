// The tables the screen upgrade makes and brings up to date, as data: one
// list of columns per creator and per table update, each column with its
// type word, default text, NOT NULL mark and the value the rows already
// there get when the column is added.
#pragma once

#include <span>

#include "../frame/UpgradeColumn.h"
#include "db/CADORecordset.h"
#include "mfc/CString.h"

// A column's value for the rows a table had before it was added: the
// table's own rule computes it. Columns are told by this array's address,
// which is one for the whole program; a pointer to a string literal is not,
// as two equal literals need not be one object.
inline constexpr TCHAR kComputed[] = _T("<computed>");

struct ScreenColumn {
  const TCHAR* name;
  const TCHAR* type;         // "SMALLINT", "VARCHAR(40)", "YESNO", ...
  const TCHAR* defaultText;  // empty: no default
  bool notNull;
  // Value of existing rows: nullptr for the default, a literal, or
  // kComputed.
  const TCHAR* rows;
};

// A table made when missing: its key (ControlID as SMALLINT, or an
// auto-numbered key) and the other columns in order.
struct ScreenTableDef {
  const TCHAR* table;
  const TCHAR* key;
  bool autoNumberedKey;
  std::span<const ScreenColumn> columns;
};

// Sets the computed columns of one row; called for each such column that
// was added, in list order, after the columns before it were set.
using ScreenRowRule = void (*)(CADORecordset& row, const CString& column);

// A standard table update: the columns added when missing, the line logged
// when the table cannot be opened for its row pass, and the rule of its
// computed columns.
struct ScreenTableUpdate {
  const TCHAR* table;
  std::span<const ScreenColumn> columns;
  const TCHAR* openFailure;
  ScreenRowRule rule = nullptr;
};

// A column whose old type is replaced: its new type and default, the value
// a row gets for a non-zero old value, and the lines logged when the type
// cannot be checked, the values cannot be written or the type cannot be
// changed.
struct ScreenRetype {
  const TCHAR* table;
  const TCHAR* column;
  ScreenColumn to;
  int valueWhenSet;
  const TCHAR* checkFailure;
  const TCHAR* openFailure;
  const TCHAR* dropFailure;
};

// The value a column's rows get from its literal (or its default).
void SetColumnValue(CADORecordset& row, const ScreenColumn& column, const TCHAR* literal);

// Rules of computed columns shared by the tables.
// OriginalCalculationType: the row's CalculationType.
void CalculationTypeRule(CADORecordset& row, const CString& column);
// TemplateWidth and TemplateColor from the row's Template (and
// ThickTemplate where the table has it).
void TemplateRule(CADORecordset& row, const CString& column);

// The column lists of the steps that do more than the standard update.
std::span<const ScreenColumn> ScreenInfoColumns();
std::span<const ScreenColumn> AVIAnimationColumns();
std::span<const ScreenColumn> PaletteAnimationColumns();
std::span<const ScreenColumn> BargraphColumns();
std::span<const ScreenColumn> ScaleColumns();
std::span<const ScreenColumn> HistoryColumns();
std::span<const ScreenColumn> SpectrumColumns();
std::span<const ScreenColumn> HistogramColumns();
std::span<const ScreenColumn> NumericColumns();
std::span<const ScreenColumn> EPInstrumentColumns();
std::span<const ScreenColumn> PacerColumns();
std::span<const ScreenColumn> SoundColumns();

// Every table the upgrade makes (`created`) or adds columns to, with those
// columns: what an older screen lacks.
struct ScreenTableColumns {
  const TCHAR* table;
  bool created;
  std::span<const ScreenColumn> columns;
};
std::span<const ScreenTableColumns> ScreenUpgradeColumns();

// How an instrument finds its own row of a screen-file table while it
// loads: the table of the record's class, the row "ControlID = %d"; and the
// font a row keeps.
#pragma once

#include <algorithm>

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "instruments/CInstrument.h"

// Opens the record's table on the screen database and moves to the
// instrument's row: kLoaded, kLoadNoTable or kLoadMissingRow.
inline int OpenInstrumentRow(CADORecordset& record, int controlId, bool readOnly = true) {
  try {
    if (!record.OpenTable(CADORecordset::openTable, readOnly)) return CInstrument::kLoadNoTable;
  } catch (CADOException* e) {
    e->Delete();
    return CInstrument::kLoadNoTable;
  }
  CString criterion;
  criterion.Format(u"ControlID = %d", controlId);
  return record.Find(criterion) ? CInstrument::kLoaded : CInstrument::kLoadMissingRow;
}

// The same for a command that reads or writes the instrument's own row: a
// missing row is an internal error the user is told of (text 1036, with the
// icon the command gives it).
inline int OpenOwnRow(CADORecordset& record, CInstrument& instrument, bool readOnly,
                      UINT icon = MB_ICONINFORMATION) {
  const int found = OpenInstrumentRow(record, instrument.m_controlId, readOnly);
  if (found == CInstrument::kLoadMissingRow)
    ::MessageBox(instrument.m_hWnd, LoadLangString(1036), g_strAppTitle, MB_OK | icon);
  return found;
}
inline int OpenOwnRowForWriting(CADORecordset& record, CInstrument& instrument, UINT icon = MB_ICONINFORMATION) {
  return OpenOwnRow(record, instrument, false, icon);
}

// Opens the record's table for writing the instrument's whole row: its own
// row, in edit mode, when the row is stored (a missing one is an internal
// error the user is told of, text 1036), else a new row of its control id.
template <class Record>
bool EditOrAddOwnRow(Record& row, CInstrument& instrument, bool stored) {
  try {
    if (!row.OpenTable(CADORecordset::openTable, false)) return false;
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  if (!stored) {
    row.AddNew();
    row.ControlID = static_cast<short>(instrument.m_controlId);
    return true;
  }
  CString criterion;
  criterion.Format(u"ControlID = %d", instrument.m_controlId);
  if (!row.Find(criterion)) {
    row.Close();
    ::MessageBox(instrument.m_hWnd, LoadLangString(1036), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  row.Edit();
  return true;
}

// Writes the scale an instrument keeps between sessions (YMin, YMax and
// AutoScaling) into its own row; false when the row cannot be written.
template <class Record>
bool SaveScaleToOwnRow(CInstrument& instrument, double minimum, double maximum, bool autoScaling) {
  Record row(&instrument.m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, instrument) != CInstrument::kLoaded) return false;
  row.Edit();
  row.YMax = maximum;
  row.YMin = minimum;
  row.AutoScaling = autoScaling;
  row.Update();
  return true;
}

// The font of a row's Logfon columns; a longer face name is cut to what a
// LOGFONT holds.
template <class Row>
LOGFONT RowFont(const Row& row) {
  LOGFONT font{};
  font.lfHeight = row.LogfonHeight;
  font.lfWidth = row.LogfonWidth;
  font.lfWeight = row.LogfonWeight;
  font.lfItalic = row.LogfonItalic;
  font.lfCharSet = row.LogfonCharSet;
  const CString face = row.LogfonFaceName.Left(LF_FACESIZE - 1);
  std::copy_n(face.GetString(), face.GetLength(), font.lfFaceName);
  return font;
}

// The other way: the font into a row's Logfon columns.
template <class Row>
void SetRowFont(Row& row, const LOGFONT& font) {
  row.LogfonHeight = font.lfHeight;
  row.LogfonWidth = font.lfWidth;
  row.LogfonWeight = font.lfWeight;
  row.LogfonItalic = font.lfItalic;
  row.LogfonCharSet = font.lfCharSet;
  row.LogfonFaceName = CString(font.lfFaceName);
}

// The designer's save of an instrument's own rows, one mechanism for every
// design-time class. Each row is written whole from the instrument's
// members, into the instrument's row of the table when the screen file
// holds one and into a new row of its control id when it does not: so an
// instrument placed since the file was opened gets its rows, and a loaded
// one has them rewritten with what its dialogs changed. Where the
// instrument stands ([ControlInfo]) is the canvas's part of the save,
// written after these rows.
#pragma once

#include <functional>

#include "db/CADOException.h"
#include "db/CADORecordset.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"

namespace design {

class DesignTimeSave {
 public:
  // Runs the writes in one transaction of the screen file, so that the
  // instrument keeps all its rows or none: false when a table cannot be
  // opened or a row written, and the file is then as it was.
  static bool Rows(CInstrument& instrument, const std::function<void()>& writes);

  // Within Rows: the instrument's row of the record's table, found or
  // added, then filled by write(row).
  template <class Record, class Write>
  static void Row(CInstrument& instrument, Write&& write) {
    Record row(&instrument.m_screen->ScreenDatabase());
    if (!row.OpenTable(CADORecordset::openTable, false)) throw Refused{};
    if (!row.Find(Criterion(instrument))) {
      row.AddNew();
      row.ControlID = static_cast<short>(instrument.m_controlId);
    }
    write(row);
    if (row.Update()) return;
    // The refused row is dropped: closing the table would write it again.
    row.CancelUpdate();
    throw Refused{};
  }

  // Within Rows: as Row, but an instrument the file has a record of must
  // find its row there: when the file lost it, text 1036 and no save.
  template <class Record, class Write>
  static void RecordedRow(CInstrument& instrument, Write&& write) {
    Record row(&instrument.m_screen->ScreenDatabase());
    if (!row.OpenTable(CADORecordset::openTable, false)) throw Refused{};
    if (row.Find(Criterion(instrument))) {
      write(row);
    } else {
      if (instrument.m_bHasRecord) {
        row.Close();
        ReportMissingRecord(instrument);
        throw Refused{};
      }
      row.AddNew();
      row.ControlID = static_cast<short>(instrument.m_controlId);
      write(row);
    }
    if (row.Update()) return;
    row.CancelUpdate();
    throw Refused{};
  }

  // Within Rows: the instrument's rows of a table it no longer needs.
  static void DropRows(CInstrument& instrument, const char16_t* table);

 private:
  struct Refused {};
  static CString Criterion(const CInstrument& instrument);
  static void ReportMissingRecord(CInstrument& instrument);
};

}  // namespace design

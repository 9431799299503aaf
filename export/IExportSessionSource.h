// What an export of several stored sessions reads of the window that
// chose them (the client browser): the sessions in the order of its
// selected rows, each with its number and the texts its row shows.
#pragma once

#include "mfc/CString.h"

class IExportSessionSource {
 public:
  virtual ~IExportSessionSource() = default;

  virtual int ExportSessionCount() const = 0;
  // Entry i of the selected sessions' numbers.
  virtual int ExportSessionNumber(int i) const = 0;
  // The i-th selected row's date and time text and its duration text
  // ("hh:mm:ss" with optional decimals).
  virtual CString ExportSessionDateText(int i) const = 0;
  virtual CString ExportSessionDurationText(int i) const = 0;
};

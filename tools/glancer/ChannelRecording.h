// Recording a channel into its text file: the header block that opens each
// recording, one line per sample, and the file named after the channel's
// physical input. Files are appended to, so a second recording adds a new
// header block and its samples after the first.
#pragma once

#include <memory>
#include <string>

#include "mfc/CFile.h"
#include "mfc/CString.h"
#include "win32/WinTypes.h"

namespace glancer {

struct RecordHeader {
  SYSTEMTIME start{};  // local time
  CString serial;
  long firmware = 0;
  long protocol = 0;
  float battery = 0;
  float rate = 0;
  long unit = 0;
};

// The nine lines of the header block, each ending in CR LF.
std::string RecordHeaderText(const RecordHeader& header);
// "%2.0f" for counts, "%2.3f" otherwise, ending in CR LF.
std::string SampleLine(double value, bool counts);
// base + "_CH" + letter of the physical input + ".csv".
CString RecordFileName(const CString& base, long physicalIndex);

class RecordFile {
 public:
  // Opens for writing, unshared, made when missing and kept when present,
  // positioned at its end.
  bool Open(const CString& path);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const std::string& text);
  void Close() { file_.reset(); }

 private:
  std::unique_ptr<CFile> file_;
};

}  // namespace glancer

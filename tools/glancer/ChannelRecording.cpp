/*
 * Builds the text of a channel's recording and appends it to the channel's file. The header and
 * sample functions only return strings; RecordFile does the writing, so a recording opens the
 * file, writes one header and then a line per sample.
 */
#include "ChannelRecording.h"

#include <cstdio>

#include "GlancerTables.h"
#include "mfc/Exceptions.h"
#include "win32/Utf.h"

namespace glancer {
namespace {

constexpr const char* kRule = "___________________________________________________________________\r\n";

std::string Utf8(const CString& text) { return win32::ToUtf8(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength()))); }

template <class... Args>
std::string Printf(const char* format, Args... args) {
  // Longer results are cut to 255 characters, so texts of open length are appended outside Printf,
  // as the serial number is.
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  return line;
}

}  // namespace

std::string RecordHeaderText(const RecordHeader& h) {
  const SYSTEMTIME& t = h.start;
  std::string text = kRule;
  text += Printf("DATE:,%4d/%002d/%002d %002d:%002d:%002d\r\n", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  text += "Serial Number:," + Utf8(h.serial) + "\r\n";
  text += "Firmware Version:," + Utf8(VersionText(h.firmware)) + "\r\n";
  text += "Protocol:," + Utf8(ProtocolText(h.protocol)) + "\r\n";
  text += Printf("Battery Level:,%f\r\n", static_cast<double>(h.battery));
  text += Printf("Sample Rate:,%f\r\n", static_cast<double>(h.rate));
  text += "Unit:," + Utf8(UnitName(h.unit)) + "\r\n";
  text += kRule;
  return text;
}

std::string SampleLine(double value, bool counts) { return Printf(counts ? "%2.0f\r\n" : "%2.3f\r\n", value); }

CString RecordFileName(const CString& base, long physicalIndex) {
  CString name;
  // Index 0 gives "_CHA.csv" and 2 gives "_CHC.csv", so the index must not be negative.
  name.Format(u"%s_CH%c.csv", base.GetString(), static_cast<char16_t>(u'A' + physicalIndex));
  return name;
}

bool RecordFile::Open(const CString& path) {
  auto file = std::make_unique<CFile>();
  if (!file->Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareExclusive)) return false;
  // modeNoTruncate keeps the old content but opens at its start; without this step a second
  // recording would overwrite the first.
  file->SeekToEnd();
  file_ = std::move(file);
  return true;
}

// A file that cannot be written any more (a full disk, a lost drive) ends
// that channel's recording; the others go on.
void RecordFile::Write(const std::string& text) {
  if (!file_) return;
  try {
    file_->Write(text.data(), static_cast<UINT>(text.size()));
  } catch (CFileException* error) {
    // MFC throws file exceptions by pointer, and the catcher has to release them.
    error->Delete();
    file_.reset();
  }
}

}  // namespace glancer

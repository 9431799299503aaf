// The timing log: one text file per process, shared by every stimulus
// control in it, each control writing only while its own logging is on.
#pragma once

#include <cstdarg>
#include <string>

namespace stim {

class StimLog {
 public:
  // Opens (truncating) and writes the heading, unless a log is open.
  static bool Open(const std::u16string& fileName);
  static bool IsOpen();
  static void Close();
  // One line, its numbers filled in, written at once (a run that ends
  // abruptly keeps what it logged). Lines are prepared in 260 bytes.
  static void WriteV(const char* format, va_list args);
};

}  // namespace stim

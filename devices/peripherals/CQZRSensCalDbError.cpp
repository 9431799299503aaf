/*
 * Keeps one error as a text number with flagged details and builds the message when GetErrorText
 * is called. The flags decide which details follow the language library's text, in a fixed order.
 */
#include "devices/peripherals/CQZRSensCalDbError.h"

#include <cstdio>
#include <cstring>

#include "com/ComError.h"
#include "devices/peripherals/CQZRAPILanguageDll.h"
#include "win32/Utf.h"
#include "win32/WinError.h"

namespace {

std::u16string Format(const char* format, auto... args) {
  char text[1024];
  std::snprintf(text, sizeof text, format, args...);
  return win32::FromUtf8(text);
}

std::u16string SystemMessage(DWORD code) { return win32::FromUtf8(win32::SystemErrorText(code)); }

constexpr uint32_t kFacilityWin32 = 7;

}  // namespace

// Replacing the flags drops the details of an earlier error, though their fields keep the old
// values.
void CQZRSensCalDbError::Set(UINT number) {
  flags = kText;
  textNumber = number;
}

void CQZRSensCalDbError::Set(UINT number, HRESULT code) {
  flags = kText | kHResult;
  textNumber = number;
  hr = code;
}

void CQZRSensCalDbError::SetParserError(UINT number, int32_t code, const std::u16string& reason) {
  flags = kText | kDetail;
  textNumber = number;
  parserCode = code;
  detail = Format("(0x%08X) ", static_cast<uint32_t>(code)) + reason;
}

size_t CQZRSensCalDbError::GetErrorText(const CQZRAPILanguageDll& language, std::u16string& text) const {
  text.clear();
  if (!(flags & kText)) return 0;
  language.LoadText(textNumber, text);
  if (flags & kDetail) text += detail;
  if (flags & kSystemError)
    text += Format(" (%d) ", static_cast<int>(systemError)) + SystemMessage(systemError);
  if (flags & kHResult) {
    const auto code = static_cast<uint32_t>(hr);
    // The facility is in bits 16 to 28: 0x80070005 gives 7, so the text shows 5 with its system
    // message instead of the full hexadecimal code.
    if (((code >> 16) & 0x1FFF) == kFacilityWin32)
      text += Format(" (%d) ", static_cast<int>(code & 0xFFFF)) + SystemMessage(code & 0xFFFF);
    else
      text += Format(" (0x%08X) ", code) + _com_error(hr).ErrorMessage();
  }
  return text.size();
}

// Conversions between UTF-16 and the byte code pages that files, the
// clipboard and old formats still use.
//
// The "ANSI" code page of this system is fixed at Windows-1252 (Western
// European) and the OEM code page at 850, the pages a Western European
// Windows installation uses; CP_ACP and CP_THREAD_ACP mean 1252 and CP_OEMCP
// means 850, whatever the Linux locale says, so files written here read the
// same on Windows and back.
//
// Supported pages: 1252, 850, CP_UTF8 (65001), 1200 (UTF-16LE bytes) and
// 1201 (UTF-16BE bytes). Anything else fails with ERROR_INVALID_PARAMETER.
// There is no "best fit" mapping: a character that 1252 or 850 cannot hold
// becomes the default character ('?' unless another is given).
#pragma once

#include <string>
#include <string_view>

#include "win32/WinTypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_NO_BEST_FIT_CHARS 0x00000400
#define WC_ERR_INVALID_CHARS 0x00000080

// Windows signatures and buffer rules:
// - srcLen -1: the source is null-terminated and the terminator is converted
//   too, so the result counts it. srcLen 0 or a null source fails.
// - dstLen 0: nothing is written; the answer is the size needed.
// - A buffer that is too short: 0 and ERROR_INSUFFICIENT_BUFFER.
// - Invalid UTF-8 (or a lone surrogate, converting to UTF-8) becomes U+FFFD,
//   unless MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS ask for failure with
//   ERROR_NO_UNICODE_TRANSLATION.
// - For CP_UTF8 the default character arguments must be null, as on Windows.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLen, LPWSTR dst, int dstLen);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLen, LPSTR dst, int dstLen,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

namespace win32 {

// Whole-string conversions for our own code. Invalid input is replaced as
// above (U+FFFD, '?'); an unsupported code page gives an empty result.
std::string ToCodePage(std::u16string_view text, UINT codePage);
std::u16string FromCodePage(std::string_view bytes, UINT codePage);

}  // namespace win32

// What the screen designer hands back: "Trans.tmp" in the data root holds
// the file name a screen was saved under, as 260 UTF-16 units (520 bytes)
// that need not end in a terminator.
#pragma once

#include <optional>

#include "mfc/CString.h"

inline constexpr int kHandOverUnits = 260;

// The saved screen's file name: the units up to the first zero or the
// 260th. None when the file is missing or shorter than 520 bytes, the name
// is empty, or it is no plain file name (a folder separator or "..").
std::optional<CString> ReadDesignerHandOver(const CString& path);

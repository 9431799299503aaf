// The exchange file "Trans.tmp" of the data root, through which the
// designer tells the program that started it which screen it worked on:
// 520 bytes, the screen's file name in UTF-16 with its terminating NUL,
// zero-filled.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

constexpr uint32_t kExchangeFileBytes = 520;

// Writes the file whole or not at all: a name of more than 259 units, or a
// file that cannot be written, leaves no exchange file. False then.
bool WriteExchangeFile(const CString& path, const CString& screenFileName);

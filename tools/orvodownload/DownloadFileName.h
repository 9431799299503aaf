// The file a downloaded session is written to: "<n>_<patient>_<start>.ZSW"
// in the download folder, n a random number from 1000 to 9999.
//
// The patient identifier comes from the recorder, where anybody may have
// typed it: path separators, "..", control characters and the characters a
// file name cannot hold become "_", and the patient part is shortened so the
// name fits a file name. The file therefore always lands in the download
// folder itself, and a name already taken there is never chosen.
#pragma once

#include <optional>
#include <random>

#include "mfc/CString.h"

// The longest file name (in UTF-8 bytes, as this system stores names).
inline constexpr size_t kMaxDownloadFileName = 255;

// The patient identifier or start text as it may stand in a file name.
CString DownloadNamePart(const CString& text);

// A path "<folder>\<n>_<patient>_<start>.ZSW" that named no existing file,
// the start text's blanks made "_" as well; numbers are drawn until one is
// free. The file is made there, empty, before the path is answered, so the
// name is the caller's alone (it deletes the file when no download starts).
// None when every number is taken or the folder cannot hold the file.
std::optional<CString> MakeDownloadPath(const CString& folder, const CString& patient, const CString& startText,
                                        std::mt19937& random);

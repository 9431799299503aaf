// The writer behind every text export: one program-wide export file, one
// program-wide export code page, the encoding of texts into it, quoting for
// spreadsheets and the choice of the target file.
#pragma once

#include "mfc/CString.h"

class CFile;
struct HWND__;
using HWND = HWND__*;

// The code page of text exports: 0 the system's ANSI page, 65001 UTF-8,
// 1200 UTF-16 little-endian, 1201 UTF-16 big-endian; any other value is
// handed to the wide-to-multibyte conversion as it is. The launcher sets it
// from the Settings row, the export dialogs from the preference of the
// export chosen.
extern int g_nExportCodePage;
// Whether exports write their header lines ([Settings].[ExportHeader] as the
// export dialogs last set it).
extern bool g_bExportHeader;

// The program-wide export file; one export at a time opens, writes and
// closes it.
CFile& ExportFile();
// Opens the export file on path (created or emptied, binary); when it
// cannot be opened, text 189 followed by the path is shown and the answer is
// false.
bool OpenExportFile(HWND owner, const CString& path);
// The same for a file that holds what only its owner may read: any old file
// is deleted and the new one is readable by its owner only from the moment
// it exists, so no other user can have it open when it is written.
bool OpenOwnerOnlyExportFile(HWND owner, const CString& path);
// Closes the export file when it goes out of scope, also when a write
// failed with an exception, so that the next export can open it.
struct ExportFileCloser {
  ExportFileCloser() = default;
  ExportFileCloser(const ExportFileCloser&) = delete;
  ExportFileCloser& operator=(const ExportFileCloser&) = delete;
  ~ExportFileCloser();
};

// Appends the text to the open export file in the export code page; each
// line feed is written as carriage return and line feed.
void WriteExportText(CString text);
// U+FEFF for the Unicode code pages (1200, 1201, 65001); nothing otherwise.
void WriteExportByteOrderMark();
// The text in double quotes, inner double quotes doubled.
CString QuoteCsvField(const CString& text);
// A recorded value as the exports write it: every digit the single
// precision value holds (the shortest decimal that reads back as the same
// value), never fewer than three decimals, with the numeric locale's
// decimal mark. Three fixed decimals lost all but one or two digits of a
// small value in volts.
CString ExportValueText(float value);

// The save dialog for a text export, starting in the folder of the last
// one (before the first, while the folder is the data root the launcher
// gives it, or once that folder is gone, in the user's documents folder)
// and proposing `proposedName` (none when empty). True with the full
// ".txt" path chosen (its folder is stored as [Settings].[ExportPath]);
// false when the Settings table cannot be opened or the user cancels.
bool AskTextExportFileName(HWND owner, CString& path, const CString& proposedName = CString());

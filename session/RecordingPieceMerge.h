// The merge of a recording's continuation pieces into its "Session.dat".
//
// A live session that outgrows its recording file goes on in pieces
// "Session1.dat", "Session2.dat", ... beside "Session.dat" in the session
// folder. When the session is kept, the pieces are appended in order so
// that the folder holds one recording.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

// "%s\Session%d.dat" of the folder: continuation piece number (from 1).
CString RecordingPiecePath(const CString& sessionFolder, int piece);

// Appends pieces 1 to pieceCount - 1 to "Session.dat" of the folder. Each
// piece goes whole, every write checked and the file flushed before the
// piece is deleted, so the recording is at every moment "Session.dat"
// followed by the pieces still present: a piece that cannot be appended or
// deleted stays, "Session.dat" is cut back to its length before that piece,
// and the merge stops there. True when every piece was merged (at once for
// a single piece); false after text 189 (a file cannot be opened, read or
// written, with its path) or text 595 (a piece cannot be deleted).
bool MergeRecordingPieces(HWND owner, const CString& sessionFolder, int pieceCount);

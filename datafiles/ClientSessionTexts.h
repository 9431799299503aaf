// The texts that headers, reports, exports and dialogs print about the
// current client and one session, read from the client database; the check
// of a typed date and the quoting of a text for an SQL statement.
#pragma once

#include "mfc/COleDateTime.h"
#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// [Settings].[Confidential] of the client database as the client dialogs
// last loaded or set it: client names are shown masked.
extern bool g_bConfidential;

// Text 358, ": ", the clinic id and " - " when there is one, then the
// current client's name (masked when confidential). Empty when the client's
// row is missing or the table cannot be opened; likewise the texts below.
CString ClientDisplayName();
// Text 2024: the date, two tabs, text 2023: the time of day.
CString SessionHeaderText(int clientId, int sessionNumber);
// Five lines about the current session (description, date, time, duration,
// training code), then its notes when asked for.
CString SessionSummaryText(bool withNotes);
// The session's date and time of day.
CString SessionDateText(int clientId, int sessionNumber);
// The session's duration as "hh:mm:ss.ssss".
CString SessionDurationText(int clientId, int sessionNumber);
// The name a file of the session is proposed under: the client's name
// (masked when confidential), then, for a session number above 0, the
// session's date and time. What a file name cannot hold, and the dots an
// extension would begin at, become '_'. Empty when the client's row is
// missing.
CString SessionFileName(int clientId, int sessionNumber);

// Today's date (UTC) in the system's short format: the example that date
// fields show of the input they expect.
CString TodayAsExampleDate();
// An empty text (date zero, invalid) or a date of the user's locale from
// 30 December 1899 on: true. Otherwise text 190 with today's date as the
// example is shown and the answer is false.
bool ParseDateField(HWND owner, CString text, COleDateTime& date);
// The text as an SQL string literal: in single quotes, inner ones doubled.
CString QuoteSqlText(CString text);

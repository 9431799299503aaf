/*
 * Builds texts for display and file names from single rows of the client database. Session texts
 * go through TextOfSession and client texts directly through TextOfRow, which opens the table,
 * finds the row and hands it to a small builder. A missing row and a table that does not open both
 * give an empty text, so callers cannot tell them apart. The date parser and the SQL quoting at
 * the end work without the database.
 */
#include "datafiles/ClientSessionTexts.h"

#include "com/ComTypes.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "win32/Time.h"

// Read each time a client name is formatted; a text already returned keeps the form it was built
// with.
bool g_bConfidential = false;

namespace {

// Opens the record's table on the client database, finds the first row of
// the criteria and builds the text from it; empty when either fails.
template <class Record, class Build>
CString TextOfRow(Record& record, const CString& criteria, Build build) {
  if (!CADORecordset::OpenTableChecked(&record, true)) return CString();
  // The text is built before Close, while the record still stands on the found row.
  const CString text = record.Find(criteria) ? build(record) : CString();
  record.Close();
  return text;
}

template <class Build>
CString TextOfSession(int clientId, int sessionNumber, Build build) {
  CRecSessions sessions(&Program().m_dbClients);
  return TextOfRow(sessions, SessionCriteria(clientId, sessionNumber), build);
}

// The user's locale writes the date; a null date is no text at all.
CString DateText(const COleDateTime& date, DWORD flags) {
  if (date.GetStatus() == COleDateTime::null) return CString();
  return date.Format(flags, LOCALE_USER_DEFAULT);
}

}  // namespace

CString TodayAsExampleDate() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  COleDateTime today(now.wYear, now.wMonth, now.wDay, 0, 0, 0);
  return today.Format(VAR_DATEVALUEONLY, LOCALE_SYSTEM_DEFAULT);
}

// The clinic id appears only when it is set: with id 12 the text is text 358, then ": 12 - ", then
// the name.
CString ClientDisplayName() {
  CRecClients clients(&Program().m_dbClients, false);
  CString criteria;
  criteria.Format(_T("ClientID = %d"), g_nCurrentClientID);
  return TextOfRow(clients, criteria, [](CRecClients& client) {
    CString prefix = LoadLangString(358) + _T(": ");
    if (!client.ClinicID.IsEmpty()) prefix += client.ClinicID + _T(" - ");
    return prefix + FormatClientName(g_bConfidential, client.FirstName, client.LastName);
  });
}

// Date and time are two views of the one DateTime column. When it is null both labels remain, with
// nothing after them.
CString SessionHeaderText(int clientId, int sessionNumber) {
  return TextOfSession(clientId, sessionNumber, [](CRecSessions& session) {
    return LoadLangString(2024) + _T(": ") + DateText(session.DateTime, VAR_DATEVALUEONLY) + _T("\t\t") +
           LoadLangString(2023) + _T(": ") + DateText(session.DateTime, VAR_TIMEVALUEONLY);
  });
}

CString SessionSummaryText(bool withNotes) {
  return TextOfSession(g_nCurrentClientID, g_nCurrentSessionID, [withNotes](CRecSessions& session) {
    CString text = LoadLangString(2025) + _T(": ") + session.Description + _T("\n");
    text += LoadLangString(2024) + _T(": ") + DateText(session.DateTime, VAR_DATEVALUEONLY) + _T("\n");
    text += LoadLangString(2023) + _T(": ") + DateText(session.DateTime, VAR_TIMEVALUEONLY) + _T("\n");
    text += LoadLangString(2022) + _T(": ") + FormatSecondsHMS(session.Duration) + _T("\n");
    text += LoadLangString(408) + _T(": ") + session.CPTCode;
    if (withNotes) text += _T("\n\n") + LoadLangString(580) + _T(":\n") + session.Notes;
    return text;
  });
}

CString SessionDateText(int clientId, int sessionNumber) {
  // Flags 0 ask for date and time together, unlike the date-only and time-only calls above.
  return TextOfSession(clientId, sessionNumber,
                       [](CRecSessions& session) { return DateText(session.DateTime, 0); });
}

CString SessionDurationText(int clientId, int sessionNumber) {
  return TextOfSession(clientId, sessionNumber,
                       [](CRecSessions& session) { return FormatSecondsHMS(session.Duration); });
}

CString SessionFileName(int clientId, int sessionNumber) {
  CRecClients clients(&Program().m_dbClients, false);
  CString criteria;
  criteria.Format(_T("ClientID = %d"), clientId);
  CString name = TextOfRow(clients, criteria, [](CRecClients& client) {
    return FormatClientName(g_bConfidential, client.FirstName, client.LastName);
  });
  // A client without a first name leaves no comma behind.
  name.Trim(_T(", "));
  // Without a name the date is not used alone; the caller gets an empty text.
  if (name.IsEmpty()) return name;
  // A session number of 0 or below skips the lookup and gives the client's name alone.
  const CString date = sessionNumber > 0 ? SessionDateText(clientId, sessionNumber) : CString();
  if (!date.IsEmpty()) name += _T(" ") + date;
  // Runs last so that it also catches the separators of the date: "3/4/2024 10:15" ends as
  // "3_4_2024 10_15". The dot is replaced too, so an extension has to be added after this call.
  for (const TCHAR* unfit = _T("\\/:*?\"<>|.\t"); *unfit; ++unfit) name.Replace(*unfit, _T('_'));
  return name;
}

// An empty field is accepted and answers true with the date's status left at invalid, so a caller
// must check the status before using the value.
bool ParseDateField(HWND owner, CString text, COleDateTime& date) {
  date = COleDateTime(0.0);
  date.SetStatus(COleDateTime::invalid);
  if (text.IsEmpty()) return true;
  // OLE dates count days from 30 December 1899, so the day before is -1 and is refused like
  // unreadable text.
  if (date.ParseDateTime(text, VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT) && static_cast<DATE>(date) >= 0) return true;
  g_strMessage.Format(LoadLangString(190).GetString(), TodayAsExampleDate().GetString());
  ShowAppMessage(owner, g_strMessage, MB_OK | MB_ICONWARNING);
  return false;
}

// Doubling each quote keeps it inside the literal: O'Neil becomes 'O''Neil'. The outer quotes are
// added after the doubling, or they would be doubled as well; for the same reason a text must pass
// through here only once.
CString QuoteSqlText(CString text) {
  text.Replace(_T("'"), _T("''"));
  return _T("'") + text + _T("'");
}

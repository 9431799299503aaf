/*
 * Starts a session report and fills in its header. One header text is built from the client, the
 * session summary and, for a segment, its times. Word receives that text whole at a bookmark,
 * while the other outputs have it split back into lines and stored as separate elements. The order
 * of lines in the text and the line numbers used for the elements therefore depend on each other.
 * The document or heading has to exist before the clinic and the session are added.
 */
#include <vector>

#include "com/VariantT.h"

#include "datafiles/ClientSessionTexts.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADORecordset.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "mfc/COleDateTime.h"
#include "mfc/CTime.h"
#include "reports/CWordBookmark.h"
#include "reports/CWordPageSetup.h"
#include "reports/CWordRange.h"
#include "reports/ReportFiles.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"

namespace {

constexpr unsigned char kSessionNotesOption = 0x01;
constexpr int kTextClientNumber = 108;
constexpr int kTextSegmentStart = 1030;
constexpr int kTextSegmentEnd = 1031;
constexpr int kTextSegmentDuration = 1032;

// A report kind of 0 means none was given, and the session type then decides.
int HeaderKind(bool isOpenSession, int reportKind) {
  if (reportKind != 0) return reportKind;
  return isOpenSession ? kOpenSessionReport : kProtocolSessionReport;
}

const TCHAR* KindName(int kind) {
  switch (kind) {
    case kSelectedSegmentReport: return _T("SELECTED_SEGMENT");
    case kSelectedAreaReport: return _T("SELECTED_AREA");
    case kMultiSettingsReport: return _T("MULTI_SETTINGS");
    case kProtocolSessionReport: return _T("PROTOCOL_SESSION");
    // Any kind not listed takes the open-session name, which becomes part of the report folder's
    // name.
    default: return _T("OPEN_SESSION");
  }
}

int TitleText(bool isOpenSession, int reportKind) {
  switch (reportKind) {
    case kSelectedSegmentReport: return 647;
    case kSelectedAreaReport: return 2387;
    case kMultiSettingsReport: return 2413;
    // This rests on the session type and not on the kind, so the title is the same whether the
    // caller passes 0 or the kind HeaderKind made of it.
    default: return isOpenSession ? 655 : 654;
  }
}

// Each call must yield exactly one line, because the segment's values are later found by counting
// three lines from the end.
CString SegmentLine(int text, float seconds) { return LoadLangString(text) + _T(": ") + FormatSecondsHMS(seconds) + _T("\n"); }

CString HeaderText(unsigned char options, int reportKind, double segmentStart, double segmentEnd) {
  CString text;
  text.Format(_T("%s, %s: %d\n"), ClientDisplayName().GetString(), LoadLangString(kTextClientNumber).GetString(),
              g_nCurrentClientID);
  text += SessionSummaryText((options & kSessionNotesOption) != 0);
  text += _T("\n\n");
  // These lines come last on purpose: WriteSessionElements takes them off the end, however many
  // lines of notes precede them.
  if (reportKind == kSelectedSegmentReport) {
    text += SegmentLine(kTextSegmentStart, static_cast<float>(segmentStart));
    text += SegmentLine(kTextSegmentEnd, static_cast<float>(segmentEnd));
    // The difference is taken in double and narrowed afterwards; 90 to 150 seconds gives 60.
    text += SegmentLine(kTextSegmentDuration, static_cast<float>(segmentEnd - segmentStart));
    text += _T("\n");
  }
  return text;
}

std::vector<CString> NonEmptyLines(const CString& text) {
  std::vector<CString> lines;
  int start = 0;
  // The bound includes the length, so text after the last line break is still read, and an empty
  // text ends after one pass. Blank lines are dropped: "A", a blank line and "B" give two lines,
  // so the numbers used later count only lines with text.
  while (start <= text.GetLength()) {
    int end = text.Find(_T('\n'), start);
    if (end < 0) end = text.GetLength();
    const CString line = text.Mid(start, end - start);
    if (!line.IsEmpty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Line `number` (from 1), or empty where the text has no such line.
CString HeaderLine(const std::vector<CString>& lines, int number) {
  return number >= 1 && number <= static_cast<int>(lines.size()) ? lines[number - 1] : CString();
}

// The notes keep the lines the user wrote them in: joined with nothing
// between them, the last word of a line and the first of the next would
// run together into one, and the report would misquote the notes.
CString Joined(const std::vector<CString>& lines, int first, int last) {
  CString text;
  // When first lies beyond last, the loop does not run and the result is empty, as for notes that
  // have a heading line but no text.
  for (int number = first; number <= last; ++number) {
    if (number > first) text += _T("\n");
    text += HeaderLine(lines, number);
  }
  return text;
}

// The SESSION block of the report document from the header text. A segment
// report's last three lines are the segment's; a line the text lacks (a
// session whose row is missing) leaves its element empty.
void WriteSessionElements(CXmlDocument& document, CXmlNode session, const CString& headerText, unsigned char options,
                          int kind) {
  document.AppendTextChild(session, _T("FULLINFO"), headerText);
  std::vector<CString> lines = NonEmptyLines(headerText);
  std::vector<CString> segment;
  // At least one line has to remain besides the three of the segment. From 12 lines, the last 3
  // move to segment and 9 stay, so the count taken below no longer includes the segment.
  if (kind == kSelectedSegmentReport && lines.size() >= 4) {
    segment.assign(lines.end() - 3, lines.end());
    lines.resize(lines.size() - 3);
  }
  const int count = static_cast<int>(lines.size());
  document.AppendTextChild(session, _T("CLIENT"), HeaderLine(lines, 1));
  // With nothing but the client line and no segment, these five elements are left out altogether.
  // Otherwise all five are written, some of them possibly empty.
  if (count > 1 || !segment.empty()) {
    const TCHAR* tags[] = {_T("DESCRIPTION"), _T("DATE"), _T("TIME"), _T("DURATION"), _T("TRAININGCODE")};
    for (int index = 0; index < 5; ++index) document.AppendTextChild(session, tags[index], HeaderLine(lines, index + 2));
  }
  const bool notes = (options & kSessionNotesOption) != 0;
  if (kind == kSelectedSegmentReport) {
    if (notes) {
      document.AppendTextChild(session, _T("NOTES"), HeaderLine(lines, 7));
      document.AppendTextChild(session, _T("NOTES_VALUE"), Joined(lines, 8, count));
    }
    document.AppendTextChild(session, _T("SEGMENT_START_TIME"), HeaderLine(segment, 1));
    document.AppendTextChild(session, _T("SEGMENT_END_TIME"), HeaderLine(segment, 2));
    document.AppendTextChild(session, _T("SEGMENT_DURATION"), HeaderLine(segment, 3));
    return;
  }
  // Outside segment reports the notes elements appear only when a seventh line exists, and a
  // multi-settings report gets none.
  if (kind == kMultiSettingsReport || !notes || count <= 6) return;
  document.AppendTextChild(session, _T("NOTES"), HeaderLine(lines, 7));
  document.AppendTextChild(session, _T("NOTES_VALUE"), Joined(lines, 8, count));
}

// The HEADER node is returned so that the caller can append the clinic and the session to the same
// element.
CXmlNode WriteDocumentHeading(SessionReportState& state, bool isOpenSession, int kind) {
  state.reportKind = kind;
  state.reportFolder = CreateUniqueFolder(g_strDataRoot + _T("\\temp\\reports"), KindName(kind));
  CXmlDocument& document = state.document;
  CString type;
  type.Format(_T("%d"), kind);
  // The type is written twice, at the root here and inside HEADER below.
  document.AppendToRoot(document.CreateElement(_T("TYPE"))).SetText(type);
  CXmlNode header = document.AppendToRoot(document.CreateElement(_T("HEADER")));
  document.AppendTextChild(header, _T("TYPE"), type);
  document.AppendTextChild(header, _T("PAPER_SIZE"), _T("Letter"));
  document.AppendTextChild(header, _T("PAPER_ORIENTATION"), _T("Portrait"));
  document.AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(TitleText(isOpenSession, kind)));
  document.AppendTextChild(header, _T("DATE"), FormatReportDate(CTime::GetCurrentTime()));
  return header;
}

void OpenWordCopy(bool isOpenSession, int reportKind) {
  OpenWordReportCopy(SessionReportCopyPath(reportKind));
  InsertAtWordBookmark(_T("ReportType"), LoadLangString(TitleText(isOpenSession, reportKind)));
  InsertAtWordBookmark(_T("Date"), COleDateTime::GetCurrentTime().Format());
}

}  // namespace

void OpenWordReportCopy(const CString& path) {
  SessionReportState& state = ReportGenerator();
  ProgramObjects& program = Program();
  // A new document only tells the word processor's default paper.
  CWordDocument blank(state.wordDocuments.Add(&program.m_varOptional, &program.m_varOptional));
  const LONG paper = CWordPageSetup(blank.GetPageSetup()).GetPaperSize();
  // The paper size has been read by now, so the blank document can go before the report copy is
  // opened.
  blank.Close(&program.m_varShortZero, &program.m_varOptional, &program.m_varOptional);
  _variant_t file(path.GetString());
  VARIANT* o = &program.m_varOptional;
  state.wordDocument.AttachDispatch(state.wordDocuments.Open(&file, o, o, o, o, o, o, o, o, o));
  // Bookmarks are taken from the document just opened; InsertAtWordBookmark works on this
  // collection until it is released.
  state.wordBookmarks.AttachDispatch(state.wordDocument.GetBookmarks());
  CWordPageSetup page(state.wordDocument.GetPageSetup());
  // The orientation is read before the paper size is set and written back after it, so the copy
  // keeps its own orientation whatever the size change does.
  const LONG orientation = page.GetOrientation();
  page.SetPaperSize(paper);
  page.SetOrientation(orientation);
}

void InsertAtWordBookmark(LPCTSTR name, const CString& text) {
  _variant_t index(name);
  CWordBookmark bookmark(ReportGenerator().wordBookmarks.Item(&index));
  CWordRange range(bookmark.GetRange());
  // Text already inside the bookmark's range stays, and the new text follows it.
  range.InsertAfter(text);
}

CString SessionReportCopyPath(int reportKind) {
  switch (reportKind) {
    case kSelectedSegmentReport: return g_strDataRoot + _T("\\Temp\\SegmentReport.docx");
    case kSelectedAreaReport:
    // Area and multi-settings reports share one file.
    case kMultiSettingsReport: return g_strDataRoot + _T("\\Temp\\SelectedAreaReport.docx");
    default: return g_strDataRoot + _T("\\Temp\\SessionReport.docx");
  }
}

void WriteReportHeader(bool isOpenSession, unsigned char options, int reportKind, double segmentStart,
                       double segmentEnd) {
  SessionReportState& state = ReportGenerator();
  const bool word = SessionReportOutput() == kOutputWord;
  const int kind = HeaderKind(isOpenSession, reportKind);
  CXmlNode header;
  if (word) {
    OpenWordCopy(isOpenSession, reportKind);
  } else {
    header = WriteDocumentHeading(state, isOpenSession, kind);
  }
  CString clinic;
  {
    CRecSettings settings(&Program().m_dbClients);
    // If the settings cannot be opened, the header stops here: the document or heading already
    // exists, but neither clinic nor session is added.
    if (!CADORecordset::OpenTableChecked(&settings, true)) {
      state.wordBookmarks.ReleaseDispatch();
      return;
    }
    // An empty settings table leaves the clinic empty, and the header is still written.
    if (!settings.IsEOF()) clinic = settings.ClinicLabel;
  }
  const CString text = HeaderText(options, reportKind, segmentStart, segmentEnd);
  if (word) {
    InsertAtWordBookmark(_T("ClinicCaption"), clinic);
    InsertAtWordBookmark(_T("Client"), text);
    // The last bookmark of the header has been filled, so the collection is let go; a later
    // InsertAtWordBookmark needs it attached again.
    state.wordBookmarks.ReleaseDispatch();
    return;
  }
  CXmlDocument& document = state.document;
  document.AppendTextChild(header, _T("CLINIC"), clinic);
  CXmlNode session = header.AppendChild(document.CreateElement(_T("SESSION")));
  WriteSessionElements(document, session, text, options, kind);
}

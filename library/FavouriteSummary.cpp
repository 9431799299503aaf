/*
 * Reads a favourite's database and writes its contents twice in one pass: as nodes of the XML
 * document and as plain text for named bookmarks. A writer object carries both outputs; the text
 * piles up in its running member until a bookmark takes it, so the order of the calls decides
 * which text lands where. The information row is read first and its kind selects either the
 * display parts or the script parts; the rejection settings follow for both kinds. A recordset
 * that cannot be opened ends the work with false, and nodes added before that stay in the
 * document.
 */
#include "library/FavouriteSummary.h"

#include <vector>

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/CADOException.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "library/FavouriteWorkingCopy.h"
#include "mfc/COleDateTime.h"
#include "reports/CXmlDocument.h"
#include "reports/CXmlNode.h"
#include "review/ScreenChoiceColumns.h"
#include "win32/Locale.h"

namespace {

using Describe = bool (*)(CString&, const CString&, HWND, bool);

CString Labelled(int text, const CString& value) { return LoadLangString(text) + _T(": ") + value; }
CString Heading(int text) { return LoadLangString(text) + _T(":\n"); }
CString OnOff(bool value) { return LoadLangString(value ? 470 : 469); }

// A file named with its description; an unreadable file was reported by
// the describing call and reads with an empty one.
CString Described(HWND owner, const CString& file, Describe describe) {
  // The result of the call is not needed, because the description is still empty after a failure:
  // the line then reads like main.scr ("").
  CString description;
  describe(description, file, owner, true);
  return file + _T(" (\"") + description + _T("\")");
}

CString ChannelLine(int channel, const CString& description) {
  return FormatChannelLabel(channel) + _T(" \"") + description + _T("\"");
}

// Holds the two outputs together. The document is kept by reference and the bookmark list by
// pointer, neither owned, so both must outlive the writer.
class SummaryWriter {
 public:
  SummaryWriter(CXmlDocument& document, HWND owner) : m_document(document), m_owner(owner) {}

  CXmlNode Top(const TCHAR* tag) { return m_document.AppendToRoot(m_document.CreateElement(tag)); }
  CXmlNode Child(CXmlNode parent, const TCHAR* tag, const CString& text = CString()) {
    CXmlNode node = m_document.CreateElement(tag);
    // An empty text leaves the node without a text of its own, which is how the purely grouping
    // nodes are made.
    if (!text.IsEmpty()) node.SetText(text);
    return parent.AppendChild(node);
  }
  // A table: its heading row, then one row per line.
  void Table(CXmlNode parent, const CString& heading, const std::vector<CString>& lines) {
    // Heading and lines share one shape, a row node holding a single COLUMN1; only the heading's
    // column carries the width.
    Child(Child(parent, _T("TABLE_HEADING")), _T("COLUMN1"), heading).SetAttribute(_T("width"), _T("100"));
    for (const CString& line : lines) Child(Child(parent, _T("DATA")), _T("COLUMN1"), line);
  }
  // The screens of the current channel set's folder.
  std::vector<CString> Screens(CXmlNode parent, int heading, const CString& channelSet, int count,
                               const TScreenNames& names) {
    // Set before the descriptions are read, because the screens are looked up in the folder of the
    // current channel set. The value is program-wide and remains after the return, so each call
    // sets its own.
    Program().m_strCurrentChannelSetFile = channelSet;
    std::vector<CString> lines;
    // The favourite holds five screen columns: a larger count lists those.
    for (int i = 0; i < count && i < 5; ++i) lines.push_back(Described(m_owner, names[size_t(i)], &GetScreenDescription));
    Table(Child(parent, _T("SCREENS")), LoadLangString(heading), lines);
    return lines;
  }
  HWND Owner() const { return m_owner; }
  // The running text of the word processor's document, inserted at a
  // bookmark and emptied.
  CString running;
  void InsertAt(const TCHAR* bookmark) {
    // Without a bookmark list the text is dropped but still emptied, so callers build it the same
    // way in both cases.
    if (m_bookmarks) m_bookmarks->push_back({bookmark, running});
    running.Empty();
  }
  void SetBookmarks(TFavouriteSummaryBookmarks* bookmarks) { m_bookmarks = bookmarks; }

 private:
  CXmlDocument& m_document;
  HWND m_owner;
  TFavouriteSummaryBookmarks* m_bookmarks = nullptr;
};

// Each line gets a leading tab and its own line end; no lines give an empty text, leaving just the
// heading before it.
CString Lines(const std::vector<CString>& lines) {
  CString text;
  for (const CString& line : lines) text += _T("\t") + line + _T("\n");
  return text;
}

// One set of statistics rows; false after the outdated-file report.
bool Statistics(SummaryWriter& writer, CADODatabase& database, const CString& fileName, CXmlNode parent, bool review,
                int heading, int noneText) {
  // Having no rows is a normal result, told by the text noneText and an empty STATISTICS node;
  // only a failed query gives false.
  CRecODStatistics rows(&database, true);
  try {
    rows.Open(CADORecordset::openQuery,
              CString(_T("SELECT * FROM ODStatistics WHERE Review = ")) + (review ? _T("TRUE") : _T("FALSE")) +
                  _T(" ORDER BY VirtualChannelNumber, ItemIndex ASC "),
              true);
  } catch (CADOException* failure) {
    failure->Delete();
    ReportOutdatedDataFile(writer.Owner(), fileName);
    return false;
  }
  const CXmlNode statistics = writer.Child(parent, _T("STATISTICS"));
  std::vector<CString> lines;
  for (; !rows.IsEOF(); rows.MoveNext()) lines.push_back(ChannelLine(rows.VirtualChannelNumber, rows.ChannelDescription));
  if (!lines.empty()) writer.Table(statistics, Heading(heading), lines);
  writer.running += lines.empty() ? LoadLangString(noneText) + _T("\n\n") : Heading(heading) + Lines(lines) + _T("\n");
  rows.Close();
  return true;
}

// Writes recording, then reviewing, then the export options. The first bookmark also takes the
// description and session kind that the caller left in the running text. The export text is not
// inserted here: it stays in the running text, the rejections are added to it, and the caller
// inserts both at Bookmark5.
bool OpenDisplayParts(SummaryWriter& writer, CADODatabase& database, const CString& fileName, CRecPresetInfo& info) {
  int count = 0;
  TScreenNames names;
  // One row per part, so both go through the same steps; the review flag also selects the
  // statistics rows and the screen columns that are read.
  const struct {
    const TCHAR* tag;
    CString channelSet;
    int setHeading, screenHeading, statisticsHeading, noStatistics;
    bool review;
    const TCHAR* screensBookmark;
    const TCHAR* statisticsBookmark;
  } parts[] = {
      {_T("RECORDING"), info.ODChannelSetFileName, 2257, 2259, 2260, 2262, false, _T("Bookmark1"), _T("Bookmark2")},
      {_T("REVIEWING"), info.RRChannelSetFileName, 2258, 2253, 2261, 2263, true, _T("Bookmark3"), _T("Bookmark4")},
  };
  for (const auto& part : parts) {
    const CXmlNode section = writer.Top(part.tag);
    const CString set = Described(writer.Owner(), part.channelSet, &GetChannelSetDescription);
    writer.Table(writer.Child(section, _T("CHANNELSETS")), LoadLangString(part.setHeading), {set});
    if (part.review) {
      ReadRRScreens(info, count, names);
    } else {
      ReadODScreens(info, count, names);
    }
    writer.running += Heading(part.setHeading) + _T("\t") + set + _T("\n\n") + Heading(part.screenHeading);
    writer.running += Lines(writer.Screens(section, part.screenHeading, part.channelSet, count, names));
    writer.InsertAt(part.screensBookmark);
    if (!Statistics(writer, database, fileName, section, part.review, part.statisticsHeading, part.noStatistics))
      return false;
    writer.InsertAt(part.statisticsBookmark);
  }
  const CXmlNode options = writer.Top(_T("EXCEL_OPTIONS"));
  const CString exportFile = info.ExportFileName;
  // No export file means no export: a single caption replaces the file name and launch lines.
  if (exportFile.IsEmpty()) {
    writer.Child(options, _T("CAPTION"), LoadLangString(2265));
    writer.running += LoadLangString(2265) + _T("\n\n\n");
    return true;
  }
  writer.Child(options, _T("CAPTION"), Heading(2231));
  std::vector<CString> lines{Labelled(2234, exportFile), Labelled(2233, OnOff(info.AutoExcelLaunch))};
  writer.Child(options, _T("EXPORT_FILENAME"), lines[0]);
  writer.Child(options, _T("AUTOLUNCH"), lines[1]);
  // The third line exists only when automatic launch is on, so lines[2] may be used only inside
  // this branch.
  if (info.AutoExcelLaunch) {
    lines.push_back(Labelled(2235, info.ExcelFileName));
    writer.Child(options, _T("AUTOLUNCH_FILENAME"), lines[2]);
  }
  writer.running += Heading(2231) + Lines(lines) + _T("\n\n");
  return true;
}

// Makes no insertion of its own: its text follows the description and session kind, the rejections
// follow it, and the caller puts the whole at Bookmark1.
void ScriptParts(SummaryWriter& writer, CRecPresetInfo& info) {
  const CXmlNode scripts = writer.Top(_T("FAV_SCRIPT"));
  const CString recordingScript = Described(writer.Owner(), info.ScriptFileName, &GetScriptDescription);
  const CXmlNode recording = writer.Child(scripts, _T("SCRIPTS_RECORDING"));
  writer.Child(recording, _T("CAPTION"), LoadLangString(374));
  writer.Child(recording, _T("SCRIPT"), recordingScript);
  const CString reviewScript = Described(writer.Owner(), info.ReviewScriptFileName, &GetScriptDescription);
  const CXmlNode reviewing = writer.Child(scripts, _T("SCRIPTS_REVIEWING"));
  writer.Child(reviewing, _T("CAPTION"), LoadLangString(375));
  writer.Child(reviewing, _T("SCRIPT"), reviewScript);
  int count = 0;
  TScreenNames names;
  // The screens listed for a script favourite are the review ones, so the review channel set is
  // passed with them below.
  ReadRRScreens(info, count, names);
  writer.running += Heading(374) + _T("\t") + recordingScript + _T("\n\n") + Heading(375) + _T("\t") + reviewScript +
                    _T("\n") + Heading(2253);
  writer.running += Lines(writer.Screens(scripts, 2253, info.RRChannelSetFileName, count, names)) + _T("\n\n");
}

// The first rejection rule alone is reported.
bool Rejections(SummaryWriter& writer, CADODatabase& database, const CString& fileName) {
  const CXmlNode rejections = writer.Top(_T("REJECTIONS"));
  CRecRejection rule(&database);
  try {
    rule.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* failure) {
    failure->Delete();
    ReportOutdatedDataFile(writer.Owner(), fileName);
    return false;
  }
  // An empty table is a valid favourite without rejection: it gets one caption and counts as
  // success.
  if (rule.IsEOF()) {
    writer.Child(rejections, _T("CAPTION"), LoadLangString(2264));
    writer.running += LoadLangString(2264) + _T("\n");
    return true;
  }
  // Type 0 is the on/off rule, shown by its condition; any other value is shown by its threshold
  // with three decimals, 0.5 as "0.500".
  const bool standard = rule.Type != 0;
  writer.Child(rejections, _T("CAPTION"), LoadLangString(431));
  CString threshold;
  threshold.Format(_T("%.3f"), double(rule.ThresholdValue));
  // Both kinds of rule fill exactly three lines, so the fixed indexes below hold; the THRESHOLD
  // node carries the condition for an on/off rule.
  const std::vector<CString> lines{Labelled(934, LoadLangString(standard ? 2042 : 932)),
                                   Labelled(936, ChannelLine(rule.ChannelNumber, rule.ChannelDescription)),
                                   standard ? Labelled(937, threshold) : Labelled(468, OnOff(rule.Condition))};
  writer.Child(rejections, _T("TYPE"), lines[0]);
  writer.Child(rejections, _T("CHANNEL"), lines[1]);
  writer.Child(rejections, _T("THRESHOLD"), lines[2]);
  writer.running += Heading(431) + Lines(lines);
  return true;
}

}  // namespace

bool BuildFavouriteSummary(HWND owner, const CString& fileName, CXmlDocument& document, bool& openDisplay,
                           TFavouriteSummaryBookmarks* bookmarks, const std::function<bool()>& opened) {
  CADODatabase database;
  const CString path = FavouriteFilePath(fileName);
  if (!OpenDataFile(database, path)) {
    ShowAppMessage(owner, LoadLangString(189) + path, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SummaryWriter writer(document, owner);
  writer.SetBookmarks(bookmarks);
  // Declared outside the block because the report type and date are added to it at the very end,
  // after the information recordset has gone out of scope.
  CXmlNode header;
  {
    CRecPresetInfo info(&database, true);
    try {
      info.OpenTable(CADORecordset::openTable, true);
    } catch (CADOException* failure) {
      failure->Delete();
      ReportOutdatedDataFile(owner, fileName);
      return false;
    }
    // Only the value 1 means an open display; any other value is treated as a script favourite.
    openDisplay = info.OpenSession == 1;
    // Asked before the first node is added, so a refusal leaves the document as it came;
    // openDisplay is already set by then and can be used by the callback.
    if (!opened()) return false;
    header = writer.Top(_T("HEADER"));
    writer.running = Labelled(186, fileName) + _T("\n\n");
    writer.Child(header, _T("FILE"), writer.running);
    writer.InsertAt(_T("FavouriteName"));
    // Plain assignment is right here because the insertion above emptied the text. This text is
    // not inserted at once but begins the first numbered bookmark.
    writer.running = Labelled(1025, info.Description) + _T("\n");
    writer.Child(header, _T("DESCRIPTION"), writer.running);
    const CString kind = Labelled(559, LoadLangString(openDisplay ? 561 : 560));
    writer.Child(header, _T("SESSION_TYPE"), kind);
    writer.running += kind + _T("\n\n\n");
    if (openDisplay) {
      if (!OpenDisplayParts(writer, database, fileName, info)) return false;
    } else {
      ScriptParts(writer, info);
    }
  }
  if (!Rejections(writer, database, fileName)) return false;
  // Takes all that is still waiting: export options and rejections for an open display, the entire
  // body for a script favourite. The number differs because the display parts have already used
  // Bookmark1 to Bookmark4.
  writer.InsertAt(openDisplay ? _T("Bookmark5") : _T("Bookmark1"));
  writer.running = LoadLangString(2226);
  writer.Child(header, _T("REPORT_TYPE"), writer.running);
  writer.InsertAt(_T("ReportType"));
  writer.running = COleDateTime::GetCurrentTime().Format(0, LOCALE_USER_DEFAULT);
  writer.Child(header, _T("DATE"), writer.running);
  writer.InsertAt(_T("Date"));
  return true;
}

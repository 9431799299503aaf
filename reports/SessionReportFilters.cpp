// The filters section of a session report.
#include <vector>

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionMessages.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/ReportDataSources.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/WordReportTable.h"

namespace {

constexpr int kTextChannel = 219;
constexpr int kTextFilter = 142;
constexpr int kTextSettingsUnreadable = 1305;
constexpr int kTextChannelWithoutSettings = 579;
constexpr float kFilterNumberWidth = 70;

// Any value above 2 is named BSF. ReadFilterRows relies on the same numbering when it shows a
// second frequency from type 2 on.
CString FilterKindName(BYTE type) {
  switch (type) {
    case 0: return _T("LPF");
    case 1: return _T("HPF");
    case 2: return _T("BPF");
    default: return _T("BSF");
  }
}

// Pads to at least five characters with one decimal: 4 gives two spaces and 4.0, 35 gives one
// space and 35.0. Larger values such as 1250.0 simply take more room.
CString FilterFrequency(float hertz) {
  CString text;
  text.Format(_T("%5.1f"), static_cast<double>(hertz));
  return text;
}

// The rows of the filter instruments, in channel order, read from the
// session's working settings; false, after telling the user, when the
// settings cannot be read or a channel has none (the rows before it stay).
bool ReadFilterRows(CRecSettingsInstr& instruments, HWND owner, std::vector<std::vector<CString>>& rows) {
  ProgramObjects& program = Program();
  // This is a different database from the screen file, which has to stay open meanwhile because
  // the instrument rows are still being read from it.
  if (!OpenDataFile(program.m_dbReportSettings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowSessionWarning(owner, kTextSettingsUnreadable);
    return false;
  }
  CRecVCSettings settings(&program.m_dbReportSettings);
  // Declared after the recordset it points to, so it is destroyed first, while that recordset
  // still exists.
  ReportDataCloser settingsCloser(&settings, program.m_dbReportSettings);
  if (!OpenReportRecord(settings, nullptr, owner, _T("Settings.dat"))) return false;
  // Starts at the current row, so the caller hands over a recordset already opened and standing on
  // its first record.
  for (; !instruments.IsEOF(); instruments.MoveNext()) {
    CString criteria;
    criteria.Format(_T("VChannelNumber = %d"), static_cast<int>(instruments.ChannelNumber));
    if (!settings.Find(criteria)) {
      ShowSessionWarning(owner, kTextChannelWithoutSettings);
      return false;
    }
    // Types 0 and 1 have one cutoff, kept in LowCutoffFrequency, and get a single space in the
    // last column. Type 0 with 35 gives LPF, 35.0 and the space; type 2 with 4 and 8 gives BPF,
    // 4.0 and 8.0.
    rows.push_back({instruments.ChannelDescription, FilterKindName(settings.Type),
                    FilterFrequency(settings.LowCutoffFrequency),
                    settings.Type >= 2 ? FilterFrequency(settings.HighCutoffFrequency) : CString(_T(" "))});
  }
  return true;
}

// Word: the heading, and the rows only when every row could be read; the
// three numeric columns 70 points wide, the channel's the rest.
void WriteFilterWordTable(const std::vector<std::vector<CString>>& rows, bool complete) {
  SessionReportState& state = ReportGenerator();
  const std::vector<CString> heading{LoadLangString(kTextChannel), LoadLangString(kTextFilter), _T("CF / LCF"),
                                     _T("  HCF")};
  CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("FilterTableCaption"),
                                          _T("FilterTable"), heading,
                                          complete ? rows : std::vector<std::vector<CString>>{});
  // Without data rows the columns keep the widths the table was made with.
  if (!complete) return;
  // Taking four times the last column's width as the table's width holds only while the columns
  // are still equal. At 120 points each the total is 480, which leaves 270 for the channel; a
  // column must be wider than 52.5 points for that remainder to be positive.
  const float total = 4 * CWordColumn(CWordColumns(table.GetColumns()).GetLast()).GetWidth();
  SetWordColumnWidths(table, {total - 3 * kFilterNumberWidth, kFilterNumberWidth, kFilterNumberWidth,
                              kFilterNumberWidth});
}

// Heading and data cells use the same names in the same order, which is what ties a value to its
// column.
const TCHAR* const kFilterColumns[] = {_T("COLUMN1"), _T("COLUMN2"), _T("COLUMN3"), _T("COLUMN4")};

// Four widths of 25 add up to 100.
void WriteFilterHeading(CXmlNode& headings) {
  CXmlDocument& document = ReportGenerator().document;
  const CString heading[] = {LoadLangString(kTextChannel), LoadLangString(kTextFilter), _T("CF / LCF"), _T("HCF")};
  for (int column = 0; column < 4; ++column)
    document.AppendTextChild(headings, kFilterColumns[column], heading[column]).SetAttribute(_T("width"), _T("25"));
}

// Each row must hold four cells, as ReadFilterRows builds them, because the index is not checked
// against the row's size.
void WriteFilterData(CXmlNode& filters, const std::vector<std::vector<CString>>& rows) {
  CXmlDocument& document = ReportGenerator().document;
  for (const auto& row : rows) {
    CXmlNode data = filters.AppendChild(document.CreateElement(_T("DATA")));
    for (int column = 0; column < 4; ++column) document.AppendTextChild(data, kFilterColumns[column], row[column]);
  }
}

}  // namespace

// Returns true when the screen has no filter instruments: Word then gets no table at all, and the
// report document keeps its empty FILTERS element. A false result can still leave a partly written
// section behind.
bool WriteFiltersSection(const CString& screenPath, HWND owner) {
  const bool word = SessionReportOutput() == kOutputWord;
  CXmlDocument& document = ReportGenerator().document;
  // The report document's FILTERS and its heading come first, so a section
  // that stops early leaves them empty.
  CXmlNode filters, headings;
  // Both nodes stay empty for Word output, where nothing below uses them.
  if (!word) {
    filters = document.AppendToRoot(document.CreateElement(_T("FILTERS")));
    headings = filters.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  }
  ProgramObjects& program = Program();
  if (!OpenDataFile(program.m_dbReportScreen, screenPath)) {
    ShowSessionWarningWithName(owner, 189, screenPath);
    return false;
  }
  CRecSettingsInstr instruments(&program.m_dbReportScreen);
  ReportDataCloser screenCloser(&instruments, program.m_dbReportScreen);
  if (!OpenReportRecord(instruments, _T("SELECT * FROM SettingsInstr WHERE SettingsType = 0 ORDER BY ChannelNumber ASC"),
                        owner, screenPath))
    return false;
  if (instruments.IsEOF()) return true;
  std::vector<std::vector<CString>> rows;
  // The result is kept instead of returned at once, since an incomplete read still writes
  // something: the report document gets its heading and the rows read so far, Word the heading
  // alone.
  const bool complete = ReadFilterRows(instruments, owner, rows);
  if (word) {
    WriteFilterWordTable(rows, complete);
  } else {
    WriteFilterHeading(headings);
    WriteFilterData(filters, rows);
  }
  return complete;
}

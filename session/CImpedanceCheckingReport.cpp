// The impedance report: the check's list as it stands (the texts shown, no
// fresh measurement) as a report document of its own kind, rendered as an
// HTML page or a PDF file by the report factory, or written into a copy of
// the Word template "ImpedanceReportTemplate.docx".
#include <vector>

#include "datafiles/DataFileQueries.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/CADOException.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "reports/CXmlDocument.h"
#include "mfc/COleDateTime.h"
#include "reports/ReportOutput.h"
#include "reports/ReportTemplateCopy.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/WordReportTable.h"
#include "session/CImpedanceChecking.h"

namespace {

constexpr int kImpedanceReportType = 8;
constexpr int kImpedanceColumns = 9;
constexpr int kTextOpenElectrode = 495;

// A result as the report writes it: numbers right-aligned in eight places,
// an open electrode indented, no result left empty.
CString ReportResultText(const CString& shown) {
  if (shown.IsEmpty()) return shown;
  if (shown == LoadLangString(kTextOpenElectrode)) return _T("  ") + shown;
  CString text;
  text.Format(_T("%8.2f"), StringToDouble(shown));
  return text;
}

// [Settings].[ClinicLabel] of the client database; empty without a row.
CString ClinicLabel() {
  CRecSettings settings(&Program().m_dbClients);
  try {
    settings.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* e) {
    e->Delete();
    return CString();
  }
  return settings.IsEOF() ? CString() : settings.ClinicLabel;
}

CString WordCopyPath() { return g_strDataRoot + _T("\\Temp\\ImpedanceReport.docx"); }

bool WordOutput() { return SessionReportOutput() == kOutputWord; }

// The Word table's heading: the sign columns set off by spaces.
std::vector<CString> WordHeading() {
  const CString ground = LoadLangString(350);
  return {LoadLangString(348), LoadLangString(349), LoadLangString(1025), _T("    +"), _T("    -"),
          _T(" ") + ground, _T("+") + ground + _T(" "), _T("-") + ground + _T(" "), _T("    +-")};
}

CString TypeText() {
  CString text;
  text.Format(_T("%d"), kImpedanceReportType);
  return text;
}

}  // namespace

void CImpedanceChecking::OnGenerateReport() {
  if (m_list.GetItemCount() == 0) {
    ShowAppMessage(m_hWnd, LoadLangString(817) + Program().m_strCurrentChannelSetFile, MB_OK | MB_ICONWARNING);
    return;
  }
  const bool word = WordOutput();
  if (word && !CopyReportTemplate(m_hWnd, _T("ImpedanceReportTemplate.docx"), WordCopyPath())) return;
  // Word, the report factory and the viewer each take their time.
  ScopedWaitCursor wait;
  if (!word) {
    BuildImpedanceReport();
    return;
  }
  if (!BeginSessionReport(this)) return;
  if (RunReportSections(m_hWnd, [this] { BuildImpedanceReport(); })) FinishSessionReport(m_hWnd);
}

void CImpedanceChecking::BuildImpedanceReport() {
  const bool word = WordOutput();
  if (word) {
    OpenWordReportCopy(WordCopyPath());
    InsertAtWordBookmark(_T("ReportType"), LoadLangString(2107));
    InsertAtWordBookmark(_T("Date"), COleDateTime::GetCurrentTime().Format());
  }
  CXmlDocument document;
  document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  const CString type = TypeText();
  document.AppendTextChild(document.GetRoot(), _T("TYPE"), type);
  CXmlNode header = document.AppendToRoot(document.CreateElement(_T("HEADER")));
  document.AppendTextChild(header, _T("TYPE"), type);
  document.AppendTextChild(header, _T("REPORT_TYPE"), LoadLangString(2107));
  const CString clinic = ClinicLabel();
  document.AppendTextChild(header, _T("CLINIC"), clinic);
  CString description;
  GetChannelSetDescription(description, Program().m_strCurrentChannelSetFile, m_hWnd, true);
  const CString channelSet = LoadLangString(2029) + _T(": ") + description;
  document.AppendTextChild(document.GetRoot(), _T("CHANNELSET"), channelSet);
  if (word) {
    InsertAtWordBookmark(_T("ClinicCaption"), clinic);
    InsertAtWordBookmark(_T("ChannelSet"), channelSet);
  }
  CXmlNode impedances = document.AppendToRoot(document.CreateElement(_T("IMPEDANCES")));
  CXmlNode heading = impedances.AppendChild(document.CreateElement(_T("TABLE_HEADING")));
  const CString ground = LoadLangString(350);
  const CString titles[kImpedanceColumns] = {LoadLangString(348), LoadLangString(349), LoadLangString(1025),
                                             _T("+"), _T("-"), ground, _T("+") + ground, _T("-") + ground, _T("+-")};
  for (int column = 0; column < kImpedanceColumns; ++column) {
    CString tag;
    tag.Format(_T("COLUMN%d"), column + 1);
    document.AppendTextChild(heading, tag, titles[column]).SetAttribute(_T("width"), column == 0 ? _T("12") : _T("11"));
  }
  std::vector<std::vector<CString>> lines;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    CXmlNode data = impedances.AppendChild(document.CreateElement(_T("DATA")));
    lines.emplace_back();
    for (int column = 0; column < kImpedanceColumns; ++column) {
      CString tag;
      tag.Format(_T("COLUMN%d"), column + 1);
      const CString shown = m_list.GetItemText(row, column);
      const CString cell = column < 3 ? shown : ReportResultText(shown);
      document.AppendTextChild(data, tag, cell);
      lines.back().push_back(cell);
    }
  }
  if (word) {
    SessionReportState& state = ReportGenerator();
    CWordTable table = WriteWordReportTable(state.wordApplication, state.wordDocument, _T("TableCaption"), _T("Table"),
                                            WordHeading(), lines);
    // The sensor and description columns take the room; the six results
    // share the rest evenly.
    SetWordColumnWidths(table, {90, 60, 150, 55, 55, 55, 55, 55, 55});
    state.wordBookmarks.ReleaseDispatch();
    return;
  }
  RenderReportDocument(kImpedanceReportType, document, _T("QZR_IMPEDANCE_CHECK"), m_hWnd);
}

/*
 * Stores a definition through StoreTrendDefinition and closes the script after a successful store
 * or on Cancel, which leaves a derived OnOK to check the input and supply the rows.
 */
#include "reports/CTrendDefinitionEditor.h"

#include "db/CADODatabase.h"

CTrendDefinitionEditor::CTrendDefinitionEditor(UINT templateId, CWnd* parent, DWORD helpContext, CADODatabase& script)
    : CReviewListDialog(templateId, parent, helpContext), m_script(script) {}

void CTrendDefinitionEditor::StoreAndClose(
    BYTE type, const std::function<void(QZRReports::TrendRowWriter&, int32_t reportId)>& writeRows) {
  using QZRReports::TrendStoreResult;
  const TrendStoreResult stored =
      QZRReports::StoreTrendDefinition(m_script, m_hWnd, m_bEditReport, m_nReportID, m_strDescription, type, writeRows);
  if (stored == TrendStoreResult::ReportMissing) QZRReports::WarnText(m_hWnd, 399);
  // Any other result keeps script and dialog open with the user's input.
  if (stored != TrendStoreResult::Stored) return;
  m_script.Close();
  EndDialog(IDOK);
}

void CTrendDefinitionEditor::OnCancel() {
  m_script.Close();
  CDialog::OnCancel();
}

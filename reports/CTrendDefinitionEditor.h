// What the editors of a trend report across sessions and inside a session
// share: the definition they are handed and hand back (a new one or the
// edited report, with its description), the database they keep the current
// script open in, and how the definition is stored and the editor closed.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/CReviewListDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"
#include "reports/TrendDefinitionStore.h"

class CADODatabase;

class CTrendDefinitionEditor : public CReviewListDialog {
 public:
  bool m_bEditReport = false;
  int32_t m_nReportID = 0;
  CString m_strDescription;

 protected:
  CTrendDefinitionEditor(UINT templateId, CWnd* parent, DWORD helpContext, CADODatabase& script);

  // Writes the definition of the report type with writeRows's rows; once
  // written the script is closed and the dialog ends with OK. An edited
  // report that is gone is told with text 399.
  void StoreAndClose(BYTE type, const std::function<void(QZRReports::TrendRowWriter&, int32_t reportId)>& writeRows);
  void OnCancel() override;

 private:
  CADODatabase& m_script;
};

// The list of the current script's trend report definitions of one kind
// (across sessions or inside one session), where the user picks the one to
// open and adds, edits, deletes and colours definitions. The chosen
// definition's ReportID is handed over only when the dialog ends with OK.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/CReviewListDialog.h"
#include "mfc/CListCtrl.h"
#include "mfc/CString.h"

struct TTrendReportEntry {
  int32_t ReportID = 0;
  CString Description;
};

// What a definition editor is told and answers: for an existing definition
// its ReportID and description; after OK the description and the ReportID
// (the new row's for a new definition).
struct TTrendDefinitionEdit {
  bool edit = false;
  int32_t reportId = 0;
  CString description;
};

class CSelectTrendReport : public CReviewListDialog {
 public:
  enum { IDD = 3024 };
  static constexpr int kAddId = 4060;
  static constexpr int kEditId = 4062;
  static constexpr int kDeleteId = 4063;
  static constexpr int kListId = 4065;
  static constexpr int kColoursId = 4066;

  // Add and Edit run the editor of the list's kind; a runner handed in
  // takes its place (modal over the owner, IDOK or IDCANCEL). The trend
  // colour dialog lives in a module above this one, which hands it in at
  // start.
  using EditorRunner = std::function<INT_PTR(CWnd* owner, bool insideSession, TTrendDefinitionEdit& edit)>;
  using ColourRunner = std::function<void(int32_t reportId)>;
  static void SetEditorRunner(EditorRunner runner);
  static void SetColourRunner(ColourRunner runner);

  explicit CSelectTrendReport(CWnd* parent);

  // Set before the dialog opens: 1 lists and creates definitions inside one
  // session (type 2), 0 across sessions (type 1).
  BYTE m_bInsideSession = 0;
  // The definition the last command worked on; after OK, the chosen one.
  int32_t m_nReportID = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnAddReport();
  afx_msg void OnEditReport();
  afx_msg void OnEditTrendColors();
  afx_msg void OnDeleteReport();
  afx_msg void OnItemChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnColumnClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnDoubleClick(NMHDR* notify, LRESULT* result);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadReportList();
  void SortList();
  static int CALLBACK CompareEntries(LPARAM first, LPARAM second, LPARAM dialog);
  INT_PTR RunEditor(TTrendDefinitionEdit& edit);
  void EditColours(int32_t reportId);
  void EnableEditing(bool edit, bool remove);
  bool DeleteDefinitions(const std::vector<int>& rows);
  TTrendReportEntry& EntryOf(int row) const;
  CString ScriptPath() const;

  std::unique_ptr<TTrendReportEntry[]> m_pEntries;
  int m_nEntries = 0;
  BYTE m_bSortAscending = FALSE;
  CListCtrl m_list;
};

// The limits against which the signal of each physical channel of a stored
// session is judged: a low and a high limit, and for sensors with a
// criterion algorithm a criterion range and whether it is checked. They
// start from the sensors' defaults in the unit database and are kept per
// session in [PhysChCriterions] of its "Settings.dat". Edits go into the
// rows first (Save, for one input or every input of the same sensor);
// OK writes every row in one transaction, so a session never keeps half
// its criteria.
#pragma once

#include <cstdint>
#include <vector>

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CADODatabase;
class CRecSensor;

class CSetCriterions : public CDialog {
 public:
  enum { IDD = 3177 };
  enum : int {
    kListId = 4352, kGroupId = 4241, kLowId = 4478, kLowLabelId = 4480, kHighId = 4479, kHighLabelId = 4481,
    kMinimumId = 4530, kMinimumLabelId = 4529, kMaximumId = 4533, kMaximumLabelId = 4534, kCheckCriterionId = 4503,
    kIdenticalId = 4502, kSaveId = 1151, kRestoreId = 4531, kRestoreAllId = 4532
  };
  enum Column : int { kLabelColumn, kDescriptionColumn, kSensorColumn, kLowColumn, kHighColumn, kMinimumColumn,
                      kMaximumColumn };

  // The criteria of one physical channel.
  struct CriteriaRow {
    CString label, description, sensorName, algorithmName;
    int16_t channel = 0;
    int16_t sensorId = 0;
    int16_t algorithmId = 0;
    BOOL checkCriterion = FALSE;
    float low = 0, high = 0, minimum = 0, maximum = 0;
  };

  explicit CSetCriterions(CWnd* parent);

  // The session's settings file: data root, client and session.
  static CString SettingsPath();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnItemChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnColumnClick(NMHDR* notice, LRESULT* result);
  afx_msg void OnSave();
  afx_msg void OnRestore();
  afx_msg void OnRestoreAll();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM dialog);

  bool Load();
  void LoadRow(CriteriaRow& row, CRecSensor& sensors, class CRecPhysChCriterions& stored);
  void TakeSensorDefaults(CriteriaRow& row, CRecSensor& sensor);
  bool RestoreRow(CADODatabase& unit, CriteriaRow& row);
  void SetUpColumns();
  void FillEntries();
  void ShowRow(int entry);
  void SortBy(int column);
  void ShowCriterionControls(bool show);
  void ShowSelection(const CriteriaRow& row);
  void ClearSelection();
  int SelectedEntry() const;
  CriteriaRow* RowOf(int entry) const { return reinterpret_cast<CriteriaRow*>(m_list.GetItemData(entry)); }
  int RowsWithSensor(int sensorId) const;
  bool WriteRows();

  CListCtrl m_list;
  bool m_bCriterionColumns = false;
  int m_nRowCount = 0;
  bool m_bSortAscending = true;
  int m_nSortColumn = -1;
  bool m_bModified = false;
  CButton m_identical;
  CButton m_checkCriterion;
  CNumEdit m_low, m_high, m_minimum, m_maximum;
  std::vector<CriteriaRow> m_rows;
};

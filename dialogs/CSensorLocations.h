// Where the EEG and EMG sensors of the running session sit: the set's EEG
// and EMG inputs (less those replaced by constants), each given a 10-20
// position or a muscle from two boxes, stored at OK in [SensorLocations]
// of the working settings "SettingsTemp.dat". A location is never removed:
// rows left empty change nothing.
#pragma once

#include "mfc/CComboBox.h"
#include "mfc/CDialog.h"
#include "mfc/CListCtrl.h"

class CRecPhysChan;

class CSensorLocations : public CDialog {
 public:
  enum { IDD = 3250 };
  enum : int {
    kListTitleId = 4656, kListId = 4153, kEegTitleId = 4652, kEegBoxId = 4653, kEmgTitleId = 4654, kEmgBoxId = 4655
  };
  enum Column : int { kInputColumn, kDescriptionColumn, kSensorColumn, kLocationColumn };
  static constexpr int kFirstMuscleText = 4200;
  static constexpr int kMuscles = 40;

  explicit CSensorLocations(CWnd* parent);

  // Whether the current channel set has an input the dialog would list:
  // the session window offers the dialog only then.
  static bool HasListedChannels();
  // Both location lists pick one input at a time, keep it marked while a box
  // has the focus and do not sort by their headers.
  static constexpr DWORD kListSelection = LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
  // The four columns both location lists show, and one row of an input.
  static void AddColumns(CListCtrl& list);
  static int AddChannelRow(CListCtrl& list, CRecPhysChan& channel);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnItemChanged(NMHDR* notice, LRESULT* result);
  afx_msg void OnEegChosen();
  afx_msg void OnEmgChosen();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM) { return TRUE; }
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  void FillBoxes();
  void FillList();
  void ShowStoredLocations();
  void TakeChoice(CComboBox& box);
  bool StoreLocations();

  CListCtrl m_list;
  CComboBox m_eegBox;
  CComboBox m_emgBox;
  int m_nSelectedRow = -1;
};

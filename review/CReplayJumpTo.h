// The Jump To list of a recorded session: the session's events within a
// time range (kind 1), the activities of its script (kind 2) or the event
// types (kind 3). The caller reads the chosen entry of its kind after IDOK.
#pragma once

#include "dialogs/CReviewListDialog.h"
#include "review/ISessionWindow.h"

class CReplayJumpTo : public CReviewListDialog {
 public:
  enum { IDD = 3139 };
  static constexpr int kListId = 4126;
  enum Kind { kByEvent = 1, kByActivity = 2, kByEventType = 3 };

  CReplayJumpTo(int kind, CWnd* parent, ISessionWindow* session);

  // An event time as the list gives it back: cut to whole samples of the
  // rate, then to whole tenths of a millisecond (units of 0.1 ms).
  static DWORD_PTR EventTimeUnits(double time, int samplingRate);

  int m_nKind;
  float m_fRangeStart = 0.0f;  // kind 1: events in [start, end] are listed
  float m_fRangeEnd = 0.0f;
  int m_nSamplingRate = 0;
  int m_nChosenActivity = 0;
  double m_dChosenTime = 0.0;
  int m_nChosenType = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDblClk(NMHDR* notify, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool FillJumpList();
  void AddEventRows();
  void AddActivityRows();
  void AddEventTypeRows();
  void AddRow(const CString& text, DWORD_PTR data);

  ISessionWindow* m_pSession;
  CListCtrl m_list;
};

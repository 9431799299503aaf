// The script editor: adjusts the working copy "Protocol.dat" of the data
// root, which the start dialogs have prepared from the chosen script,
// before the session that uses it is recorded. It lists the activities with
// their cycles and durations, the steps of the selected activity and the
// phases of the selected step; each change of cycles, durations, screens or
// condition thresholds is written into the working copy at once (the
// session uses it whether or not it is saved), and "Save As..." writes the
// working copy into a script file of the data root's "Scripts" folder.
// The modal run answers IDOK only when it closes after a successful save.
#pragma once

#include <initializer_list>
#include <vector>

#include "db/CADODatabase.h"
#include "db/ScriptRecords.h"
#include "mfc/CListCtrl.h"
#include "dialogs/CReviewListDialog.h"
#include "scripts/ScriptEditRules.h"

class CEditProtocol : public CReviewListDialog {
 public:
  enum { IDD = 2012, kMenuId = 3140 };
  static constexpr int kScriptDescriptionId = 4267;
  static constexpr int kChannelSetDescriptionId = 4269;
  static constexpr int kTotalId = 4151;
  static constexpr int kStepKindId = 4008;
  static constexpr int kActivityListId = 1139;
  static constexpr int kStepListId = 1140;
  static constexpr int kPhaseListId = 1141;
  static constexpr int kCyclesId = 8424;
  static constexpr int kStepDurationId = 1148;
  static constexpr int kStepScreenId = 1149;
  static constexpr int kPhaseDurationId = 1150;
  static constexpr int kPhaseScreenId = 1151;
  static constexpr int kThresholdsId = 1152;
  static constexpr int kSameStepDurationId = 1153;
  static constexpr int kSameStepScreenId = 1154;
  static constexpr int kSamePhaseDurationId = 1155;
  static constexpr int kSamePhaseScreenId = 1156;
  static constexpr UINT kSaveAsCommand = 33031;
  static constexpr UINT kCloseCommand = 33032;
  static constexpr int kButtons[] = {kCyclesId,           kStepDurationId,     kStepScreenId,       kPhaseDurationId,
                                     kPhaseScreenId,      kThresholdsId,       kSameStepDurationId, kSameStepScreenId,
                                     kSamePhaseDurationId, kSamePhaseScreenId};

  CEditProtocol();
  ~CEditProtocol() override;

  // Set by a successful "Save As...".
  bool m_bSaved = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCloseCommand();
  afx_msg void OnCycles();
  afx_msg void OnStepDuration();
  afx_msg void OnPhaseDuration();
  afx_msg void OnSameStepDuration();
  afx_msg void OnSamePhaseDuration();
  afx_msg void OnChangeStepScreen();
  afx_msg void OnChangePhaseScreen();
  afx_msg void OnSameStepScreen();
  afx_msg void OnSamePhaseScreen();
  afx_msg void OnStepConditionThresholds();
  afx_msg void OnSaveAs();
  afx_msg void OnActivityChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnStepChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnPhaseChanged(NMHDR* notify, LRESULT* result);
  afx_msg void OnActivityListFocus(NMHDR* notify, LRESULT* result);
  afx_msg void OnStepListFocus(NMHDR* notify, LRESULT* result);
  afx_msg void OnPhaseListFocus(NMHDR* notify, LRESULT* result);
  // A scrolling list repaints itself, not the whole dialog.
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

 private:
  enum TStepKind { kindInstrument = 0, kindSequence = 1 };

  void SetDialogTexts();
  void SetUpLists();
  bool OpenWorkingCopy();
  void CompleteFromScript();
  bool FillActivityList();
  bool FillStepList(int activity);
  bool FillPhaseList(int activity, int step);
  void ClearStepRows();
  void ClearPhaseRows();
  void EnableButtons(std::initializer_list<int> enabled);
  void ApplyActivityButtons();
  void ApplyStepButtons();
  void ApplyPhaseButtons();
  void LoadControls();
  CString ScreenDescription(const CString& screen);

  // The edit commands' shared steps.
  TScriptEditTimes Times() const;
  bool AskValue(int mode, CString& text);
  bool Confirm(int textNumber, const CString& inserted);
  bool Confirm(int textNumber, double inserted);
  bool Accepted(const TScriptEditResult& result);
  void Warn(int textNumber);
  void TakeTimes(const TScriptEditTimes& times);
  bool Locate(CADORecordset& rows, const CString& criteria);
  bool LocateAll(std::initializer_list<std::pair<CADORecordset*, CString>> rows);
  CString ActivityCriteria() const;
  CString StepCriteria(int step) const;
  CString PhaseCriteria(int phase) const;
  static CString DurationText(double seconds);
  static int RowNumber(const CListCtrl& list, int row);
  static double RowDuration(const CListCtrl& list, int row, int column);
  static int SelectedRow(const CListCtrl& list);
  std::vector<int> InstrumentStepRows() const;
  // Write the located records (the activity's duration and, when asked, its
  // cycles; the step's duration first), take the times and show them.
  void StoreActivity(const TScriptEditTimes& times, bool withCycles);
  void StoreStepAndActivity(const TScriptEditTimes& times);
  // Shows the selected activity's duration (and cycles) in its row.
  void ShowActivityRow(bool withCycles);
  template <class Rows>
  void ChangeScreen(CListCtrl& list, Rows& rows, const CString& criteria);
  bool ChooseScreen(const CString& current, CString& chosen);

  CADODatabase m_workingCopy;
  CRecActivityCycles m_activities{&m_workingCopy};
  CRecProtocolInfo m_info{&m_workingCopy};
  CRecStepDurations m_steps{&m_workingCopy};
  CRecPromptDurations m_phases{&m_workingCopy};

  CString m_strScriptFile;
  float m_fTotal = 0.0f;
  int m_nActivity = 0;
  int m_nCycles = 0;
  float m_fActivityDuration = 0.0f;
  int m_nStep = 0;
  float m_fStepDuration = 0.0f;
  int m_nStepKind = 0;
  int m_nConditional = 0;
  int m_nPhase = 0;
  float m_fPhaseDuration = 0.0f;
  CString m_strStepKind;
  CString m_strTotal;
  CString m_strChannelSetDescription;

  CListCtrl m_activityList;
  CListCtrl m_stepList;
  CListCtrl m_phaseList;
};

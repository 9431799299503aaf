// Script preparation for a session brought in from a recorder: the
// recorder's routine of activities and steps becomes a new script. The
// dialog builds the script's rows in a working file "Protocols.dat" in the
// data root, lets the user choose for every step a screen, a voice prompt, a
// text prompt and the channels whose statistics the step keeps, and on OK
// moves the working file into "Scripts" under a name the user gives, makes
// it the current script and writes each step's screen into the opener's
// outline. The opener must hold the outline (CDownloadOutlineHolder).
#pragma once

#include "charts/CMSHFlexGrid.h"
#include "db/CADODatabase.h"
#include "dialogs/TDownloadOutline.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"
#include "mfc/CListBox.h"
#include "mfc/CListCtrl.h"
#include "mfc/CSpinButtonCtrl.h"

class CPreScript : public CDialog {
 public:
  enum { IDD = 3085 };
  enum : int {
    kDescriptionLabelId = 4062, kDescriptionId = 4063, kCategoryLabelId = 8396, kCategoryId = 8397,
    kGridId = 4215, kContinueRepeatId = 4289, kActivityLabelId = 1142, kActivityEditId = 1139,
    kActivitySpinId = 4222, kStepLabelId = 1143, kStepEditId = 1140, kStepSpinId = 4223, kScreenLabelId = 1152,
    kScreenListId = 1107, kVoiceLabelId = 1153, kVoiceListId = 1109, kStatisticsLabelId = 4173,
    kStatisticsListId = 4171, kTextPromptLabelId = 4216, kTextPromptId = 4217, kArrayItemsId = 4588,
  };
  static constexpr int kMaxTextLength = 50;
  static constexpr DWORD kHelpContext = 90;

  // sourceKind: 0 when the opener is the recorder-card import, otherwise
  // the wearable download.
  CPreScript(CWnd* parent, int sourceKind);

  static CString GetActivityKindName(int kind);
  static CString GetStepKindName(int kind);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnChangeActivityNumber();
  afx_msg void OnChangeStepNumber();
  afx_msg void OnDeltaposActivitySpin(NMHDR* notice, LRESULT* result);
  afx_msg void OnDeltaposStepSpin(NMHDR* notice, LRESULT* result);
  afx_msg void OnSelchangeVoicePromptList();
  afx_msg void OnIncludeArrayItems();
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SetControlTexts();
  void SetUpGrid();
  void SetUpStatisticsList();
  bool PrepareWorkingFile();
  bool CreateScriptRows();
  void AddStepRow(int gridRow, const TDownloadStep& step);
  bool FillScreenList();
  bool FillVoicePromptList();
  bool FillStatisticsChannelList();
  bool SaveStepSettings();
  bool SaveStepRows(int activity, int step);
  void ShowStatistics(class CRecStatistic& statistics);
  bool CompleteScript();
  bool MoveIntoScripts(const CString& fileName);
  void AddStatisticsItems(class CRecVirtChan& channel, class CRecVirtChan& arrays, class CRecAlgSettings& settings,
                          CADODatabase& channelSet);
  void EndInitialisation(INT_PTR result);
  int ActivityPosition() const { return m_activitySpin.GetPos32(); }
  int StepPosition() const { return m_stepSpin.GetPos32(); }
  void WarnDatabase();
  CString ScriptPath() const;

  int m_sourceKind;
  CButton m_continueRepeat;
  CSpinButtonCtrl m_stepSpin;
  CSpinButtonCtrl m_activitySpin;
  CListCtrl m_statisticsList;
  CListBox m_voiceList;
  CListBox m_screenList;
  CString m_description;
  CMSHFlexGrid m_grid;
  CString m_textPrompt;
  CString m_category;
  CButton m_arrayItems;
  int m_lastVoiceSelection = -1;
  bool m_initialised = false;

  TDownloadOutline* m_outline = nullptr;
  CADODatabase m_script;
  HCURSOR m_previousCursor = nullptr;
};

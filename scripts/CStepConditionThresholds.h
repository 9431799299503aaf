// The thresholds of a conditional step: one line per condition (joining
// word, channel name, comparison and an edit for the threshold) after "SI",
// above the sentence that says where the script goes when they hold. Only
// the thresholds can be changed; the caller sets them before DoModal and
// reads them after IDOK.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

class CADORecordset;
class CRecStep;

class CStepConditionThresholds : public CDialog {
 public:
  enum { IDD = 3102 };
  enum : int {
    kIfId = 4267,
    kOperator1Id = 4268, kChannel1Id = 4269, kComparison1Id = 4270, kThreshold1Id = 4271,
    kOperator2Id = 4272, kChannel2Id = 4273, kComparison2Id = 4274, kThreshold2Id = 8431,
    kOperator3Id = 4276, kChannel3Id = 4277, kComparison3Id = 4278, kThreshold3Id = 4279,
    kSentenceId = 4280,
  };
  static constexpr float kLimit = 99999.0f;

  // The step row is the caller's, open and positioned.
  CStepConditionThresholds(CRecStep* step, CWnd* parent);

  float m_fThreshold1 = 0.0f;
  float m_fThreshold2 = 0.0f;
  float m_fThreshold3 = 0.0f;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Row {
    int operatorId, channelId, comparisonId;
    CNumEdit* edit;
  };
  bool ShowConditions();
  bool ShowCondition(const Row& row, int op, int channel, int comparison, float threshold, CADORecordset& physical,
                     CADORecordset& virtuals);
  CString ClosingSentence() const;

  CRecStep* m_pStep;
  CNumEdit m_edit1;
  CNumEdit m_edit2;
  CNumEdit m_edit3;
};

// How an instrument places its threshold (manual, lagged, dynamic up or
// down, or connected to a reference), its optional second threshold, the
// lag of the automatic types and the damping of its first input. OK checks
// the entries and writes them into the instrument; the instrument stores
// its row itself.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"

class CInstrument;

class CThresholdSettings : public CDialog {
 public:
  enum { IDD = 3160 };
  enum : int {
    kSecondValueId = 4413,
    kTypeGroupId = 4414,
    kNoneId = 4415,
    kManualId = 4416,
    kLaggedId = 4417,
    kDynamicUpId = 4418,
    kDynamicDownId = 4419,
    kFirstValueId = 4420,
    kSecondLabelId = 4421,
    kDampingGroupId = 4422,
    kThresholdGroupId = 4423,
    kReferenceId = 4424,
    kDampingId = 8418,
    kDampingLabelId = 8419,
    kDualId = 8428,
    kFirstLabelId = 8430,
    kInstrumentLabelId = 8485,
  };
  static constexpr double kLargestThreshold = 100000.0;
  static constexpr double kLongestLag = 100.0;

  explicit CThresholdSettings(CInstrument* instrument);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int TypeChoice = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnDual();
  afx_msg void OnType();
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  bool UsesThresholdTypes() const;
  bool HasScale() const;
  void ReadTypeChoice();
  void ShowTypeChoice();
  void FillEmptyEdits();
  void SetEdit(CNumEdit& edit, bool enabled, const double* value);
  // False (after telling the user) when a value is out of its range.
  bool CheckValues(double& first, double& second);

  CInstrument* m_instrument;
  int m_instrumentType = 0;
  int m_previousChoice = 0;
  CButton m_dual;
  CNumEdit m_first;
  CNumEdit m_second;
  CNumEdit m_damping;
};

// Whether a graph keeps a constant scale range, and that range with its
// offset in per cent of the range: the caller fills the members and reads
// them back after OK.
#pragma once

#include "datafiles/CNumEdit.h"
#include "mfc/CButton.h"
#include "mfc/CDialog.h"

class CInstrument;

class CConstantRangeSettings : public CDialog {
 public:
  enum { IDD = 7059 };
  // The help file's topic of the dialog.
  static constexpr DWORD kHelpContext = 210;
  enum : int {
    kConstantId = 8470,
    kRangeGroupId = 8471,
    kRangeId = 8472,
    kRangeLabelId = 8473,
    kOffsetId = 8474,
    kOffsetLabelId = 8475,
    kInstrumentLabelId = 8485,
  };

  explicit CConstantRangeSettings(CInstrument* instrument);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int ConstantRange = 0;
  double Range = 0.0;
  double Offset = 0.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnConstant();
  afx_msg LRESULT OnHelpRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void EnableValues(bool on);

  CInstrument* m_instrument;
  CButton m_constant;
  CNumEdit m_range;
  CNumEdit m_offset;
};

// The impedance check window: per channel slot the age of the last
// impedance measurement and the control's six results, refreshed by the main
// dialog's live timer while the window is visible, and the choice of the
// control's calculation type.
#pragma once

#include <array>

#include "mfc/CDialog.h"
#include "mfc/CStatic.h"

class CImpChckDlg : public CDialog {
 public:
  enum { IDD = 132 };
  static constexpr int kFirstField = 1109;
  static constexpr int kCalculation = 1189;

  CImpChckDlg();
  ~CImpChckDlg() override;
  BOOL Create(CWnd* parent);

  // Set by the window's last WM_SHOWWINDOW.
  static bool visible;

  static constexpr int FieldId(int column, int row) { return kFirstField + 10 * column + row; }
  void ClearRow(int row, bool label);
  void SetLabel(int row, const CString& label);
  // Reads the channel's age and results from the control (throws on a
  // failed call).
  void ShowResults(int row, long channel);
  int Calculation() const;
  void SetCalculation(int selection);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnCalculationChange();
  DECLARE_MESSAGE_MAP()

 private:
  CStatic& Field(int column, int row) { return m_fields[static_cast<size_t>(10 * column + row)]; }

  // The eight columns of ten fields, held from the start on so that every
  // write reaches the same control object.
  std::array<CStatic, 80> m_fields;
};

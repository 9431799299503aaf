// The upper limits of up to 12 consecutive bands (dialog 181). The spectrum
// instrument's settings open it for frequency bands, whose cut-offs sit on
// the spectrum's frequency grid and whose last band ends at the scale's
// maximum; the z-score settings open it for colour bands of a value range,
// whose last band is open-ended. The owner's instrument type tells which.
// The dialog works on its own members: the opener fills them and reads them
// back only after OK.
#pragma once

#include <array>

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CFrequencySetting : public CDialog {
 public:
  enum { IDD = 181 };
  static constexpr int kMaxBands = 12;
  // Instrument types whose bands the dialog knows.
  enum Mode : int { kFrequencyMode = 9, kValueMode = 40 };
  enum : int { kBandHeader = 1132, kLowerHeader = 1133, kUpperHeader = 1134 };

  // The controls of row 1 to 12.
  static int NumberId(int row);
  static int LowerId(int row);
  static int EditId(int row);

  // The owner is also the parent; its instrument type picks the mode.
  CFrequencySetting(CWnd* owner, int ownerType);

  int m_nBandCount = 1;
  // Element 0: the lower limit of band 1 (frequency mode); 1 to 12: the
  // upper limits of bands 1 to 12.
  std::array<double, kMaxBands + 1> m_Bounds{};
  // The frequency step, Hz (frequency mode only).
  double m_Resolution = 1.0;

  // A frequency written as the grid's step allows: six decimals below half
  // a hertz, one at half a hertz, whole hertz above.
  static CString FormatByResolution(double value, double resolution);
  // A cut-off moved down onto the grid, never below one step; and so
  // written.
  static double CutoffOnGrid(double value, double resolution);
  static CString FormatCutoff(double value, double resolution);
  // The lower limit of the band above a cut-off: one step above it.
  static double NextLowerLimit(double cutoff, double resolution);

  BOOL OnInitDialog() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool FrequencyMode() const { return m_nMode == kFrequencyMode; }
  bool ValueMode() const { return m_nMode == kValueMode; }
  void ApplyTexts();
  void ShowFrequencyRows();
  void ShowValueRows();
  void HideUnusedRows();
  void OnEditChanged(int row);
  void OnEditLeft(int row);
  // The lower limit that the band above row's shows for its value.
  CString FormatNextLowerLimit(int row, double value) const;
  // The check that failed, as its text; 0 when every check passed.
  int FailedCheck() const;

  int m_ownerType;
  int m_nMode = 0;
  std::array<CNumEdit, kMaxBands> m_edits;
};

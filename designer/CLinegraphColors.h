// The colours of up to 12 traces, bands or colour bands of one instrument,
// with the line widths of up to 8 traces and, for the multi line graph, a
// high-frequency flag per trace. The instrument's type decides which rows
// and columns show; the caller fills the values before DoModal and copies
// them back after OK.
#pragma once

#include <array>
#include <cstdint>

#include "mfc/CBrush.h"
#include "mfc/CDialog.h"
#include "mfc/CString.h"

class CInstrument;

class CLinegraphColors : public CDialog {
 public:
  enum { IDD = 161 };
  static constexpr int kRows = 12;
  static constexpr int kWidthRows = 8;
  static constexpr int kHeaderId = 1135;
  // Instrument types with their own layout.
  enum : int { kMultiLineGraph = 6, kFFT = 9, kHistogram = 16, kSEA = 20, kSTFT = 29, kZScore = 40 };

  // The instrument is also the dialog's parent.
  explicit CLinegraphColors(CInstrument* instrument);

  int LeadingRowsWithoutWidth = 0;  // the histogram's, at most 4
  std::array<CString, kRows> Labels;
  uint8_t RowCount = 1;
  std::array<uint8_t, kWidthRows> Widths{};
  std::array<COLORREF, kRows> Colors{};
  std::array<int, kWidthRows> HighFrequency{};
  // Whether OK asks about a row in the instrument's background colour; the
  // spectrum takes its band colours as chosen, its background dialog being
  // the one that compares them.
  bool ConfirmBackground = true;

  // The controls of a row (1-based); 0 where the row has none.
  static int ButtonId(int row);
  static int LabelId(int row);
  static int SwatchId(int row);
  static int WidthEditId(int row);
  static int WidthSpinId(int row);
  static int CheckId(int row);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnColorButton(UINT id);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool HasWidths() const;
  void ShowRow(int row, bool shown);
  void SetCaptions();

  CInstrument* m_instrument;
  int m_type = 0;
  std::array<CBrush, kRows> m_brushes;
  // The row whose swatch last asked for its brush: the buttons of rows 9
  // to 12 are handed that same brush; -1 before any swatch asked.
  int m_currentBrush = -1;
};

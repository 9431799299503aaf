// The event colours: one colour (kind 7, an event that starts; kind 8, one
// that ends) or the four colours of the sync events "A (A1)", "B (B1)",
// "A2" and "B2" (any other kind). Each button opens the colour chooser on
// its colour, and the chosen colour shows beside it. The caller sets the
// colours before DoModal and reads them after IDOK. The chooser's 16
// custom colours are the program's, kept in "colors.ini" from one opening
// to the next.
#pragma once

#include <array>

#include "mfc/CBrush.h"
#include "mfc/CDialog.h"

class CSelectColors : public CDialog {
 public:
  enum { IDD = 3196 };
  static constexpr int kFirstButtonId = 4588;  // colour i's button: 4588 + i
  static constexpr int kFirstSwatchId = 4613;  // and its swatch: 4613 + i
  static constexpr int kEventStarted = 7;
  static constexpr int kEventEnded = 8;

  CSelectColors(CWnd* parent, void* data, int kind);

  std::array<COLORREF, 4> m_colors{};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnColourButton(UINT id);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  afx_msg LRESULT OnHelpRequest(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  int ColourCount() const { return m_nKind == kEventStarted || m_nKind == kEventEnded ? 1 : 4; }

  int m_nKind;
  std::array<CBrush, 4> m_brushes;
};

// The designer's About box (dialog 100): the catalogue number, the version,
// the maker's notice, over the designer's picture (resource 539).
#pragma once

#include <array>

#include "datafiles/CPictureHolder.h"
#include "instruments/CTextControl.h"
#include "mfc/CDialog.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = 100 };
  static constexpr std::array<int, 4> kFieldIds = {1450, 1451, 4212, 4211};

  explicit CAboutDlg(CWnd* parent = nullptr);

  // Text 497, a blank, and major.minor.revision of a file version (its
  // third part is not shown).
  static CString VersionLine(UINT major, UINT minor, UINT revision);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void SetFonts();

  // Picture resource 539, stretched over the whole client area.
  CPictureHolder m_picture;

  // Read-only text over the picture: the arrow, never a caret.
  std::array<CTextControl, 4> m_fields{CTextControl(false, false), CTextControl(false, false),
                                       CTextControl(false, false), CTextControl(false, false)};
};

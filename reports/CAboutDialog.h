// The main program's About box: its picture with white text on it, the
// program's version, the maker's name and address, the years of the rights
// notice, the release date, the device identifier and catalogue number, and
// the maker's two regulatory representatives. The session window and the
// launcher run it modally; OK closes it.
#pragma once

#include <array>

#include "datafiles/CDIBitmap.h"
#include "instruments/CTextControl.h"
#include "mfc/CDialog.h"

class CAboutDialog : public CDialog {
 public:
  enum { IDD = 3075 };
  static constexpr UINT kPictureId = 3076;
  // The labels, in the order they are declared and bound.
  static constexpr std::array<int, 18> kLabelIds = {4211, 4212, 4209, 4210, 4213, 4214, 4215, 4216, 4670,
                                                    1046, 4217, 4671, 1047, 1048, 4218, 4672, 1050, 1049};
  // Labels the mouse can neither select in nor place a caret in.
  static constexpr std::array<int, 10> kReadOnlyIds = {4211, 4212, 4209, 4210, 4215, 4213, 4216, 4670, 1046, 4214};

  explicit CAboutDialog(CWnd* parent = nullptr);

  // The version as shown: major, minor and build of the program's file
  // version, and 0 in the fourth place.
  static CString ProgramVersionText();

  CTextControl& Label(int id);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLabelColours(WPARAM dc, LPARAM label);
  DECLARE_MESSAGE_MAP()

 private:
  void SetFonts();
  void LoadPicture();

  std::array<CTextControl, 18> m_labels;
  CDIBitmap m_picture;
};

// The canvas window's position and size in pixels (dialog 563): the caller
// hands in left, top, width and height and reads them back after OK.
#pragma once

#include <array>

#include "datafiles/CNumEdit.h"
#include "mfc/CDialog.h"

class CScreenAttributes : public CDialog {
 public:
  enum { IDD = 563 };
  // The edits of left, top, width and height.
  static constexpr std::array<int, 4> kEditIds = {1912, 1914, 1341, 1918};

  explicit CScreenAttributes(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  int m_left = 0;
  int m_top = 0;
  int m_width = 0;
  int m_height = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

 private:
  void SetTexts();
  std::array<int*, 4> Values() { return {&m_left, &m_top, &m_width, &m_height}; }

  std::array<CNumEdit, 4> m_edits;
};

// The small box that asks for one line of text, preset from m_strText and
// answering it there after OK. In the decimal-number mode it takes only
// digits, the minus sign and the decimal separator.
#pragma once

#include "mfc/CDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CString.h"

class CInputString : public CDialog {
 public:
  enum { IDD = 7016 };
  enum : int { kEditId = 7017 };
  static constexpr int kDecimalMode = 2;
  // The next number the client table gives: shown, and refused (text 2389)
  // when empty, below m_nMinimumId or above kMaxClientId.
  static constexpr int kStartingIdMode = 4;
  static constexpr unsigned kMaxClientId = 2000000000;

  // limit: the most characters the edit takes (0: the edit's own limit).
  CInputString(CWnd* pParent, int mode, int limit);

  CString m_strText;
  // Shown as the caption when set.
  CString m_strPrompt;
  unsigned m_nMinimumId = 0;

  // Whether the decimal-number mode lets the character in.
  static bool AcceptsDecimalCharacter(TCHAR character, TCHAR decimalSeparator);
  // Whether the starting-id mode takes the text: digits only, from minimum
  // to kMaxClientId.
  static bool AcceptsStartingId(const CString& text, unsigned minimum);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  class CDecimalEdit : public CEdit {
   protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
  };

  int mode_;
  int limit_;
  CDecimalEdit decimalEdit_;
};

// The small box that asks for one value: a text, an integer, a decimal
// number, a date, a client id not below a given one, or the user id. The
// mode sets the caption, the characters the field lets in (typed ones
// only: a paste is not filtered), its length and width, the initial text
// and the check at OK. The caller reads m_strText after IDOK and converts it
// itself.
#pragma once

#include <cstdint>

#include "mfc/CDialog.h"
#include "mfc/CEdit.h"
#include "mfc/CString.h"

class CInputString : public CDialog {
 public:
  enum { IDD = 7016 };
  enum : int { kPromptId = 1132, kEditId = 1006 };
  enum Mode : uint8_t {
    kTextMode = 0,            // limit: the most characters; 1: one letter, in capitals
    kIntegerMode = 1,
    kDecimalMode = 2,
    kDateMode = 3,            // empty, or a date of the user's locale
    kMinimumIntegerMode = 4,  // limit: the smallest value; at most kMaxClientId
    kUserIdMode = 5,          // starts from the current user id
  };
  static constexpr unsigned kMaxClientId = 2000000000;

  CInputString(CWnd* pParent, int mode, int limit);

  // Set by the caller before DoModal (the text in modes 0 to 2; the prompt
  // in every mode but 4); the text is the answer after IDOK.
  CString m_strPrompt;
  CString m_strText;

  // Whether the field of the mode (with the limit) lets the typed character
  // in; decimalSeparator is the locale's.
  static bool Accepts(int mode, int limit, TCHAR character, TCHAR decimalSeparator);
  // Whether the minimum mode takes the text: not empty, and as a 32-bit
  // number from minimum to kMaxClientId.
  static bool AcceptsStartingId(const CString& text, int minimum);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnEditKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  class CFilteredEdit : public CEdit {
   public:
    CInputString* owner = nullptr;

   protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
  };

  void NarrowField(int width);
  bool DateAccepted();
  bool MinimumAccepted();

  uint8_t m_nMode;
  int m_nLimit;
  CFilteredEdit m_edit;
};

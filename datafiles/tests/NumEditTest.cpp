#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "datafiles/CNumEdit.h"
#include "datafiles/CToolTipButton.h"
#include "datafiles/ProgramTexts.h"
#include "mfc/CWnd.h"

namespace {

TEST(NumEdit, KeyFilter) {
  const struct {
    const TCHAR* text;
    int caret;
    TCHAR key;
    bool accepted;
  } cases[] = {
      {_T(""), 0, _T('7'), true},
      {_T("12"), 1, _T(','), true},  // the thousands separator
      {_T("12"), 2, _T(' '), true},
      {_T("12"), 2, _T('x'), false},
      {_T(""), 0, _T('-'), true},
      {_T("12"), 0, _T('-'), true},
      {_T("-12"), 0, _T('-'), false},  // one leading minus
      {_T("12"), 1, _T('-'), false},   // not in the middle of the number
      {_T("1e"), 2, _T('-'), true},    // a negative exponent
      {_T("1E5"), 2, _T('-'), true},
      {_T("1"), 1, _T('e'), true},
      {_T("1"), 1, _T('E'), true},
      {_T(""), 0, _T('e'), false},     // not first
      {_T("-1"), 1, _T('e'), false},   // not right after a leading minus
      {_T("-1"), 2, _T('e'), true},
      {_T("1e5"), 3, _T('E'), false},  // one exponent
      {_T("1.5"), 3, _T('.'), false},  // one decimal separator
      {_T("15"), 1, _T('.'), true},
      {_T("1e5"), 3, _T('.'), false},  // none in the exponent
      {_T("1e5"), 1, _T('.'), true},   // before the exponent
      {_T("1"), 1, _T('\t'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CNumEdit::AcceptsCharacter(c.text, c.caret, c.key, _T('.'), _T(',')), c.accepted)
        << CString(c.text) << " caret " << c.caret << " key " << static_cast<int>(c.key);
  }
  // The separators are the locale's: a decimal comma, a thousands point.
  EXPECT_TRUE(CNumEdit::AcceptsCharacter(_T("1"), 1, _T(','), _T(','), _T('.')));
  EXPECT_FALSE(CNumEdit::AcceptsCharacter(_T("1,5"), 3, _T(','), _T(','), _T('.')));
}

class NumEditWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    g_chDecimalSeparator = _T('.');
    g_chThousandSeparator = _T(',');
    ASSERT_TRUE(host_.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(edit_.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &host_, 100));
  }
  void Type(const TCHAR* keys) {
    for (const TCHAR* key = keys; *key; ++key) edit_.SendMessage(WM_CHAR, *key, 1);
  }
  CString Text() const {
    CString text;
    edit_.GetWindowText(text);
    return text;
  }

  CWnd host_;
  CNumEdit edit_;
};

TEST_F(NumEditWindow, TypingKeepsOnlyANumber) {
  Type(_T("1e-5"));
  EXPECT_EQ(Text(), CString(_T("1e-5")));
  EXPECT_DOUBLE_EQ(edit_.GetValue(), 1e-5);
  Type(_T("e.x"));  // a second exponent, a separator in the exponent, a letter
  EXPECT_EQ(Text(), CString(_T("1e-5")));
  Type(_T("\b\b\b"));  // backspace always reaches the control
  EXPECT_EQ(Text(), CString(_T("1")));
  Type(_T(".5.-"));
  EXPECT_EQ(Text(), CString(_T("1.5")));
  EXPECT_DOUBLE_EQ(edit_.GetValue(), 1.5);
}

TEST_F(NumEditWindow, ValuesInAndOut) {
  edit_.SetWindowText(_T("not a number"));  // pasted text is not filtered
  EXPECT_EQ(edit_.GetValue(), 0.0);
  edit_.SetValue(0.0001);
  EXPECT_EQ(Text(), CString(_T("0.0001")));
  edit_.SetValue(0.0000001);
  EXPECT_EQ(Text(), CString(_T("1E-07")));
  EXPECT_DOUBLE_EQ(edit_.GetValue(), 1e-7);
}

// Under a decimal-comma locale a value shown is read back as itself, not
// with its point taken for a thousands separator.
TEST_F(NumEditWindow, AValueShownReadsBackUnderTheUsersLocale) {
  for (const char* locale : {"es_ES.UTF-8", "en_US.UTF-8"}) {
    ScopedEnvironment env;
    env.Set("AURELON_LOCALE", locale);
    for (double value : {4.9, -0.25, 2500.0, 1e-7}) {
      edit_.SetValue(value);
      EXPECT_DOUBLE_EQ(edit_.GetValue(), value) << locale << " " << value;
    }
  }
}

TEST_F(NumEditWindow, ToolTipButtonKeepsOneTool) {
  CToolTipButton button;
  ASSERT_TRUE(button.Create(_T("Play"), WS_CHILD | WS_VISIBLE, CRect(10, 40, 80, 60), &host_, 101));
  button.SetTooltipText(nullptr);
  EXPECT_EQ(button.GetToolTip(), nullptr);  // made on first use only
  button.SetTooltipText(_T("Start the replay"));
  button.SetTooltipText(_T("Pause the replay"), FALSE);
  ASSERT_NE(button.GetToolTip(), nullptr);
  EXPECT_EQ(button.GetToolTip()->GetToolCount(), 1);
  CString text;
  button.GetToolTip()->GetText(text, &button, 1);
  EXPECT_EQ(text, CString(_T("Pause the replay")));
}

}  // namespace

// The input box by mode: which typed characters each field lets in, its
// caption and initial text, and the checks at OK of the date and the
// minimum-id modes.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/CInputString.h"
#include "win32/GlobalMemory.h"

namespace {

using namespace dialogtest;

// Runs the input box in its different modes and checks what can be typed, what is shown at the
// start and what OK accepts. Run opens the box, lets the test act on it, and cancels it if it is
// still open, so a refused OK shows up as IDCANCEL. Message boxes are answered and counted in a
// fixture member. The decimal separator and the current user id are program-wide values that the
// fixture sets and puts back.
class InputString : public acqtest::ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    savedSeparator = g_chDecimalSeparator;
    // Fixed to a comma so that the decimal cases do not depend on the machine's regional settings.
    g_chDecimalSeparator = u',';
  }
  void TearDown() override {
    // Both globals outlive the fixture, so a changed value would reach later tests in the same
    // process.
    g_chDecimalSeparator = savedSeparator;
    g_nCurrentUserID = 0;
    ChannelSetFilesTest::TearDown();
  }
  // Runs the box in the mode; `drive` acts on it and leaves it open or not.
  INT_PTR Run(CInputString& box, const std::function<void(HWND)>& drive) {
    // Counts the message box first, then answers it with OK; the comma expression returns the
    // right-hand value.
    responder.OnMessageBox(u"", [this] { return ++boxes, IDOK; });
    responder.OnDialog(
        CInputString::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          // An OK that fails the box's check leaves it open. Cancelling here keeps DoModal from
          // waiting for ever and turns the refusal into a result the tests can compare.
          if (box.ContinueModal()) ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
          return std::nullopt;
        },
        1);
    return box.DoModal();
  }
  static void Type(HWND hwnd, const std::u16string& keys) {
    HWND edit = ::GetDlgItem(hwnd, CInputString::kEditId);
    // Sends one character message at a time to the edit field, so each key passes the field's
    // filter. Setting the text directly would go round it.
    for (char16_t key : keys) ::SendMessage(edit, WM_CHAR, key, 0);
  }
  static int FieldWidth(HWND hwnd) {
    RECT field{};
    ::GetWindowRect(::GetDlgItem(hwnd, CInputString::kEditId), &field);
    return field.right - field.left;
  }
  TCHAR savedSeparator = 0;
  int boxes = 0;
};

TEST_F(InputString, EachModeLetsInItsOwnCharactersAsTyped) {
  struct Case {
    int mode, limit;
    std::u16string typed, shown, caption;
    int width;  // 0: the template's
  };
  // In the decimal case the a, + and e are dropped, leaving -1,5 and a second comma; the backspace
  // removes that comma and the 9 gives -1,59. Integer mode drops the comma too, so -12a,5+ becomes
  // -125. With a limit of 1 the digit 7 is refused and b becomes B. Eleven digits are cut to ten.
  const Case cases[] = {
      {0, 40, u"Sala 2, piso\x01", u"Sala 2, piso", Text(497), 0},
      {0, 1, u"7b", u"B", Text(497), 18},  // one letter, in capitals; a second refused by the limit
      {0, 1, u"bc", u"B", Text(497), 18},
      {1, 0, u"-12a,5+", u"-125", Text(511), 75},
      {2, 0, u"a-1,5+e,\b9", u"-1,59", Text(512), 75},  // no number check: commas anywhere
      {2, 0, u"12345678901", u"1234567890", Text(512), 75},
      {3, 0, u"", u"", Text(549), 0},
      {5, 0, u"x9", u"9", Text(2102), 75},
  };
  for (const Case& c : cases) {
    CInputString box(nullptr, c.mode, c.limit);
    std::u16string caption, shown;
    int width = 0;
    Run(box, [&](HWND hwnd) {
      char16_t text[128] = {};
      ::GetWindowText(hwnd, text, 128);
      caption = text;
      width = FieldWidth(hwnd);
      ::SetDlgItemText(hwnd, CInputString::kEditId, u"");
      Type(hwnd, c.typed);
      // Read before OK is sent, because the field is gone once the box closes.
      shown = DialogItemText(hwnd, CInputString::kEditId);
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(caption, c.caption) << c.mode;
    EXPECT_EQ(shown, c.shown) << c.mode << " " << std::string(c.typed.begin(), c.typed.end());
    if (c.width != 0) EXPECT_EQ(width, c.width) << c.mode;
    // A width of 0 in the table stands for the template's own field, which is wider than the 75 of
    // the number modes.
    if (c.width == 0) EXPECT_GT(width, 75) << c.mode;
    EXPECT_EQ(box.m_strText, CString(c.shown.c_str())) << "the answer is the text as typed";
  }
}

TEST_F(InputString, TheCallersTextAndPromptAreShownAndAPasteIsNotFiltered) {
  CInputString box(nullptr, CInputString::kDecimalMode, 0);
  box.m_strText = _T("2,5");
  box.m_strPrompt = _T("Valor deseado");
  Run(box, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CInputString::kEditId), u"2,5");
    EXPECT_EQ(DialogItemText(hwnd, CInputString::kPromptId), u"Valor deseado");
    EXPECT_EQ(DialogItemText(hwnd, IDOK), Text(1002));
    EXPECT_EQ(DialogItemText(hwnd, IDCANCEL), Text(1003));
    ::SendDlgItemMessage(hwnd, CInputString::kEditId, EM_REPLACESEL, TRUE, LPARAM(u"x"));
    Picture picture(hwnd, "dialogs_InputStringDecimal");
    // Compares a point at the height of the letters with one above them in the same column. They
    // differ only if text was painted there.
    EXPECT_NE(picture.InItem(CInputString::kPromptId, 2, 6), picture.InItem(CInputString::kPromptId, 2, 1))
        << "the prompt line is drawn";
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
  // The inserted x survives OK as well, so this mode filters keys but does not check the finished
  // text.
  EXPECT_NE(box.m_strText.Find(_T('x')), -1);
}

TEST_F(InputString, CtrlVPastesIntoTheFreeTextAndDateFieldsOnly) {
  // The clipboard is shared by the whole desktop and can be held by another window, so failing to
  // open it ends the test here.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::SetClipboardData(CF_UNICODETEXT, win32::GlobalText(u"12"));
  ::CloseClipboard();
  // Text mode appears in both lists: with a limit of 40 it takes the paste, with the one-letter
  // limit it refuses it.
  const std::pair<int, int> pasting[] = {{CInputString::kTextMode, 40}, {CInputString::kDateMode, 0}};
  const std::pair<int, int> refusing[] = {{CInputString::kTextMode, 1}, {CInputString::kIntegerMode, 0}};
  auto typedCtrlV = [this](int mode, int limit) {
    CInputString box(nullptr, mode, limit);
    std::u16string shown;
    Run(box, [&](HWND hwnd) {
      ::SetDlgItemText(hwnd, CInputString::kEditId, u"");
      // Character 0x16 is what Ctrl+V produces as a typed key. The field is emptied first because
      // date mode starts out with a date in it.
      Type(hwnd, u"\x16");
      shown = DialogItemText(hwnd, CInputString::kEditId);
    });
    return shown;
  };
  for (const auto& [mode, limit] : pasting) EXPECT_EQ(typedCtrlV(mode, limit), u"12") << mode;
  for (const auto& [mode, limit] : refusing) EXPECT_EQ(typedCtrlV(mode, limit), u"") << mode << " " << limit;
}

TEST_F(InputString, TheMinimumModeTakesTheLimitTo2000000000) {
  // Both ends of the range are tried from each side: 119 and 120 at the limit, 2000000000 and
  // 2000000001 at the top. An empty field is refused like a number out of range.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"119", false}, {u"", false}, {u"2000000001", false}, {u"120", true}, {u"2000000000", true}};
  for (const auto& [text, accepted] : cases) {
    const char16_t* typed = text;  // clang 14 lets no lambda capture a structured binding
    CInputString box(nullptr, CInputString::kMinimumIntegerMode, 120);
    // The counter belongs to the fixture and would otherwise add up over the cases.
    boxes = 0;
    const INT_PTR result = Run(box, [&](HWND hwnd) {
      EXPECT_EQ(DialogItemText(hwnd, CInputString::kEditId), u"120");
      EXPECT_EQ(DialogItemText(hwnd, CInputString::kPromptId), Text(2512));
      ::SetDlgItemText(hwnd, CInputString::kEditId, typed);
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, accepted ? IDOK : IDCANCEL) << std::string(typed, typed + std::char_traits<char16_t>::length(typed));
    EXPECT_EQ(boxes, accepted ? 0 : 1);
  }
  const auto requests = responder.Requests();
  CString refusal;
  refusal.Format(LoadLangString(2389).GetString(), 120u);
  bool seen = false;
  // Looks through all requests collected during the test, since a refusal may stand anywhere among
  // them.
  for (const auto& request : requests) seen |= request.text == std::u16string(refusal.GetString());
  EXPECT_TRUE(seen) << "text 2389 with the limit";
}

TEST_F(InputString, TheDateModeTakesEmptyOrADateAndOtherwisePromptsAgain) {
  g_nCurrentUserID = 0;
  struct Case {
    const char16_t* typed;
    INT_PTR result;
    int messages;
  };
  // A null entry leaves the field as it opened, so OK is tried on the prefilled date. The text
  // that is no date brings one message and keeps the box open until Run cancels it.
  const Case cases[] = {{u"", IDOK, 0}, {u"no es fecha", IDCANCEL, 1}, {nullptr, IDOK, 0}};
  for (const Case& c : cases) {
    CInputString box(nullptr, CInputString::kDateMode, 0);
    boxes = 0;
    std::u16string prompt, initial;
    const INT_PTR result = Run(box, [&](HWND hwnd) {
      initial = DialogItemText(hwnd, CInputString::kEditId);
      if (c.typed) ::SetDlgItemText(hwnd, CInputString::kEditId, c.typed);
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      // Read after OK on purpose: a refused date leaves the box open with its prompt changed to
      // text 694. For accepted input the value is not compared.
      prompt = DialogItemText(hwnd, CInputString::kPromptId);
    });
    EXPECT_FALSE(initial.empty()) << "today, in the user's format";
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(boxes, c.messages) << "text 190 from the date reading";
    if (c.messages) EXPECT_EQ(prompt, Text(694));
  }
}

TEST_F(InputString, TheUserIdModeStartsFromTheCurrentUserId) {
  // Set before the box is made, so that its initial text can come from it; TearDown puts it back
  // to 0.
  g_nCurrentUserID = 4711;
  CInputString box(nullptr, CInputString::kUserIdMode, 0);
  Run(box, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CInputString::kEditId), u"4711");
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(box.m_strText, CString(_T("4711")));
}

}  // namespace

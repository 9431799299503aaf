// The hint dialog by kind: caption, message, box and buttons, and what it
// reports after the box and a button.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "acquisition/tests/ChannelSetFiles.h"
#include "datafiles/CShowFileNamesPopup.h"

namespace {

using namespace dialogtest;

// Opens the hint popup modally for a table of kinds and options and checks it from both sides. The
// first test reads captions, texts and visibility while the window is open, since the controls are
// gone once DoModal returns. The second works the box and a button, then reads the result and the
// tick from the popup object afterwards. The message for kind 5 comes from a global string, which
// the caller fills before the popup opens.
class HintDialog : public acqtest::ChannelSetFilesTest {};

// What one open popup shows. A question has both OK and Cancel visible, while a plain notice has
// the single close button instead.
struct Shown {
  std::u16string caption, message, box;
  bool boxVisible, question, close;
};

TEST_F(HintDialog, EachKindShowsItsTextsBoxAndButtons) {
  const std::u16string title = u"Aurelon";
  struct Case {
    int kind, option;
    Shown expected;
  };
  CString opengl;
  opengl.Format(LoadLangString(2656).GetString(), 1, 4);
  const std::u16string callers = u"¿Exportar las sesiones elegidas?";
  // Kind 5 shows the caller's message, and its option changes the box: 1 appends text 2590 after a
  // space, 2 hides the box. Kinds 0 and 10 expect the same general message, text 543.
  const Case cases[] = {
      {1, 0, {Text(305), Text(306), Text(2390), true, false, true}},
      {3, 0, {Text(429), Text(2415), Text(2390), true, false, true}},
      {4, 0, {title, Text(444), Text(2390), true, true, false}},
      {5, 0, {title, callers, Text(2506), true, true, false}},
      {5, 1, {title, callers, Text(2506) + u" " + Text(2590), true, true, false}},
      {5, 2, {title, callers, u"", false, true, false}},
      {6, 0, {title, Text(2619), Text(2390), true, true, false}},
      {7, 0, {title, Text(2419), Text(2390), true, true, false}},
      {8, 0, {Text(2657), opengl.GetString(), Text(2390), true, false, true}},
      {9, 0, {Text(429), Text(2659), Text(2390), true, false, true}},
      {0, 0, {Text(429), Text(543), Text(2390), true, false, true}},
      {10, 0, {Text(429), Text(543), Text(2390), true, false, true}},
  };
  // Shows that the version really landed in the formatted text; otherwise the case for kind 8
  // could compare two equally unformatted strings.
  EXPECT_NE(opengl.Find(_T("(1.4)")), -1);
  for (const Case& c : cases) {
    // Set for each kind, not just 5, so the other cases also show that they ignore the caller's
    // message.
    g_strMessage = callers.c_str();
    CShowFileNamesPopup hint(nullptr, c.kind);
    hint.m_nOption = c.option;
    hint.m_nOpenGLMajor = 1;
    hint.m_nOpenGLMinor = 4;
    Shown shown{};
    // The lambda refers to locals of this iteration, so the rule is limited to one use and can't
    // answer a later popup.
    responder.OnDialog(
        CShowFileNamesPopup::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          char16_t caption[256] = {};
          ::GetWindowText(hwnd, caption, 256);
          shown = {caption,
                   DialogItemText(hwnd, CShowFileNamesPopup::kMessageId),
                   DialogItemText(hwnd, CShowFileNamesPopup::kDontShowAgainId),
                   Visible(hwnd, CShowFileNamesPopup::kDontShowAgainId),
                   Visible(hwnd, IDOK) && Visible(hwnd, IDCANCEL),
                   Visible(hwnd, CShowFileNamesPopup::kCloseId)};
          if (c.expected.question) {
            EXPECT_EQ(DialogItemText(hwnd, IDOK), Text(795));
            EXPECT_EQ(DialogItemText(hwnd, IDCANCEL), Text(958));
          } else {
            EXPECT_EQ(DialogItemText(hwnd, CShowFileNamesPopup::kCloseId), Text(1004));
          }
          if ((c.kind == 5 && c.option == 2) || c.kind == 8) {
            // Where the box's square is drawn: white when shown, the face
            // colour when hidden.
            Picture picture(hwnd, c.kind == 8 ? "dialogs_HintOldOpenGL" : "dialogs_HintQuestionWithoutBox");
            // Samples a point where the tick square lies. Window colour means the square was
            // painted, and the face colour means the dialog's background shows through.
            const COLORREF square = picture.InItem(CShowFileNamesPopup::kDontShowAgainId, 6, 10);
            EXPECT_EQ(square, GetSysColor(c.kind == 8 ? COLOR_WINDOW : COLOR_BTNFACE)) << c.kind;
          }
          // Ends the popup without a click, as this test is about its looks and does not check the
          // result.
          return IDOK;
        },
        1);
    hint.DoModal();
    const Shown& e = c.expected;
    EXPECT_EQ(shown.caption, e.caption) << c.kind;
    EXPECT_EQ(shown.message, e.message) << c.kind;
    EXPECT_EQ(shown.boxVisible, e.boxVisible) << c.kind << "/" << c.option;
    // A hidden box may hold whatever text it likes, so its text is compared only when it can be
    // seen.
    if (e.boxVisible) EXPECT_EQ(shown.box, e.box) << c.kind << "/" << c.option;
    EXPECT_EQ(shown.question, e.question) << c.kind;
    EXPECT_EQ(shown.close, e.close) << c.kind;
  }
  // The string is global and would otherwise carry over into later tests.
  g_strMessage.Empty();
}

TEST_F(HintDialog, TheBoxAndTheButtonAreReported) {
  struct Case {
    int kind, option;
    bool tick;
    int button;
    INT_PTR result;
    BOOL ticked;
  };
  // The close button reports IDOK, the same as OK in a question. The tick is reported whichever
  // button ends the popup, even Cancel.
  const Case cases[] = {
      {6, 0, true, IDCANCEL, IDCANCEL, TRUE},  // ticked, then No
      {6, 0, false, IDOK, IDOK, FALSE},
      {1, 0, true, CShowFileNamesPopup::kCloseId, IDOK, TRUE},
      {5, 2, false, IDOK, IDOK, FALSE},  // the hidden box reports unticked
  };
  for (const Case& c : cases) {
    CShowFileNamesPopup hint(nullptr, c.kind);
    hint.m_nOption = c.option;
    responder.OnDialog(
        CShowFileNamesPopup::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          // The tick has to come before the button, which closes the window. BM_CLICK acts as a
          // real click, so the box changes its own state.
          if (c.tick) ::SendDlgItemMessage(hwnd, CShowFileNamesPopup::kDontShowAgainId, BM_CLICK, 0, 0);
          Click(hwnd, c.button);
          return std::nullopt;
        },
        1);
    // No answer was returned above, so this result comes from the popup's own handling of the
    // button.
    EXPECT_EQ(hint.DoModal(), c.result) << c.kind;
    EXPECT_EQ(hint.m_bDontShowAgain, c.ticked) << c.kind;
  }
}

}  // namespace

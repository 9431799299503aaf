/*
 * Runs dialogs built from one sample template and checks their layout, focus, keyboard handling,
 * modal results and message flow. The template is registered before any test starts, and most
 * tests create a dialog from it by number, passing the address of a DialogLog. The dialog
 * procedure keeps that address in the dialog's own storage and writes the commands it receives
 * there. Modeless dialogs are driven directly with messages, while modal ones are driven from
 * inside their run by a ScriptedResponder, which has to exist before the dialog or message box is
 * opened.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "UserTestSupport.h"
#include "win32/Thread.h"

using usertest::CreateTestWindow;
using win32::DialogItemTemplate;
using win32::DialogTemplate;
using win32::ModalAnswer;
using win32::ScriptedResponder;

namespace {

constexpr int kTemplate = 9001;
constexpr int kName = 1001;
constexpr int kAgree = 1002;
constexpr int kRadioA = 1003;
constexpr int kRadioB = 1004;

DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.caption = u"Sample";
  t.cx = 200;
  t.cy = 100;
  // The order of the items is the tab order. WS_GROUP on radio A opens a group that runs until the
  // next WS_GROUP, on OK, so A and B exclude each other and the check box stays outside. B is no
  // tab stop.
  t.items = {
      DialogItemTemplate{IDC_STATIC, u"Static", u"Name:", WS_VISIBLE, 0, 7, 9, 30, 8},
      DialogItemTemplate{kName, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 40, 7, 100, 14},
      DialogItemTemplate{kAgree, u"Button", u"Agree", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 7, 30, 60, 10},
      DialogItemTemplate{kRadioA, u"Button", u"A", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 7, 45, 30, 10},
      DialogItemTemplate{kRadioB, u"Button", u"B", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 40, 45, 30, 10},
      DialogItemTemplate{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 90, 80, 50, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 145, 80, 50, 14},
  };
  return t;
}

struct Registered {
  Registered() { win32::RegisterDialogTemplate(MAKEINTRESOURCE(kTemplate), SampleTemplate()); }
};
// Built during static initialisation, so the template is there before the first test asks for it.
const Registered registered;

// What the sample dialog procedure saw.
struct DialogLog {
  std::vector<std::pair<int, int>> commands;  // id, code
  std::u16string nameOnOk;
  bool initialised = false;
};

// Expects a DialogLog address as the creation parameter and ends the dialog on OK or Cancel. The
// message WM_USER + 5 gives the sender one number and the modal run another.
INT_PTR SampleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    reinterpret_cast<DialogLog*>(lParam)->initialised = true;
    // TRUE asks the dialog manager to put the focus on the first tab stop, here the name edit.
    return TRUE;
  }
  // Null until WM_INITDIALOG has stored it, and messages can arrive before that one; the
  // WM_COMMAND path checks for it.
  auto* log = reinterpret_cast<DialogLog*>(GetWindowLongPtr(dialog, DWLP_USER));
  if (message == WM_USER + 5) {
    // The return value of a dialog procedure says whether it handled the message, so the answer
    // for the sender goes through DWLP_MSGRESULT. The 77 below becomes the result of
    // DialogBoxParam instead.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, 555);
    EndDialog(dialog, 77);
    return TRUE;
  }
  if (message != WM_COMMAND || !log) return FALSE;
  log->commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
  if (LOWORD(wParam) == IDOK) {
    char16_t name[64];
    // The name is read while the edit still exists; after a modal run the dialog and its controls
    // are gone.
    GetDlgItemText(dialog, kName, name, 64);
    log->nameOnOk = name;
    EndDialog(dialog, IDOK);
  }
  if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
  return TRUE;
}

// The button clicks among the commands (edits also tell of focus changes).
std::vector<std::pair<int, int>> Clicks(const DialogLog& log) {
  std::vector<std::pair<int, int>> clicks;
  for (const auto& command : log.commands)
    if (command.second == BN_CLICKED) clicks.push_back(command);
  return clicks;
}

RECT PlaceInDialog(HWND dialog, int id) {
  RECT rect;
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  // Turns screen coordinates into the dialog's client coordinates, treating the rectangle as two
  // points.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST(UserDialog, ControlsStandWhereTheirDialogUnitsSay) {
  DialogLog log;
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kTemplate), nullptr, SampleDialogProc,
                                  reinterpret_cast<LPARAM>(&log));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(log.initialised);
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 300);   // 200 units of 6/4 pixel
  EXPECT_EQ(client.bottom, 163);  // 100 units of 13/8 pixel, rounded
  struct Case {
    int id;
    RECT pixels;
  };
  // For the name edit, left is 40 * 6 / 4 = 60 and top is 7 * 13 / 8 = 11.375, so 11. Its right
  // edge is 60 + 150 = 210, and its height of 14 units is 22.75 pixels, so 23, ending at 34.
  // Halves go up: the check box's left, 7 units, is 10.5 and becomes 11.
  for (const Case& c : {Case{kName, {60, 11, 210, 34}}, Case{kAgree, {11, 49, 101, 65}}, Case{IDOK, {135, 130, 210, 153}}}) {
    const RECT at = PlaceInDialog(dialog, c.id);
    EXPECT_TRUE(EqualRect(&at, &c.pixels)) << "control " << c.id << ": " << at.left << "," << at.top << ","
                                           << at.right << "," << at.bottom;
  }
  // The same unit rectangle as the OK button, given as edges and not as a size: 90 * 6 / 4 = 135,
  // and 94 * 13 / 8 = 152.75, rounded to 153.
  RECT units{90, 80, 140, 94};
  MapDialogRect(dialog, &units);
  EXPECT_EQ(units.left, 135);
  EXPECT_EQ(units.bottom, 153);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));  // the first tab stop
  DestroyWindow(dialog);
}

// A template that names a menu gets that bar, and its frame grows to hold
// it: the client area is the template's size all the same.
TEST(UserDialog, ATemplatesMenuBarSitsAboveItsWholeClientArea) {
  constexpr int kMenuTemplate = 9002;
  constexpr int kMenu = 9003;
  win32::RegisterMenuResource(MAKEINTRESOURCE(kMenu),
                              {win32::MenuResourceItem(u"Help", 0, MF_POPUP, {win32::MenuResourceItem(u"About", 40)})});
  // A changed copy under its own number leaves the shared sample template without a menu for the
  // other tests.
  DialogTemplate withMenu = SampleTemplate();
  withMenu.menu = kMenu;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(kMenuTemplate), withMenu);
  DialogLog log;
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kMenuTemplate), nullptr, SampleDialogProc,
                                  reinterpret_cast<LPARAM>(&log));
  ASSERT_NE(dialog, nullptr);
  const HMENU bar = GetMenu(dialog);
  ASSERT_NE(bar, nullptr);
  char16_t title[32] = {};
  GetMenuString(bar, 0, title, 32, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(title), u"Help");
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.bottom, 163) << "as without a menu";
  DestroyWindow(dialog);
}

// Where a dialog without an owner goes: at its template's place on the
// screen, or in the middle of the work area with DS_CENTER.
TEST(UserDialog, AnUnownedDialogStandsAtItsPlaceOrInTheMiddleOfTheWorkArea) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  struct Case {
    DWORD style;
    bool centred;
  };
  for (const Case& c : {Case{0, false}, Case{DS_CENTER, true}}) {
    DialogTemplate placed = SampleTemplate();
    // A style of 0 leaves the template's own style as it is, so DS_CENTER is the one difference
    // between the two cases.
    placed.style |= c.style;
    placed.x = 20;
    placed.y = 10;
    DialogLog log;
    // The template is passed directly here, so neither variant needs registering.
    HWND dialog = CreateDialogIndirectParam(nullptr, &placed, nullptr, SampleDialogProc, reinterpret_cast<LPARAM>(&log));
    ASSERT_NE(dialog, nullptr);
    RECT at{};
    GetWindowRect(dialog, &at);
    if (c.centred) {
      // The tolerance of one pixel allows for odd sizes, whose middle falls between two pixels.
      EXPECT_NEAR((at.left + at.right) / 2, (work.left + work.right) / 2, 1);
      EXPECT_NEAR((at.top + at.bottom) / 2, (work.top + work.bottom) / 2, 1);
    } else {
      EXPECT_EQ(at.left, 30) << "20 units of 6/4 pixel";
      EXPECT_EQ(at.top, 16) << "10 units of 13/8 pixel";
    }
    DestroyWindow(dialog);
  }
}

TEST(UserDialog, CheckBoxClickTogglesAndNotifies) {
  DialogLog log;
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kTemplate), nullptr, SampleDialogProc,
                                  reinterpret_cast<LPARAM>(&log));
  HWND agree = GetDlgItem(dialog, kAgree);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kAgree), static_cast<UINT>(BST_UNCHECKED));
  // The click is sent, not posted, so the new state and the notification are both in place when it
  // returns.
  SendMessage(agree, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kAgree), static_cast<UINT>(BST_CHECKED));
  SendMessage(agree, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kAgree), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(Clicks(log), (std::vector<std::pair<int, int>>{{kAgree, BN_CLICKED}, {kAgree, BN_CLICKED}}));

  // A is checked first so that the click on B has something to clear.
  SendDlgItemMessage(dialog, kRadioA, BM_CLICK, 0, 0);
  SendDlgItemMessage(dialog, kRadioB, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioA), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kRadioB), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kAgree), static_cast<UINT>(BST_UNCHECKED));  // another group

  EnableWindow(agree, FALSE);
  // A disabled button ignores the click, so the box stays unchecked.
  SendMessage(agree, BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, kAgree), static_cast<UINT>(BST_UNCHECKED));
  DestroyWindow(dialog);
}

TEST(UserDialog, KeyboardNavigationMovesFocusAndPressesButtons) {
  DialogLog log;
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kTemplate), nullptr, SampleDialogProc,
                                  reinterpret_cast<LPARAM>(&log));
  // Builds a key press for whichever control has the focus at that moment and hands it straight to
  // IsDialogMessage, without the queue. TRUE means the dialog took the key as navigation.
  auto press = [&](WPARAM key) {
    MSG msg{GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    EXPECT_TRUE(IsDialogMessage(dialog, &msg));
  };
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kAgree));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kRadioA));
  // The focus is on a radio button, so Enter presses the default button, OK. Escape presses Cancel
  // wherever the focus is.
  press(VK_RETURN);
  press(VK_ESCAPE);
  EXPECT_EQ(Clicks(log), (std::vector<std::pair<int, int>>{{IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}}));
  // The low word is the default button's id and the high word says that there is one.
  EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  DestroyWindow(dialog);
}

// A procedure that puts the focus on Cancel itself and answers FALSE keeps
// it there when the dialog is shown; Enter then presses Cancel.
INT_PTR FocusCancelDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return SampleDialogProc(dialog, message, wParam, lParam);
  // WM_INITDIALOG is not passed on to SampleDialogProc, so the log has to be stored here for the
  // later commands to reach it.
  SetWindowLongPtr(dialog, DWLP_USER, lParam);
  // With TRUE as the last argument, the first is a control's handle. Unlike a bare SetFocus, this
  // message also moves the default button along with the focus.
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE);
  return FALSE;
}

TEST(UserDialog, TheFocusAProcedureSetsAtTheStartStaysWhenTheDialogIsShown) {
  DialogLog log;
  HWND dialog = CreateDialogParam(nullptr, MAKEINTRESOURCE(kTemplate), nullptr, FocusCancelDialogProc,
                                  reinterpret_cast<LPARAM>(&log));
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  MSG message{GetFocus(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
  EXPECT_TRUE(IsDialogMessage(dialog, &message));
  EXPECT_EQ(Clicks(log), (std::vector<std::pair<int, int>>{{IDCANCEL, BN_CLICKED}}));
  DestroyWindow(dialog);
}

TEST(UserDialog, ModalDialogIsDrivenByTheResponder) {
  HWND owner = CreateTestWindow();
  ShowWindow(owner, SW_SHOW);
  bool ownerWasDisabled = false;
  ScriptedResponder responder;
  // This runs while the dialog is up, so it can see the owner disabled; by the time DialogBoxParam
  // returns the owner is enabled again.
  responder.OnDialog(kTemplate, [&](HWND dialog) -> ModalAnswer {
    ownerWasDisabled = !IsWindowEnabled(owner);
    SetDlgItemText(dialog, kName, u"Ana");
    SendDlgItemMessage(dialog, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;  // the OK button ended it
  });
  DialogLog log;
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kTemplate), owner, SampleDialogProc,
                           reinterpret_cast<LPARAM>(&log)),
            IDOK);
  EXPECT_EQ(log.nameOnOk, u"Ana");
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].templateId, static_cast<UINT>(kTemplate));
  // #32770 is the window class of dialogs.
  EXPECT_EQ(FindWindow(u"#32770", u"Sample"), nullptr);  // destroyed after the run
  DestroyWindow(owner);
}

TEST(UserDialog, AModalRunWithoutResponderFailsLoudly) {
  DialogLog log;
  try {
    DialogBoxParam(nullptr, MAKEINTRESOURCE(kTemplate), nullptr, SampleDialogProc, reinterpret_cast<LPARAM>(&log));
    FAIL() << "expected a logic_error";
  } catch (const std::logic_error& error) {
    // The message names the template's number, which tells whoever reads the failure which dialog
    // was left unanswered.
    EXPECT_NE(std::string(error.what()).find("dialog 9001"), std::string::npos) << error.what();
  }
  // The run fails before the dialog procedure has seen WM_INITDIALOG.
  EXPECT_FALSE(log.initialised);
  EXPECT_THROW(MessageBox(nullptr, u"Nobody answers", u"Test", MB_OK), std::logic_error);
}

TEST(UserDialog, ASendFromAWorkerToAModalDialogReturns) {
  LRESULT workerGot = 0;
  // Declared outside the responder's function so that the thread outlives it and can be joined
  // after the run.
  std::thread worker;
  ScriptedResponder responder;
  // The function must return without waiting for the worker. Its SendMessage is answered by this
  // thread's modal loop, so a join in here would leave both waiting for each other.
  responder.OnDialog(kTemplate, [&](HWND dialog) -> ModalAnswer {
    // The worker sends while the dialog's modal loop runs; the dialog ends
    // itself when the message arrives.
    worker = std::thread([&, dialog] { workerGot = SendMessage(dialog, WM_USER + 5, 0, 0); });
    return std::nullopt;
  });
  DialogLog log;
  EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(kTemplate), nullptr, SampleDialogProc,
                           reinterpret_cast<LPARAM>(&log)),
            77);
  // The join comes before workerGot is read, so the worker's write has finished by then.
  worker.join();
  EXPECT_EQ(workerGot, 555);
}

LRESULT RecordingFilter(int code, WPARAM, LPARAM lParam);
std::vector<std::pair<int, UINT>> filtered;

LRESULT RecordingFilter(int code, WPARAM, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  // Messages without a window are the ones posted to the thread; those for the box and its
  // controls are left out.
  if (!msg->hwnd) filtered.emplace_back(code, msg->message);
  // Zero lets the message go on to its usual handling.
  return 0;
}

TEST(UserDialog, ThreadMessagesReachTheFilterWhileAMessageBoxIsUp) {
  HHOOK filter = SetWindowsHookEx(WH_MSGFILTER, RecordingFilter, nullptr, GetCurrentThreadId());
  filtered.clear();
  ScriptedResponder responder;
  // The expected text need only be part of the box's text, which goes on after "Continue?".
  responder.OnMessageBox(u"Continue?", IDNO);
  // Posted before the box opens, it waits in the queue until the box's own loop takes it out and
  // shows it to the filter.
  PostThreadMessage(GetCurrentThreadId(), 32872, 0, 2);  // a device state posted by a back end
  EXPECT_EQ(MessageBox(nullptr, u"Continue? Data may be lost.", u"Aurelon", MB_YESNO | MB_ICONWARNING), IDNO);
  EXPECT_EQ(filtered, (std::vector<std::pair<int, UINT>>{{MSGF_MESSAGEBOX, 32872}}));
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].caption, u"Aurelon");
  EXPECT_EQ(responder.Requests()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  // The hook belongs to the thread, not to the box, and would go on recording in later tests.
  UnhookWindowsHookEx(filter);
}

TEST(UserDialog, AMessageBoxAnswerMustBeOneOfItsButtons) {
  ScriptedResponder responder;
  responder.OnMessageBox(u"Saved", IDYES);
  // The text matches, but a box with just an OK button cannot be answered with Yes. The next call
  // fails for another reason: no scripted text matches it.
  EXPECT_THROW(MessageBox(nullptr, u"Saved.", nullptr, MB_OK), std::logic_error);
  EXPECT_THROW(MessageBox(nullptr, u"Something else", nullptr, MB_OK), std::logic_error);
}

}  // namespace

// Message boxes with nobody but the user to answer them.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DisplayTestSupport.h"
#include "ScopedEnvironment.h"
#include "win32/Thread.h"

namespace {

using testx::Xdo;

// Waits up to three seconds for a box to go; a box still there is ended
// with `message`, so the test fails instead of hanging.
void EndIfStillThere(HWND box, UINT message, WPARAM wParam) {
  for (int i = 0; i < 300 && IsWindow(box); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (IsWindow(box)) PostMessage(box, message, wParam, 0);
}

constexpr UINT kWorkerNews = WM_APP + 7;
std::atomic<int> filtered{0};

LRESULT CALLBACK CountWorkerNews(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && reinterpret_cast<const MSG*>(lParam)->message == kWorkerNews) ++filtered;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Another thread plays the user: it waits for the box to be on the screen,
// tells the waiting thread some news, then clicks the box's OK button.
void ClickOkWhenShown(DWORD waitingThread, const char16_t* caption, std::atomic<bool>& clicked) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  HWND box = nullptr;
  while (std::chrono::steady_clock::now() < deadline) {
    box = FindWindow(u"AurelonMessageBox", caption);
    if (box && display::XWindowOf(box) && GetDlgItem(box, IDOK)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!box) return;
  // The news is a posted message: the box's thread takes it before the
  // click, which is device input.
  PostThreadMessage(waitingThread, kWorkerNews, 0, 0);
  display::FlushDisplay();
  RECT ok{};
  GetWindowRect(GetDlgItem(box, IDOK), &ok);
  clicked = Xdo("mousemove " + std::to_string((ok.left + ok.right) / 2) + " " + std::to_string((ok.top + ok.bottom) / 2) +
                " click 1");
  EndIfStillThere(box, WM_CLOSE, 0);
}

TEST(DisplayMessageBox, WaitsForTheUsersClickWhileThreadMessagesReachTheFilter) {
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, CountWorkerNews, nullptr, GetCurrentThreadId());
  std::atomic<bool> clicked{false};
  std::thread user(ClickOkWhenShown, GetCurrentThreadId(), u"Focusline", std::ref(clicked));
  const int answer = MessageBox(nullptr, u"The session was saved.", u"Focusline", MB_OKCANCEL);
  user.join();
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(filtered, 1);
  EXPECT_EQ(FindWindow(u"AurelonMessageBox", u"Focusline"), nullptr);
}

TEST(DisplayMessageBox, ShowsTheClassicLookOverADisabledOwner) {
  HWND owner = painttest::MakeWindow(GetSysColor(COLOR_WINDOW), RECT{50, 50, 550, 450}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SetWindowText(owner, u"Owner");
  std::atomic<bool> ownerWasDisabled{false};
  std::atomic<bool> agreed{false};
  std::thread user([&] {
    HWND box = nullptr;
    for (int i = 0; i < 500 && !(box && display::XWindowOf(box) && GetDlgItem(box, IDOK)); ++i) {
      box = FindWindow(u"AurelonMessageBox", u"Owned");
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ownerWasDisabled = !IsWindowEnabled(owner);
    // The box sits over the middle of its owner, showing its caption.
    for (int i = 0; i < 200 && !agreed; ++i) {
      display::FlushDisplay();
      RECT r{};
      GetWindowRect(box, &r);
      agreed = display::ScreenCapture::Take().At(r.left + 20, r.top + 6) == GetSysColor(COLOR_ACTIVECAPTION);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    display::ScreenCapture::Take().SavePng(AURELON_RENDER_DIR "/display-messagebox.png");
    // A click on the disabled owner does nothing; the close box answers.
    Xdo("mousemove 70 300 click 1");
    RECT r{};
    GetWindowRect(box, &r);
    Xdo("mousemove " + std::to_string(r.right - 12) + " " + std::to_string(r.top + 12) + " click 1");
    EndIfStillThere(box, WM_COMMAND, MAKEWPARAM(IDABORT, BN_CLICKED));
  });
  const int answer = MessageBox(owner, u"Connect the encoder, then press OK.", u"Owned", MB_OK | MB_ICONINFORMATION);
  user.join();
  EXPECT_TRUE(ownerWasDisabled);
  EXPECT_TRUE(agreed);
  EXPECT_EQ(answer, IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

// The buttons on the screen speak the program's language, with English for
// a language without texts of its own.
TEST(DisplayMessageBox, ButtonsCarryTheProgramsLanguage) {
  struct Case {
    const char* locale;
    std::vector<std::u16string> labels;  // Yes, No, Cancel
  } cases[] = {{"es_ES.UTF-8", {u"&Sí", u"&No", u"Cancelar"}}, {"ja_JP.UTF-8", {u"&Yes", u"&No", u"Cancel"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ScopedEnvironment environment;
    environment.Set("AURELON_LOCALE", c.locale);
    std::vector<std::u16string> shown;
    std::thread user([&shown] {
      HWND box = nullptr;
      for (int i = 0; i < 500 && !(box && display::XWindowOf(box) && GetDlgItem(box, IDCANCEL)); ++i) {
        box = FindWindow(u"AurelonMessageBox", u"Language");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      for (int id : {IDYES, IDNO, IDCANCEL}) {
        char16_t text[64] = {};
        GetWindowText(GetDlgItem(box, id), text, 64);
        shown.emplace_back(text);
      }
      PostMessage(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      EndIfStillThere(box, WM_CLOSE, 0);
    });
    EXPECT_EQ(MessageBox(nullptr, u"¿Guardar la sesión?", u"Language", MB_YESNOCANCEL), IDCANCEL);
    user.join();
    EXPECT_EQ(shown, c.labels);
  }
}

// The keys a user answers a box with, typed on the X keyboard: the box
// has the keyboard as soon as it shows, though its program shows no other
// window.
TEST(DisplayMessageBox, ReturnPressesTheDefaultButtonAndEscapeAnswersAsTheCloseBox) {
  struct Case {
    UINT type;
    std::vector<std::string> keys;  // typed one after the other while the box stays
    int answer;
  } cases[] = {
      {MB_OK, {"Return"}, IDOK},
      {MB_OK, {"Escape"}, IDOK},
      {MB_OKCANCEL, {"Return"}, IDOK},
      {MB_OKCANCEL, {"Escape"}, IDCANCEL},
      {MB_YESNO, {"Return"}, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, {"Return"}, IDNO},
      {MB_YESNO, {"Escape", "Return"}, IDYES},  // no Cancel: Escape does nothing
      {MB_YESNOCANCEL, {"Escape"}, IDCANCEL},
      {MB_RETRYCANCEL, {"Return"}, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {"Return"}, IDIGNORE},
  };
  // The pointer away from the box: the X focus must not follow it there.
  ASSERT_TRUE(Xdo("mousemove 3 3"));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " keys " << c.keys.front());
    std::thread user([&c] {
      HWND box = nullptr;
      for (int i = 0; i < 500; ++i) {
        box = FindWindow(u"AurelonMessageBox", u"Keys");
        if (box && display::XWindowOf(box) && GetWindow(box, GW_CHILD)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      displaytest::AwaitKeyboard(box);
      for (const std::string& key : c.keys) {
        if (!IsWindow(box)) break;
        Xdo("key " + key);
        display::AwaitInputTaken(box);
      }
      EndIfStillThere(box, WM_COMMAND, MAKEWPARAM(IDABORT, BN_CLICKED));
    });
    const int answer = MessageBox(nullptr, u"Answer with the keyboard.", u"Keys", c.type);
    user.join();
    EXPECT_EQ(answer, c.answer);
  }
}

}  // namespace

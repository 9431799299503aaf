// The launcher's button, its services for the session roads and the least
// forms of its neighbours: the editor detection over the running
// processes, the registry read, the cameras' references, the code tables
// and the blood pressure driver.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "SessionEnvironment.h"
#include "TempDir.h"
#include "datafiles/LanguageTexts.h"
#include "devices/peripherals/Sphygmor.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "mfc/CDC.h"
#include "session/CFocuslineDlg.h"
#include "session/CNiceButton.h"
#include "win32/Registry.h"
#include "win32/Responder.h"
#include "win32/Window.h"
#include "win32/WindowClass.h"

namespace fs = std::filesystem;
using namespace sessiontest;

extern char** environ;

namespace {

// A parent window with one CNiceButton on it, rendered for probing.
class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // An MFC window, so that it hands WM_DRAWITEM back to the button.
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr,
                                 0));
    ASSERT_TRUE(button_.Create(u"WWWW", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 130, 50), &parent_, 100));
  }
  void TearDown() override {
    button_.DestroyWindow();
    parent_.DestroyWindow();
  }
  void SetLook(UINT bitmap, bool stretch) {
    LOGFONT font{};
    font.lfHeight = -16;
    font.lfWeight = FW_BOLD;
    std::u16string_view face = u"Arial";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    button_.SetLook(&font, kFace, RGB(255, 255, 255), bitmap, stretch);
  }
  // The button's pixels as the screen would show them.
  COLORREF Pixel(int x, int y) {
    const HBITMAP shot = RenderWindowToBitmap(button_.m_hWnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    return color;
  }
  // Whether the face (inside the frame) shows the colour anywhere.
  bool AnyFacePixel(COLORREF wanted) {
    CRect client;
    button_.GetClientRect(&client);
    for (int y = 3; y < client.Height() - 3; ++y) {
      for (int x = 3; x < client.Width() - 3; ++x) {
        if (Pixel(x, y) == wanted) return true;
      }
    }
    return false;
  }

  static constexpr COLORREF kFace = RGB(0, 0, 0);
  CWnd parent_;
  CNiceButton button_;
};

TEST_F(ButtonFixture, TheFrameSinksWhilePressed) {
  SetLook(0, false);
  const auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
  const COLORREF raisedTopLeft = Pixel(0, 0);
  // Raised: lit from the top left.
  EXPECT_GT(brightness(raisedTopLeft), brightness(Pixel(119, 39)));
  button_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(button_.IsPressed());
  EXPECT_LT(brightness(Pixel(0, 0)), brightness(Pixel(119, 39)));
  button_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(button_.IsPressed());
  EXPECT_EQ(Pixel(0, 0), raisedTopLeft);
  EXPECT_EQ(Pixel(60, 4), kFace);
}

TEST_F(ButtonFixture, ADisabledCaptionIsGrey) {
  SetLook(0, false);
  EXPECT_TRUE(AnyFacePixel(RGB(255, 255, 255)));
  button_.EnableWindow(FALSE);
  EXPECT_TRUE(AnyFacePixel(::GetSysColor(COLOR_GRAYTEXT)));
  EXPECT_FALSE(AnyFacePixel(RGB(255, 255, 255)));
}

TEST_F(ButtonFixture, ALargeBitmapShowsItsMiddle) {
  // The 32 x 32 icon on a 24 x 24 face: its middle 20 x 20 shows, from two
  // border widths inside the frame.
  button_.MoveWindow(10, 10, 24, 24, TRUE);
  SetLook(CFocuslineDlg::kIconId, false);
  // Icon pixel (6, 6) lies inside its teal disc; (0, 0) would be white.
  EXPECT_EQ(Pixel(3, 3), RGB(0, 123, 123));
  EXPECT_EQ(Pixel(1, 1) == RGB(0, 123, 123), false);
}

TEST_F(ButtonFixture, SetLookWithoutAFontChangesNothing) {
  SetLook(0, false);
  const COLORREF before = Pixel(60, 4);
  button_.SetLook(nullptr, RGB(255, 0, 0), RGB(0, 0, 255), 0, false);
  EXPECT_EQ(Pixel(60, 4), before);
}

// A program of the given name, started from a folder of the test.
class StartedProgram {
 public:
  StartedProgram(const fs::path& folder, const std::string& name) {
    const fs::path program = folder / name;
    fs::copy_file("/bin/sleep", program);
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ), 0);
  }
  ~StartedProgram() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

TEST(LauncherServices, AnEditorIsFoundByTheExactTailOfItsProgram) {
  // Editors that the tests beside this one run are in sessions of their
  // own, so only the programs started here count.
  TempDir folder;
  EXPECT_FALSE(CFocuslineDlg::IsSuiteEditorRunning());
  {
    StartedProgram other(folder.path(), "panelsmith");
    EXPECT_FALSE(CFocuslineDlg::IsSuiteEditorRunning());
  }
  // Found whether the editor's program file carries the Windows extension or not.
  for (const char* name : {"Tarnquill", "Vesperine.exe"}) {
    StartedProgram editor(folder.path(), name);
    EXPECT_TRUE(CFocuslineDlg::IsSuiteEditorRunning()) << name;
  }
}

TEST(LauncherServices, RegistryValuesLongerThanTheBufferAreReported) {
  TempDir registry;
  ::setenv("AURELON_REGISTRY_DIR", registry.path().c_str(), 1);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Meditech\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            0);
  const std::u16string shortValue(200, u'a');
  const std::u16string longValue(300, u'b');
  RegSetValueEx(key, u"Short", 0, REG_SZ, reinterpret_cast<const BYTE*>(shortValue.c_str()),
                static_cast<DWORD>((shortValue.size() + 1) * 2));
  RegSetValueEx(key, u"Long", 0, REG_SZ, reinterpret_cast<const BYTE*>(longValue.c_str()),
                static_cast<DWORD>((longValue.size() + 1) * 2));
  RegCloseKey(key);

  CFocuslineDlg launcher(CString(), nullptr);
  CString text;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(std::u16string(LoadLangString(2729).GetString()), IDOK, 1);
  EXPECT_EQ(launcher.ReadRegistryString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Meditech\\Test", u"Short", text), 0);
  EXPECT_EQ(text.GetLength(), 200);
  EXPECT_EQ(launcher.ReadRegistryString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Meditech\\Test", u"Long", text), 1);
  EXPECT_EQ(launcher.ReadRegistryString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Meditech\\Missing", u"Short", text), 2);
  EXPECT_EQ(responder.Requests().size(), 1u);
}

// A camera that counts its references.
struct CountedCamera : IDispatch {
  ULONG references = 1;
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

TEST(LauncherServices, SessionCamerasAreHandedOutWithAReferenceEach) {
  CFocuslineDlg launcher(CString(), nullptr);
  IDispatch** none = nullptr;
  EXPECT_EQ(launcher.GetSessionCameras(none), 0);
  EXPECT_EQ(none, nullptr);
  CountedCamera first;
  CountedCamera second;
  IDispatch* cameras[] = {&first, &second};
  launcher.SetSessionCameras(cameras, 2);
  IDispatch** handed = nullptr;
  ASSERT_EQ(launcher.GetSessionCameras(handed), 2);
  EXPECT_EQ(handed[0], &first);
  EXPECT_EQ(first.references, 3u);
  EXPECT_EQ(second.references, 3u);
  for (int i = 0; i < 2; ++i) handed[i]->Release();
  delete[] handed;
  launcher.SetSessionCameras(nullptr, 0);
  EXPECT_EQ(first.references, 1u);
}

TEST(LauncherServices, CodeTables) {
  const std::pair<int, int> card[] = {{1, 5}, {2, 5}, {3, 2}, {4, 4}, {5, 1}, {6, 0}, {7, 3}, {12, 7}, {8, -1}, {0, -1}};
  for (const auto& [in, out] : card) EXPECT_EQ(CFocuslineDlg::MapCardProtocol(in), out) << in;
  const std::pair<int, int> family[] = {{2, 2}, {4, 3}, {5, 5}, {6, 1}, {7, 0}, {9, 4}, {12, 7}, {10, -1}, {3, -1}};
  for (const auto& [in, out] : family) EXPECT_EQ(CFocuslineDlg::MapFamilyToProtocol(in), out) << in;
}

TEST(LauncherServices, TheBloodPressureDriverFindsNoMonitor) {
  EXPECT_NE(qzbpOpen(), 0);
  qzbpClose();
}

}  // namespace

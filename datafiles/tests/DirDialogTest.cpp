/*
 * Tests the folder-selection dialog and the iterator over a process's main windows. The dialog
 * tests put a scripted responder in place of the user: DoBrowse opens the browser, the next step
 * selects folders in it and returns the button pressed, and the test then reads the paths the
 * dialog kept. A derived dialog records each validation, which shows when the dialog checks a
 * selection. The iterator test creates real windows and looks for them by process, visibility and
 * capacity.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "TempDir.h"
#include "datafiles/CDirDialog.h"
#include "datafiles/CMainWindowIterator.h"
#include "mfc/CWnd.h"
#include "win32/Process.h"
#include "win32/Responder.h"
#include "win32/ShellBrowse.h"

namespace fs = std::filesystem;

namespace {

// Valid folders hold a file "Clients.dat".
class ClientFolderDialog : public CDirDialog {
 public:
  // Notes each path before judging it, so repeated checks show up too. An empty path is refused
  // without a look at the disk, and the status text is set only on refusal.
  bool ValidateSelection(const CString& path, CString& status) override {
    validated.push_back(path);
    const bool valid = !path.IsEmpty() && fs::exists(fs::path(win32::NativePath(path.GetString())) / "Clients.dat");
    if (!valid) status = _T("No client file here");
    return valid;
  }
  std::vector<CString> validated;
};

// Answers each folder-browser request with the next step.
class Browsing {
 public:
  using Step = std::function<INT_PTR(HWND browser)>;
  // The responder keeps a pointer to this object, so the object has to stay in place until its
  // destructor puts the previous responder back.
  explicit Browsing(std::vector<Step> steps) : steps_(std::move(steps)) {
    previous_ = win32::SetModalResponder([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
      // A request of another kind, or one more than there are steps, throws, so an unplanned
      // dialog ends the test with its description.
      if (request.templateName != win32::kBrowseForFolderName || next_ >= steps_.size())
        throw std::logic_error("unexpected " + win32::DescribeModalRequest(request));
      titles.push_back(request.text);
      // The counter moves on before the step runs, so each step is used once.
      return steps_[next_++](request.window);
    });
  }
  ~Browsing() { win32::SetModalResponder(previous_); }
  std::vector<std::u16string> titles;

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  win32::ModalResponder previous_;
};

class DirDialog : public ::testing::Test {
 protected:
  // "client" passes the validation and "empty" fails it; the content of the file does not matter,
  // only that it exists.
  void SetUp() override {
    fs::create_directories(dir_.path() / "client");
    fs::create_directories(dir_.path() / "empty");
    std::ofstream(dir_.path() / "client" / "Clients.dat") << "x";
  }
  CString Path(const char* name) const { return CString(dir_.File(name).c_str()); }
  TempDir dir_;
};

TEST_F(DirDialog, OkIsEnabledOnlyForAValidFolder) {
  ClientFolderDialog dialog;
  dialog.m_strStartDir = Path("empty") + _T("\\");
  dialog.m_strWindowTitle = _T("Import clients");
  dialog.m_strTitle = _T("Choose the folder of the exported clients");
  dialog.m_bStatus = true;
  std::vector<bool> okStates;
  std::vector<std::u16string> statusTexts;
  Browsing browsing({[&](HWND browser) -> INT_PTR {
    TCHAR caption[64] = {};
    GetWindowText(browser, caption, 64);
    EXPECT_EQ(std::u16string(caption), u"Import clients");
    // Read before anything is selected by hand, so this is the state the start folder alone
    // produces: refused, with OK disabled.
    okStates.push_back(win32::BrowseIsOkEnabled(browser));
    statusTexts.push_back(win32::BrowseStatusText(browser));
    win32::BrowseSelectFolder(browser, Path("client"));
    okStates.push_back(win32::BrowseIsOkEnabled(browser));
    statusTexts.push_back(win32::BrowseStatusText(browser));
    // The selected folder is kept up to date while the browser is still open, before OK is
    // pressed.
    EXPECT_EQ(CString(dialog.m_strSelDir), Path("client"));
    return IDOK;
  }});
  ASSERT_TRUE(dialog.DoBrowse(nullptr));
  EXPECT_EQ(dialog.m_strPath, Path("client"));
  EXPECT_EQ(dialog.m_strStartDir, Path("empty"));  // its trailing separator went
  EXPECT_EQ(okStates, (std::vector<bool>{false, true}));
  EXPECT_EQ(statusTexts, (std::vector<std::u16string>{u"No client file here", u""}));
  EXPECT_EQ(browsing.titles, (std::vector<std::u16string>{u"Choose the folder of the exported clients"}));
  // Selecting the start folder while initialising reports it at once; the
  // initialisation then checks the selection it left.
  EXPECT_EQ(dialog.validated, (std::vector<CString>{Path("empty"), Path("empty"), Path("client")}));
}

TEST_F(DirDialog, CancelVirtualItemsAndTheRoot) {
  CDirDialog dialog;
  // "empty" lies beside this root and not below it, which is why selecting it fails in the second
  // step.
  dialog.m_strInitRoot = Path("client");
  Browsing browsing({[](HWND) -> INT_PTR { return IDCANCEL; },
                     [&](HWND browser) -> INT_PTR {
                       EXPECT_FALSE(win32::BrowseSelectFolder(browser, Path("empty")));  // above the root
                       win32::BrowseSelectVirtualItem(browser, u"Network");
                       EXPECT_TRUE(win32::BrowseIsOkEnabled(browser));  // the base accepts anything
                       return IDOK;
                     }});
  EXPECT_FALSE(dialog.DoBrowse(nullptr));
  // The old value shows that a virtual item, which has no path in the file system, really clears
  // the result although DoBrowse returns true.
  dialog.m_strPath = _T("old");
  EXPECT_TRUE(dialog.DoBrowse(nullptr));
  EXPECT_TRUE(dialog.m_strPath.IsEmpty());
}

TEST_F(DirDialog, StartFolderLosesOneTrailingSeparator) {
  // Trailing blanks go first, then at most one separator, so "C:\Data\" followed by two blanks
  // ends as "C:\Data".
  const struct {
    const TCHAR* given;
    const TCHAR* kept;
  } cases[] = {
      {_T("C:\\"), _T("C:\\")},         // a drive root keeps it
      {_T("C:\\Data\\"), _T("C:\\Data")},
      {_T("C:\\Data//"), _T("C:\\Data/")},  // only one character goes
      {_T("C:\\Data  "), _T("C:\\Data")},
      {_T("C:\\Data\\  "), _T("C:\\Data")},
  };
  for (const auto& c : cases) {
    CDirDialog dialog;
    dialog.m_strStartDir = c.given;
    Browsing browsing({[](HWND) -> INT_PTR { return IDCANCEL; }});
    // The browser is cancelled each time, so the start folder is trimmed whatever the outcome.
    EXPECT_FALSE(dialog.DoBrowse(nullptr));
    EXPECT_EQ(dialog.m_strStartDir, CString(c.kept)) << CString(c.given);
  }
}

TEST(MainWindowIterator, VisibleWindowsOfTheProcessUpToTheCapacity) {
  std::vector<CWnd*> windows;
  // Four windows, of which the second lacks WS_VISIBLE; the popup shows that a window needs no
  // overlapped style to count.
  for (DWORD style : {WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      WS_POPUP | WS_VISIBLE}) {
    auto* window = new CWnd;
    ASSERT_TRUE(window->CreateEx(0, nullptr, u"Iterated", style, CRect(0, 0, 50, 50), nullptr, 0));
    windows.push_back(window);
  }
  std::vector<HWND> found;
  CMainWindowIterator all(GetCurrentProcessId(), 100);
  for (HWND hwnd = all.FirstWindow(); hwnd; hwnd = all.NextWindow()) found.push_back(hwnd);
  // Only looks for the expected windows and sets no total, because the process may have other
  // visible ones.
  for (size_t i : {0u, 2u, 3u}) EXPECT_NE(std::find(found.begin(), found.end(), windows[i]->GetSafeHwnd()), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), windows[1]->GetSafeHwnd()), found.end());  // hidden
  for (HWND hwnd : found) EXPECT_TRUE(GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE);

  // At least three windows qualify, so the null on the third call comes from the capacity of 2 and
  // not from a lack of windows.
  CMainWindowIterator two(GetCurrentProcessId(), 2);
  EXPECT_NE(two.FirstWindow(), nullptr);
  EXPECT_NE(two.NextWindow(), nullptr);
  EXPECT_EQ(two.NextWindow(), nullptr);
  EXPECT_EQ(two.GetCount(), 2u);
  // Another process number finds none of them, so the windows are filtered by their owner.
  CMainWindowIterator other(GetCurrentProcessId() + 1, 10);
  EXPECT_EQ(other.FirstWindow(), nullptr);
  for (CWnd* window : windows) {
    // The window is destroyed before its object is deleted, since the test owns both.
    window->DestroyWindow();
    delete window;
  }
}

}  // namespace

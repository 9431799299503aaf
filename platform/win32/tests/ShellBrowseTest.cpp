/*
 * Tests the folder browser by driving its window from code instead of by hand. SHBrowseForFolder
 * raises a modal request, and BrowserScript answers it by running the next scripted step, which
 * selects folders or types names and returns the button to press. Meanwhile the browser reports to
 * RecordingCallback, which logs each message in the fixture's CallbackLog and allows OK only for
 * folders holding a marker file. A test sets up info_ and log_, installs the script, calls the
 * browser and then compares the result with the log. The script must outlive the browser calls it
 * answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "UserTestSupport.h"
#include "win32/ShellBrowse.h"
#include "win32/WinError.h"

namespace fs = std::filesystem;

namespace {

// A folder is valid for these tests when it holds a file "marker".
bool IsValidFolder(const std::u16string& path) {
  return !path.empty() && fs::exists(fs::path(win32::NativePath(path)) / "marker");
}

// What the callback saw, and how it answers.
struct CallbackLog {
  std::vector<UINT> messages;
  // Runs parallel to messages: each message the callback handles adds one entry, so the same index
  // belongs to the same event. A message it does not handle adds no path and would shift the two
  // apart.
  std::vector<std::u16string> paths;  // the path (or typed text) of each message
  std::u16string startFolder;
  // Counts down by one with each failed name; while it is above zero the callback answers 1 and
  // the browser stays open.
  int keepOpenAfterFailures = 0;
};

int CALLBACK RecordingCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  // The browser hands back BROWSEINFO's lParam as data, which SetUp points at the fixture's log.
  auto& log = *reinterpret_cast<CallbackLog*>(data);
  log.messages.push_back(message);
  TCHAR path[MAX_PATH] = {};
  switch (message) {
    case BFFM_INITIALIZED:
      // The empty entry goes in before the start folder is set, so that a selection reported from
      // within that SendMessage is logged after it and the order stays right.
      log.paths.emplace_back();
      // TRUE as the second parameter says that the selection is given as a path string and not as
      // an item list.
      if (!log.startFolder.empty()) SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(log.startFolder.c_str()));
      SetWindowText(hwnd, u"Choose the data folder");
      return 0;
    case BFFM_SELCHANGED:
      // path starts zeroed, so an item without a folder on disk can leave it empty, and
      // IsValidFolder then refuses it.
      SHGetPathFromIDList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path);
      log.paths.emplace_back(path);
      SendMessage(hwnd, BFFM_ENABLEOK, 0, IsValidFolder(path));
      SendMessage(hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(IsValidFolder(path) ? u"" : u"not a data folder"));
      return 0;
    case BFFM_VALIDATEFAILED:
      log.paths.emplace_back(reinterpret_cast<LPCTSTR>(lParam));
      // Tests the count and then lowers it: starting from 1, the first failure answers 1 and the
      // second answers 0.
      return log.keepOpenAfterFailures-- > 0 ? 1 : 0;
    default:
      return 0;
  }
}

// Answers each browser request with the next step, which drives the browser
// window and answers.
class BrowserScript {
 public:
  using Step = std::function<INT_PTR(HWND browser)>;
  explicit BrowserScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    // The responder captures this, so the object has to stay where it was built until its
    // destructor puts the previous responder back. Calls to the browser belong within its
    // lifetime.
    previous_ = win32::SetModalResponder([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
      // Any other modal request means the code under test took an unexpected path. Throwing ends
      // it at once, with a description, instead of giving it an answer meant for the browser.
      if (request.kind != win32::ModalKind::CommonDialog || request.templateName != win32::kBrowseForFolderName)
        throw std::logic_error("unexpected " + win32::DescribeModalRequest(request));
      titles.push_back(request.text);
      if (next_ >= steps_.size()) throw std::logic_error("the browser was asked once too often");
      // next_ moves on before the step runs, so a step is used up even if it throws.
      return steps_[next_++](request.window);
    });
  }
  ~BrowserScript() { win32::SetModalResponder(previous_); }
  std::vector<std::u16string> titles;

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  win32::ModalResponder previous_;
};

class ShellBrowse : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only valid gets the marker. Its subfolder inner has none, so going down into it turns OK off
    // again.
    for (const char* folder : {"valid", "plain", "valid/inner"}) fs::create_directories(dir_.path() / folder);
    std::ofstream(dir_.path() / "valid" / "marker") << "x";
    info_.lpfn = RecordingCallback;
    info_.lParam = reinterpret_cast<LPARAM>(&log_);
    info_.pszDisplayName = displayName_;
    info_.lpszTitle = u"Where are the recordings?";
    info_.ulFlags = BIF_NEWDIALOGSTYLE;
  }
  std::u16string Path(const std::string& name) const { return dir_.File(name); }
  std::u16string ChosenPath(PIDLIST_ABSOLUTE pidl) const {
    TCHAR path[MAX_PATH] = {};
    SHGetPathFromIDList(pidl, path);
    // Takes over the item list and frees it after reading the path, so the caller must not use it
    // again.
    ILFree(pidl);
    return path;
  }

  TempDir dir_;
  CallbackLog log_;
  TCHAR displayName_[MAX_PATH] = {};
  BROWSEINFO info_{};
};

TEST_F(ShellBrowse, OkIsEnabledOnlyForAValidFolderAndTheChoiceComesBack) {
  log_.startFolder = Path("plain");
  std::vector<bool> okStates;
  std::vector<std::u16string> statusTexts;
  HWND seenBrowser = nullptr;
  // The step walks plain, valid, inner, valid. The callback sets OK after each selection, which
  // gives false, true, false, true; the status text is taken only for the first two.
  BrowserScript script({[&](HWND browser) -> INT_PTR {
    seenBrowser = browser;
    TCHAR caption[64] = {};
    GetWindowText(browser, caption, 64);
    // The callback set this caption on initialisation, so reading it here shows that the callback
    // ran before the script was asked.
    EXPECT_EQ(std::u16string(caption), u"Choose the data folder");
    EXPECT_EQ(win32::BrowseSelection(browser), Path("plain"));
    okStates.push_back(win32::BrowseIsOkEnabled(browser));
    statusTexts.push_back(win32::BrowseStatusText(browser));
    EXPECT_TRUE(win32::BrowseSelectFolder(browser, Path("valid").c_str()));
    okStates.push_back(win32::BrowseIsOkEnabled(browser));
    statusTexts.push_back(win32::BrowseStatusText(browser));
    EXPECT_TRUE(win32::BrowseSelectFolder(browser, Path("valid/inner").c_str()));
    okStates.push_back(win32::BrowseIsOkEnabled(browser));
    EXPECT_TRUE(win32::BrowseSelectFolder(browser, Path("valid").c_str()));
    okStates.push_back(win32::BrowseIsOkEnabled(browser));
    return IDOK;
  }});
  EXPECT_EQ(ChosenPath(SHBrowseForFolder(&info_)), Path("valid"));
  EXPECT_EQ(okStates, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(statusTexts, (std::vector<std::u16string>{u"not a data folder", u""}));
  EXPECT_EQ(std::u16string(displayName_), u"valid");
  EXPECT_EQ(info_.iImage, 3);
  EXPECT_EQ(script.titles, (std::vector<std::u16string>{u"Where are the recordings?"}));
  // Initialised first; the start folder chosen there is the first selection.
  ASSERT_GE(log_.messages.size(), 2u);
  EXPECT_EQ(log_.messages[0], static_cast<UINT>(BFFM_INITIALIZED));
  EXPECT_EQ(log_.messages[1], static_cast<UINT>(BFFM_SELCHANGED));
  EXPECT_EQ(log_.paths[1], Path("plain"));
  EXPECT_FALSE(IsWindow(seenBrowser));
}

TEST_F(ShellBrowse, CancelDisabledOkAndOwner) {
  HWND owner = usertest::CreateTestWindow();
  info_.hwndOwner = owner;
  {
    BrowserScript script({[&](HWND browser) -> INT_PTR {
      // The owner is disabled while the browser is up and enabled again once it closes, as with
      // any modal dialog.
      EXPECT_FALSE(IsWindowEnabled(owner));
      EXPECT_EQ(GetWindow(browser, GW_OWNER), owner);
      return IDCANCEL;
    }});
    EXPECT_EQ(SHBrowseForFolder(&info_), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
  }
  // The desktop, where browsing starts without a root or start folder, is
  // no valid folder: pressing the disabled OK is a fault of the script.
  BrowserScript script({[](HWND) -> INT_PTR { return IDOK; }});
  EXPECT_THROW(SHBrowseForFolder(&info_), std::logic_error);
  // The exception leaves through SHBrowseForFolder, so this checks that the owner is enabled again
  // on that path too, not only after a normal answer.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(ShellBrowse, VirtualItemsAndTheRoot) {
  // Without a callback nothing judges the folders, so inner can be chosen although it has no
  // marker.
  info_.lpfn = nullptr;
  ASSERT_EQ(SHParseDisplayName(Path("valid").c_str(), nullptr, const_cast<PIDLIST_ABSOLUTE*>(&info_.pidlRoot), 0,
                               nullptr),
            S_OK);
  BrowserScript script({[&](HWND browser) -> INT_PTR {
                          // With valid as the root, plain exists but lies outside it and is
                          // refused, just like a folder that does not exist.
                          EXPECT_FALSE(win32::BrowseSelectFolder(browser, Path("plain").c_str()));
                          EXPECT_FALSE(win32::BrowseSelectFolder(browser, Path("missing").c_str()));
                          EXPECT_TRUE(win32::BrowseSelectFolder(browser, Path("valid/inner").c_str()));
                          return IDOK;
                        },
                        [&](HWND browser) -> INT_PTR {
                          win32::BrowseSelectVirtualItem(browser, u"Network");
                          return IDOK;
                        }});
  EXPECT_EQ(ChosenPath(SHBrowseForFolder(&info_)), Path("valid/inner"));
  PIDLIST_ABSOLUTE network = SHBrowseForFolder(&info_);
  ASSERT_NE(network, nullptr);
  // The x shows whether the failed call clears the buffer: the first character must be zero
  // afterwards. A virtual item has a display name but no path on disk.
  TCHAR path[MAX_PATH] = {u'x'};
  EXPECT_FALSE(SHGetPathFromIDList(network, path));
  EXPECT_EQ(path[0], 0);
  EXPECT_EQ(std::u16string(displayName_), u"Network");
  ILFree(network);
  ILFree(const_cast<PIDLIST_ABSOLUTE>(info_.pidlRoot));

  // Starts as a non-null pointer, so that the null check below proves the failed parse wrote to
  // it.
  PIDLIST_ABSOLUTE missing = reinterpret_cast<PIDLIST_ABSOLUTE>(1);
  EXPECT_EQ(SHParseDisplayName(Path("missing").c_str(), nullptr, &missing, 0, nullptr),
            HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(missing, nullptr);
}

TEST_F(ShellBrowse, TypedNamesAreValidatedThroughTheCallback) {
  info_.ulFlags |= BIF_EDITBOX | BIF_VALIDATE;
  log_.startFolder = Path("valid");
  log_.keepOpenAfterFailures = 1;
  // The first two steps serve one browser call and the third serves the next. "nowhere" fails and
  // uses up the single keep-open answer, "inner" is found under the selected folder valid, and
  // "nowhere either" then meets a count of zero.
  BrowserScript script({[](HWND browser) -> INT_PTR {
                          win32::BrowseTypeName(browser, u"nowhere");
                          return IDOK;
                        },
                        [](HWND browser) -> INT_PTR {
                          win32::BrowseTypeName(browser, u"inner");
                          return IDOK;
                        },
                        [](HWND browser) -> INT_PTR {
                          win32::BrowseTypeName(browser, u"nowhere either");
                          return IDOK;
                        }});
  // The failed name keeps the browser up (the callback answers 1); the
  // name relative to the selection is then taken.
  EXPECT_EQ(ChosenPath(SHBrowseForFolder(&info_)), Path("valid/inner"));
  ASSERT_FALSE(log_.paths.empty());
  // Counted before the second browse, which adds a failed name of its own to the same log.
  EXPECT_EQ(std::count(log_.messages.begin(), log_.messages.end(), static_cast<UINT>(BFFM_VALIDATEFAILED)), 1);
  EXPECT_NE(std::find(log_.paths.begin(), log_.paths.end(), u"nowhere"), log_.paths.end());
  // Answering 0 to a failed name closes the browser without a choice.
  EXPECT_EQ(SHBrowseForFolder(&info_), nullptr);
}

}  // namespace

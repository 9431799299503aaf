// The folder choosers, with the browser played through the responder.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "TestEnvironment.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/LanguageTexts.h"
#include "win32/Responder.h"
#include "win32/ShellBrowse.h"
#include "win32/Window.h"

using namespace testenv;
namespace fs = std::filesystem;

namespace {

// Each showing of the browser runs the next action on the browser window.
class BrowserUser {
 public:
  using Action = std::function<INT_PTR(HWND browser)>;
  // The responder keeps a pointer to this object, which is why copying is ruled out and the
  // destructor has to put the previous responder back.
  explicit BrowserUser(std::initializer_list<Action> actions) : actions_(actions) {
    previous_ = win32::SetModalResponder([this](const win32::ModalRequest& request) -> win32::ModalAnswer {
      EXPECT_EQ(request.templateName, std::u16string(win32::kBrowseForFolderName));
      ++shown;
      // With the actions used up the browser is cancelled, so a chooser that keeps showing it
      // comes to an end instead of looping.
      if (actions_.empty()) return IDCANCEL;
      // Copied before the pop, which destroys the queued one.
      Action action = actions_.front();
      actions_.pop_front();
      return action(request.window);
    });
  }
  ~BrowserUser() { win32::SetModalResponder(previous_); }
  BrowserUser(const BrowserUser&) = delete;
  BrowserUser& operator=(const BrowserUser&) = delete;

  int shown = 0;

 private:
  std::deque<Action> actions_;
  win32::ModalResponder previous_;
};

BrowserUser::Action Choose(const fs::path& folder) {
  // The folder is captured by value: the action runs later, when the path passed in may be gone.
  return [folder](HWND browser) -> INT_PTR {
    EXPECT_TRUE(win32::BrowseSelectFolder(browser, SuitePath(folder)));
    return IDOK;
  };
}

class FolderChoosersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The captions come from the language library, so nothing below makes sense without it.
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    folder_ = FreshFolder("choosers");
  }
  fs::path folder_;
};

TEST_F(FolderChoosersTest, ChosenFolderAndCaptionAndStartFolder) {
  fs::create_directories(folder_ / "start");
  fs::create_directories(folder_ / "target");
  CString caption;
  std::u16string startSelection;
  BrowserUser user({[&](HWND browser) -> INT_PTR {
    TCHAR text[256] = {};
    // The window exists only during the showing, so caption and selection are copied out here and
    // compared afterwards.
    GetWindowText(browser, text, 256);
    caption = text;
    startSelection = win32::BrowseSelection(browser);
    return Choose(folder_ / "target")(browser);
  }});
  // The start folder is given with a trailing backslash, yet the browser must select it without
  // one.
  const CString chosen = BrowseForFolder(nullptr, SuitePath(folder_ / "start") + _T("\\"), 586);
  EXPECT_EQ(chosen, SuitePath(folder_ / "target"));
  EXPECT_EQ(caption, LoadLangString(586));
  EXPECT_EQ(CString(std::u16string_view(startSelection)), SuitePath(folder_ / "start"));
  EXPECT_EQ(fs::current_path(), AppFolder());
}

TEST_F(FolderChoosersTest, CancelGivesNothingAndAVirtualItemShowsTheBrowserAgain) {
  {
    // The inner scope ends this user before the next one takes over the responder.
    BrowserUser user({[](HWND) -> INT_PTR { return IDCANCEL; }});
    EXPECT_EQ(BrowseForImportFolder(nullptr, SuitePath(folder_), 587), CString());
    EXPECT_EQ(fs::current_path(), AppFolder());
  }
  BrowserUser user({[](HWND browser) -> INT_PTR {
                      // A virtual item has no folder path to return, so OK on it can't end the
                      // choice. The second showing picks a real folder, which makes two.
                      EXPECT_TRUE(win32::BrowseSelectVirtualItem(browser, u"Network"));
                      return IDOK;
                    },
                    Choose(folder_)});
  EXPECT_EQ(BrowseForFolder(nullptr, SuitePath(folder_), 175), SuitePath(folder_));
  EXPECT_EQ(user.shown, 2);
}

TEST_F(FolderChoosersTest, CheckedChooserConfirmsOnlyAFolderWithAClientFile) {
  fs::create_directories(folder_ / "empty");
  fs::create_directories(folder_ / "export");
  WriteFile(folder_ / "export" / "Clients.dat", "x");
  // Both flags start at the opposite of what is expected, so an action that never ran would fail
  // the test.
  bool okForEmpty = true;
  bool okForExport = false;
  BrowserUser user({[&](HWND browser) -> INT_PTR {
    EXPECT_TRUE(win32::BrowseSelectFolder(browser, SuitePath(folder_ / "empty")));
    // Read after each selection within one showing: the button has to follow the selection, off
    // for the empty folder and on once Clients.dat is there.
    okForEmpty = win32::BrowseIsOkEnabled(browser);
    EXPECT_TRUE(win32::BrowseSelectFolder(browser, SuitePath(folder_ / "export")));
    okForExport = win32::BrowseIsOkEnabled(browser);
    return IDOK;
  }});
  EXPECT_EQ(BrowseForFolderChecked(nullptr, SuitePath(folder_), 587), SuitePath(folder_ / "export"));
  EXPECT_FALSE(okForEmpty);
  EXPECT_TRUE(okForExport);
}

}  // namespace

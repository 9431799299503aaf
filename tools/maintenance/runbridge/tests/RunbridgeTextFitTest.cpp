// Runbridge's window shows no text of its own while its list runs: opened
// over a list that names no program, it stays open for its completion
// message with nothing inside it to cut. That message, once the list has
// run, says in its caption and its text that the work is done.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "../CRunbridgeDlg.h"
#include "DialogTextFit.h"
#include "TempDir.h"
#include "datafiles/LanguageTexts.h"
#include "win32/DialogState.h"
#include "win32/Responder.h"

namespace {

// The program folder is the folder the program starts in, and stays the
// same for the whole test program: one folder, with the language library
// and a list that names no program, serves every test.
class RunbridgeTextFit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    std::filesystem::create_symlink(std::filesystem::path(AURELON_PROGRAM_DIR) / "libupgrade_lang.so",
                                    folder_->path() / "libupgrade_lang.so");
    std::ofstream(folder_->path() / "ModifyFiles.dat") << "Notes.txt";
    ASSERT_EQ(::chdir(folder_->path().c_str()), 0);
    CRunbridgeDlg::RegisterTemplate();
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static std::unique_ptr<TempDir> folder_;
};

std::unique_ptr<TempDir> RunbridgeTextFit::folder_;

TEST_F(RunbridgeTextFit, TheWindowHasNoTextToCut) {
  CRunbridgeDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CRunbridgeDlg::IDD));
  const bool ended = win32::DialogStateOf(dialog.m_hWnd)->ended;
  const std::string clipped = textfit::ClippedTexts(dialog.m_hWnd, "Runbridge");
  dialog.DestroyWindow();
  EXPECT_FALSE(ended) << "the window ended as it opened";
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

TEST_F(RunbridgeTextFit, TheLastWordSaysTheWorkIsDone) {
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  win32::ScriptedResponder responder;
  responder.OnDialog(CRunbridgeDlg::IDD, [](HWND) { return win32::ModalAnswer(); }).OnMessageBox(u"", IDOK);
  CRunbridgeDlg dialog{CString()};
  EXPECT_EQ(dialog.DoModal(), 0);
  const auto asked = responder.Requests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].caption, u"Data File Upgrade");
  EXPECT_EQ(asked[1].text, u"The data files of this installation have been brought up to date.");
}

}  // namespace

// Runbridge's window shows no text of its own while its list runs: opened
// over a list that names no program, it stays open for its completion
// message with nothing inside it to cut.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "../CRunbridgeDlg.h"
#include "DialogTextFit.h"
#include "TempDir.h"
#include "win32/DialogState.h"

namespace {

TEST(RunbridgeTextFit, TheWindowHasNoTextToCut) {
  // The program folder is the folder the program starts in.
  TempDir folder;
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  std::ofstream(folder.path() / "ModifyFiles.dat") << "Notes.txt";
  CRunbridgeDlg::RegisterTemplate();
  CRunbridgeDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CRunbridgeDlg::IDD));
  const bool ended = win32::DialogStateOf(dialog.m_hWnd)->ended;
  const std::string clipped = textfit::ClippedTexts(dialog.m_hWnd, "Runbridge");
  dialog.DestroyWindow();
  EXPECT_FALSE(ended) << "the window ended as it opened";
  EXPECT_EQ(clipped, "") << "texts that do not fit their controls";
}

}  // namespace

// The MFC common dialogs driven by a scripted responder: the file chosen,
// the files of a multiple choice, the colour and the font.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "TempDir.h"
#include "mfc/AfxDlgs.h"
#include "mfc/AfxWin.h"

namespace {

using win32::ScriptedResponder;

TEST(CommonDialogs, AFileDialogTakesMfcFiltersAndSplitsTheChosenPath) {
  TempDir dir;
  // The files must exist because the open dialog below is created with OFN_FILEMUSTEXIST.
  std::ofstream(dir.path() / "a.csv") << "1";
  std::ofstream(dir.path() / "b.csv") << "1";
  const std::u16string folder = win32::WindowsPath(dir.path().string());
  ScriptedResponder responder;
  // The answer is set up before DoModal, which does not return until the dialog is closed.
  responder.OnFileDialog(win32::kSaveDialogName, u"session");

  // The filter is a list of label and pattern pairs split by bars and ended by two. The default
  // extension turns the typed session into session.csv.
  CFileDialog save(FALSE, u"csv", nullptr, OFN_OVERWRITEPROMPT, u"CSV files (*.csv)|*.csv|All files (*.*)|*.*||");
  // The structure keeps a bare pointer, so folder has to outlive both dialogs.
  save.m_ofn.lpstrInitialDir = folder.c_str();
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(std::u16string(save.GetPathName()), folder + u"\\session.csv");
  EXPECT_EQ(save.GetFileName(), CString(u"session.csv"));
  EXPECT_EQ(save.GetFileExt(), CString(u"csv"));
  EXPECT_EQ(save.GetFileTitle(), CString(u"session"));
  EXPECT_EQ(std::u16string(save.GetFolderPath()), folder);

  // Several names are typed in quotes with blanks between them.
  responder.OnFileDialog(win32::kOpenDialogName, u"\"a.csv\" \"b.csv\"");
  CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  open.m_ofn.lpstrInitialDir = folder.c_str();
  ASSERT_EQ(open.DoModal(), IDOK);
  std::vector<std::u16string> chosen;
  for (POSITION pos = open.GetStartPosition(); pos;) chosen.emplace_back(open.GetNextPathName(pos));
  EXPECT_EQ(chosen, (std::vector<std::u16string>{folder + u"\\a.csv", folder + u"\\b.csv"}));
  EXPECT_EQ(std::u16string(open.GetFolderPath()), folder);
}

TEST(CommonDialogs, ColourAndFontDialogsReturnWhatWasChosen) {
  ScriptedResponder responder;
  responder.OnColorDialog(RGB(255, 128, 0));
  CColorDialog colour(RGB(0, 0, 255));
  ASSERT_EQ(colour.DoModal(), IDOK);
  EXPECT_EQ(colour.GetColor(), RGB(255, 128, 0));

  LOGFONT initial{};
  // At 96 dots per inch, 16 pixels are 16 * 72 / 96 = 12 points, the size the dialog must show
  // first.
  initial.lfHeight = -16;  // 12 points on the screen
  // Five letters and the terminator.
  std::copy_n(u"Arial", 6, initial.lfFaceName);
  std::vector<std::u16string> seen;
  // The size field cmb3 is read before it is overwritten, so seen holds what the dialog derived
  // from initial.
  responder.OnCommonDialog(win32::kFontDialogName, [&](HWND dialog) {
    char16_t text[32] = {};
    GetDlgItemText(dialog, cmb3, text, 32);
    seen.emplace_back(text);
    SetDlgItemText(dialog, cmb1, u"Courier New");
    SetDlgItemText(dialog, cmb2, u"Bold Italic");
    SetDlgItemText(dialog, cmb3, u"10.5");
    return win32::ModalAnswer(IDOK);
  });
  CFontDialog font(&initial);
  ASSERT_EQ(font.DoModal(), IDOK);
  EXPECT_EQ(seen, std::vector<std::u16string>{u"12"});
  EXPECT_EQ(font.GetFaceName(), CString(u"Courier New"));
  // GetSize counts in tenths of a point.
  EXPECT_EQ(font.GetSize(), 105);
  EXPECT_TRUE(font.IsBold());
  EXPECT_TRUE(font.IsItalic());
  LOGFONT chosen{};
  font.GetCurrentFont(&chosen);
  // 10.5 points are 10.5 * 96 / 72 = 14 pixels; the minus sign marks a character height, not a
  // cell height.
  EXPECT_EQ(chosen.lfHeight, -14);
}

}  // namespace

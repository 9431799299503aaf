// The file and colour dialogs answered by a scripted responder: the names
// typed, the checks a user meets before the dialog closes, and what comes
// back in the caller's structure.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <vector>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "UserTestSupport.h"
#include "win32/ShellBrowse.h"

namespace {

using win32::ModalKind;
using win32::ScriptedResponder;

// Gives each test a fresh folder holding data.csv and out.txt, and a structure ready for either
// file dialog. The structure keeps raw pointers into folder, file and title, so those members must
// stay in place while it is used.
class UserCommonDialog : public ::testing::Test {
 protected:
  UserCommonDialog() {
    std::ofstream(dir.path() / "data.csv") << "1";
    std::ofstream(dir.path() / "out.txt") << "1";
    folder = win32::WindowsPath(dir.path().string());
    ofn.lStructSize = sizeof ofn;
    // The filter is a list of name and pattern pairs, each string ended by a null and the list by
    // an empty string. The literal's own closing null supplies that last one.
    ofn.lpstrFilter = u"CSV files\0*.csv\0All files\0*.*\0";
    // Filters are counted from 1, so 2 selects "All files".
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 512;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = 64;
    ofn.lpstrInitialDir = folder.c_str();
  }

  std::vector<ModalKind> Kinds(const ScriptedResponder& responder) const {
    std::vector<ModalKind> kinds;
    for (const auto& request : responder.Requests()) kinds.push_back(request.kind);
    return kinds;
  }

  TempDir dir;
  std::u16string folder;
  char16_t file[512] = {};
  char16_t title[64] = {};
  OPENFILENAME ofn{};
};

TEST_F(UserCommonDialog, OpenKeepsAskingUntilTheFileExistsAndFillsTheStructure) {
  ScriptedResponder responder;
  // The trailing 1 lets this answer serve once. The dialog that comes back after the message box
  // then gets the next one, "data".
  responder.OnFileDialog(win32::kOpenDialogName, u"missing.csv", 1)
      .OnMessageBox(u"File not found", IDOK)
      .OnFileDialog(win32::kOpenDialogName, u"data");
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  ofn.lpstrDefExt = u"csv";
  HWND owner = usertest::CreateTestWindow();
  ofn.hwndOwner = owner;
  ASSERT_TRUE(GetOpenFileName(&ofn));
  const std::u16string path(file);
  // "data" has no extension, so lpstrDefExt completes it to data.csv, which exists.
  EXPECT_EQ(path, folder + u"\\data.csv");
  // Both offsets count characters from the start of the path, so substr yields the name and the
  // extension directly.
  EXPECT_EQ(path.substr(ofn.nFileOffset), u"data.csv");
  EXPECT_EQ(path.substr(ofn.nFileExtension), u"csv");
  EXPECT_EQ(std::u16string(title), u"data.csv");
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_FALSE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
  EXPECT_EQ(Kinds(responder), (std::vector<ModalKind>{ModalKind::CommonDialog, ModalKind::MessageBox,
                                                      ModalKind::CommonDialog}));
  // The owner is usable again once the dialog has closed.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(UserCommonDialog, SaveAsksBeforeReplacingAndReportsASmallBuffer) {
  ScriptedResponder responder;
  responder.OnFileDialog(win32::kSaveDialogName, u"out.txt", 1)
      .OnMessageBox(u"already exists", IDNO)
      .OnFileDialog(win32::kSaveDialogName, u"new.txt");
  ofn.Flags = OFN_OVERWRITEPROMPT;
  ofn.lpstrDefExt = u"csv";
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_EQ(std::u16string(file), folder + u"\\new.txt");
  // The typed name ends in txt while the default extension is csv, and the flag reports that
  // difference.
  EXPECT_TRUE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
  // Answering No to the question returns to the dialog instead of ending the call: dialog,
  // question, dialog.
  EXPECT_EQ(responder.Requests().size(), 3u);

  // The chosen path does not fit: the caller learns how much room it needs.
  ofn.nMaxFile = 5;
  // The last scripted answer has no limit, so new.txt is chosen again, this time with room for
  // five characters.
  ASSERT_FALSE(GetSaveFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // The first character of the buffer carries the size needed: the folder, the eight characters of
  // "\new.txt" and the closing null.
  EXPECT_EQ(static_cast<size_t>(file[0]), folder.size() + std::u16string(u"\\new.txt").size() + 1);
}

// A dialog the program gives no title is named, and asks its questions, in
// the language of the user interface, as a Windows of that language does;
// a language without words of its own speaks English.
TEST_F(UserCommonDialog, ItsOwnWordsAreInTheLanguageOfTheUserInterface) {
  struct Case {
    const char* locale;
    std::u16string title;
    std::u16string question;  // about replacing out.txt
    std::u16string folderTitle;
  } cases[] = {
      {"es_ES.UTF-8", u"Guardar como", u"out.txt ya existe.\n¿Desea reemplazarlo?", u"Buscar carpeta"},
      {"de_DE.UTF-8", u"Speichern unter", u"out.txt ist bereits vorhanden.\nMöchten Sie sie ersetzen?",
       u"Ordner suchen"},
      {"en_US.UTF-8", u"Save As", u"out.txt already exists.\nDo you want to replace it?", u"Browse For Folder"},
      {"ja_JP.UTF-8", u"Save As", u"out.txt already exists.\nDo you want to replace it?", u"Browse For Folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ScopedEnvironment environment;
    environment.Set("AURELON_LOCALE", c.locale);
    std::u16string folderCaption;
    ScriptedResponder responder;
    // Saving over out.txt is declined, the dialog that returns is cancelled, and the folder
    // browser follows. That makes four requests, with the question at index 1.
    responder.OnFileDialog(win32::kSaveDialogName, u"out.txt", 1)
        .OnMessageBox(u"out.txt", IDNO, 1)
        .OnCommonDialog(win32::kSaveDialogName, IDCANCEL, 1)
        .OnCommonDialog(win32::kBrowseForFolderName, [&](HWND browser) -> win32::ModalAnswer {
          char16_t caption[64] = {};
          // The caption is read from the window itself while it is up.
          GetWindowText(browser, caption, 64);
          folderCaption = caption;
          return IDCANCEL;
        });
    ofn.Flags = OFN_OVERWRITEPROMPT;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    BROWSEINFO browse{};
    EXPECT_EQ(SHBrowseForFolder(&browse), nullptr);
    const auto& asked = responder.Requests();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].text, c.title);
    EXPECT_EQ(asked[1].caption, c.title);
    // The question opens with the full path, so the folder goes in front of the expected words,
    // which begin with the file name.
    EXPECT_EQ(asked[1].text, folder + u"\\" + c.question);
    EXPECT_EQ(folderCaption, c.folderTitle);
  }
}

TEST_F(UserCommonDialog, SeveralFilesComeAsTheFolderAndEachName) {
  ScriptedResponder responder;
  responder.OnFileDialog(win32::kOpenDialogName, u"\"data.csv\" \"out.txt\"");
  ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST;
  ASSERT_TRUE(GetOpenFileName(&ofn));
  // The folder and the names are each ended by a null, and one more null ends the list.
  const std::u16string expected = folder + u'\0' + u"data.csv" + u'\0' + u"out.txt" + u'\0' + u'\0';
  // The length is passed because the buffer has nulls inside it; without it the string would stop
  // after the folder.
  EXPECT_EQ(std::u16string(file, expected.size()), expected);
  // The offset points at the first name, just past the folder and its null.
  EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
}

TEST_F(UserCommonDialog, CancelAndAMissingResponder) {
  {
    ScriptedResponder responder;
    responder.OnCommonDialog(win32::kOpenDialogName, IDCANCEL);
    EXPECT_FALSE(GetOpenFileName(&ofn));
    // A zero here tells a cancelled dialog from a failed one, as both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
  // The responder went out of scope with the block above, so nobody is there to answer.
  EXPECT_THROW(GetOpenFileName(&ofn), std::logic_error);
  ofn.lStructSize = 8;
  // The size is checked before an answer is sought: with no responder this returns FALSE instead
  // of throwing.
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

TEST(UserColorDialog, TheChosenColourComesBackAndCancelKeepsTheOld) {
  ScriptedResponder responder;
  HWND owner = usertest::CreateTestWindow();
  std::vector<BOOL> ownerEnabled;
  // Answers the first run and cancels it; the second run falls to OnColorDialog below.
  responder.OnCommonDialog(
      win32::kColorDialogName,
      [&](HWND dialog) {
        ownerEnabled.push_back(IsWindowEnabled(owner));
        // It starts from the caller's colour.
        EXPECT_EQ(GetDlgItemInt(dialog, COLOR_GREEN, nullptr, FALSE), 128u);
        return win32::ModalAnswer(IDCANCEL);
      },
      1);
  responder.OnColorDialog(RGB(10, 200, 30));
  COLORREF custom[16] = {};
  // CC_RGBINIT makes the dialog start from rgbResult, whose green part is the 128 checked in the
  // responder.
  CHOOSECOLOR cc{sizeof cc, owner, nullptr, RGB(1, 128, 3), custom, CC_RGBINIT | CC_FULLOPEN, 0, nullptr, nullptr};
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(1, 128, 3));
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(10, 200, 30));
  // One entry, because the recording answer served one run; in it the owner was disabled.
  EXPECT_EQ(ownerEnabled, std::vector<BOOL>{FALSE});
  DestroyWindow(owner);
}

}  // namespace

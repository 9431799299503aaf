// The video entry dialog driven headless: its checks before saving, the
// entry it gives back, descriptions over two lines and the file browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DialogDriving.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "TestLanguage.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CEditVideo.h"
#include "win32/Ctl.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

using namespace testsupport;

class EditVideoTest : public ::testing::Test {
 protected:
  // The expected boxes are compared with Text(), so the language texts must be loaded before the
  // first test of the suite runs.
  static void SetUpTestSuite() { LoadTestLanguage(); }

  // Runs the dialog, lets drive fill it and press Save (or do what it
  // likes), answers every message box, and gives back the dialog's answer;
  // the boxes shown are in `boxes`.
  INT_PTR Run(CEditVideo& dialog, const std::function<void(HWND)>& drive) {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(CEditVideo::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      drive(hwnd);
      // A refused save leaves the modal loop running, and so does a drive that never presses Save.
      // Pressing Cancel here lets DoModal return, so such runs answer IDCANCEL, while an accepted
      // save has already ended the loop and keeps its own answer.
      if (dialog.ContinueModal()) ClickButton(hwnd, CEditVideo::kCancel);
      return std::nullopt;
    });
    const INT_PTR answer = dialog.DoModal();
    boxes.clear();
    // The responder logs the dialog as well as the boxes, so only message boxes are kept, in the
    // order they were shown.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
    return answer;
  }

  static void Fill(HWND hwnd, bool link, const char16_t* path, const char16_t* name) {
    // The kind is chosen before the fields are filled because it decides which controls are
    // enabled: for a link Browse is off and the name can be typed.
    Click(hwnd, link ? CEditVideo::kLinkChoice : CEditVideo::kFileChoice);
    SetItem(hwnd, CEditVideo::kPath, path);
    SetItem(hwnd, CEditVideo::kName, name);
  }

  std::vector<std::u16string> boxes;
};

TEST_F(EditVideoTest, SaveRefusesWhatCannotBePlayed) {
  // Each row breaks one rule and names the single box it must raise. For notes.TXT that is text
  // 2666, a line break, text 2681 and then the file name without its folder, in the letter case it
  // was given.
  const struct {
    bool link;
    const char16_t* path;
    const char16_t* name;
    std::u16string box;
  } cases[] = {
      {true, u"https://www.youtube.com/watch?v=abc", u"", Text(2663)},
      {false, u"C:\\", u"clip", Text(2664)},
      {true, u"https://youtu.be/abc", u"clip", Text(50005)},
      {false, u"C:\\Videos\\notes.TXT", u"notes", Text(2666) + u"\n" + Text(2681) + u"notes.TXT"},
      {false, u"C:\\Videos\\noextension", u"clip", Text(2666) + u"\n" + Text(2681) + u"noextension"},
  };
  for (const auto& c : cases) {
    CEditVideo dialog(nullptr);
    const INT_PTR answer = Run(dialog, [&](HWND hwnd) {
      Fill(hwnd, c.link, c.path, c.name);
      ClickButton(hwnd, CEditVideo::kSave);
      // Checked inside the drive, before Run presses Cancel: a refusal must leave the dialog open
      // for the user to correct.
      EXPECT_TRUE(dialog.ContinueModal()) << win32::ToUtf8(c.path);
    });
    EXPECT_EQ(answer, IDCANCEL);
    // Comparing the whole list also catches a second box raised by the same press of Save.
    EXPECT_EQ(boxes, std::vector<std::u16string>{c.box}) << win32::ToUtf8(c.path);
  }
  // The rows above take both sides from Text(), so they would not notice a closing quote lost
  // while loading. This line checks it directly.
  EXPECT_EQ(Text(50005).back(), u'"');
}

TEST_F(EditVideoTest, SavedLinkKeepsTwoLineNotesAndShowsThemAgain) {
  CEditVideo dialog(nullptr);
  // Asserted because the entry read below means something only after an accepted save.
  ASSERT_EQ(Run(dialog,
                [&](HWND hwnd) {
                  Fill(hwnd, true, u"https://www.youtube.com/watch?v=abc&t=3", u"Waves");
                  SetItem(hwnd, CEditVideo::kDescription, u"first line\r\nsecond line");
                  SetItem(hwnd, CEditVideo::kCategory, u"Calm");
                  EXPECT_FALSE(Enabled(hwnd, CEditVideo::kBrowse));
                  EXPECT_TRUE(Enabled(hwnd, CEditVideo::kName));
                  EXPECT_EQ(SendDlgItemMessage(hwnd, CEditVideo::kName, EM_GETLIMITTEXT, 0, 0), 50);
                  EXPECT_TRUE(RenderWindowToPng(hwnd, std::filesystem::path(AURELON_RENDER_DIR) / "edit-video.png"));
                  ClickButton(hwnd, CEditVideo::kSave);
                }),
            IDOK);
  TMediaItem entry;
  dialog.GetEntry(entry);
  EXPECT_EQ(entry.type, kMediaWebVideo);
  // The line break is stored as the visible marks {CR}{LF}, which keeps the notes on one line. A
  // ".meta" file holds one key and value per line, so a real break would cut the value short.
  EXPECT_EQ(entry.notes, CString(u"first line{CR}{LF}second line"));
  EXPECT_EQ(entry.category, CString(u"Calm"));
  EXPECT_EQ(entry.name, CString(u"Waves"));

  // Editing shows the lines again; the kind can no longer change, and a
  // link's path stays editable.
  CEditVideo edit(nullptr);
  // The entry has to be handed over before the dialog runs, as the controls are checked as soon as
  // it opens. The drive never saves, so Run cancels and its answer is not needed.
  edit.SetEntry(entry);
  Run(edit, [&](HWND hwnd) {
    EXPECT_EQ(DialogItemText(hwnd, CEditVideo::kDescription), u"first line\r\nsecond line");
    EXPECT_FALSE(Enabled(hwnd, CEditVideo::kFileChoice));
    EXPECT_FALSE(Enabled(hwnd, CEditVideo::kLinkChoice));
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(hwnd, CEditVideo::kPath), GWL_STYLE) & ES_READONLY, 0);
  });
}

TEST_F(EditVideoTest, BrowsingTakesTheFileAndCutsItsTitleToFiftyCharacters) {
  TempDir folder;
  // Ten characters more than the name field takes, so the cut is visible.
  const std::string title(60, 'v');
  std::ofstream(folder.path() / (title + ".mp4")) << "x";
  CEditVideo dialog(nullptr);
  INT_PTR answer = 0;
  {
    // The responder is set up by hand because Run has no answer for a file dialog.
    win32::ScriptedResponder responder;
    responder.OnFileDialog(u"Open", folder.File(title + ".mp4"));
    responder.OnDialog(CEditVideo::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      EXPECT_TRUE(Enabled(hwnd, CEditVideo::kBrowse));
      // For a file, the starting kind, the name is not typed: Browse fills it from the title,
      // without the extension.
      EXPECT_FALSE(Enabled(hwnd, CEditVideo::kName));
      ClickButton(hwnd, CEditVideo::kBrowse);
      EXPECT_EQ(DialogItemText(hwnd, CEditVideo::kName), std::u16string(50, u'v'));
      ClickButton(hwnd, CEditVideo::kSave);
      return std::nullopt;
    });
    answer = dialog.DoModal();
  }
  ASSERT_EQ(answer, IDOK);
  TMediaItem entry;
  dialog.GetEntry(entry);
  EXPECT_EQ(entry.type, kMediaLocalFile);
  // Only the title is cut to 50 characters; the path keeps all 60 and the extension, or the file
  // would not be found.
  EXPECT_EQ(entry.path, CString(folder.File(title + ".mp4")));
}

}  // namespace

// The save screen, save template and screen attributes dialogs driven as a
// user drives them: what a typed name becomes or why it is refused, the
// overwrite question, and that listing a folder writes none of its files.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "BmpFile.h"
#include "DialogDriving.h"
#include "designer/CSaveScreen.h"
#include "designer/CScreenBackground.h"
#include "designer/CSaveTemplate.h"
#include "designer/CScreenAttributes.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// What one run of a save dialog left behind. A message does not by itself mean a refusal, since an
// accepted name can also bring one up, so stayedOpen and result have to be read with it.
struct Outcome {
  INT_PTR result = 0;
  std::u16string fileName;
  std::u16string message;  // the first message box shown, if any
  bool stayedOpen = false;
};

// What Choose saw and got back. The list and the shown layout are read while the dialog is open,
// before the test acts on it; kind, layout and picture are read from its members after it has
// closed.
struct BackgroundChoice {
  INT_PTR result;
  int kind;
  int layout;
  std::u16string picture;
  std::vector<std::u16string> listed;
  int shownLayout;
  bool stayedOpen;
  // Counts the message boxes alone, without the dialog itself.
  size_t messages;
};

// Fixture that drives each dialog from inside its own DoModal: a scripted handler gets the window,
// works the controls and presses OK. The dialog object must therefore outlive the handler, which
// refers to it and to the locals by reference.
class DesignerScreenDialogs : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }

  // Types the name and presses OK; a dialog that stays open is cancelled.
  template <class Dialog>
  Outcome Type(Dialog& dialog, const std::u16string& typed, INT_PTR overwriteAnswer = IDYES) {
    Outcome outcome;
    win32::ScriptedResponder responder;
    responder.OnDialog(Dialog::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      ::SetDlgItemText(hwnd, Dialog::kFileNameId, typed.c_str());
      testsupport::Click(hwnd, IDOK);
      // Right after OK, ContinueModal tells whether the dialog accepted the input. This has to be
      // read before the Cancel below, which ends the dialog as well.
      outcome.stayedOpen = dialog.ContinueModal() != FALSE;
      if (outcome.stayedOpen) testsupport::Click(hwnd, IDCANCEL);
      // The handler gives no answer of its own; the result comes from the button that ended the
      // dialog.
      return std::nullopt;
    });
    // The overwrite question gets the caller's answer, so one helper serves both the Yes and the
    // No case.
    responder.OnMessageBox(u"already exists", overwriteAnswer);
    responder.OnMessageBox(u"", IDOK);
    outcome.result = dialog.DoModal();
    outcome.fileName = dialog.m_fileName.GetString();
    // The requests include the dialog itself, hence the test on the kind. Once message holds a
    // text, later boxes do not replace it.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox && outcome.message.empty()) outcome.message = request.text;
    return outcome;
  }

  // Two bitmaps and two files of other types. ASSERT_TRUE may be used here because the function
  // returns void; a failure leaves this function only, and the calling test runs on.
  void AddPictures() {
    const fs::path pictures = root.Root() / "Pictures";
    fs::create_directories(pictures);
    for (const char* name : {"Sky.bmp", "Sea.bmp"})
      ASSERT_TRUE(testbmp::WriteBmp((pictures / name).string(), 8, 8, {}, [](int, int) { return 0x3060C0u; }));
    WriteBytes(pictures / "Sea.jpg", "not offered");
    WriteBytes(pictures / "notes.txt", "not offered");
  }
  // Opens the dialog on the values, lets `act` work on it, presses OK and
  // cancels a dialog that stays open.
  BackgroundChoice Choose(int kind, int layout, const char16_t* picture, const std::function<void(HWND)>& act) {
    CScreenBackground dialog;
    dialog.m_kind = kind;
    dialog.m_layout = layout;
    dialog.m_pictureName = picture;
    dialog.m_screenColor = RGB(20, 40, 60);
    // The braces matter: the struct has no default values, so this is what sets its numbers and
    // stayedOpen to zero.
    BackgroundChoice choice{};
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Select a picture.", IDOK);
    responder.OnDialog(CScreenBackground::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      const HWND list = ::GetDlgItem(hwnd, CScreenBackground::kPictureListId);
      for (int i = 0; i < ::SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        // LB_GETTEXT takes no buffer length, so picture names used in these tests have to stay
        // under 64 characters.
        char16_t text[64] = {};
        ::SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        choice.listed.emplace_back(text);
      }
      // Read before act runs, so this is the layout the dialog made of the stored value and not
      // one the test selected.
      choice.shownLayout = int(::SendDlgItemMessage(hwnd, CScreenBackground::kLayoutComboId, CB_GETCURSEL, 0, 0));
      act(hwnd);
      testsupport::Click(hwnd, IDOK);
      choice.stayedOpen = dialog.ContinueModal() != FALSE;
      if (choice.stayedOpen) testsupport::Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    choice.result = dialog.DoModal();
    choice.kind = dialog.m_kind;
    choice.layout = dialog.m_layout;
    choice.picture = dialog.m_pictureName.GetString();
    // The dialog is itself one of the requests. A run with a single refusal has two requests and
    // so gives 1.
    choice.messages = responder.Requests().size() - 1;
    return choice;
  }

  // gtest builds a new fixture object for each test, so each test has its own DataRoot, which
  // exists before SetUp runs.
  DataRoot root;
};

// The name is cut at its first dot, trimmed and given .scr: "Relax.new.SCR" becomes Relax.scr,
// with a notice. Trimming alone, as in "Relax ", brings none. The length counts the extension: 252
// letters and 4 more make 256 and are refused, while 251 make exactly 255. Several rows end as
// Relax.scr without an overwrite question, so the dialog must hand back the name without creating
// the file.
TEST_F(DesignerScreenDialogs, ScreenNamesGetTheirExtensionOrAreRefused) {
  struct Case {
    std::u16string typed;
    const char16_t* saved;    // empty: refused
    const char16_t* message;  // empty: none
  } cases[] = {
      {u"Relax.new.SCR", u"Relax.scr", u"The file will be saved as: Relax.scr."},
      {u"Relax.scr", u"Relax.scr", u""},
      {u"Relax ", u"Relax.scr", u""},
      {u"  Relax  .txt", u"Relax.scr", u"The file will be saved as: Relax.scr."},
      {u".scr", u"", u"Enter a file name."},
      {u"", u"", u"Enter a file name."},
      {u"Re%lax", u"", u"A file name cannot contain"},
      {u"Deep/Relax", u"", u"A file name cannot contain"},
      {u"Deep\\Relax", u"", u"A file name cannot contain"},
      {u"Re:lax", u"", u"A file name cannot contain"},
      {std::u16string(252, u'a'), u"", u"Maximum permitted file name length with extension is 255 characters."},
      {std::u16string(251, u'a'), u"", u""},
  };
  root.AddScreen("Calm.scr");
  HeldRun run(CString(u"Calm.scr Home Set.chs 16"));
  // The dialogs below take this canvas, so the test stops here if the run has none.
  ASSERT_NE(run.Canvas(), nullptr);
  for (const Case& c : cases) {
    // A new dialog for each row, so that no name is carried over from the row before.
    CSaveScreen dialog(u"Home Set.chs", false, run.Canvas());
    const Outcome outcome = Type(dialog, c.typed);
    const std::string what = win32::ToUtf8(c.typed);
    // A row counts as accepted if it names a saved file or expects no message. The second part is
    // for the 251 letters, whose saved name is not spelled out.
    const bool accepted = c.saved[0] != 0 || (c.message[0] == 0);
    EXPECT_EQ(outcome.result, accepted ? IDOK : IDCANCEL) << what;
    EXPECT_EQ(outcome.stayedOpen, !accepted) << what;
    if (c.saved[0]) EXPECT_EQ(outcome.fileName, c.saved) << what;
    // A refused name must not stay in m_fileName once the dialog is cancelled.
    if (!accepted) EXPECT_EQ(outcome.fileName, u"") << what << ": cancelled";
    if (c.message[0] == 0)
      EXPECT_EQ(outcome.message, u"") << what;
    else
      EXPECT_NE(outcome.message.find(c.message), std::u16string::npos) << what << ": " << win32::ToUtf8(outcome.message);
  }
}

TEST_F(DesignerScreenDialogs, TemplateNamesKeepToFiftyCharactersAndRefuseFolderCharacters) {
  struct Case {
    std::u16string typed;
    bool accepted;
    const char16_t* message;
  } cases[] = {
      {std::u16string(46, u't'), true, u""},
      {std::u16string(47, u't'), false, u"Maximum permitted file name length with extension is 50 characters."},
      {u"Slow.breath.tlt", true, u"The file will be saved as: Slow.tlt."},
      {u"Slow/Fast", false, u"A file name cannot contain"},
      {u"Slow\\Fast", false, u"A file name cannot contain"},
      {u".tlt", false, u"Enter a file name."},
  };
  for (const Case& c : cases) {
    CSaveTemplate dialog;
    dialog.m_caption = u"Save Template As";
    const Outcome outcome = Type(dialog, c.typed);
    const std::string what = win32::ToUtf8(c.typed);
    EXPECT_EQ(outcome.result, c.accepted ? IDOK : IDCANCEL) << what;
    // Only the last four characters are compared, which suits both the long name and the shortened
    // one.
    if (c.accepted) EXPECT_EQ(outcome.fileName.substr(outcome.fileName.size() - 4), u".tlt") << what;
    if (c.message[0] == 0)
      EXPECT_EQ(outcome.message, u"") << what;
    else
      EXPECT_NE(outcome.message.find(c.message), std::u16string::npos) << what << ": " << win32::ToUtf8(outcome.message);
  }
}

// CALM is typed while the folder holds Calm.scr, so the existing file has to be found regardless
// of case. The question shows the name as typed, with the extension added.
TEST_F(DesignerScreenDialogs, AnOverwriteAnsweredNoKeepsTheDialogOpen) {
  root.AddScreen("Calm.scr");
  HeldRun run(CString(u"Calm.scr Home Set.chs 16"));
  ASSERT_NE(run.Canvas(), nullptr);
  for (const INT_PTR answer : {IDNO, IDYES}) {
    CSaveScreen dialog(u"Home Set.chs", false, run.Canvas());
    const Outcome outcome = Type(dialog, u"CALM", answer);
    EXPECT_NE(outcome.message.find(u"A file with the name CALM.scr already exists."), std::u16string::npos);
    // After No the dialog is still open and Type cancels it, which is why that answer ends in
    // IDCANCEL.
    EXPECT_EQ(outcome.stayedOpen, answer == IDNO);
    EXPECT_EQ(outcome.result, answer == IDNO ? IDCANCEL : IDOK);
  }
}

TEST_F(DesignerScreenDialogs, OpeningSaveAsListsTheFolderAndItsCategoriesWithoutWritingAFile) {
  root.AddScreen("Calm.scr", {0, 0, 800, 600}, u"Calm");
  TScreenFileInfo info;
  info.Category = u"Breathing";
  DataRoot::CopyTemplate("Screens.emp", root.ScreensFolder() / "Deep.scr");
  // Bare.scr is copied and then left without a trailer, so a reader that adds the missing block
  // would change its bytes.
  ASSERT_TRUE(WriteDesignerScreenTrailer(info, SuitePath(root.ScreensFolder() / "Deep.scr"), true));
  // No block at all: only the designer's reading would add one.
  DataRoot::CopyTemplate("Screens.emp", root.ScreensFolder() / "Bare.scr");
  // The contents are taken once all three files are in place and before the run starts, so the
  // comparison at the end covers the opening of Calm.scr as well as the dialog.
  std::map<fs::path, std::string> before;
  for (const auto& entry : fs::directory_iterator(root.ScreensFolder())) before[entry.path()] = ReadBytes(entry.path());
  HeldRun run(CString(u"Calm.scr Home Set.chs 16"));
  ASSERT_NE(run.Canvas(), nullptr);
  std::vector<std::u16string> files, categories;
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Cannot open file ", IDOK);
  responder.OnDialog(CSaveScreen::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    for (int i = 0; i < ::SendDlgItemMessage(hwnd, CSaveScreen::kFileListId, LB_GETCOUNT, 0, 0); ++i) {
      char16_t text[256] = {};
      ::SendDlgItemMessage(hwnd, CSaveScreen::kFileListId, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      files.emplace_back(text);
    }
    for (int i = 0; i < ::SendDlgItemMessage(hwnd, CSaveScreen::kCategoryComboId, CB_GETCOUNT, 0, 0); ++i) {
      // CB_GETLBTEXT takes no buffer length either, so the categories of the test data have to fit
      // into 255 characters and the terminator.
      char16_t text[256] = {};
      ::SendDlgItemMessage(hwnd, CSaveScreen::kCategoryComboId, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      categories.emplace_back(text);
    }
    char16_t name[256] = {};
    ::GetDlgItemText(hwnd, CSaveScreen::kFileNameId, name, 256);
    EXPECT_EQ(std::u16string(name), u"Calm.scr") << "a saved screen offers its own name";
    testsupport::Click(hwnd, IDCANCEL);
    return std::nullopt;
  });
  CSaveScreen dialog(u"Home Set.chs", false, run.Canvas());
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The files were created as Calm, Deep, Bare; the dialog is expected to list them by name.
  EXPECT_EQ(files, (std::vector<std::u16string>{u"Bare.scr", u"Calm.scr", u"Deep.scr"}));
  // The category given to Deep.scr appears once, and files without one add no empty entry.
  EXPECT_EQ(categories, (std::vector<std::u16string>{u"Breathing"}));
  for (const auto& [path, bytes] : before) EXPECT_EQ(ReadBytes(path), bytes) << path;
  // The name field showed Calm.scr, but a cancelled dialog must not pass that offer on as a
  // choice.
  EXPECT_TRUE(dialog.m_fileName.IsEmpty());
}

// Fractions are cut off, not rounded: 12.9 is stored as 12 and the width 1000.7 as 1000. The sign
// has to be tested before the cut, because -0.5 would otherwise become 0 and pass.
TEST_F(DesignerScreenDialogs, TheScreenTopMayNotBeNegativeAndValuesAreTruncated) {
  struct Case {
    const char16_t* top;
    bool accepted;
    int storedTop;
  } cases[] = {{u"0", true, 0}, {u"-1", false, 0}, {u"12.9", true, 12}, {u"-0.5", false, 0}};
  for (const Case& c : cases) {
    CScreenAttributes dialog;
    dialog.m_left = 10;
    dialog.m_top = 20;
    dialog.m_width = 800;
    dialog.m_height = 600;
    win32::ScriptedResponder responder;
    bool stayed = false;
    responder.OnMessageBox(u"Enter a positive value for screen Top.", IDOK);
    responder.OnDialog(CScreenAttributes::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      ::SetDlgItemText(hwnd, CScreenAttributes::kEditIds[1], c.top);
      ::SetDlgItemText(hwnd, CScreenAttributes::kEditIds[2], u"1000.7");
      testsupport::Click(hwnd, IDOK);
      stayed = dialog.ContinueModal() != FALSE;
      if (stayed) testsupport::Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL) << win32::ToUtf8(c.top);
    EXPECT_EQ(stayed, !c.accepted);
    // An accepted top leaves the dialog as the only request; a refused one adds the message box.
    EXPECT_EQ(responder.Requests().size(), c.accepted ? 1u : 2u);
    if (!c.accepted) continue;
    // Left and height were not edited, so they must come back as they were set, next to the two
    // changed values.
    EXPECT_EQ(dialog.m_left, 10);
    EXPECT_EQ(dialog.m_top, c.storedTop);
    EXPECT_EQ(dialog.m_width, 1000);
    EXPECT_EQ(dialog.m_height, 600);
  }
}


// Sea.jpg shares its stem with a bitmap, so a filter that ignored the extension would show up in
// the list. Sea comes before Sky although it was written second. The stored picture and layout
// must survive an OK without any change.
TEST_F(DesignerScreenDialogs, OnlyBitmapsOfThePicturesFolderAreOffered) {
  AddPictures();
  const BackgroundChoice choice = Choose(CScreenBackground::kPicture, 1, u"Sky.bmp", [](HWND) {});
  EXPECT_EQ(choice.listed, (std::vector<std::u16string>{u"Sea.bmp", u"Sky.bmp"}));
  EXPECT_EQ(choice.result, IDOK);
  EXPECT_EQ(choice.picture, u"Sky.bmp");
  EXPECT_EQ(choice.layout, 1);
}

// The two bad values are treated differently. Layout 7 is replaced by 0 without a word and OK
// passes. A missing picture is not replaced: OK asks for one and the dialog stays open until
// Choose cancels it.
TEST_F(DesignerScreenDialogs, StoredBackgroundValuesTheFolderDoesNotHaveFallBack) {
  AddPictures();
  struct Case {
    const char* what;
    int layout;
    const char16_t* picture;
    bool accepted;
    int shownLayout;
    int returnedLayout;
  } cases[] = {
      {"a layout outside 0 to 3", 7, u"Sky.bmp", true, 0, 0},
      {"a picture no longer there", 2, u"Gone.bmp", false, 2, 2},
  };
  for (const Case& c : cases) {
    const BackgroundChoice choice = Choose(CScreenBackground::kPicture, c.layout, c.picture, [](HWND) {});
    EXPECT_EQ(choice.shownLayout, c.shownLayout) << c.what;
    EXPECT_EQ(choice.stayedOpen, !c.accepted) << c.what;
    EXPECT_EQ(choice.messages, c.accepted ? 0u : 1u) << c.what << ": text 1218";
    EXPECT_EQ(choice.result, c.accepted ? IDOK : IDCANCEL) << c.what;
    // The returned layout is compared for accepted rows only, so the 2 in the second row is not
    // used.
    if (c.accepted) EXPECT_EQ(choice.layout, c.returnedLayout) << c.what;
  }
}

// The picture name depends on how the dialog was opened. Switching from picture to colour inside
// it still returns Sea.bmp, while a dialog opened as colour returns an empty name even though one
// was stored. Callers have to go by the kind, not by whether a name is present.
TEST_F(DesignerScreenDialogs, TheColourKindReturnsTheLastPictureName) {
  AddPictures();
  const BackgroundChoice choice = Choose(CScreenBackground::kPicture, 0, u"Sea.bmp", [](HWND hwnd) {
    testsupport::Click(hwnd, CScreenBackground::kColorRadioId);
  });
  EXPECT_EQ(choice.result, IDOK);
  EXPECT_EQ(choice.kind, CScreenBackground::kColor);
  EXPECT_EQ(choice.picture, u"Sea.bmp");
  const BackgroundChoice fromColour = Choose(CScreenBackground::kColor, 0, u"Sea.bmp", [](HWND) {});
  EXPECT_EQ(fromColour.picture, u"") << "a colour background keeps no picture";
}

// An empty name differs from the name of a missing file: here the first entry of the list,
// Sea.bmp, is taken and OK passes without a message. The second row shows that this also holds
// when the picture kind is chosen only after opening.
TEST_F(DesignerScreenDialogs, APictureBackgroundWithoutANameStartsAtTheFirstPicture) {
  AddPictures();
  struct Case {
    const char* what;
    int kind;
    std::function<void(HWND)> act;
  } cases[] = {
      {"a picture kind stored without a name", CScreenBackground::kPicture, [](HWND) {}},
      {"a colour background switched to a picture", CScreenBackground::kColor,
       [](HWND hwnd) { testsupport::Click(hwnd, CScreenBackground::kPictureRadioId); }},
  };
  for (const Case& c : cases) {
    const BackgroundChoice choice = Choose(c.kind, 0, u"", c.act);
    EXPECT_EQ(choice.result, IDOK) << c.what;
    EXPECT_EQ(choice.messages, 0u) << c.what << ": no text 1218";
    EXPECT_EQ(choice.kind, CScreenBackground::kPicture) << c.what;
    EXPECT_EQ(choice.picture, u"Sea.bmp") << c.what;
  }
}

}  // namespace

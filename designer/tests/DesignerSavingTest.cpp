// Saving the canvas's working copy as a screen of its channel set, and
// starting a new screen in its place: what is written, what is refused, and
// that a failed save leaves the old screen whole and the canvas working.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "SessionScreen.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/DataFileCheck.h"
#include "db/CADORecordset.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "designer/CSaveScreen.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// The process without its power to ignore file permissions, as a user who
// may not write a folder: tests run as root.
class WithoutPermissionOverride {
 public:
  // Reads the capabilities of the calling thread and sets them again without the two that let root
  // pass over file modes and ownership. Only the effective set is reduced; the permitted set
  // stays, which is what lets the destructor raise them again.
  WithoutPermissionOverride() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    ::syscall(SYS_capget, &header_, saved_);
    // Version 3 passes two blocks of 32 bits each, so two elements are needed. The change is made
    // on a copy, and saved_ keeps the state to go back to.
    __user_cap_data_struct reduced[2];
    std::memcpy(reduced, saved_, sizeof reduced);
    // Both capabilities have numbers below 32 and so lie in the first element. CAP_DAC_OVERRIDE is
    // 1, so the mask clears the bit of value 2.
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    reduced[0].effective &= ~(1u << CAP_FOWNER);
    ::syscall(SYS_capset, &header_, reduced);
  }
  ~WithoutPermissionOverride() { ::syscall(SYS_capset, &header_, saved_); }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

 private:
  // Zeroed, so its process id is 0, which means the calling thread.
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
};

class DesignerSaving : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }
  // Builds the designer's command line: "Calm.scr" becomes "Calm.scr Home Set.chs 16".
  static CString Line(const std::string& screen) {
    return CString(win32::FromUtf8(screen).c_str()) + u" " + CString(u"Home Set.chs") + u" 16";
  }
  // Save As answered with the typed name, an overwrite question with Yes.
  static void AnswerSaveAs(win32::ScriptedResponder& responder, const char16_t* typed) {
    // The handler keeps the pointer, not a copy of the text, so the typed name must live as long
    // as the responder; the tests pass literals.
    responder.OnDialog(CSaveScreen::IDD, [typed](HWND dialog) -> win32::ModalAnswer {
      ::SetDlgItemText(dialog, CSaveScreen::kFileNameId, typed);
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
    responder.OnMessageBox(u"already exists", IDYES);
  }
  // The value for above selects the kind of sound: the tests use 4 for a MIDI tone, 2 and 3 with a
  // sound file, and 0 for none.
  void AddSound(const fs::path& screen, int id, int above, const char16_t* file) {
    AddRow<CRecFeedback>(SuitePath(screen), [&](CRecFeedback& r) {
      r.ControlID = short(id);
      r.AudioAbove = BYTE(above);
      r.FileNameAbove1 = file;
    });
  }
  // Gives the names in the order of the table. A file or table that cannot be opened gives an
  // empty list, which fails against the lists the tests expect.
  std::vector<std::u16string> Components(const fs::path& screen) {
    std::vector<std::u16string> names;
    CADODatabase database;
    if (!database.Open(SuitePath(screen))) return names;
    CRecComponents rows(&database);
    if (!rows.OpenTable(CADORecordset::openTable, true)) return names;
    for (; !rows.IsEOF(); rows.MoveNext()) names.emplace_back(rows.FileName.GetString());
    return names;
  }

  DataRoot root;
};

TEST_F(DesignerSaving, SaveWritesOnlyAChangedScreenAndSaveAsAlwaysWrites) {
  struct Case {
    const char* what;
    UINT command;
    bool modified;
    bool writes;
  } cases[] = {
      {"Save, unchanged", CEditor::kSaveCommand, false, false},
      {"Save, changed", CEditor::kSaveCommand, true, true},
      {"Save As, unchanged", CEditor::kSaveAsCommand, false, true},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so that the bytes compared do not come from the save of the case
    // before.
    const fs::path screen = root.AddScreen("Calm.scr", {0, 0, 900, 500}, u"Calm");
    const std::string before = ReadBytes(screen);
    win32::ScriptedResponder responder;
    AnswerSaveAs(responder, u"Calm.scr");
    HeldRun run(Line("Calm.scr"));
    ASSERT_NE(run.Canvas(), nullptr) << c.what;
    if (c.modified) run.Canvas()->MarkModified();
    run.Canvas()->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(ReadBytes(screen) != before, c.writes) << c.what;
    // Holds in all three cases, either because the screen was not marked or because the save
    // cleared the mark.
    EXPECT_FALSE(run.Canvas()->IsModified()) << c.what;
    if (c.writes) EXPECT_TRUE(fs::exists(root.ScreensFolder() / "Calm.jpg")) << c.what;
    // Otherwise the picture of one case would satisfy the check of the next.
    fs::remove(root.ScreensFolder() / "Calm.jpg");
  }
}

TEST_F(DesignerSaving, AtMostFifteenMidiToneChannelsAreSaved) {
  // The two sides of the limit. Each control brings one tone, so 15 are saved without a message,
  // while 16 give one message, leave the file as it was and keep the canvas marked as changed.
  for (const int tones : {15, 16}) {
    const fs::path screen = root.AddScreen("Tones.scr");
    for (int id = 1; id <= tones; ++id) AddSound(screen, id, 4, u"");
    const std::string before = ReadBytes(screen);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"16 MIDI tone channels have been set, but only 15 are available.", IDOK);
    HeldRun run(Line("Tones.scr"));
    ASSERT_NE(run.Canvas(), nullptr);
    run.Canvas()->MarkModified();
    run.Canvas()->OnSave();
    EXPECT_EQ(ReadBytes(screen) == before, tones == 16) << tones;
    EXPECT_EQ(run.Canvas()->IsModified(), tones == 16) << tones;
    EXPECT_EQ(responder.Requests().size(), tones == 16 ? 1u : 0u) << tones;
  }
}

TEST_F(DesignerSaving, TheSavedFileIsCompactedCarriesTheDesignersBlockAndListsEachSoundFileOnce) {
  const fs::path screen = root.AddScreen("Sounds.scr");
  AddSound(screen, 1, 2, u"Rain.mp3");
  AddSound(screen, 2, 2, u"Rain.mp3");
  AddSound(screen, 3, 3, u"rain.mp3");
  AddSound(screen, 4, 0, u"Silent.mp3");  // no sound above: not a component
  HeldRun run(Line("Sounds.scr"));
  ASSERT_NE(run.Canvas(), nullptr);
  run.Canvas()->SendMessage(WM_COMMAND, CEditor::kFirstTimeFrameCommand + 9, 0);  // 10 sec
  run.Canvas()->SendMessage(WM_COMMAND, CEditor::kFirstReviewFrameCommand + 21, 0);  // size to session
  ASSERT_TRUE(run.Canvas()->SaveScreen(false, u"Sounds.scr"));
  const std::string bytes = ReadBytes(screen);
  uint32_t freePages = 0;
  // Puts four bytes together with the highest first: 0, 0, 1, 2 would give 258. The cast to
  // unsigned char keeps a byte above 127 from turning negative and spoiling the higher bits.
  for (int i = 0; i < 4; ++i) freePages = freePages << 8 | static_cast<unsigned char>(bytes[36 + i]);
  EXPECT_EQ(freePages, 0u) << "compacted";
  EXPECT_EQ(CheckScreenTrailer(SuitePath(screen), kDesignerScreenVersion), trailerCurrent);
  uint32_t block[3];
  // The block is the last 1572 bytes of the file and carries its own length in the second word,
  // which is checked first. Copying avoids reading words from an address that may not be aligned.
  std::memcpy(block, bytes.data() + bytes.size() - 1572, sizeof block);
  EXPECT_EQ(block[1], 1572u);
  // The remainder keeps the last eight decimal digits and drops what stands above them: 300620002
  // would give 620002.
  EXPECT_EQ(block[2] % 100000000u, 620002u) << "beside the engine's mark";
  // Controls 1 and 2 share one entry, while the name in small letters counts as another file. The
  // order is that of the table, as the list is not sorted here.
  EXPECT_EQ(Components(screen), (std::vector<std::u16string>{u"Rain.mp3", u"rain.mp3"}));
  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(screen)));
  CRecScreenInfo info(&database, true);
  ASSERT_TRUE(info.OpenTable(CADORecordset::openTable, true));
  ASSERT_FALSE(info.IsEOF());
  EXPECT_EQ(info.ChannelSet, CString(u"Home Set.chs"));
  EXPECT_EQ(info.Description, CString(u"Sounds"));
  EXPECT_EQ(info.DefaultTimeFrame, 10);
  EXPECT_EQ(info.ReviewTimeFrame, -2);
}

// The save lists the media the screen uses now; the rows no instrument
// gives back (an animation folder, a template curve, a description) stay,
// since copies of the screen and its checks read them.
TEST_F(DesignerSaving, TheSavedComponentsAreTheMediaInUseAndTheRowsNoInstrumentGivesBack) {
  const fs::path screen = root.AddScreen("Sounds.scr");
  // Five rows with no instrument behind them. The save drops the sound and the picture, which
  // nothing uses now, and keeps the other three.
  for (const char16_t* name : {u"Old.wav", u"Intro", u"Guide.tlt", u"about.xml", u"Old.bmp"})
    AddRow<CRecComponents>(SuitePath(screen), [name](CRecComponents& r) { r.FileName = name; });
  AddSound(screen, 1, 2, u"Rain.mp3");
  HeldRun run(Line("Sounds.scr"));
  ASSERT_NE(run.Canvas(), nullptr);
  ASSERT_TRUE(run.Canvas()->SaveScreen(true, u"Sounds.scr"));
  std::vector<std::u16string> saved = Components(screen);
  // Sorting frees the check from the order of writing. Capitals come before small letters, so
  // about.xml is last.
  std::sort(saved.begin(), saved.end());
  EXPECT_EQ(saved, (std::vector<std::u16string>{u"Guide.tlt", u"Intro", u"Rain.mp3", u"about.xml"}));
}

TEST_F(DesignerSaving, TheScreensFolderIsMadeWhenMissingAndReportedWhenItCannotBe) {
  struct Case {
    const char* what;
    bool blocked;  // a file stands where the folder would be
  } cases[] = {{"missing", false}, {"cannot be made", true}};
  for (const Case& c : cases) {
    root.AddScreen("Calm.scr");
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Problem creating the folder!", IDOK);
    HeldRun run(Line("Calm.scr"));
    ASSERT_NE(run.Canvas(), nullptr);
    // Removed only after the canvas has opened its working copy, so the save still has everything
    // it needs except the destination.
    fs::remove_all(root.ScreensFolder());
    if (c.blocked) WriteBytes(root.ScreensFolder(), "in the way");
    run.Canvas()->MarkModified();
    EXPECT_EQ(run.Canvas()->SaveScreen(false, u"Calm.scr"), !c.blocked) << c.what;
    EXPECT_EQ(fs::is_regular_file(root.ScreensFolder() / "Calm.scr"), !c.blocked) << c.what;
    EXPECT_EQ(responder.Requests().size(), c.blocked ? 1u : 0u) << c.what;
    EXPECT_EQ(run.Canvas()->IsModified(), c.blocked) << c.what;
    // Clears either outcome, the folder or the file in its place, and makes the folder again for
    // the next case.
    fs::remove_all(root.ScreensFolder());
    fs::create_directories(root.ScreensFolder());
  }
}

TEST_F(DesignerSaving, ADestinationWithoutADotGetsNoPicture) {
  root.AddScreen("Calm.scr");
  HeldRun run(Line("Calm.scr"));
  ASSERT_NE(run.Canvas(), nullptr);
  ASSERT_TRUE(run.Canvas()->SaveScreen(true, u"Plain"));
  EXPECT_TRUE(fs::exists(root.ScreensFolder() / "Plain"));
  // The picture's name is made from the part before the dot, so a name without one gets none,
  // though the screen itself is saved.
  EXPECT_FALSE(fs::exists(root.ScreensFolder() / "Plain.jpg"));
  CString title;
  run.Canvas()->GetWindowText(title);
  EXPECT_EQ(title, CString(u"Plain"));
}

TEST_F(DesignerSaving, AFailedCopyKeepsTheOldScreenWholeAndTheNextSaveSucceeds) {
  const fs::path screen = root.AddScreen("Calm.scr");
  const std::string before = ReadBytes(screen);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Cannot create new file", IDOK);
  HeldRun run(Line("Calm.scr"));
  ASSERT_NE(run.Canvas(), nullptr);
  run.Canvas()->MarkModified();
  // Reading and entering stay allowed but no file can be made in the folder, so the save fails at
  // its copy.
  fs::permissions(root.ScreensFolder(), fs::perms::owner_read | fs::perms::owner_exec);
  {
    // Held for the one save only. Root would pass over the folder's mode and the save would
    // succeed.
    WithoutPermissionOverride user;
    EXPECT_FALSE(run.Canvas()->SaveScreen(false, u"Calm.scr"));
  }
  fs::permissions(root.ScreensFolder(), fs::perms::owner_all);
  EXPECT_EQ(ReadBytes(screen), before);
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_NE(responder.Requests()[0].text.find(win32::FromUtf8(root.ScreensFolder().filename().string())),
            std::u16string::npos);
  EXPECT_TRUE(run.Canvas()->IsModified());
  // The failed save must leave the canvas with an open working copy, or the second save below
  // would have nothing to write from.
  EXPECT_TRUE(run.Canvas()->ScreenDatabase().IsOpen()) << "the working copy is open again";
  EXPECT_TRUE(run.Canvas()->SaveScreen(false, u"Calm.scr"));
  EXPECT_NE(ReadBytes(screen), before);
  EXPECT_EQ(CheckScreenTrailer(SuitePath(screen), kDesignerScreenVersion), trailerCurrent);
}

TEST_F(DesignerSaving, NewAnsweredCancelChangesNothingAndNoStartsAFreshScreen) {
  for (const INT_PTR answer : {IDCANCEL, IDNO}) {
    const fs::path screen = root.AddScreen("Calm.scr", {0, 0, 900, 500}, u"Calm");
    const std::string before = ReadBytes(screen);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"Do you want to save your changes?", answer);
    HeldRun run(Line("Calm.scr"));
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    canvas->MarkModified();
    canvas->SendMessage(WM_COMMAND, CEditor::kNewCommand, 0);
    EXPECT_EQ(ReadBytes(screen), before) << answer;
    // Cancel keeps the old screen on the canvas and No drops its changes. In both cases the file
    // on disk must stay as it was.
    const bool fresh = answer == IDNO;
    EXPECT_EQ(canvas->FileName(), fresh ? CString() : CString(u"Calm.scr")) << answer;
    EXPECT_EQ(canvas->Description(), fresh ? CString() : CString(u"Calm")) << answer;
    EXPECT_EQ(canvas->IsNewScreen(), fresh) << answer;
    // True for both answers: after Cancel the old changes are still unsaved, and a fresh screen
    // counts as unsaved from the start, hence the star in both titles.
    EXPECT_TRUE(canvas->IsModified()) << answer;
    CString title;
    canvas->GetWindowText(title);
    EXPECT_EQ(title, fresh ? CString(u"[New Screen] *") : CString(u"Calm.scr *")) << answer;
  }
}

TEST_F(DesignerSaving, TheMainProgramOpensTheSavedScreenWithItsInstrumentsWhereTheyWereMoved) {
  const fs::path screen = root.AddScreen("Moved.scr", {0, 0, 900, 500});
  // One label is spread over three tables, joined by its control id: its place here, its font and
  // its text in the rows below.
  AddRow<CRecControlInfo>(SuitePath(screen), [](CRecControlInfo& r) {
    r.ControlID = 1;
    r.Type = 1;
    r.Left = 100;
    r.Top = 40;
    r.Width = 80;
    r.Height = 30;
  });
  AddRow<CRecTextInstr>(SuitePath(screen), [](CRecTextInstr& r) {
    r.ControlID = 1;
    r.LogfonHeight = -16;
    r.LogfonFaceName = u"DejaVu Sans";
  });
  AddRow<CRecLabelInfo>(SuitePath(screen), [](CRecLabelInfo& r) {
    r.ControlID = 1;
    r.Text = u"Relax";
  });
  {
    HeldRun run(Line("Moved.scr"));
    ASSERT_NE(run.Canvas(), nullptr);
    CInstrument* label = run.Canvas()->FindInstrument(-1, 1, true);
    ASSERT_NE(label, nullptr);
    label->MoveWindow(200, 80, 120, 44, TRUE);
    run.Canvas()->MarkModified();
    ASSERT_TRUE(run.Canvas()->SaveScreen(false, u"Moved.scr"));
  }
  OpenInMainProgram(screen, [](CScreen& session) {
    ASSERT_EQ(session.Instruments().size(), 1u);
    CRect rect;
    session.Instruments()[0]->GetWindowRect(&rect);
    session.ScreenToClient(&rect);
    // The label was moved by position and size, while the rectangle holds edges: 200 + 120 = 320
    // and 80 + 44 = 124.
    EXPECT_EQ(rect, CRect(200, 80, 320, 124));
  }, u"Moved.scr");
}

TEST_F(DesignerSaving, TheConnectionsReportWorksOnTheSavedFileOnly) {
  struct Case {
    const char* what;
    bool newScreen;
    bool modified;
    INT_PTR answer;  // to the question, when one is asked
    bool report;
  } cases[] = {
      {"saved, unchanged", false, false, IDNO, true},
      {"saved, changed, go on", false, true, IDYES, true},
      {"saved, changed, stop", false, true, IDNO, false},
      {"new", true, true, IDOK, false},
  };
  for (const Case& c : cases) {
    root.AddScreen("Calm.scr");
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"You can generate a Screen Report only for saved screens.", c.answer);
    responder.OnDialog(8520, IDCANCEL);
    responder.OnMessageBox(u"", IDOK);  // the report's own notes on an empty screen
    // The first name makes the designer start with a new screen instead of opening a saved one.
    HeldRun run(Line(c.newScreen ? "QZREmptyScreen.emp" : "Calm.scr"));
    ASSERT_NE(run.Canvas(), nullptr) << c.what;
    if (c.modified) run.Canvas()->MarkModified();
    run.Canvas()->SendMessage(WM_COMMAND, CEditor::kConnectionsCommand, 0);
    std::vector<win32::ModalRequest> requests = responder.Requests();
    // Whatever the report shows, it is not the canvas's question.
    const bool reported = std::any_of(requests.begin(), requests.end(), [](const win32::ModalRequest& r) {
      return r.text.find(u"Screen Report only for saved screens") == std::u16string::npos;
    });
    EXPECT_EQ(reported, c.report) << c.what;
    if (c.modified) {
      ASSERT_FALSE(requests.empty()) << c.what;
      // Both messages begin alike, but only a saved screen with changes is offered to go on; for a
      // new screen it is a plain refusal.
      const bool asked = requests[0].text.find(u"Do you want to continue anyway?") != std::u16string::npos;
      EXPECT_EQ(asked, !c.newScreen) << c.what;
    }
  }
}

}  // namespace

// The checks of the files a favourite, a script and a script session need.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "QueryFixtures.h"
#include "datafiles/CCheckScreenComponents.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/MessageBoxes.h"
#include "win32/Message.h"
#include "win32/PlainWindowClass.h"
#include "win32/User.h"
#include "win32/Utf.h"

using namespace testenv;
namespace fs = std::filesystem;

namespace {

// Copies the array into a vector, so that a list can be compared whole, in order and length.
std::vector<CString> Names(const CStringArray& list) {
  std::vector<CString> names;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) names.push_back(list[i]);
  return names;
}

// Builds the files that the checks look for: channel sets, screens and scripts made from the
// templates, in folders emptied before a test. What a test doesn't make is therefore missing, and
// a file holding just "x" stands for one that exists but can't be read as a database.
class ContentChecksTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    for (const char* folder : {"Channels", "Scripts", "Presets", "Screens", "Prompts", "Pictures", "Stims"}) {
      fs::remove_all(DataRoot() / folder);
      fs::create_directories(DataRoot() / folder);
    }
    fs::remove(DataRoot() / "Protocol.dat");
    // The current channel set and script are named here but not created; a test that needs the
    // files makes them itself.
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    Program().m_strCurrentScriptFile = _T("calm.prt");
  }
  void ChannelSet(const char* name) {
    MakeDatabase("ChannelSets.emp", DataRoot() / "Channels" / name,
                 {_T("INSERT INTO SetInfo (Description) VALUES ('set')")});
  }
  void Screen(const char* folder, const char* name, std::initializer_list<const TCHAR*> rows = {}) {
    // Screens lie in a folder named after their channel set without the extension, and the info
    // row names the same set: folder "set" goes with "set.chs".
    CString info;
    info.Format(_T("INSERT INTO ScreenInfo (Description, ChannelSet) VALUES ('screen', '%s.chs')"),
                CString(folder).GetString());
    std::vector<CString> statements = {info};
    statements.insert(statements.end(), rows.begin(), rows.end());
    const fs::path path = DataRoot() / "Screens" / folder / name;
    fs::create_directories(path.parent_path());
    // Overwriting lets a test make the same screen again with other rows, starting from the
    // template.
    fs::copy_file(AppFolder() / "Screens.emp", path, fs::copy_options::overwrite_existing);
    CADODatabase database;
    ASSERT_TRUE(database.Open(SuitePath(path)));
    for (const CString& statement : statements) ASSERT_TRUE(database.Execute(statement)) << statement;
  }
  void Script(const char* name, const TCHAR* channelSet, std::initializer_list<const TCHAR*> rows = {}) {
    CString info;
    info.Format(_T("INSERT INTO Protocol (Description, ChannelSet) VALUES ('s', '%s')"), channelSet);
    const fs::path path = DataRoot() / "Scripts" / name;
    MakeDatabase("Protocols.emp", path, {info});
    CADODatabase database;
    ASSERT_TRUE(database.Open(SuitePath(path)));
    for (const TCHAR* row : rows) ASSERT_TRUE(database.Execute(row)) << CString(row);
  }

  // The checks add to these lists and don't clear them, so the results of several calls gather
  // here; a test that wants one call's result passes fresh lists.
  CStringArray unreadable_;
  CStringArray missing_;
};

TEST_F(ContentChecksTest, MissingFavouriteGivesTwoAndItsName) {
  EXPECT_EQ(CheckFavouriteComponents(_T("none.fvr"), nullptr, 0, unreadable_, missing_), 2);
  EXPECT_EQ(Names(missing_), std::vector<CString>{_T("none.fvr")});
  EXPECT_EQ(unreadable_.GetSize(), 0);
}

TEST_F(ContentChecksTest, OpenDisplayFavouriteListsMissingAndUnreadableScreensAndGoesOn) {
  ChannelSet("set.chs");
  ChannelSet("review.chs");
  Screen("set", "one.scr");
  WriteFile(DataRoot() / "Screens" / "set" / "four.scr", "x");
  Screen("review", "r1.scr");
  MakeDatabase("Presets.emp", DataRoot() / "Presets" / "od.fvr",
               {_T("INSERT INTO PresetInfo (Description, OpenSession, ODChannelSetFileName, ODScreen1FileName, ")
                _T("ODScreen2FileName, ODScreen4FileName, RRChannelSetFileName, RRScreen1FileName, RRScreen2FileName) ")
                _T("VALUES ('od', TRUE, 'set.chs', 'one.scr', 'two.scr', 'four.scr', 'review.chs', 'r1.scr', 'TWO.scr')")});
  // Missing or unreadable screens don't change the result: 0 comes back and the lists carry the
  // news. two.scr and TWO.scr are missing from two folders, yet the name is listed once, as first
  // met.
  EXPECT_EQ(CheckFavouriteComponents(_T("od.fvr"), nullptr, 0, unreadable_, missing_), 0);
  EXPECT_EQ(Names(missing_), std::vector<CString>{_T("two.scr")});  // once, case ignored
  EXPECT_EQ(Names(unreadable_), std::vector<CString>{_T("four.scr")});

  CStringArray unreadable, missing;
  // Mode 2 looks at the review part alone, so four.scr of the session part isn't met and the
  // missing name appears in its review spelling.
  EXPECT_EQ(CheckFavouriteComponents(_T("od.fvr"), nullptr, 2, unreadable, missing), 0);
  EXPECT_EQ(Names(missing), std::vector<CString>{_T("TWO.scr")});
  EXPECT_EQ(unreadable.GetSize(), 0);
}

TEST_F(ContentChecksTest, ScriptFavouriteWithMissingSessionScriptStillChecksTheReview) {
  ChannelSet("review.chs");
  Script("review.prt", _T("review.chs"));
  MakeDatabase("Presets.emp", DataRoot() / "Presets" / "s.fvr",
               {_T("INSERT INTO PresetInfo (Description, OpenSession, ScriptFileName, ReviewScriptFileName) ")
                _T("VALUES ('s', FALSE, 'gone.prt', 'review.prt')")});
  EXPECT_EQ(CheckFavouriteComponents(_T("s.fvr"), nullptr, 0, unreadable_, missing_), 0);
  EXPECT_EQ(Names(missing_), std::vector<CString>{_T("gone.prt")});
  fs::remove(DataRoot() / "Channels" / "review.chs");
  CStringArray unreadable, missing;
  // With the review alone, the missing channel set behind review.prt decides the result, 2.
  EXPECT_EQ(CheckFavouriteComponents(_T("s.fvr"), nullptr, 2, unreadable, missing), 2);
  EXPECT_EQ(Names(missing), std::vector<CString>{_T("review.chs")});
}

TEST_F(ContentChecksTest, ScriptComponents) {
  EXPECT_EQ(CollectScriptComponents(_T("none.prt"), 0, unreadable_, missing_), 2);
  WriteFile(DataRoot() / "Scripts" / "bad.prt", "x");
  EXPECT_EQ(CollectScriptComponents(_T("bad.prt"), 0, unreadable_, missing_), 1);
  Script("calm.prt", _T("set.chs"));
  // The lists keep what the two calls before put in. set.chs was not made here, and this check
  // neither lists it nor fails for it.
  EXPECT_EQ(CollectScriptComponents(_T("calm.prt"), 0, unreadable_, missing_), 0);
  EXPECT_EQ(Names(missing_), std::vector<CString>{_T("none.prt")});
  EXPECT_EQ(Names(unreadable_), std::vector<CString>{_T("bad.prt")});
}

class ScriptMediaTest : public ContentChecksTest {
 protected:
  // Writes Protocol.dat afresh with one step for each screen name, numbered from 1 within activity
  // 1. A second call replaces the steps of the first.
  void WorkingScript(std::initializer_list<const TCHAR*> screens) {
    std::vector<CString> rows;
    int step = 0;
    for (const TCHAR* screen : screens) {
      CString row;
      row.Format(_T("INSERT INTO StepDurations (ActivityNumber, StepNumber, StepType, ScreenName) VALUES (1, %d, 0, '%s')"),
                 ++step, screen);
      rows.push_back(row);
    }
    const fs::path path = DataRoot() / "Protocol.dat";
    fs::copy_file(AppFolder() / "Protocol.emp", path, fs::copy_options::overwrite_existing);
    CADODatabase database;
    ASSERT_TRUE(database.Open(SuitePath(path)));
    for (const CString& row : rows) ASSERT_TRUE(database.Execute(row)) << row;
  }
};

TEST_F(ScriptMediaTest, ScreensOfOtherCameraKindsGiveTwoMovieInstruments) {
  ChannelSet("set.chs");
  // intro.mp3 is never written, yet the check passes; chime.WAV is needed, as the next test shows.
  Script("calm.prt", _T("set.chs"), {_T("INSERT INTO Components (FileName) VALUES ('chime.WAV')"),
                                     _T("INSERT INTO Components (FileName) VALUES ('intro.mp3')")});
  WriteFile(DataRoot() / "Prompts" / "chime.WAV", "x");
  Screen("set", "cam.scr", {_T("INSERT INTO Movie (CameraFlag) VALUES (TRUE)")});
  Screen("set", "file.scr", {_T("INSERT INTO Movie (CameraFlag) VALUES (FALSE)"), _T("INSERT INTO DVD (ZoomActionSource) VALUES (2)")});
  Screen("set", "cam2.scr", {_T("INSERT INTO Movie (CameraFlag) VALUES (TRUE)")});
  // One screen has the camera flag and the other does not, so two movie instruments are needed.
  WorkingScript({_T("cam.scr"), _T("file.scr")});
  ASSERT_TRUE(CheckScriptMediaComponents(nullptr));
  EXPECT_EQ(g_SessionMediaNeeds.movieInstruments, 2);
  EXPECT_TRUE(g_SessionMediaNeeds.dvdInstrument);
  EXPECT_TRUE(g_SessionMediaNeeds.dvdZoomSource);
  EXPECT_FALSE(g_SessionMediaNeeds.videoInstrument);
  // Two camera screens share one kind and count as 1. The empty screen name is passed over, and
  // the DVD flag from the check before must be cleared.
  WorkingScript({_T("cam.scr"), _T("cam2.scr"), _T("")});
  ASSERT_TRUE(CheckScriptMediaComponents(nullptr));
  EXPECT_EQ(g_SessionMediaNeeds.movieInstruments, 1);
  EXPECT_FALSE(g_SessionMediaNeeds.dvdInstrument);
  WorkingScript({});
  ASSERT_TRUE(CheckScriptMediaComponents(nullptr));
  EXPECT_EQ(g_SessionMediaNeeds.movieInstruments, 0);
}

TEST_F(ScriptMediaTest, FirstMissingFileIsToldAndEndsTheCheck) {
  ChannelSet("set.chs");
  Script("calm.prt", _T("set.chs"), {_T("INSERT INTO Components (FileName) VALUES ('chime.WAV')")});
  MessageLog log(IDOK);
  // The check stops at the first file it misses, so the three calls in this test add one message
  // each to the log; once a missing file is supplied, the next one in line is reported.
  EXPECT_FALSE(CheckScriptMediaComponents(nullptr));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], LoadLangString(189) + DataPath("Prompts\\chime.WAV"));

  WriteFile(DataRoot() / "Prompts" / "chime.WAV", "x");
  Screen("set", "pic.scr", {_T("INSERT INTO Components (FileName) VALUES ('sky.bmp')")});
  WorkingScript({_T("pic.scr"), _T("zgone.scr")});  // the union lists names in order
  EXPECT_FALSE(CheckScriptMediaComponents(nullptr));
  ASSERT_EQ(log.texts.size(), 2u);
  EXPECT_EQ(log.texts[1], FormatMessageText(LoadLangString(2110), {CString(_T("sky.bmp")), DataPath("Pictures"), DataPath("Stims")}));

  // One of the two folders is enough for a picture; the check then gets as far as the screen that
  // doesn't exist.
  WriteFile(DataRoot() / "Stims" / "sky.bmp", "x");
  EXPECT_FALSE(CheckScriptMediaComponents(nullptr));
  ASSERT_EQ(log.texts.size(), 3u);
  EXPECT_EQ(log.texts[2], LoadLangString(189) + DataPath("Screens\\set\\zgone.scr"));
}

TEST_F(ContentChecksTest, ScreenCheckReportsItsInstruments) {
  Screen("set", "all.scr",
         {_T("INSERT INTO Sound (AudioAbove, AudioBelow) VALUES (1, 6)"),
          _T("INSERT INTO EPInstrument (StimTypeA1, StimTypeA2, StimTypeB1, StimTypeB2) VALUES (1, 3, 2, 1)"),
          _T("INSERT INTO Video (ControlID) VALUES (1)"), _T("INSERT INTO Movie (CameraFlag) VALUES (TRUE)"),
          _T("INSERT INTO Movie (CameraFlag) VALUES (TRUE)")});
  int count = -1, kind = -1;
  bool audio = false, dvd = true, stimulus = false, stimulusKind = false, zoom = true, video = false;
  CCheckScreenComponents checker;
  // Two Movie rows with a camera give count 2 and kind 0. The call names no folder; the screen
  // lies in the one that belongs to the current channel set from SetUp.
  ASSERT_TRUE(checker.Check(nullptr, _T("all.scr"), count, kind, audio, dvd, stimulus, stimulusKind, zoom, video, true));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(kind, 0);
  EXPECT_TRUE(audio);
  EXPECT_FALSE(dvd);
  EXPECT_FALSE(zoom);
  EXPECT_TRUE(stimulus);
  EXPECT_TRUE(stimulusKind);
  EXPECT_TRUE(video);
  // An empty screen name fails rather than counting as a screen without instruments.
  EXPECT_FALSE(checker.Check(nullptr, CString(), count, kind, audio, dvd, stimulus, stimulusKind, zoom, video, true));
}

// The session start checks its screens on a worker: each media file must
// lie in one of its folders, a name with a path in it counts as missing,
// and the warning is shown on the user-interface thread.
TEST_F(ContentChecksTest, ScreenMediaCheckedOnAWorkerWithTheWarningOnTheWindowsThread) {
  WriteFile(DataRoot() / "Stims" / "ok.wav", "x");
  WriteFile(DataRoot() / "secret.wav", "x");  // outside every media folder
  // A window procedure runs on the thread that created the window, so a box routed here by a
  // message is shown on this thread and not on the worker.
  const char16_t* const className = win32::RegisterPlainWindowClass(u"RoutedBoxes", [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == kRoutedMessageBox) return HandleRoutedMessageBox(lParam);
    return DefWindowProc(hwnd, message, wParam, lParam);
  });
  HWND window = CreateWindowEx(0, className, u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  struct Case {
    const TCHAR* component;
    bool passes;
  } cases[] = {
      {_T("ok.wav"), true},
      {_T("gone.wav"), false},
      {_T("..\\secret.wav"), false},
      {_T("../secret.wav"), false},
      {_T("notes.txt"), true},  // not a media file: not looked for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.component));
    CString row;
    row.Format(_T("INSERT INTO Components (FileName) VALUES ('%s')"), c.component);
    Screen("set", "media.scr", {row});
    std::vector<std::thread::id> answeredOn;
    // The responder answers in place of a real box and notes the thread it was asked on; the
    // vector is read after the join.
    const win32::ModalResponder previous = win32::SetModalResponder([&](const win32::ModalRequest&) -> win32::ModalAnswer {
      answeredOn.push_back(std::this_thread::get_id());
      return IDOK;
    });
    std::atomic<bool> done = false;
    bool passed = false;
    std::thread worker([&] {
      // Sends the worker's message boxes to the window while the check runs.
      MessageBoxRoute route(window);
      int count, kind;
      bool audio, dvd, stimulus, stimulusKind, zoom, video;
      passed = CCheckScreenComponents().Check(nullptr, _T("media.scr"), count, kind, audio, dvd, stimulus, stimulusKind,
                                              zoom, video, true);
      done = true;
    });
    // This thread must go on dispatching messages while the worker runs: a worker waiting for its
    // box would never get an answer if the thread went straight to the join.
    while (!done) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The join also makes the worker's write to passed, a plain bool, visible here.
    worker.join();
    win32::SetModalResponder(previous);
    EXPECT_EQ(passed, c.passes);
    // A refused component brings exactly one box, a passing one none. secret.wav does exist one
    // level above the media folders, so its refusal comes from the path in the name and not from
    // absence.
    ASSERT_EQ(answeredOn.size(), c.passes ? 0u : 1u);
    if (!c.passes) EXPECT_EQ(answeredOn[0], std::this_thread::get_id());
  }
  DestroyWindow(window);
}

}  // namespace

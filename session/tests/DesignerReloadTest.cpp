// After the screen designer: the session's screens are checked again for
// what they need, asked of stand-in drives, sensors and the Internet probe,
// and a name the designer saved the screen under is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "db/CADODatabase.h"
#include "db/ProgramObjects.h"
#include "session/InternetProbe.h"
#include "session/SessionNeeds.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace {

namespace fs = std::filesystem;

// What a screen of the session holds, as rows of its media tables.
struct ScreenRows {
  // This many Movie rows are written, with ControlIDs counting up from 1.
  int movies = 0;
  bool dvd = false;
  bool audioCd = false;
  // 0 none, 1 a stimulus of its own, 2 one played through the sensor.
  int stimulus = 0;
  bool videoStream = false;
  // Null writes no Components row; otherwise this file name is listed there without a file of that
  // name being made.
  const char16_t* missingMedia = nullptr;
};

// The table below fills these fields by position, so a field added or moved here shifts the
// meaning of its rows. New fields belong at the end, with a default.
struct ReloadCase {
  const char* what;
  int mode;
  // One screen file is made per entry; entry 0 becomes "Pantalla 1.scr".
  std::vector<ScreenRows> screens;
  // Before the designer ran.
  int cameras = 0;
  // Goes into the window's m_bLaunchOptionB before the reload, as the state the screens had until
  // then.
  bool videoStream = false;
  // The computer.
  int cdDrives = 1;
  int dvdDrives = 1;
  // False means missing at the first look only; from the second look on the sensor is listed.
  bool syncSensor = true;
  // The boxes shown, by the start of their texts; then whether the reload
  // went on to its end.
  std::vector<int> texts = {};
  // When false, the window's camera count must still be the one from before the reload, and
  // camerasAfter is not used.
  bool reloaded = true;
  int camerasAfter = 0;
  int internetChecks = 0;
};

// Serves the TEST_P and the TEST_F tests alike. GetParam has a value only in the former, so
// nothing in the fixture itself may call it.
class DesignerReload : public ::testing::TestWithParam<ReloadCase> {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    TheReviewState() = ReviewState{};
    // The name without its extension is the folder in Screens(), and the full name is the
    // ChannelSet written by MakeScreen. All three have to agree.
    Program().m_strCurrentChannelSetFile = u"Run set.chs";
    fs::create_directories(Screens());
    GlobalOptions.Internet_Connection_Message = 1;
    // The probe holds a pointer to this fixture, so TearDown has to replace it before the fixture
    // is destroyed.
    SetInternetProbe([this] {
      ++internetChecks;
      return true;
    });
    // A static flag outlives the window, so an answer given in one replay case could otherwise
    // carry over into the next test.
    CMainFrame::s_bReplayWithoutSyncSensor = false;
  }
  void TearDown() override {
    SetInternetProbe({});
    // The parameterised test's probes refer to local variables of its body, which are gone by now;
    // they must not stay installed for a later test.
    ResetSessionNeedsProbes();
    Program().m_strCurrentChannelSetFile.Empty();
    TheReviewState() = ReviewState{};
  }

  static fs::path Screens() { return sessiontest::DataRoot() / "Screens" / "Run set"; }

  // Builds a screen file in two steps: a copy of the empty template is filled through SQL, then
  // the trailer is added. An ASSERT leaves only this function, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  static void MakeScreen(const std::u16string& name, const ScreenRows& rows) {
    const fs::path path = Screens() / fs::path(win32::ToUtf8(name));
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", path, fs::copy_options::overwrite_existing);
    {
      // The inner block ends the database object's life before the trailer is written to the same
      // file.
      CADODatabase database;
      ASSERT_TRUE(database.Open(sessiontest::SuitePath(path)));
      std::vector<CString> statements{
          u"INSERT INTO ScreenInfo (Description, ChannelSet, [Right], [Bottom]) VALUES ('D', 'Run set.chs', 800, 600)"};
      // Movies take ControlIDs from 1 up and the other instruments 20 to 23, so the numbers stay
      // distinct while a screen has fewer than 20 movies.
      for (int i = 1; i <= rows.movies; ++i) statements.push_back(Format(u"INSERT INTO Movie (ControlID) VALUES (%d)", i));
      if (rows.dvd) statements.push_back(u"INSERT INTO DVD (ControlID) VALUES (20)");
      if (rows.audioCd) statements.push_back(u"INSERT INTO Sound (ControlID, AudioAbove) VALUES (21, 6)");
      if (rows.stimulus > 0) {
        // Only StimTypeA1 tells the two kinds apart: stimulus 2 writes 0, 1, 1, 1 and stimulus 1
        // writes 1, 1, 1, 1.
        const int kind = rows.stimulus == 2 ? 0 : 1;
        statements.push_back(Format(
            u"INSERT INTO EPInstrument (ControlID, StimTypeA1, StimTypeA2, StimTypeB1, StimTypeB2) VALUES (22, %d, 1, 1, 1)",
            kind));
      }
      if (rows.videoStream) statements.push_back(u"INSERT INTO Video (ControlID) VALUES (23)");
      if (rows.missingMedia)
        statements.push_back(CString(u"INSERT INTO Components (FileName) VALUES ('") + rows.missingMedia + u"')");
      for (const CString& statement : statements) ASSERT_TRUE(database.Execute(statement)) << win32::ToUtf8(statement.GetString());
    }
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, sessiontest::SuitePath(path), true));
  }

  static CString Format(const char16_t* pattern, int value) {
    CString text;
    text.Format(pattern, value);
    return text;
  }

  // The window over the session's screens, none of them shown.
  CMainFrame* OpenWindow(int mode, int screens) {
    // Gives null when the window cannot be created, which the tests check before using it. The
    // file names come from Name, the same source as the files made for the cases, and the caller
    // destroys the window.
    CMainFrame* frame = NewSessionWindow(mode, true);
    if (!frame->Create(nullptr, u"Session")) return nullptr;
    frame->m_bInitialised = true;
    frame->m_nScreenCount = screens;
    for (int i = 0; i < screens; ++i) frame->m_strScreenFiles[i] = Name(i);
    return frame;
  }
  // The number is a single character, so this works for screens 0 to 8; 0 gives "Pantalla 1.scr".
  static std::u16string Name(int screen) { return u"Pantalla " + std::u16string(1, char16_t(u'1' + screen)) + u".scr"; }

  int internetChecks = 0;
  acqtest::FakeDevices fakes;
  // Has to stand before bound, whose initialiser uses it; members are built in this order and
  // destroyed in reverse.
  CDBChannelSet set;
  BoundChannelSet bound{set};
};

TEST_P(DesignerReload, AsksWhatTheChangedScreensNeed) {
  const ReloadCase& c = GetParam();
  for (size_t i = 0; i < c.screens.size(); ++i) ASSERT_NO_FATAL_FAILURE(MakeScreen(Name(int(i)), c.screens[i]));
  // Put in place before the reload so that its presence afterwards shows whether the cameras'
  // files were dropped.
  sessiontest::WriteFile(sessiontest::DataRoot() / "Camera1.m4v", "video");
  SessionNeedsProbes& probes = TheSessionNeedsProbes();
  probes.countCdDrives = [&] { return c.cdDrives; };
  // A drive is always chosen when asked for, so the audio CD cases depend on the drive count
  // alone.
  probes.chooseAudioCdDrive = [](HWND) { return true; };
  probes.scanDvdDrives = [&] { return c.dvdDrives; };
  probes.lockDvdTray = [](bool) {};
  int soundAsked = 0;
  // A sensor that is missing is plugged in after the first question.
  probes.soundDevices = [&] {
    // With the sensor present the counter is never touched. Without it, the first call compares 0
    // > 0 and lists only the speakers; the second compares 1 > 0 and lists the sensor too.
    const bool present = c.syncSensor || soundAsked++ > 0;
    return present ? std::vector<std::u16string>{u"Speakers", u"USB Audio CODEC  Analog"}
                   : std::vector<std::u16string>{u"Speakers"};
  };
  TheReviewState().sessionMode = c.mode;
  CMainFrame* frame = OpenWindow(c.mode, static_cast<int>(c.screens.size()));
  ASSERT_NE(frame, nullptr);
  // Set after OpenWindow and before the reload, so that the reload finds the earlier state to
  // compare the screens with.
  frame->m_nCameras = c.cameras;
  frame->m_bLaunchOptionB = c.videoStream;
  win32::ScriptedResponder responder;
  // Only the replay's question offers to go on; the live one to retry.
  responder.OnMessageBox(u"Continuar", IDCONTINUE);
  responder.OnMessageBox(u"Reintentar", IDRETRY);
  responder.OnMessageBox(u"", IDOK);

  frame->ReloadScreensAfterDesigner();

  // Each box is turned back into the number of its language text, so the comparison covers which
  // boxes came, how many and in what order.
  std::vector<int> shown;
  for (const win32::ModalRequest& request : responder.Requests()) {
    const CString text(request.text.c_str());
    // This text is known by the file name it contains, not by a full match. A box that is not
    // recognised stays 0, which no case expects, so it fails the comparison.
    int number = text.Find(u"gone.avi") >= 0 ? 251 : 0;
    // A text number newly used in the table has to be added here too, or its box is counted as 0.
    for (int known : {311, 538, 778, 1085, 2070, 2199, 2200})
      if (text == LoadLangString(known)) number = known;
    shown.push_back(number);
  }
  EXPECT_EQ(shown, c.texts);
  EXPECT_EQ(frame->m_nCameras, c.reloaded ? c.camerasAfter : c.cameras);
  if (c.reloaded) EXPECT_EQ(frame->m_bUsesDvd, std::any_of(c.screens.begin(), c.screens.end(), [](const ScreenRows& s) { return s.dvd; }));
  EXPECT_EQ(internetChecks, c.internetChecks);
  // The cameras' files go when a live session has no video instrument left.
  const bool filesGone = c.reloaded && c.mode == kSessionLive && c.cameras > 0 && c.camerasAfter == 0;
  // With one camera before and none after, a live session loses the file. Going from 1 to 2 keeps
  // it, and so does 0 to 0, where there was no camera to drop.
  EXPECT_EQ(fs::exists(sessiontest::DataRoot() / "Camera1.m4v"), !filesGone);
  frame->DestroyWindow();
}

ScreenRows Movies(int count) { return ScreenRows{count}; }
ScreenRows WithDvd() { return ScreenRows{0, true}; }
ScreenRows WithAudioCd() { return ScreenRows{0, false, true}; }
ScreenRows WithStimulus(int kind) { return ScreenRows{0, false, false, kind}; }
// The movie matters: if the reload went on despite the second stimulus, the camera count would
// move away from the expected 0.
ScreenRows StimulusAndMovie() { return ScreenRows{1, false, false, 1}; }
ScreenRows WithVideoStream() { return ScreenRows{0, false, false, 0, true}; }
// Holds a movie as well, so a count taken in spite of the failed check would show.
ScreenRows Missing(const char16_t* file) { return ScreenRows{1, false, false, 0, false, file}; }

// Rows that stop after the texts expect a finished reload, no cameras and no Internet check. In
// the last row two screens with one movie each give a count of 1, so movies are not added up
// across screens.
const ReloadCase kReloadCases[] = {
    {"AFailingComponentsCheckEndsTheReload", kSessionLive, {Movies(0), Missing(u"gone.avi")}, 0, false, 1, 1, true,
     {251}, false},
    {"ASecondStimulusScreenEndsTheReload", kSessionLive, {StimulusAndMovie(), StimulusAndMovie()}, 0, false, 1, 1, true,
     {311}, false},
    {"AnAudioCdWithoutADriveIsTold", kSessionLive, {WithAudioCd()}, 0, false, 0, 1, true, {778}},
    {"AnAudioCdInReviewAsksNothing", kSessionReview, {WithAudioCd()}, 0, false, 0, 1, true, {}},
    {"ADvdWithoutADiscIsTold", kSessionLive, {WithDvd()}, 0, false, 1, 0, true, {538}},
    {"AMissingSensorIsAwaitedInALiveSession", kSessionLive, {WithStimulus(1)}, 0, false, 1, 1, false, {2199}},
    {"AReplayGoesOnWithoutTheSensorWhenTheUserSaysSo", kSessionReplay, {WithStimulus(2)}, 0, false, 1, 1, false,
     {2200}},
    {"ANewVideoStreamChecksTheInternet", kSessionLive, {WithVideoStream()}, 0, false, 1, 1, true, {}, true, 0, 1},
    {"AVideoStreamThatWasThereChecksNothing", kSessionLive, {WithVideoStream()}, 0, true, 1, 1, true, {}, true, 0,
     0},
    {"AVideoStreamInReviewChecksNothing", kSessionReview, {WithVideoStream()}, 0, false, 1, 1, true, {}, true, 0, 0},
    {"AChangedVideoCountIsTold", kSessionLive, {Movies(2)}, 1, false, 1, 1, true, {2070}, true, 2},
    {"NoVideoInstrumentLeftDropsTheCameraFiles", kSessionLive, {Movies(0)}, 1, false, 1, 1, true, {}, true, 0},
    {"AReplayTakesTheNewCountSilently", kSessionReplay, {Movies(1), Movies(1)}, 0, false, 1, 1, true, {}, true, 1},
};

// The case's text becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DesignerReload, ::testing::ValuesIn(kReloadCases),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) { return info.param.what; });

// The designer saved the screen under a new name: "Trans.tmp" names it,
// the window loads it, and the file is gone. (The test's session has no
// channel set to show it with.)
TEST_F(DesignerReload, ANameSavedByTheDesignerIsTakenAndShown) {
  ASSERT_NO_FATAL_FAILURE(MakeScreen(u"Pantalla 1.scr", ScreenRows{}));
  ASSERT_NO_FATAL_FAILURE(MakeScreen(u"Nueva pantalla.scr", ScreenRows{}));
  // The window knows only the first file; the second is reached through "Trans.tmp" alone.
  CMainFrame* frame = OpenWindow(kSessionLive, 1);
  ASSERT_NE(frame, nullptr);
  // Screens count from 1 here, while m_strScreenFiles counts from 0, so this is the screen in slot
  // 0.
  frame->m_nCurrentScreen = 1;
  // Room for 260 UTF-16 units, low byte first. 'N' goes to byte 0 and 'u' to byte 2; the odd bytes
  // stay zero, which is right only for plain ASCII names. The 18 characters fill 36 bytes and the
  // zeros after them end the name.
  std::string bytes(520, '\0');
  const std::u16string saved = u"Nueva pantalla.scr";
  for (size_t i = 0; i < saved.size(); ++i) bytes[2 * i] = static_cast<char>(saved[i]);
  sessiontest::WriteFile(sessiontest::DataRoot() / "Trans.tmp", bytes);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);

  frame->ReloadScreensAfterDesigner();

  EXPECT_EQ(frame->m_strScreenFiles[0], CString(u"Nueva pantalla.scr"));
  EXPECT_EQ(frame->m_strScreenName, CString(u"Nueva pantalla.scr"));
  EXPECT_FALSE(fs::exists(sessiontest::DataRoot() / "Trans.tmp"));
  frame->DestroyWindow();
}

// A screen file the designer left missing ends the reload with its name.
TEST_F(DesignerReload, AMissingScreenFileIsNamed) {
  ASSERT_NO_FATAL_FAILURE(MakeScreen(u"Pantalla 1.scr", Movies(1)));
  // Two screens are listed but only the first has a file, so the second is the missing one.
  CMainFrame* frame = OpenWindow(kSessionLive, 2);
  ASSERT_NE(frame, nullptr);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  frame->ReloadScreensAfterDesigner();
  // A fatal check, since the next line reads the first request.
  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(CString(responder.Requests()[0].text.c_str()), LoadLangString(189) + u"Pantalla 2.scr");
  // The first screen could be read and has a movie, yet its count must not reach the window when a
  // later screen is missing.
  EXPECT_EQ(frame->m_nCameras, 0) << "the screens' needs were not taken";
  frame->DestroyWindow();
}

}  // namespace

// The session window's Sound Manager item: offered only on an idle live
// screen with a file, it opens the screen's sound manager without a parent
// (or says that a MIDI splitter gives the sound), and a switch turned in
// the manager goes through the window's own sound switch (the program's
// sound output falls silent with it).
#include <gtest/gtest.h>

#include <filesystem>

#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CSoundManager.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ReviewState.h"
#include "mfc/CCmdUI.h"
#include "review/SessionWindowIds.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSoundingId = 5;

class KeptCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  bool enabled = true;
};

class SoundManagerCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    TheReviewState() = ReviewState{};
    TheProgramFeedback().soundOn = true;
    const fs::path folder = sessiontest::DataRoot() / "Screens" / "set";
    fs::create_directories(folder);
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", folder / "Main.scr");
    screenPath_ = sessiontest::SuitePath(folder / "Main.scr");
    fixture::AddRow<CRecFeedback>(screenPath_, [](CRecFeedback& r) {
      r.ControlID = kSoundingId;
      r.AudioAbove = kWaveFiles;
      r.FileNameAbove1 = u"a.wav";
    });
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath_, true));
  }
  void TearDown() override {
    TheReviewState() = ReviewState{};
    TheProgramFeedback().soundOn = true;
  }

  CString screenPath_;
  win32::ScriptedResponder responder;
};

TEST_F(SoundManagerCommand, TheMenuItemOpensTheManagerAndItsSwitchGoesThroughTheWindow) {
  CDBChannelSet set;
  BoundChannelSet bound(set);
  CMainFrame& frame = *NewSessionWindow(kSessionLive);  // deletes itself with its window
  ASSERT_TRUE(frame.Create(nullptr, u"Session"));
  ASSERT_TRUE(OpenDataFile(frame.ScreenDatabase(), screenPath_));
  frame.m_strScreenName = u"Main.scr";
  ASSERT_TRUE(frame.OpenSoundSystem());  // as the window's session load does
  FMOD::ChannelGroup* master = nullptr;
  ASSERT_EQ(TheProgramFeedback().system->getMasterChannelGroup(&master), FMOD_OK);
  {
  CTextInstrument sounding(&frame, CTextInstrument::kNumeric);
  sounding.m_controlId = kSoundingId;

  int listed = -1;
  HWND parent = frame.m_hWnd;
  responder.OnDialog(CSoundManager::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    listed = static_cast<int>(::SendDlgItemMessage(dialog, CSoundManager::kListId, LVM_GETITEMCOUNT, 0, 0));
    parent = ::GetParent(dialog);
    ::SendDlgItemMessage(dialog, CSoundManager::kSoundOnId, BM_CLICK, 0, 0);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  frame.SendMessage(WM_COMMAND, sessionwnd::kSoundManager, 0);
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(parent, nullptr);
  EXPECT_FALSE(TheProgramFeedback().soundOn);  // turned once, not twice
  bool silenced = false;
  master->getPaused(&silenced);
  EXPECT_TRUE(silenced) << "the sound switched off in the manager falls silent as by the Sound item";

  // A MIDI splitter gives the screen's sound: a note instead of the manager.
  TheReviewState().splitterPresent = true;
  responder.OnMessageBox(u"", IDOK);
  frame.SendMessage(WM_COMMAND, sessionwnd::kSoundManager, 0);
  int managers = 0;
  std::u16string note;
  for (const win32::ModalRequest& request : responder.Requests()) {
    if (request.kind == win32::ModalKind::MessageBox) note = request.text;
    if (request.kind == win32::ModalKind::Dialog) ++managers;
  }
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(CString(note.c_str()), LoadLangString(6071));
  }
  frame.DestroyWindow();
}

TEST_F(SoundManagerCommand, TheItemIsOfferedOnlyOnAnIdleLiveScreenWithAFile) {
  struct Case {
    int mode;
    bool running;
    const char16_t* screen;
    bool offered;
  };
  for (const Case& c : {Case{kSessionLive, false, u"Main.scr", true}, Case{kSessionReview, false, u"Main.scr", false},
                        Case{kSessionLive, true, u"Main.scr", false}, Case{kSessionLive, false, u"", false}}) {
    TheReviewState().sessionMode = c.mode;
    TestSessionWindow frame(c.mode);
    frame.m_bRunning = c.running;
    frame.m_strScreenName = c.screen;
    KeptCmdUI state;
    state.m_nID = sessionwnd::kSoundManager;
    state.DoUpdate(&frame, FALSE);
    EXPECT_EQ(state.enabled, c.offered) << c.mode << c.running << c.offered;
  }
}

}  // namespace

// The session window's Edit VC Settings command: the settings editor over
// the session's running channel set, opened in the mode the run state asks
// for, on the channel an instrument shows, and the working settings copy
// written again only when settings changed.
#include <fstream>
#include <iterator>

#include "ProbeInstrument.h"
#include "datafiles/SessionValues.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CZScoreInstrument.h"
#include "SessionWindowSupport.h"
#include "dialogs/tests/VCSettingsFixture.h"
#include "review/SessionWindowIds.h"
#include "scripts/CRepeatActivity.h"

namespace vcsettingscommandtest {

using namespace vcsettingstest;

// An instrument showing one channel.
class ChannelProbe : public CProbeInstrument {
 public:
  ChannelProbe(CScreen* screen, int channel) : CProbeInstrument(screen, 1, {channel}), m_channel(channel) {}
  int GetChannelNumber() override { return m_channel; }

 private:
  int m_channel;
};

std::string Bytes(const CString& path) {
  std::ifstream file(win32::NativePath(path.GetString()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int SelectedRow(HWND hwnd) {
  return int(SendDlgItemMessage(hwnd, CVCSettings::kList, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

class VcSettingsCommand : public VCSettings {
 public:
  void SetUp() override {
    VCSettings::SetUp();
    AddChannels();
    StampFiles();
    stamped = true;
    bound = std::make_unique<BoundChannelSet>(set);
    set.mode = acq::kModeLive;
    frame = new TestSessionWindow;
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    // The set has settings the user may edit, as the window's creation finds.
    g_bHasEditableSettings = true;
  }
  virtual void AddChannels() {
    Add({101, 84, 2});  // heart-beat intervals: its method is fixed while paused
    Add({102, 15, 4});
  }
  void TearDown() override {
    TheReviewState().currentInstrument = nullptr;
    frame->DestroyWindow();
    bound.reset();
    VCSettings::TearDown();
  }

  // What the editor showed when the command opened it; act then works it.
  struct Shown {
    int selected = -2;
    bool methodEditable = false;
  };
  Shown RunCommand(const std::function<void(HWND)>& act = {}, const std::function<void()>& ask = {}) {
    Shown shown;
    responder.OnDialog(CVCSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer { return Look(hwnd, shown, act); }, 1);
    if (ask)
      ask();
    else
      frame->SendMessage(WM_COMMAND, sessionwnd::kEditVcSettings, 0);
    return shown;
  }
  static win32::ModalAnswer Look(HWND hwnd, Shown& shown, const std::function<void(HWND)>& act) {
    shown.selected = SelectedRow(hwnd);
    if (shown.selected < 0) ClickRow(hwnd, CVCSettings::kList, RowOf(hwnd, 101));
    shown.methodEditable = Enabled(hwnd, CVCSettings::kType0);
    if (act) act(hwnd);
    Click(hwnd, IDOK);
    return std::nullopt;
  }

  std::unique_ptr<BoundChannelSet> bound;
  CMainFrame* frame = nullptr;
};

// The working copy names a channel the channel-set file no longer has, and
// the set has no general constants.
class VcSettingsCommandWithNothingToEdit : public VcSettingsCommand {
 public:
  void AddChannels() override { Add({101, 15, 4}, false); }
};

TEST_F(VcSettingsCommandWithNothingToEdit, TheEditorFindingNothingGreysTheCommand) {
  ASSERT_TRUE(ItemEnabledBy(*frame, sessionwnd::kEditVcSettings));
  frame->SendMessage(WM_COMMAND, sessionwnd::kEditVcSettings, 0);
  EXPECT_FALSE(ItemEnabledBy(*frame, sessionwnd::kEditVcSettings));
}

TEST_F(VcSettingsCommand, TheRunStateChoosesTheMode) {
  EXPECT_TRUE(RunCommand().methodEditable) << "a running session";
  frame->m_bRunning = true;
  frame->m_bPaused = true;
  EXPECT_FALSE(RunCommand().methodEditable) << "a paused session";
}

// The selected instrument's channel, unless one was asked for, with an
// instrument selected or not; a request is used once.
TEST_F(VcSettingsCommand, TheSelectedInstrumentsChannelIsPreselected) {
  ChannelProbe probe(frame, 102);
  TheReviewState().currentInstrument = &probe;
  EXPECT_EQ(RunCommand().selected, 1) << "the instrument's channel 102";
  EXPECT_EQ(RunCommand({}, [&] { frame->EditVirtChannelSettings(101); }).selected, 0) << "the channel asked for";
  EXPECT_EQ(RunCommand().selected, 1) << "the request was used";
  TheReviewState().currentInstrument = nullptr;
  EXPECT_EQ(RunCommand().selected, -1) << "nothing selected, nothing asked for";
  // A right click on a chart leaves its instrument unselected; the entry
  // of its menu still names the channel.
  EXPECT_EQ(RunCommand({}, [&] { frame->EditVirtChannelSettings(101); }).selected, 0) << "asked for, none selected";
}

// A line graph of one channel names it; a graph of several channels names
// none, so the editor opens on no row rather than on its first channel's.
TEST_F(VcSettingsCommand, AMultiLineGraphNamesNoChannel) {
  const struct {
    int kind;
    int selected;
  } cases[] = {{CLinegraphInstrument::kSingleLine, 1}, {CLinegraphInstrument::kMultiLine, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CLinegraphInstrument graph(frame, c.kind);
    graph.m_inputs[0].channel = 102;
    TheReviewState().currentInstrument = &graph;
    EXPECT_EQ(RunCommand().selected, c.selected);
    TheReviewState().currentInstrument = nullptr;
  }
}

TEST_F(VcSettingsCommand, TheWorkingCopyIsWrittenOnlyWhenSettingsChanged) {
  frame->m_bOpenDisplay = false;  // a script session keeps its changes there
  const std::string before = Bytes(workingCopy);
  RunCommand();
  EXPECT_EQ(Bytes(workingCopy), before);
  RunCommand([&](HWND hwnd) {
    ClickRow(hwnd, CVCSettings::kList, RowOf(hwnd, 102));
    SetItem(hwnd, CVCSettings::kEdit1, u"16");
    Click(hwnd, CVCSettings::kApply);
  });
  CADODatabase file;
  ASSERT_TRUE(file.Open(workingCopy));
  CRecVCSettings row(&file);
  ASSERT_TRUE(row.Open(CADORecordset::openQuery, _T("SELECT * FROM VCSettings WHERE VChannelNumber = 102"), true));
  EXPECT_EQ(row.AveragingFactor, 16);
  row.Close();
  file.Close();

  // An open-display session's copy keeps the settings it started with.
  frame->m_bOpenDisplay = true;
  const std::string changedOnce = Bytes(workingCopy);
  RunCommand([&](HWND hwnd) {
    ClickRow(hwnd, CVCSettings::kList, RowOf(hwnd, 102));
    SetItem(hwnd, CVCSettings::kEdit1, u"32");
    Click(hwnd, CVCSettings::kApply);
  });
  EXPECT_EQ(Bytes(workingCopy), changedOnce);
}

// The script's repeat-activity dialog opens the editor in the mode of a
// paused session, over itself.
TEST_F(VcSettingsCommand, TheRepeatActivityDialogReachesTheEditorPaused) {
  Shown shown;
  responder.OnDialog(CVCSettings::IDD, [&](HWND hwnd) -> win32::ModalAnswer { return Look(hwnd, shown, {}); }, 1);
  responder.OnDialog(
      CRepeatActivity::IDD,
      [](HWND hwnd) -> win32::ModalAnswer {
        Click(hwnd, CRepeatActivity::kEditSettingsId);
        return IDCANCEL;
      },
      1);
  CRepeatActivity repeat(frame, frame);
  repeat.DoModal();
  EXPECT_EQ(shown.selected, -1);
  EXPECT_FALSE(shown.methodEditable);
}

// An instrument that counts the times it read its settings again.
class RefreshProbe : public CProbeInstrument {
 public:
  RefreshProbe(CScreen* screen, int type) : CProbeInstrument(screen, type, {}) {}
  void RefreshFromSettings() override { ++refreshes; }
  int refreshes = 0;
};

// After the editor: the z-score instruments read their settings again
// while the set has z-score channels; a review is processed again (every
// instrument refreshed from its settings) after a change or when a refresh
// is pending, but not for a window that asked on its own behalf.
TEST_F(VcSettingsCommand, TheScreenFollowsTheEditorByModeAndRequest) {
  struct Case {
    const char* name;
    int sessionMode;
    bool zScore;
    bool change;
    bool refreshPending;
    bool onBehalf;
    int zScoreRefreshes;
    int otherRefreshes;
  };
  const Case cases[] = {
      {"live with z-scores", kSessionLive, true, false, false, false, 1, 0},
      {"live without z-scores", kSessionLive, false, true, false, false, 0, 0},
      {"review after a change", kSessionReview, false, true, false, false, 1, 1},
      {"review without a change", kSessionReview, false, false, false, false, 0, 0},
      {"review with a refresh pending", kSessionReview, false, false, true, false, 1, 1},
      {"review for another window", kSessionReview, false, true, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The probes take their places on the screen as they are made.
    RefreshProbe zscore(frame, CZScoreInstrument::kType), other(frame, 1);
    TheReviewState().sessionMode = c.sessionMode;
    TheReviewState().refreshPending = c.refreshPending;
    g_bZScore = c.zScore;
    const auto act = [&](HWND hwnd) {
      if (!c.change) return;
      ClickRow(hwnd, CVCSettings::kList, RowOf(hwnd, 102));
      SetItem(hwnd, CVCSettings::kEdit1, u"16");
      Click(hwnd, CVCSettings::kApply);
    };
    if (c.onBehalf)
      RunCommand(act, [&] { frame->EditVirtChannelSettingsFromDialog(101, frame); });
    else
      RunCommand(act);
    g_bZScore = false;
    TheReviewState().sessionMode = kSessionLive;
    EXPECT_EQ(zscore.refreshes, c.zScoreRefreshes);
    EXPECT_EQ(other.refreshes, c.otherRefreshes);
  }
}

}  // namespace vcsettingscommandtest

// The instrument visibility list of the session window: the rows of the
// current screen's instruments that stand on it, the ticks kept per screen,
// highlighting a row's instrument, and the item's rule.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "ProbeInstrument.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "mfc/CCmdUI.h"
#include "review/SessionWindowIds.h"
#include "session/CHideShowInstruments.h"
#include "instruments/CEPInstrument.h"
#include "instruments/tests/FakeStimulux.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Responder.h"

namespace hide_show_test {

namespace fs = std::filesystem;
using Dlg = CHideShowInstruments;
constexpr int kGraphType = 4;
constexpr int kPictureType = 0;  // not selectable while a session runs

// What the list showed, and the rows' ticks and selection.
struct Row {
  std::u16string id;
  std::u16string name;
  bool checked;
  bool selected;
  bool operator==(const Row&) const = default;
};

CListCtrl& ListOf(HWND dialog) { return *static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(dialog, Dlg::kListId))); }

std::vector<Row> RowsOf(HWND dialog) {
  CListCtrl& list = ListOf(dialog);
  std::vector<Row> rows;
  for (int row = 0; row < list.GetItemCount(); ++row)
    rows.push_back({list.GetItemText(row, 0).GetString(), list.GetItemText(row, 1).GetString(),
                    list.GetCheck(row) != FALSE, (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0});
  return rows;
}

// The row of a control id.
int RowOf(HWND dialog, int controlId) {
  CListCtrl& list = ListOf(dialog);
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (static_cast<int>(list.GetItemData(row) & 0xFFFF) == controlId) return row;
  return -1;
}

class HideShowInstruments : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    TheReviewState() = ReviewState{};
    TheHiddenInstruments().clear();
    const fs::path folder = sessiontest::DataRoot() / "Screens" / "set";
    fs::create_directories(folder);
    fs::copy_file(sessiontest::AppFolder() / "Screens.emp", folder / "Main.scr");
    const CString screen = sessiontest::SuitePath(folder / "Main.scr");
    // 22 is in the file but failed to load: it is not on the screen.
    for (const auto& [id, type] : {std::pair{20, kGraphType}, std::pair{21, kPictureType}, std::pair{22, kGraphType},
                                   std::pair{23, CEPInstrument::kType}})
      fixture::AddRow<CRecControlInfo>(screen, [&, id = id, type = type](CRecControlInfo& r) {
        r.ControlID = short(id);
        r.Type = BYTE(type);
      });
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screen, true));
    Program().m_strCurrentChannelSetFile = _T("set.chs");

    frame = NewSessionWindow(kSessionLive);  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    frame->m_strScreenName = u"Main.scr";
    graph = AddProbe(20, kGraphType, u"Pulse");
    picture = AddProbe(21, kPictureType, u"Logo");
  }
  void TearDown() override {
    frame->DestroyWindow();
    TheHiddenInstruments().clear();
    TheReviewState() = ReviewState{};
  }

  CProbeInstrument* AddProbe(int id, int type, const char16_t* name) {
    auto* probe = new CProbeInstrument(frame, type, {});
    probe->m_controlId = id;
    probe->m_name = name;
    probe->CreateProbeWindow(frame->ClientWindow());
    probe->ShowWindow(SW_SHOW);
    return probe;
  }
  // Runs the command with the dialog answered by `act`, for this run only
  // (a rule answers in the order added, so a lasting one would answer the
  // next run too).
  void RunCommand(std::function<void(HWND)> act) {
    responder.OnDialog(
        Dlg::IDD,
        [this, act = std::move(act)](HWND dialog) -> win32::ModalAnswer {
          shown = RowsOf(dialog);
          char16_t text[256] = {};
          ::GetWindowText(dialog, text, 256);
          caption = text;
          ::GetDlgItemText(dialog, Dlg::kInstructionId, text, 256);
          instruction = text;
          hidingModeWhileOpen = frame->m_hidingMode;
          act(dialog);
          return std::nullopt;
        },
        1);
    frame->SendMessage(WM_COMMAND, sessionwnd::kHideInstruments);
  }
  static void Press(HWND dialog, int id) { ::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0); }
  static bool Visible(CInstrument* instrument) { return (instrument->GetStyle() & WS_VISIBLE) != 0; }

  CDBChannelSet set;
  BoundChannelSet bound{set};
  win32::ScriptedResponder responder;
  CMainFrame* frame = nullptr;
  CProbeInstrument* graph = nullptr;
  CProbeInstrument* picture = nullptr;
  std::vector<Row> shown;
  std::u16string caption, instruction;
  bool hidingModeWhileOpen = false;
};

TEST_F(HideShowInstruments, TicksHideAndShowThePairsOfTheCurrentScreenOnly) {
  // The same control id hidden on another screen, and the picture hidden here.
  TheHiddenInstruments() = {{u"Other.scr", 20}, {u"Main.scr", 21}};
  picture->ShowWindow(SW_HIDE);
  graph->SelectInstrument();
  RunCommand([](HWND dialog) {
    ListOf(dialog).SetCheck(RowOf(dialog, 20), TRUE);
    ListOf(dialog).SetCheck(RowOf(dialog, 21), FALSE);
    Press(dialog, IDOK);
  });
  // In type and control id order; the instrument that failed to load is not listed.
  EXPECT_EQ(shown, (std::vector<Row>{{u"21", u"Logo", true, false}, {u"20", u"Pulse", false, true}}));
  EXPECT_EQ(caption, u"Lista actual de instrumentos de pantalla");
  EXPECT_EQ(instruction,
            u"Seleccione el instrumento que desea resaltar.\nSeñale todos los instrumentos que desee ocultar.");
  EXPECT_TRUE(hidingModeWhileOpen);
  EXPECT_FALSE(frame->m_hidingMode);
  ASSERT_EQ(TheHiddenInstruments().size(), 2u);
  EXPECT_EQ(TheHiddenInstruments()[0].screenName, CString(u"Other.scr"));
  EXPECT_EQ(TheHiddenInstruments()[1].screenName, CString(u"Main.scr"));
  EXPECT_EQ(TheHiddenInstruments()[1].controlId, 20);
  EXPECT_FALSE(Visible(graph));
  EXPECT_TRUE(Visible(picture));
  EXPECT_EQ(TheReviewState().currentInstrument, nullptr) << "OK clears the selection";
}

// A hidden stimulus instrument does not take the full screen at its start;
// shown again, it takes its own setting back.
TEST_F(HideShowInstruments, AStimulusInstrumentHiddenKeepsOffTheFullScreen) {
  ep_test::FakeStimuluxClass stimulux;
  auto* ep = new CEPInstrument(frame);
  ep->m_controlId = 23;
  ASSERT_TRUE(ep->Create(CEPInstrument::kTemplateId, frame->ClientWindow()));
  ep->m_settings.startFullScreen = true;
  const auto tick = [&](bool on) {
    RunCommand([on](HWND dialog) {
      ListOf(dialog).SetCheck(RowOf(dialog, 23), on ? TRUE : FALSE);
      Press(dialog, IDOK);
    });
    return ep_test::FakeCalls().back();
  };
  EXPECT_EQ(tick(true), "SetStartInFullScreen 0");
  EXPECT_FALSE(Visible(ep));
  EXPECT_EQ(tick(false), "SetStartInFullScreen 1");
  EXPECT_TRUE(Visible(ep));
}

// A live session does not offer its stimulus instrument for hiding while
// it presents stimuli; one without stimuli, and a replay's, is offered.
TEST_F(HideShowInstruments, ALiveSessionKeepsAPresentingStimulusInstrumentOffTheList) {
  ep_test::FakeStimuluxClass stimulux;
  auto* ep = new CEPInstrument(frame);
  ep->m_controlId = 23;
  ep->m_name = u"Stimulus";
  ASSERT_TRUE(ep->Create(CEPInstrument::kTemplateId, frame->ClientWindow()));
  const struct {
    int mode;
    int stimType;  // of slot A1; -1 none
    bool listed;
  } cases[] = {{kSessionLive, -1, true}, {kSessionLive, 0, false}, {kSessionLive, 1, false},
               {kSessionReplay, 2, true}};
  for (const auto& c : cases) {
    TheReviewState().sessionMode = c.mode;
    ep->m_settings.slots[kSlotA1].stimType = c.stimType;
    RunCommand([](HWND dialog) { Press(dialog, IDCANCEL); });
    const bool listed = std::any_of(shown.begin(), shown.end(), [](const Row& row) { return row.id == u"23"; });
    EXPECT_EQ(listed, c.listed) << "mode " << c.mode << ", stimulus type " << c.stimType;
    EXPECT_EQ(shown.size(), c.listed ? 3u : 2u) << "the other instruments stay listed";
  }
  TheReviewState().sessionMode = kSessionLive;
}

TEST_F(HideShowInstruments, CancelChangesNothingButClearsTheSelection) {
  graph->SelectInstrument();
  RunCommand([](HWND dialog) {
    ListOf(dialog).SetCheck(RowOf(dialog, 20), TRUE);
    Press(dialog, IDCANCEL);
  });
  EXPECT_TRUE(TheHiddenInstruments().empty());
  EXPECT_TRUE(Visible(graph));
  EXPECT_EQ(TheReviewState().currentInstrument, nullptr);
}

TEST_F(HideShowInstruments, IndicateHighlightsTheRowsInstrumentOfAnyType) {
  CInstrument* highlighted = nullptr;
  responder.OnMessageBox(u"", IDOK);
  RunCommand([&](HWND dialog) {
    Press(dialog, Dlg::kIndicateId);  // no row selected: a warning
    ListOf(dialog).SetItemState(RowOf(dialog, 21), LVIS_SELECTED, LVIS_SELECTED);
    Press(dialog, Dlg::kIndicateId);
    highlighted = TheReviewState().currentInstrument;
    Press(dialog, IDOK);
  });
  EXPECT_EQ(highlighted, picture) << "a picture is selectable while the list is open";
  ASSERT_EQ(responder.Requests().size(), 2u);
  EXPECT_EQ(responder.Requests()[1].text, std::u16string(LoadLangString(617).GetString()));
  EXPECT_TRUE(TheHiddenInstruments().empty()) << "nothing ticked, nothing hidden";
}

TEST_F(HideShowInstruments, AScreenFileThatCannotBeOpenedIsNamedAndNothingIsListed) {
  frame->m_strScreenName = u"Missing.scr";
  responder.OnMessageBox(u"", IDOK);
  int opened = 0;
  responder.OnDialog(Dlg::IDD, [&](HWND) -> win32::ModalAnswer { return ++opened, IDCANCEL; });
  frame->SendMessage(WM_COMMAND, sessionwnd::kHideInstruments);
  EXPECT_EQ(opened, 0) << "the dialog ends before it is shown";
  ASSERT_FALSE(responder.Requests().empty());
  EXPECT_NE(responder.Requests().back().text.find(u"Missing.scr"), std::u16string::npos);
}

class EnabledCmdUI : public CCmdUI {
 public:
  void Enable(BOOL on) override { enabled = on != FALSE; }
  bool enabled = true;
};

// The item: a screen with a file name, and not while the session runs on.
TEST_F(HideShowInstruments, TheItemNeedsAScreenAndAQuietSession) {
  struct Case {
    const char16_t* screen;
    bool running, paused, frozen;
    bool enabled;
  };
  const Case cases[] = {
      {u"Main.scr", false, false, false, true}, {u"Main.scr", true, false, false, false},
      {u"Main.scr", true, true, false, true},   {u"Main.scr", true, false, true, true},
      {u"", false, false, false, false},
  };
  for (const Case& c : cases) {
    frame->m_strScreenName = c.screen;
    frame->m_bRunning = c.running;
    frame->m_bPaused = c.paused;
    frame->m_bFrozen = c.frozen;
    EnabledCmdUI item;
    item.m_nID = sessionwnd::kHideInstruments;
    item.DoUpdate(frame, TRUE);
    EXPECT_EQ(item.enabled, c.enabled) << (c.screen[0] ? "screen " : "no screen ") << c.running << c.paused << c.frozen;
  }
  frame->m_bRunning = frame->m_bPaused = frame->m_bFrozen = false;
}

}  // namespace hide_show_test

// The interface switch on the canvas and its settings: its number among
// the channel set's switches and the canvas's other switches, its source
// stored as a channel number or an instrument's id, and a stored switch
// the set has no switch for dropped on loading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "MenuLines.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/CSwitchInstrument.h"
#include "designer/settings/CSwitchSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"
#include "mfc/CComboBox.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

using SW = CSwitchSettings;

// An earlier bar with a threshold and a Boolean data channel.
class SwitchSources : public SettingsCanvas {
 public:
  // Each entry's item data tells the dialog what it stands for: 0 for none, the plain id 3 for the
  // bar, and the number 105 with the channel flag or'ed in for the channel. With all three present
  // they stand at indexes 0, 1 and 2, which is what Choose is given.
  void FillSourceCombo(CComboBox& combo, int, bool channels, bool none) override {
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    combo.SetItemData(combo.AddString(u"Alpha bar"), 3);
    if (channels) combo.SetItemData(combo.AddString(u"* Relaxed"), SW::kChannelSource | 105);
  }
};

// CB_SETCURSEL moves the selection without notifying the parent, so the CBN_SELCHANGE a user's
// choice would cause is sent by hand. Without it the dialog would not hear of the new source.
void Choose(HWND dialog, int index) {
  SendDlgItemMessage(dialog, SW::kSources, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(SW::kSources, CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, SW::kSources)));
}

// Sets the spin's position rather than typing into the number field. The control itself holds the
// position to its range, so this cannot enter a number outside it.
void SetNumber(HWND dialog, int number) {
  SendDlgItemMessage(dialog, SW::kNumberSpin, UDM_SETPOS32, 0, number);
}

class DesignerSwitch : public ::testing::Test {
 protected:
  // A new switch 7 placed on the canvas as the tool bar places one; none
  // when the canvas refuses it.
  static design::CSwitchInstrument* PlaceSwitch(CEditor& canvas) {
    // The tests that call this store a switch row 7 with AddSwitch before the run starts, so the
    // id placed here has a row to load.
    auto* toggle = new design::CSwitchInstrument(&canvas);
    return canvas.PlaceInstrument(toggle, 7, 100, 10, 32, 38, false) ? toggle : nullptr;
  }

  // Everything is written before a test starts its run, which reads these files. ConversionMode is
  // global and some tests raise it to 1; resetting it here also covers a test that stopped at a
  // failed ASSERT before putting it back.
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    screen = SuitePath(root.AddScreen("Switch.scr"));
    TChannelSetFileInfo set;
    // The limit the tests rely on: the settings' spin runs from 1 to 4, and a stored switch 5 is
    // one too many.
    set.NumberOfEncoders = 4;
    ASSERT_TRUE(WriteChannelSetTrailer(set, SuitePath(root.ChannelSet()), true));
    // The source instrument takes two rows under the same id: its place on the screen here and its
    // bar settings below. The switches' InstrumentID 3 refers to this bar, so the ids must stay
    // equal.
    AddRow<CRecControlInfo>(screen, [](CRecControlInfo& r) {
      r.ControlID = 3;
      r.Type = 5;
      r.Left = 10;
      r.Top = 10;
      r.Width = 50;
      r.Height = 100;
    });
    AddRow<CRecBargraph>(screen, [](CRecBargraph& r) {
      r.ControlID = 3;
      r.ChannelNumber = 1;
      r.YMax = 100;
      r.Threshold = true;
    });
  }
  // The pointer is global and would outlast the instrument it names, reaching into the next test.
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  // The settings driven by `drive`, a driver that must end the dialog.
  static void AnswerSettings(win32::ScriptedResponder& responder, std::function<void(HWND)> drive) {
    // The driver is copied into the handler, which the responder keeps after this call returns. An
    // empty answer leaves the dialog running on its own, so its end comes from the button the
    // driver clicks.
    responder.OnDialog(SW::IDD, [drive](HWND d) -> win32::ModalAnswer {
      drive(d);
      return std::nullopt;
    });
  }
  // The spin writes both limits through the pointers sent with the message; 0 and 0 remain if
  // there is no such control to answer.
  static std::pair<int, int> SpinRange(HWND dialog) {
    int low = 0, high = 0;
    SendDlgItemMessage(dialog, SW::kNumberSpin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                       reinterpret_cast<LPARAM>(&high));
    return {low, high};
  }

  DataRoot root;
  CString screen;
};

TEST_F(DesignerSwitch, ASecondSwitchCannotTakeTheFirstsNumber) {
  HeldRun run(u"Switch.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // Equals the id of the bar, the highest on this screen.
  canvas->m_maxControlId = 3;
  // The rows written in SetUp give the bar no name, so it gets one here.
  canvas->FindInstrument(-1, 3, true)->m_name = u"Alpha bar";
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(301).GetString(), IDOK);
  std::vector<std::pair<int, int>> ranges;
  std::vector<std::u16string> shown;
  // One driver serves both dialogs. For the first switch number 1 is free, and OK ends the dialog.
  // For the second it is taken, so a message box appears and the driver tries again with 3.
  AnswerSettings(responder, [&](HWND d) {
    ranges.push_back(SpinRange(d));
    shown.push_back(testsupport::DialogItemText(d, SW::kNumber));
    // Index 1 is the bar, after "None" at 0; the id 3 checked further down confirms the choice.
    Choose(d, 1);
    SetNumber(d, 1);
    const size_t before = responder.Requests().size();
    ClickButton(d, IDOK);
    // No new request means OK was accepted and the dialog has ended, so its handle must not be
    // used again. One more request is the message box, and the dialog is still open for another
    // number.
    if (responder.Requests().size() == before) return;
    SetNumber(d, 3);
    ClickButton(d, IDOK);
  });
  auto* first = new design::CSwitchInstrument(canvas);
  // Unlike PlaceInstrument with a given id, placing a new instrument opens its settings, which the
  // driver above answers.
  ASSERT_TRUE(canvas->PlaceNewInstrument(first, CPoint(100, 10)));
  auto* second = new design::CSwitchInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(second, CPoint(150, 10)));
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 4}, {1, 4}})) << "the set's four switches";
  // The second dialog also starts at 1, which the first switch already holds, so accepting it
  // unchanged would clash.
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"1", u"1"})) << "each starts at switch 1";
  std::vector<std::u16string> boxes;
  // Requests lists dialogs and message boxes together; only the boxes matter here. Exactly one is
  // expected, from the second switch's first try.
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{PanelsmithText(301).GetString()}));
  EXPECT_EQ(first->m_switchNumber, 1);
  EXPECT_EQ(second->m_switchNumber, 3);
  EXPECT_EQ(second->m_instrumentId, 3);
  EXPECT_FALSE(second->m_fromChannel);
  // In normal editing the number stays.
  responder.OnDialog(SW::IDD, [](HWND d) -> win32::ModalAnswer {
    // The spin is disabled for a switch that already stands on the canvas, and accepting the
    // dialog leaves 3 in place.
    EXPECT_FALSE(testsupport::Enabled(d, SW::kNumberSpin));
    EXPECT_EQ(testsupport::DialogItemText(d, SW::kNumber), u"3");
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  second->SendMessage(WM_COMMAND, design::CSwitchInstrument::kDesignSettings, 0);
  EXPECT_EQ(second->m_switchNumber, 3);
  // Saves, then reads the row back through a recordset, so the check covers what was stored and
  // not just the members in memory.
  ASSERT_TRUE(second->SaveToDatabase());
  CRecSwitch row(&canvas->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, second->m_controlId), CInstrument::kLoaded);
  EXPECT_EQ(row.SwitchNumber, 3);
  EXPECT_EQ(row.InstrumentID, 3);
  // Closed before the run ends, because the recordset works on the canvas's own database.
  row.Close();
  run.RunToEnd();
}

TEST_F(DesignerSwitch, AChannelIsStoredByItsNumberAndAnInstrumentByItsId) {
  struct Case {
    // Index in the list SwitchSources fills. Entry 2 carries 105 with the channel flag, and the
    // dialog has to split that into the number 105 and fromChannel true; entry 1 carries plain 3
    // and gives false.
    int entry;
    int number;
    bool fromChannel;
    const char16_t* name;
  } cases[] = {{1, 3, false, u"Alpha bar"}, {2, 105, true, u"* Relaxed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    CTestHost host;
    CTestInstrument owner(&host, 9, CSwitchInstrument::kType);
    SwitchValues values;
    values.allowNumberChange = true;
    SwitchSources canvas;
    CSwitchSettings dialog(&owner, values, &canvas);
    win32::ScriptedResponder responder;
    std::vector<std::u16string> boxes;
    EXPECT_EQ(testsupport::RunDriven(
                  responder, dialog, SW::IDD,
                  [&](HWND d) {
                    Choose(d, c.entry);
                    // CheckDlgButton changes a single button and leaves the rest of the group
                    // alone, so one radio button is cleared and the other set explicitly.
                    CheckDlgButton(d, SW::kNormallyOn, BST_UNCHECKED);
                    CheckDlgButton(d, SW::kNormallyOff, BST_CHECKED);
                    ClickButton(d, IDOK);
                  },
                  boxes),
              IDOK);
    EXPECT_EQ(values.sourceNumber, c.number);
    EXPECT_EQ(values.fromChannel, c.fromChannel);
    // The name is taken as the list shows it, star included.
    EXPECT_EQ(values.sourceName, c.name);
    EXPECT_EQ(values.normalPosition, SwitchValues::kNormallyOff);
  }
}

TEST_F(DesignerSwitch, TheSettingsShowEveryCaptionWhole) {
  CTestHost host;
  CTestInstrument owner(&host, 9, CSwitchInstrument::kType);
  SwitchValues values;
  SwitchSources canvas;
  CSwitchSettings dialog(&owner, values, &canvas);
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
  // Filled inside the driver, while the window exists, and compared after the dialog has ended.
  std::vector<int> unnamed;
  std::string clipped;
  testsupport::RunDriven(responder, dialog, SW::IDD,
                         [&](HWND d) {
                           unnamed = textfit::UnnamedShownItems(d, {SW::kSourceLabel, SW::kNumberLabel,
                                                                    SW::kPositionGroup, SW::kNormallyOn,
                                                                    SW::kNormallyOff, IDOK, IDCANCEL});
                           clipped = textfit::ClippedTexts(d, "switch settings");
                           // Cancelled because no source is chosen: OK would bring up the refusal
                           // that the next test checks.
                           ClickButton(d, IDCANCEL);
                         },
                         boxes);
  EXPECT_EQ(unnamed, std::vector<int>{});
  EXPECT_EQ(clipped, "");
}

// A new switch shows "None"; one whose source has left the screen shows no
// entry at all. Neither is accepted.
TEST_F(DesignerSwitch, WithoutASourceTheSettingsAreRefused) {
  struct Case {
    // The stored name alone decides what the list selects. "Gone bar" is not among the entries of
    // SwitchSources, so nothing is selected and the text comes back empty.
    const char16_t* stored;
    const char16_t* shown;
  } cases[] = {{u"", u"None"}, {u"Gone bar", u""}};
  for (const Case& c : cases) {
    // Narrows the name one unit at a time for the trace, which is enough for the plain ASCII names
    // used here.
    SCOPED_TRACE(std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored)));
    CTestHost host;
    CTestInstrument owner(&host, 9, CSwitchInstrument::kType);
    SwitchValues values;
    values.sourceName = c.stored;
    SwitchSources canvas;
    CSwitchSettings dialog(&owner, values, &canvas);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(PanelsmithText(525).GetString(), IDOK);
    std::vector<std::u16string> boxes;
    // Zeroed, so a list without a selection compares as an empty string.
    char16_t shown[64] = {};
    EXPECT_EQ(testsupport::RunDriven(
                  responder, dialog, SW::IDD,
                  [&](HWND d) {
                    ::GetDlgItemText(d, SW::kSources, shown, 64);
                    // Only OK is clicked, yet the run is expected to give IDCANCEL. The single
                    // message box 525 shows that the cause was the refused source.
                    ClickButton(d, IDOK);
                  },
                  boxes),
              IDCANCEL);
    EXPECT_EQ(std::u16string(shown), c.shown);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{PanelsmithText(525).GetString()}));
  }
}

TEST_F(DesignerSwitch, AStoredSwitchBeyondTheSetsSwitchesIsDroppedWithItsRow) {
  // Switch 5 holds number 2, within the set's four, and stays; switch 6 holds number 5 and goes.
  // Both have the same valid source, so the number is the only difference that matters.
  for (auto [id, number] : {std::pair{5, 2}, std::pair{6, 5}}) {
    // The lambdas copy `id` and `number` by name because C++17 does not let a lambda capture
    // structured bindings directly.
    AddRow<CRecControlInfo>(screen, [id = id](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = CSwitchInstrument::kType;
      r.Left = 100 * id;
      r.Width = 32;
      r.Height = 38;
    });
    AddRow<CRecSwitch>(screen, [id = id, number = number](CRecSwitch& r) {
      r.ControlID = short(id);
      r.SwitchNumber = BYTE(number);
      r.InstrumentID = 3;
      r.InstrumentName = u"Alpha bar";
    });
  }
  // Started only now, since the check on switch numbers happens while the screen loads.
  HeldRun run(u"Switch.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->FindInstrument(-1, 5, true), nullptr);
  EXPECT_EQ(canvas->FindInstrument(-1, 6, true), nullptr) << "the set has four switches";
  CRecSwitch row(&canvas->ScreenDatabase());
  // Looks in the database as well as on the canvas: the switch has to lose its stored row, or it
  // would still be there at the next loading.
  EXPECT_EQ(OpenInstrumentRow(row, 6), CInstrument::kLoadMissingRow) << "its row went";
  row.Close();
  // Dropping a switch changes the screen without any action by the user, and the canvas must know
  // there is something to save.
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// Switch rows without a place on the screen: only the test loads them.
void AddSwitch(const CString& screen, int id, int number, bool fromChannel, int source, const char16_t* name) {
  AddRow<CRecSwitch>(screen, [&](CRecSwitch& r) {
    // Values are narrowed to the row's types. A number above 255 would wrap in the BYTE; the tests
    // stay at 4 and below.
    r.ControlID = short(id);
    r.SwitchNumber = BYTE(number);
    r.FromChannel = fromChannel;
    r.InstrumentID = short(source);
    r.InstrumentName = name;
  });
}

// While a screen becomes a template a Boolean data channel source turns
// into its computation (none when the set does not know it); while a
// template is applied the computation gives the set's channel; an
// instrument source stays as it is.
TEST_F(DesignerSwitch, InTemplateWorkAChannelSourceBecomesItsComputationAndBack) {
  // The one channel the set knows: 105, computed by algorithm 20. Number 199, used by switch 8,
  // deliberately has no such row.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 105;
    r.AlgorithmID = 20;
    r.OutputType = 1;
    r.Description = u"Relaxed";
  });
  AddSwitch(screen, 7, 1, true, 105, u"Relaxed");
  AddSwitch(screen, 8, 2, true, 199, u"Unknown");
  AddSwitch(screen, 9, 3, false, 3, u"Alpha bar");
  AddSwitch(screen, 10, 4, true, 0, u"");
  // Switch 10 starts from the other side: it has no channel yet, only the computation, and
  // algorithm 20 leads back to channel 105.
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 10;
    r.GroupNumber = 1;
    r.AlgorithmID = 20;
    r.ConnectionOption = 1;
  });
  HeldRun run(u"Switch.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    // State 1 is a screen becoming a template, state 2 a template being applied. Switch 7 goes
    // from 105 to source 0 with connection {1, 20, 1}. Switch 8 ends with neither, and switch 9
    // keeps its bar. Switch 10 gains 105 and the name "Relaxed" from the channel's description,
    // and keeps its connection.
    int id, templateState;
    int source;
    const char16_t* name;
    std::vector<ConnectionRow> connections;
  } cases[] = {
      {7, 1, 0, u"", {{1, 20, 1}}},
      {8, 1, 0, u"", {}},
      {9, 1, 3, u"Alpha bar", {}},
      {10, 2, 105, u"Relaxed", {{1, 20, 1}}},
  };
  // Mode and state must both be set before a switch is placed, because the conversion happens as
  // its row is loaded.
  ConversionMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    canvas->SetTemplateState(c.templateState);
    auto* toggle = new design::CSwitchInstrument(canvas);
    // Each id gets its own spot: switch 7 at 380, switch 10 at 500. The step of 40 exceeds the
    // width of 32, so the switches do not overlap.
    ASSERT_TRUE(canvas->PlaceInstrument(toggle, c.id, 100 + 40 * c.id, 10, 32, 38, false));
    EXPECT_EQ(toggle->m_instrumentId, c.source);
    EXPECT_EQ(toggle->m_instrumentName, c.name);
    // Read from the database, so the connection must have been written as a row and not just held
    // by the switch.
    EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), c.id), c.connections);
  }
  EXPECT_TRUE(canvas->IsModified()) << "the template gave a channel";
  // Both go back to normal before the run ends, so that it closes as an ordinary screen.
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// The menu opens where it was asked for; from the keyboard at the corner
// of the switch's picture, below its number.
TEST_F(DesignerSwitch, TheMenuOpensAtTheClickOrAtThePicturesCorner) {
  AddSwitch(screen, 7, 1, false, 3, u"Alpha bar");
  HeldRun run(u"Switch.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  design::CSwitchInstrument* toggle = PlaceSwitch(*canvas);
  ASSERT_NE(toggle, nullptr);
  CRect picture;
  // GetWindowRect gives screen coordinates, the same system WM_CONTEXTMENU uses for its point.
  toggle->GetDlgItem(design::CSwitchInstrument::kPictureId)->GetWindowRect(&picture);
  CRect window;
  toggle->GetWindowRect(&window);
  // If both corners coincided, the keyboard case could not tell the picture's corner from the
  // window's.
  ASSERT_NE(picture.TopLeft(), window.TopLeft()) << "the picture stands inside the window";
  struct Case {
    const char* what;
    CPoint asked, opened;
  } cases[] = {
      {"a right click", CPoint(300, 200), CPoint(300, 200)},
      {"from the keyboard", CPoint(-1, -1), picture.TopLeft()},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so that the count of one menu belongs to this message alone.
    MenuRecorder recorder(toggle);
    // Windows reports a menu asked for by keyboard as the point -1,-1. MAKELPARAM keeps the low 16
    // bits of each coordinate, so the receiver must read them as signed to get -1 back.
    toggle->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(toggle->m_hWnd), MAKELPARAM(c.asked.x, c.asked.y));
    ASSERT_EQ(recorder.shown.size(), 1u) << c.what;
    EXPECT_EQ(CPoint(recorder.shown[0].point), c.opened) << c.what;
  }
  run.RunToEnd();
}

// Template editing offers the connection items; 6003 chooses the source
// again and a channel's computations, 6004 shows them, or the source
// instrument without a choice.
TEST_F(DesignerSwitch, TemplateEditingOffersTheConnectionAndItsComputations) {
  AddSwitch(screen, 7, 1, false, 3, u"Alpha bar");
  HeldRun run(u"Switch.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  design::CSwitchInstrument* toggle = PlaceSwitch(*canvas);
  ASSERT_NE(toggle, nullptr);
  // Establishes that placing the switch left the screen unmodified, so the later check shows that
  // command 6003 changed it.
  ASSERT_FALSE(canvas->IsModified());
  // Opens the menu as from the keyboard and returns its lines. An empty list means that no menu
  // came up, which fails the comparison instead of reading past the end.
  const auto menu = [&] {
    MenuRecorder recorder(toggle);
    toggle->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(toggle->m_hWnd), MAKELPARAM(-1, -1));
    return recorder.shown.empty() ? std::vector<std::string>{} : recorder.shown[0].lines;
  };
  EXPECT_EQ(menu(), (std::vector<std::string>{"6002 Instrument Settings", "-", "6007 Delete Instrument"}))
      << "no duplicate: it would take the switch's number";
  // The menu is built each time it opens, so the same switch now offers 6003 and 6004 without
  // being placed again.
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  EXPECT_EQ(menu(), (std::vector<std::string>{"6002 Instrument Settings", "-",
                                              "6003 Select Connection Type and Computations",
                                              "6004 Reselect / Show Computations for selected connection type", "-",
                                              "6007 Delete Instrument"}));
  // 6004 on an instrument source: the connection, shown only.
  {
    // Each step has its own responder, so its count of requests starts at zero.
    win32::ScriptedResponder responder;
    // Starts as true, so the check below fails if the handler never ran.
    bool enabled = true;
    responder.OnDialog(CAnimationLink::IDD, [&](HWND d) -> win32::ModalAnswer {
      enabled = testsupport::Enabled(d, CAnimationLink::kKind1);
      return IDCANCEL;
    });
    toggle->SendMessage(WM_COMMAND, 6004, 0);
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_FALSE(enabled);
  }
  // 6003: a Boolean data channel and its computations.
  {
    win32::ScriptedResponder responder;
    responder.OnDialog(CAnimationLink::IDD, [](HWND d) -> win32::ModalAnswer {
      // Picks the channel kind, then accepts. The empty answer lets the dialog process OK itself,
      // so the choice reaches the switch.
      testsupport::Click(d, CAnimationLink::kKind1);
      ClickButton(d, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CShowComputations::IDD, IDOK);
    toggle->SendMessage(WM_COMMAND, 6003, 0);
    // Two dialogs in a fixed order: the connection first, then the computations at index 1.
    ASSERT_EQ(responder.Requests().size(), 2u);
    EXPECT_EQ(responder.Requests()[1].templateId, UINT(CShowComputations::IDD));
    EXPECT_TRUE(toggle->m_fromChannel);
    EXPECT_TRUE(canvas->IsModified());
  }
  // 6004 on a channel source: its computations.
  {
    win32::ScriptedResponder responder;
    responder.OnDialog(CShowComputations::IDD, IDCANCEL);
    // Depends on the step before, which made the source a channel. The same command now goes
    // straight to the computations, without the connection dialog.
    toggle->SendMessage(WM_COMMAND, 6004, 0);
    ASSERT_EQ(responder.Requests().size(), 1u);
    EXPECT_EQ(responder.Requests()[0].templateId, UINT(CShowComputations::IDD));
  }
  // A new switch gets no settings here to refuse a taken number.
  {
    win32::ScriptedResponder responder;
    // Only the connection dialog is answered here; the switch settings, where a taken number would
    // be refused, do not take part.
    responder.OnDialog(CAnimationLink::IDD, IDOK);
    auto* added = new design::CSwitchInstrument(canvas);
    ASSERT_TRUE(canvas->PlaceNewInstrument(added, CPoint(200, 10)));
    // The first switch holds number 1 from its stored row, so the new one must have found another
    // by itself.
    EXPECT_NE(added->m_switchNumber, toggle->m_switchNumber) << "a free number, not the other's";
  }
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

}  // namespace

// The text instrument's counters, label editing and loading of the kinds
// from the screen file, with a rendering of a label.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "datafiles/ChannelLabels.h"
#include "instruments/CDampingSettings.h"
#include "instruments/CShowConnectedChannels.h"
#include "instruments/CTextInstrument.h"

namespace {

// An instrument whose output a test switches.
class CSwitchInstrument : public CTestInstrument {
 public:
  CSwitchInstrument(CScreen* screen, int id) : CTestInstrument(screen, id, 5) {}
  bool IsOutputActive() override { return changed; }
  bool changed = false;
};

class CounterTest : public ::testing::Test {
 protected:
  void SetUp() override { TheReviewState() = ReviewState{}; }
  void TearDown() override { TheReviewState() = ReviewState{}; }

  CTextInstrument& Counter(int kind, int target = 1) {
    auto* counter = new CTextInstrument(&host, static_cast<unsigned>(kind));
    owned.emplace_back(counter);
    counter->SourceID = 1;
    counter->TargetValue = counter->LastTarget = static_cast<std::int16_t>(target);
    return *counter;
  }
  static void Tick(CTextInstrument& counter) {
    InputDescriptor input;
    ASSERT_TRUE(counter.GetDataInput(0, input));
    ASSERT_EQ(input.channel, 0);  // counters run on the delivery clock
    input.callback(nullptr, nullptr, 0, input.context);
  }

  CTestHost host;
  CSwitchInstrument input{&host, 1};
  CSwitchInstrument reset{&host, 2};
  std::vector<std::unique_ptr<CTextInstrument>> owned;
};

TEST_F(CounterTest, ATargetCounterCountsToItsTargetAndStartsAgain) {
  CTextInstrument& counter = Counter(CTextInstrument::kTargetCounter, 5);
  counter.StartDisplay();
  input.m_outputActive = true;
  std::vector<CString> shown;
  std::vector<bool> outputs;
  for (int block = 0; block < 6; ++block) {
    Tick(counter);
    shown.push_back(counter.Text());
    outputs.push_back(counter.m_outputActive);
  }
  EXPECT_EQ(shown, (std::vector<CString>{u"1", u"2", u"3", u"4", u"5", u"1"}));
  EXPECT_EQ(outputs, (std::vector<bool>{false, false, false, false, true, false}));

  CTextInstrument& single = Counter(CTextInstrument::kTargetCounter, 1);
  single.StartDisplay();
  for (int block = 0; block < 3; ++block) {
    Tick(single);
    EXPECT_EQ(single.Text(), CString(u"1"));
    EXPECT_TRUE(single.m_outputActive);
  }
}

TEST_F(CounterTest, ATimeAboveCounterShowsTheShareOfBlocksAndResets) {
  CTextInstrument& share = Counter(CTextInstrument::kTimeAbove);
  share.StartDisplay();
  for (int block = 0; block < 16; ++block) {
    input.m_outputActive = block % 2 == 0;
    Tick(share);
  }
  EXPECT_EQ(share.Text(), CString(u"50.0 %"));
  input.changed = true;  // e.g. a target counter's target was changed
  Tick(share);
  EXPECT_EQ(share.Text(), CString(u"0.0 %"));
}

TEST_F(CounterTest, AnInversedResetInstrumentResetsWhileItsOutputIsOff) {
  CTextInstrument& counter = Counter(CTextInstrument::kCounter);
  counter.ResetID = 2;
  counter.InversedReset = true;
  counter.StartDisplay();
  input.m_outputActive = true;
  reset.m_outputActive = true;
  Tick(counter);
  Tick(counter);
  EXPECT_EQ(counter.Text(), CString(u"2"));
  reset.m_outputActive = false;
  Tick(counter);
  EXPECT_EQ(counter.Text(), CString(u"0"));
}

TEST_F(CounterTest, TheSpinKeepsTheTargetWithinItsRange) {
  CTextInstrument& counter = Counter(CTextInstrument::kTargetCounter, 5);
  struct Case {
    int position, delta, target;
  } cases[] = {{5, 1, 6}, {1, -1, 1}, {10000, 1, 10000}, {-40, 2, 1}, {20000, -5, 10000}};
  for (const Case& c : cases) {
    counter.SpinTarget(c.position, c.delta);
    EXPECT_EQ(counter.TargetValue, c.target) << c.position << " " << c.delta;
    EXPECT_EQ(counter.m_threshold1, c.target);
  }
  EXPECT_TRUE(counter.m_bModified);
}

// The items of a menu in order: the command, "g" when greyed, "c" when
// checked.
std::string Described(HMENU menu) {
  std::string items;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if (!items.empty()) items += ' ';
    items += std::to_string(::GetMenuItemID(menu, i));
    if (state & MF_GRAYED) items += 'g';
    if (state & MF_CHECKED) items += 'c';
  }
  return items;
}

struct TextMenuCase {
  const char* what;
  int kind;
  std::function<void(CTextInstrument&, ReviewState&)> state;
  const char* items;
};

TEST_F(CounterTest, EachKindsContextMenuOffersItsItemsByTheInstrumentsAndTheSessionsState) {
  auto live = [](CTextInstrument&, ReviewState& session) { session.running = true; };
  auto review = [](CTextInstrument&, ReviewState& session) { session.sessionMode = kSessionReview; };
  auto sounding = [](CTextInstrument& text, ReviewState&) {
    text.m_audioFeedback = TRUE;
    text.m_muted = 1;
  };
  auto editable = [](CTextInstrument& text, ReviewState&) {
    text.m_editableVirtualChannel = true;
    text.UseArrayItem = true;
  };
  auto both = [](auto first, auto second) {
    return [=](CTextInstrument& text, ReviewState& session) {
      first(text, session);
      second(text, session);
    };
  };
  auto nothing = [](CTextInstrument&, ReviewState&) {};
  const std::vector<TextMenuCase> cases = {
      {"prompt", CTextInstrument::kPrompt, nothing, "8066"},
      {"label", CTextInstrument::kLabel, nothing, "8055 8066"},
      {"label while a session runs", CTextInstrument::kLabel, live, "8055g 8066"},
      {"label on a frozen pause", CTextInstrument::kLabel,
       [](CTextInstrument&, ReviewState& session) { session.running = session.paused = session.frozen = true; },
       "8055g 8066"},
      {"label in review", CTextInstrument::kLabel, both(review, live), "8055 8066"},
      {"counter", CTextInstrument::kCounter, nothing, "8055 8066 5019"},
      {"muted target counter", CTextInstrument::kTargetCounter, sounding, "8055 8043 8066 8589c 5019"},
      {"paused time counter without sound", CTextInstrument::kTimeAbove,
       [](CTextInstrument&, ReviewState& session) { session.running = session.paused = true; },
       "8055 8043g 8066 8589g 5019"},
      {"target counter in review", CTextInstrument::kTargetCounter, both(review, sounding), "8055 8043g 8066 5019"},
      {"target counter beside a MIDI splitter", CTextInstrument::kTargetCounter,
       [](CTextInstrument&, ReviewState& session) { session.splitterPresent = true; },
       "8055 8043g 8066 8589g 5019"},
      {"numeric child", CTextInstrument::kNumericChild, nothing, "8055 8066"},
      {"numeric of an editable array", CTextInstrument::kNumeric, editable, "8055 8056 8081 8066 8083"},
      {"numeric of a plain channel", CTextInstrument::kNumeric, nothing, "8055 8056g 8081 8066 8083g"},
      {"numeric while a session runs", CTextInstrument::kNumeric, both(editable, live),
       "8055 8056g 8081g 8066 8083g"},
      {"numeric in review", CTextInstrument::kNumeric, both(editable, review), "8055 8056 8081g 8066 8083"},
  };
  for (const TextMenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    TheReviewState() = ReviewState{};
    CTextInstrument& text = Counter(c.kind);
    c.state(text, TheReviewState());
    CMenu loaded;
    const HMENU menu = text.BuildContextMenu(loaded);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Described(menu), c.items);
  }
  CMenu loaded;
  CString shown;
  CMenu::FromHandle(Counter(CTextInstrument::kLabel).BuildContextMenu(loaded))
      ->GetMenuString(CTextInstrument::kShowConnection, shown, MF_BYCOMMAND);
  EXPECT_EQ(shown, LoadLangString(1178));
}

class TextFileTest : public ScreenFileTest {
 protected:
  // The transparent label on a screen of 200 x 120, current or not, in the
  // designer or not, rendered: the screen shows around its text, with a
  // dashed frame of `frame` (CLR_INVALID: none).
  void ShowTransparentLabel(bool design, bool current, COLORREF frame) {
    AddTransparentLabel();
    CTestHost& screen = OpenScreen();
    screen.m_designMode = design;
    screen.MoveWindow(0, 0, 200, 120);
    ASSERT_TRUE(screen.CreateClientWindow());
    screen.LayoutClientWindow(true);
    screen.LoadScreenInstruments(false, true);
    ASSERT_EQ(screen.Instruments().size(), 1u);
    auto& label = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
    if (current) label.SelectInstrument();
    CWnd* client = screen.ClientWindow();
    CRect window, inside;
    label.GetWindowRect(&window);
    label.GetClientRect(&inside);
    label.ClientToScreen(&inside);
    client->ScreenToClient(&window);
    client->ScreenToClient(&inside);
    // The top and bottom rows of the window and of its client area (the
    // same without a border), away from the text.
    const std::set<int> edges{window.top, inside.top, inside.bottom - 1, window.bottom - 1};
    auto rows = [&](const RenderProbe& probe, COLORREF colour) {
      int count = 0;
      for (const int y : edges) count += probe.Count(colour, CRect(window.left, y, window.right, y + 1));
      return count;
    };
    const int length = static_cast<int>(edges.size()) * window.Width();
    {
      RenderProbe probe(client->m_hWnd, "transparent_label");
      const COLORREF behind = probe.At(2, 2);
      if (frame == CLR_INVALID) {
        EXPECT_EQ(rows(probe, behind), length);
        return;
      }
      const int dashes = rows(probe, frame);
      EXPECT_GT(dashes, inside.Width());
      EXPECT_LT(dashes, 2 * inside.Width()) << "dashed, with gaps";
      EXPECT_EQ(dashes + rows(probe, behind), length) << "nothing else around it";
    }
    if (!current) return;
    screen.DeselectAll();
    RenderProbe probe(client->m_hWnd, "transparent_label_left");
    EXPECT_EQ(rows(probe, frame), 0);
  }
  void AddLabelText(int id, const char16_t* text) {
    AddRow<CRecLabelInfo>(screenPath, [&](CRecLabelInfo& r) {
      r.ControlID = id;
      r.Text = text;
    });
  }
  // Label 1, dark blue "Breathe" on a transparent background.
  void AddTransparentLabel() {
    AddControl(1, CTextInstrument::kLabel, 10, 10, 120, 40);
    AddRow<CRecTextInstr>(screenPath, [](CRecTextInstr& r) {
      r.ControlID = 1;
      r.ForeColor = RGB(0, 0, 160);
      r.Transparent = true;
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddLabelText(1, u"Breathe");
  }
};

TEST_F(TextFileTest, KindsLoadTheirRowsAndAnArrayReadOutShowsItsElement) {
  // A z-score channel of two sites gives frames of 76 values.
  const bool twoSites = std::exchange(ZScoreTwoSiteMode, true);
  AddVirtual(101, 57, 5);
  AddControl(1, 2);
  AddNumeric(1, 101, u"virtual", 1);
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(screenPath));
    CRecNumericInfo row(&database);
    row.OpenTable(CADORecordset::openTable, false);
    row.AlgorithmID = 57;
    row.ArrayItem = 5;
    row.Update();
  }
  AddControl(2, 19);
  AddText(2);
  AddRow<CRecTargetCounter>(screenPath, [](CRecTargetCounter& r) {
    r.ControlID = 2;
    r.InputInstrumentID = 1;
    r.Name = u"Goals";
    r.TargetValue = 20000;  // beyond the range: kept to 10000
    r.MuteSound = TRUE;
  });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  auto& numeric = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  EXPECT_TRUE(numeric.UseArrayItem);
  EXPECT_EQ(numeric.ItemsPerSample, 76);
  numeric.StartDisplay();
  std::vector<float> frames(2 * 76, 0.0f);
  frames[5] = 1.5f;
  frames[76 + 5] = 2.4f;
  InputDescriptor input;
  ASSERT_TRUE(numeric.GetDataInput(0, input));
  ConsumerBlockInfo info;
  info.effectiveRate = 16;
  input.callback(frames.data(), &info, static_cast<int>(frames.size()), input.context);
  EXPECT_EQ(numeric.Text(), CString(u"2.4"));  // item 5 of the last frame, one decimal

  auto& counter = *static_cast<CTextInstrument*>(screen.Instruments()[1]);
  EXPECT_EQ(counter.TargetValue, 10000);
  EXPECT_EQ(counter.Text(), CString(u"0"));
  EXPECT_EQ(counter.m_muted, 0);  // a mute without audio feedback is dropped
  CRecTargetCounter row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_FALSE(row.MuteSound);
  ZScoreTwoSiteMode = twoSites;
}

// A read-out of an element of frames whose size the labels do not know, or
// of an element past the frame, has nothing to show: it stays empty.
TEST_F(TextFileTest, AnArrayReadOutWithoutItsElementInTheFrameStaysEmpty) {
  const struct {
    const char* name;
    int algorithm;  // of the shown channel, 101
    int inputAlgorithm;  // of its first input, 102; 0 when it has none
    int item;
  } cases[] = {
      {"selector over a plain channel", 96, 28, 0},
      {"algorithm the labels do not list", 200, 0, 0},
      {"element past a frame of 3", 85, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AddVirtual(101, c.algorithm, 5, c.inputAlgorithm ? 102 : 1);
    if (c.inputAlgorithm) AddVirtual(102, c.inputAlgorithm);
    AddControl(1, CTextInstrument::kNumeric);
    AddNumeric(1, 101, u"virtual");
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(screenPath));
      CRecNumericInfo row(&database);
      row.OpenTable(CADORecordset::openTable, false);
      row.AlgorithmID = BYTE(c.algorithm);
      row.ArrayItem = short(c.item);
      row.Update();
    }
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    ASSERT_EQ(screen.Instruments().size(), 1u);
    auto& numeric = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
    numeric.StartDisplay();
    std::vector<float> frames(6, 2.5f);
    Deliver(numeric, frames);
    EXPECT_EQ(numeric.Text(), CString(u""));
    TearDown();
    host = nullptr;
    SetUp();
  }
}

TEST_F(TextFileTest, AnEditedLabelIsSavedWhenItIsDeselectedAndIsDrawnInItsColour) {
  AddControl(1, 1, 10, 10, 160, 40);
  AddText(1);
  AddLabelText(1, u"Breathe");
  AddControl(2, 0, 10, 60, 100, 30);
  AddText(2);
  AddRow<CRecPromptInfo>(screenPath, [](CRecPromptInfo& r) { r.ControlID = 2; });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  auto& label = *static_cast<CTextInstrument*>(screen.Instruments()[0]);

  RenderProbe probe(label.m_hWnd, "label");
  int colored = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 160; ++x) colored += probe.At(x, y) == RGB(0, 0, 160);
  EXPECT_GT(colored, 30);  // the text's own colour on the white background

  label.SelectInstrument();
  label.SendMessage(WM_COMMAND, CTextInstrument::kShowConnection);  // "Establecer texto"
  EXPECT_TRUE(label.TextControl.Editing);
  label.TextControl.SetWindowText(u"Relax");
  screen.Instruments()[1]->SelectInstrument();  // a prompt is not selectable at run time ...
  EXPECT_TRUE(label.TextControl.Editing);
  screen.DeselectAll();  // ... clicking the screen deselects the label
  EXPECT_FALSE(label.TextControl.Editing);
  CRecLabelInfo row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(row.Text, CString(u"Relax"));
}

// A read-out of another read-out shows the colour that one was given, not
// the colour that one borrows from its own parent.
TEST_F(TextFileTest, AChildOfAChildShowsTheMiddleOnesOwnColour) {
  constexpr COLORREF kMiddle = RGB(0, 160, 0);
  AddControl(1, CTextInstrument::kTargetCounter, 10, 10, 100, 40);
  AddText(1);
  AddRow<CRecTargetCounter>(screenPath, [](CRecTargetCounter& r) {
    r.ControlID = 1;
    r.TargetValue = 10;
  });
  for (const int id : {2, 3}) {
    AddControl(id, CTextInstrument::kNumericChild, 10, 10 + 50 * id, 100, 40);
    AddRow<CRecTextInstr>(screenPath, [&](CRecTextInstr& r) {
      r.ControlID = short(id);
      r.ForeColor = id == 2 ? kMiddle : RGB(160, 0, 0);
      r.BackgroundColor = RGB(255, 255, 255);
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
    });
    AddRow<CRecNumericChild>(screenPath, [&](CRecNumericChild& r) {
      r.ControlID = short(id);
      r.ParentID = short(id - 1);
    });
  }
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 3u);
  TheReviewState().running = true;
  for (const int id : {2, 3}) screen.FindInstrument(-1, id, true)->OnScreenMoved();
  TheReviewState().running = false;
  auto& grandchild = *static_cast<CTextInstrument*>(screen.FindInstrument(-1, 3, true));
  EXPECT_EQ(grandchild.ShownText(), CString(u"0.00"));
  RenderProbe probe(grandchild.m_hWnd, "grandchild");
  int middle = 0, top = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      middle += probe.At(x, y) == kMiddle;
      top += probe.At(x, y) == RGB(0, 0, 160);
    }
  EXPECT_GT(middle, 5);
  EXPECT_EQ(top, 0);
}

// Enter typed into a label being edited starts a new line of its text.
TEST_F(TextFileTest, EnterTypedIntoAnEditedLabelBreaksItsLine) {
  AddControl(1, 1, 10, 10, 160, 40);
  AddText(1);
  AddLabelText(1, u"Breathe");
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  auto& label = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  label.SelectInstrument();
  label.SendMessage(WM_COMMAND, CTextInstrument::kShowConnection);  // "Establecer texto"
  label.TextControl.SetSel(7, 7);
  for (const char16_t key : std::u16string(u"\rin")) label.TextControl.SendMessage(WM_CHAR, key, 1);
  screen.DeselectAll();
  CRecLabelInfo row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(row.Text, CString(u"Breathe\r\nin"));
}

// A block repaints only what changed: a share of time given the text it
// shows (its input stays off, so 0.0 % block after block) invalidates
// nothing, neither itself nor the screen behind it; a new text repaints
// it, and a label with a selection takes the text again as it always did
// (which drops the selection).
TEST_F(TextFileTest, ALabelRepaintsOnlyWhenItsTextChanges) {
  AddPhysical(1, u"EEG");
  AddControl(1, 2, 10, 10, 120, 40);
  AddNumeric(1, 1, u"EEG", 1);
  AddControl(2, 23, 10, 60, 120, 40);
  AddText(2);
  AddRow<CRecTimeAboveCounter>(screenPath, [](CRecTimeAboveCounter& r) {
    r.ControlID = 2;
    r.InputInstrumentID = 1;
  });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  auto& share = *static_cast<CTextInstrument*>(screen.Instruments()[1]);
  share.StartDisplay();
  const HWND label = share.TextControl.m_hWnd;
  auto paint = [&] { screen.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); };
  auto invalid = [](HWND hwnd) { return GetUpdateRect(hwnd, nullptr, FALSE) != FALSE; };
  Deliver(share, {});
  paint();
  ASSERT_EQ(share.Text(), CString(u"0.0 %"));
  ASSERT_FALSE(invalid(label));
  Deliver(share, {});
  EXPECT_EQ(share.Text(), CString(u"0.0 %"));
  EXPECT_FALSE(invalid(label));
  EXPECT_FALSE(invalid(screen.m_hWnd));
  share.TextControl.SetText(u"50.0 %", true);
  EXPECT_TRUE(invalid(label));
  paint();
  share.TextControl.SetSel(0, 2);
  share.TextControl.SetText(u"50.0 %", true);
  int start = -1, end = -1;
  share.TextControl.GetSel(start, end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
  EXPECT_TRUE(invalid(label));
}

// The designer's "show connections" command shows a counter's input as the
// menu's entry does.
TEST_F(TextFileTest, BothConnectionCommandsShowACountersInput) {
  AddPhysical(1, u"EEG");
  AddControl(1, 2, 10, 10, 120, 40);
  AddNumeric(1, 1, u"EEG", 1);
  AddControl(2, 23, 10, 60, 120, 40);
  AddText(2);
  AddRow<CRecTimeAboveCounter>(screenPath, [](CRecTimeAboveCounter& r) {
    r.ControlID = 2;
    r.InputInstrumentID = 1;
    r.InputInstrumentName = u"Alpha share";
  });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 2u);
  CInstrument& counter = *screen.Instruments()[1];
  for (const int command : {CTextInstrument::kShowConnection, CTextInstrument::kDesignShowConnection}) {
    counter.SendMessage(WM_COMMAND, command);
    auto* shown = static_cast<CShowConnectedChannels*>(TheReviewState().connectedChannelsWindow);
    ASSERT_NE(shown, nullptr) << command;
    EXPECT_NE(shown->Text().Find(u"Alpha share"), -1) << command;
    CInstrument::CloseConnectedChannelsWindow();
  }
}

// Text typed or pasted into a transparent label repaints the screen behind
// it, so that no old glyphs remain there.
TEST_F(TextFileTest, EditingATransparentLabelRepaintsTheScreenBehindIt) {
  AddTransparentLabel();
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  CTextControl& label = static_cast<CTextInstrument*>(screen.Instruments()[0])->TextControl;
  screen.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ASSERT_FALSE(GetUpdateRect(screen.m_hWnd, nullptr, FALSE));
  label.SetSel(7, 7);
  label.ReplaceSel(u" in");
  CString shown;
  label.GetWindowText(shown);
  EXPECT_EQ(shown, CString(u"Breathe in"));
  EXPECT_TRUE(GetUpdateRect(screen.m_hWnd, nullptr, FALSE));
}

// A label whose row has gone from the file cannot keep its edited text: a
// warning says so.
TEST_F(TextFileTest, ALabelWhoseRowIsGoneWarnsThatItsTextCannotBeSaved) {
  AddControl(1, CTextInstrument::kLabel, 10, 10, 120, 40);
  AddText(1);
  AddLabelText(1, u"Breathe");
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  auto& label = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  ASSERT_TRUE(screen.ScreenDatabase().Execute(u"DELETE FROM [Label]"));
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(label.SaveLabelText());
  std::vector<win32::ModalRequest> boxes;
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, std::u16string(LoadLangString(1036)));
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

// The columns a text in a font inks when it is drawn from x = 0 on white,
// and its advance: where an edit's text starts and ends when it has no
// margins.
struct Ink {
  int first = -1;
  int last = -1;
  int advance = 0;
};

Ink InkOf(const CString& text, CFont& font) {
  Ink ink;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font.m_hObject);
  SIZE size{};
  GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &size);
  ink.advance = size.cx;
  const int width = size.cx + 20;
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, size.cy);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const RECT all{0, 0, width, size.cy};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 0, 0, text.GetString(), text.GetLength());
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < size.cy; ++y) {
      if ((GetPixel(dc, x, y) & 0xFFFFFF) == RGB(255, 255, 255)) continue;
      if (ink.first < 0) ink.first = x;
      ink.last = x;
      break;
    }
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  SelectObject(dc, oldFont);
  DeleteDC(dc);
  return ink;
}

// A text instrument's text reaches the edges of the instrument: left
// aligned it starts at the left edge, right aligned it ends at the right
// one, without the gap an edit usually keeps there.
TEST_F(TextFileTest, ALabelsTextReachesTheInstrumentsEdges) {
  for (const int align : {0, 2}) {
    SCOPED_TRACE(align);
    AddControl(1, CTextInstrument::kLabel, 10, 10, 120, 40);
    AddRow<CRecTextInstr>(screenPath, [&](CRecTextInstr& r) {
      r.ControlID = 1;
      r.ForeColor = RGB(0, 0, 160);
      r.BackgroundColor = RGB(255, 255, 255);
      r.LogfonHeight = -16;
      r.LogfonFaceName = u"DejaVu Sans";
      r.Align = align;
    });
    AddLabelText(1, u"Hold");
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    ASSERT_EQ(screen.Instruments().size(), 1u);
    auto& label = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
    const Ink flush = InkOf(u"Hold", *label.TextControl.Font);
    ASSERT_GE(flush.first, 0);
    CRect window, text;
    label.GetWindowRect(&window);
    label.TextControl.GetWindowRect(&text);
    text.OffsetRect(-window.left, -window.top);
    RenderProbe probe(label.m_hWnd, "label_edges");
    int first = -1, last = -1;
    for (int x = text.left; x < text.right; ++x)
      for (int y = text.top; y < text.bottom; ++y) {
        if (probe.At(x, y) == RGB(255, 255, 255)) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    if (align == 0)
      EXPECT_EQ(first - text.left, flush.first);
    else
      EXPECT_EQ(last - text.left, text.Width() - flush.advance + flush.last);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// A transparent text paints neither a background nor a frame of its own:
// the screen shows around its text. While it is the current instrument a
// dashed line in the selection colour runs along the edge of its client
// area (in the designer, in the inactive border's colour while it is not
// current), and it goes again when another is chosen.
TEST_F(TextFileTest, ATransparentTextShowsTheScreenAroundItAndADashedFrameWhileCurrent) {
  constexpr COLORREF none = CLR_INVALID;
  const struct {
    const char* name;
    bool design;
    bool current;
    COLORREF frame;
  } cases[] = {
      {"not current", false, false, none},
      {"current", false, true, RGB(255, 0, 255)},
      {"designer, not current", true, false, ::GetSysColor(COLOR_INACTIVEBORDER) & 0xFFFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowTransparentLabel(c.design, c.current, c.frame);
    TearDown();
    host = nullptr;
    SetUp();
  }
}

// A label shows no caret while it is only chosen: the instrument keeps the
// focus. While its text is edited the text has the focus and its caret
// shows, and a click on the label leaves them there.
TEST_F(TextFileTest, ALabelShowsItsCaretOnlyWhileItsTextIsEdited) {
  AddControl(1, CTextInstrument::kLabel, 10, 10, 160, 40);
  AddText(1);
  AddLabelText(1, u"Breathe");
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  auto& label = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  // The caret is drawn in the window text colour; the label's text is blue.
  auto caret = [&] {
    RenderProbe probe(label.m_hWnd, "label_caret");
    return probe.Count(::GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF, CRect(0, 0, 160, 40));
  };
  label.SelectInstrument();  // as a click on it does
  EXPECT_EQ(::GetFocus(), label.m_hWnd);
  EXPECT_EQ(caret(), 0);
  label.SendMessage(WM_COMMAND, CTextInstrument::kShowConnection);  // "Establecer texto"
  EXPECT_EQ(::GetFocus(), label.TextControl.m_hWnd);
  EXPECT_GT(caret(), 5);
  label.SelectInstrument();  // a click on the label while its text is typed
  EXPECT_EQ(::GetFocus(), label.TextControl.m_hWnd);
  EXPECT_GT(caret(), 5);
}

// A double-click on a target counter starts the editing of its target: the
// focus the counter is given then goes on to its spin; once the focus has
// left, a click leaves it with the counter.
TEST_F(TextFileTest, ADoubleClickedTargetCounterPassesTheFocusToItsSpin) {
  AddControl(1, CTextInstrument::kTargetCounter, 10, 10, 120, 60);
  AddText(1);
  AddRow<CRecTargetCounter>(screenPath, [](CRecTargetCounter& r) {
    r.ControlID = 1;
    r.TargetValue = 5;
  });
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  auto& counter = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  counter.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 10));
  counter.SelectInstrument();
  EXPECT_EQ(::GetFocus(), counter.TargetSpin.m_hWnd);
  screen.SetFocus();
  counter.SelectInstrument();
  EXPECT_EQ(::GetFocus(), counter.m_hWnd);
}

// The screen's background painted again under a transparent label has the
// label draw its text on it again.
TEST_F(TextFileTest, ATransparentLabelIsDrawnAgainOverARepaintedBackground) {
  AddTransparentLabel();
  CTestHost& screen = OpenScreen();
  screen.MoveWindow(0, 0, 200, 120);
  ASSERT_TRUE(screen.CreateClientWindow());
  screen.LayoutClientWindow(true);
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  CTextControl& label = static_cast<CTextInstrument*>(screen.Instruments()[0])->TextControl;
  CWnd* client = screen.ClientWindow();
  client->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  ASSERT_FALSE(GetUpdateRect(label.m_hWnd, nullptr, FALSE));
  const CRect under(0, 0, 60, 30);
  client->RedrawWindow(&under, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_TRUE(GetUpdateRect(label.m_hWnd, nullptr, FALSE));
}

TEST_F(TextFileTest, ARightClickOnAReadOutTracksItsMenuAndRunsThePickedCommand) {
  AddPhysical(1, u"EMG");
  AddControl(1, CTextInstrument::kNumeric);
  AddNumeric(1, 1, u"EMG");
  auto& screen = OpenScreen<CVirtualSettingsHost>();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  auto& numeric = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  numeric.m_editableVirtualChannel = true;
  responder.OnPopupMenu(CTextInstrument::kEditVirtualSettings, 1);
  numeric.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(numeric.m_hWnd), MAKELPARAM(-1, -1));
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
  EXPECT_EQ(screen.requests, std::vector<int>{-1});
  EXPECT_FALSE(numeric.m_bMenuShown);
}

TEST_F(TextFileTest, TheSettingsCommandShowsAndStoresTheReadOutsNewDecimalsAndDamping) {
  AddPhysical(1, u"EMG");
  AddControl(1, CTextInstrument::kNumeric);
  AddNumeric(1, 1, u"EMG", 1);
  CTestHost& screen = OpenScreen();
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  auto& numeric = *static_cast<CTextInstrument*>(screen.Instruments()[0]);
  numeric.ShowValue(2.5f);
  responder.OnDialog(CDampingSettings::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    ::SendDlgItemMessage(hwnd, CDampingSettings::kSpinId, UDM_SETPOS, 0, MAKELPARAM(3, 0));
    ::SetDlgItemText(hwnd, CDampingSettings::kPeriod1Id, u"2");
    ::SendDlgItemMessage(hwnd, IDOK, BM_CLICK, 0, 0);
    return std::nullopt;
  });
  numeric.SendMessage(WM_COMMAND, CTextInstrument::kSettings);
  EXPECT_EQ(numeric.Text(), CString(u"2.500"));
  CRecNumericInfo row(&screen.ScreenDatabase());
  row.OpenTable(CADORecordset::openTable, true);
  EXPECT_EQ(row.Precision, 3);
  EXPECT_EQ(row.TimePeriod, 2.0f);
}

}  // namespace

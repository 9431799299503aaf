// The screen diagram's readers over small screen files made from the screen
// template: which boxes and links each instrument gives, their captions and
// order, template mode, the failures that stop the walk, the dependency
// query, and the connection instrument's input text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ScreenDiagramFiles.h"
#include "datafiles/ChannelLabels.h"
#include "instruments/CConnectionInstrument.h"
#include "win32/Utf.h"

namespace {

using namespace diagramtest;

// SetUp gives each test a fresh Main.scr with template mode off. A test that loops over cases
// calls FreshScreen again, which empties the diagram lists and the kept message boxes and copies
// the template anew, so the counts it checks belong to one case.
class ScreenDiagramReaders : public ScreenDiagramFiles {};

TEST_F(ScreenDiagramReaders, AnInhibitingChannelIsCaptionedByItsDescription) {
  // Channel number, description stored in the graph's row, expected caption. Channel 3 shows the
  // description alone, 105 shows as 5 behind a V, and an empty description falls back to
  // Text(1051).
  const std::tuple<int, const char16_t*, std::u16string> cases[] = {
      {3, u"EMG", u"EMG"}, {105, u"EMG", u"V 5: EMG"}, {3, u"", Text(1051)}};
  for (const auto& [channel, description, caption] : cases) {
    FreshScreen();
    AddInhibitedGraph(20, channel, true, description);
    ASSERT_TRUE(Read()) << channel;
    const std::vector<BoxRow> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u) << channel;
    // The channel's box has kind 1 and leads even when its id is the larger one, as with 105
    // before graph 20.
    EXPECT_EQ(boxes[0], (BoxRow{channel, 1, caption}));
    EXPECT_EQ(boxes[1].id, 20);
    EXPECT_EQ(Links(), (std::vector<LinkRow>{{20, channel, 1, Text(1385)}}));
  }
}

TEST_F(ScreenDiagramReaders, AnAnimationFromACounterOrAChannel) {
  // FromCounter decides how ChannelNumber is read: 1 takes 12 as an instrument, 3 takes it as a
  // channel, and 0 means no source. The two links differ only in the channel flag.
  const std::tuple<int, std::vector<LinkRow>> cases[] = {
      {1, {{30, 12, 0, Text(1110)}}}, {3, {{30, 12, 1, Text(1110)}}}, {0, {}}};
  for (const auto& [fromCounter, links] : cases) {
    FreshScreen();
    Add<CRecPaletteAnimation>(30, 7, [&, fromCounter = fromCounter](CRecPaletteAnimation& r) {
      r.FromCounter = BYTE(fromCounter);
      r.ChannelNumber = 12;
      r.ChannelDescription = u"Alpha";
    });
    ASSERT_TRUE(Read());
    EXPECT_EQ(Links(), links) << fromCounter;
    EXPECT_EQ(Boxes().size(), links.empty() ? 0u : 2u) << "not recorded without a source";
  }
}

TEST_F(ScreenDiagramReaders, OneBoxForAnInstrumentFeedingTwoInputs) {
  // Instrument 9 has no control row of its own and still gets a box, because the box comes from
  // the reference. The label of each link carries the number of the input, 2 or 5.
  Add<CRecBand>(40, 13, [](CRecBand& r) {
    r.InstrumentIDCh2 = 9;
    r.InstrumentIDCh5 = 9;
  });
  ASSERT_TRUE(Read());
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].id, 9);
  EXPECT_EQ(Boxes()[1].id, 40);
  EXPECT_EQ(Links(), (std::vector<LinkRow>{{40, 9, 0, Text(1110) + u" 2"}, {40, 9, 0, Text(1110) + u" 5"}}));
}

TEST_F(ScreenDiagramReaders, TheConnectionInstrumentsInputsAreLabelledBySlotAndMode) {
  // The text holds groups of slot, control id and mode. "0 5 1" links 5 to slot 0 and "3 7 2"
  // links 7 to slot 3. Slot 64 is out of range and ends the reading, so the valid group "9 9 1"
  // behind it gives no link.
  Add<CRecConnection>(50, 30, [](CRecConnection& r) { r.InputInstruments = u"<< 0 5 1 3 7 2 64 8 1 9 9 1 >>"; });
  AddControl(51, 30);  // no row of its own: skipped without error
  ASSERT_TRUE(Read());
  EXPECT_EQ(Links(), (std::vector<LinkRow>{{50, 5, 0, u"Acción0 (Lleno)"}, {50, 7, 0, u"Acción3 (Porcentaje)"}}))
      << "the slot 64 ends the groups";
  // This is the fixture's list of message box texts, not the diagram's Boxes().
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenDiagramReaders, AnUnreadableRowStopsTheWalkWithTheOutdatedFileReport) {
  struct Case {
    const char* what;
    std::function<void()> make;
    bool read;
  };
  const Case cases[] = {
      {"counter without its row", [this] { AddControl(60, 3); }, false},
      {"two scale rows",
       [this] {
         Add<CRecScale>(61, 17, [](CRecScale&) {});
         // Add has already written the control and one scale row. This adds only a second row with
         // the same ControlID, so the lookup by id is no longer unique.
         reviewtest::AddRow<CRecScale>(screen, [](CRecScale& r) { r.ControlID = 61; });
       },
       false},
      {"no instrument with a reader", [this] { AddControl(62, 9); }, true},
  };
  for (const Case& c : cases) {
    FreshScreen();
    AddInhibitedGraph(20, 21, false, u"");  // read before the failing row
    c.make();
    EXPECT_EQ(Read(), c.read) << c.what;
    // A failing row is reported exactly once, and a control type without a reader is passed over
    // silently.
    ASSERT_EQ(boxes.size(), c.read ? 0u : 1u) << c.what;
    if (!c.read) EXPECT_NE(boxes[0].find(Text(1052)), std::u16string::npos) << c.what;
    EXPECT_EQ(Links().size(), 1u) << c.what << ": what was read before stays";
  }
  // ReadScreenConnections is called directly here, since Read() would first stamp the file and
  // expect that to succeed, which a missing file cannot do.
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  EXPECT_FALSE(ReadScreenConnections(nullptr, _T("C:\\nowhere\\Missing.scr")));
  ASSERT_FALSE(responder.Requests().empty());
  EXPECT_EQ(responder.Requests().back().text, Text(1044) + u"C:\\nowhere\\Missing.scr");
}

TEST_F(ScreenDiagramReaders, TemplateModeLeavesChannelsOut) {
  AddInhibitedGraph(20, 3, true, u"EMG");
  AddInhibitedGraph(22, 21, false, u"");
  // SetUp and TearDown both set the flag back to 0, so it does not carry over into other tests.
  Program().m_bDiagramTemplateMode = 1;
  ASSERT_TRUE(Read());
  const std::vector<BoxRow> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].id, 20) << "the graph inhibited by a channel stays";
  EXPECT_EQ(boxes[1].id, 21);
  EXPECT_EQ(boxes[2].id, 22);
  EXPECT_EQ(Links(), (std::vector<LinkRow>{{22, 21, 0, Text(1385)}}));
}

TEST_F(ScreenDiagramReaders, BoxesKeepTheFirstKindFirstEachInIdOrder) {
  // Pairs of id and kind. Kind 1 is added first, so its boxes lead with ids 2, 5, 7, followed by
  // kind 0 with 1, 3, 9. The repeated 2 and 3 add nothing, so eight calls leave six boxes.
  const std::pair<int, int> added[] = {{5, 1}, {3, 0}, {2, 1}, {7, 1}, {1, 0}, {9, 0}, {2, 1}, {3, 0}};
  for (const auto& [id, kind] : added) AddBox(id, kind, u"c");
  std::vector<std::pair<int, int>> order;
  for (const BoxRow& b : Boxes()) order.emplace_back(b.kind, b.id);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 2}, {1, 5}, {1, 7}, {0, 1}, {0, 3}, {0, 9}}));
  // Freeing the lists also forgets which kind came first: the next round starts with kind 0, which
  // then leads.
  FreeDiagramLists();
  EXPECT_TRUE(Boxes().empty());
  for (const auto& [id, kind] : {std::pair{4, 0}, std::pair{2, 1}, std::pair{1, 0}}) AddBox(id, kind, u"c");
  order.clear();
  for (const BoxRow& b : Boxes()) order.emplace_back(b.kind, b.id);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 1}, {0, 4}, {1, 2}}));
}

TEST_F(ScreenDiagramReaders, TheDependencyQueryAnswersPerReader) {
  Add<CRecLinegraph>(1, 4, [](CRecLinegraph& r) { r.InhibitByControlID = 70; });
  Add<CRecPaletteAnimation>(2, 7, [](CRecPaletteAnimation& r) {
    r.FromCounter = 3;  // a channel
    r.ChannelNumber = 71;
  });
  Add<CRecCounter>(3, 3, [](CRecCounter& r) { r.ResetInstrumentID = 72; });
  Add<CRecLinkInfo>(4, 11, [](CRecLinkInfo& r) { r.InstrumentIDCh4 = 73; });
  Add<CRecSwitch>(5, 12, [](CRecSwitch& r) { r.InstrumentID = 74; });
  Add<CRecNumericChild>(6, 33, [](CRecNumericChild& r) { r.ParentID = 75; });
  Add<CRecDVDInstrument>(7, 28, [](CRecDVDInstrument& r) {
    // Source 2 makes the zoom number an instrument, so 76 counts as an input, while 77 under
    // source 1 does not.
    r.ChannelZoomNumber = 76;
    r.ZoomActionSource = 2;
    r.ChannelPlayNumber = 77;
    r.PlayActionSource = 1;  // a channel
  });
  Add<CRecConnection>(8, 30, [](CRecConnection& r) { r.InputInstruments = u"<< 2 78 1 >>"; });
  CADODatabase& db = Open();
  struct Case {
    std::function<bool(short)> ask;
    // -1 means there is no id to confirm: the animation's only source is a channel, and a query
    // asks for instruments only.
    short uses;
    short usesNot;
  };
  const Case cases[] = {
      {[&](short q) { return ReadGraphInputs(1, 4, q, &db); }, 70, 71},
      {[&](short q) { return ReadAnimationInputs(2, 7, q, &db); }, -1, 71},
      {[&](short q) { return ReadCounterInputs(3, 3, q, &db); }, 72, 70},
      {[&](short q) { return ReadLinkInputs(4, q, &db); }, 73, 72},
      {[&](short q) { return ReadSwitchInputs(5, q, &db); }, 74, 73},
      {[&](short q) { return ReadChildInputs(6, 33, q, &db); }, 75, 74},
      {[&](short q) { return ReadDVDInputs(7, q, &db); }, 76, 77},
      {[&](short q) { return ReadConnectionInputs(8, q, &db); }, 78, 2},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].uses >= 0) EXPECT_TRUE(cases[i].ask(cases[i].uses)) << "instrument " << i + 1;
    EXPECT_FALSE(cases[i].ask(cases[i].usesNot)) << "instrument " << i + 1;
  }
  EXPECT_TRUE(Boxes().empty()) << "a query records nothing";
  // 72 is the id that counter 3 does use, so the false answer comes from the missing row 99.
  EXPECT_FALSE(ReadCounterInputs(99, 3, 72, &db)) << "no row";
}

TEST_F(ScreenDiagramReaders, CaptionsSayTheTypeTheNameAndTheCondition) {
  Add<CRecBargraph>(12, 5, [](CRecBargraph& r) {
    r.Name = u"Alpha";
    r.Threshold = true;
    r.DualThreshold = false;
    r.OutputAbove = true;
  });
  // The threshold flags choose the condition text: a single threshold with output above gives
  // Text(1122), a dual one gives Text(1148) above and Text(1149) otherwise.
  Add<CRecScale>(13, 17, [](CRecScale& r) { r.Threshold = r.DualThreshold = r.OutputAbove = true; });
  Add<CRecScale>(14, 17, [](CRecScale& r) {
    r.Threshold = r.DualThreshold = true;
    r.OutputAbove = false;
  });
  Add<CRecSwitch>(15, 12, [](CRecSwitch& r) { r.NormalPosition = true; });
  Add<CRecTargetCounter>(16, 19, [](CRecTargetCounter& r) { r.TargetValue = 25; });
  Add<CRecLinkInfo>(17, 11, [](CRecLinkInfo& r) {
    r.LinkName = u"L";
    r.Operand = false;
  });
  Add<CRecPaletteAnimation>(18, 7, [](CRecPaletteAnimation& r) {
    r.Name = u"Anim";
    r.FromCounter = 2;
    // Set on purpose to show that an animation gets no condition line even with a threshold.
    r.Threshold = true;
  });
  AddControl(19, 9);
  Open();
  // Builds the first caption line, which every instrument has; the name and condition lines follow
  // only where there is something to say.
  auto line = [](int id, std::u16string typeName) {
    return Text(6067) + u":" + std::u16string(CString(std::to_string(id).c_str()).GetString()) + u";" + Text(6068) + u":" + typeName;
  };
  auto typeName = [](int type) { return std::u16string(GetInstrumentTypeName(type).GetString()); };
  const std::u16string condition = u"\n" + Text(6069) + u":";
  const std::pair<int, std::u16string> cases[] = {
      {12, line(12, typeName(5)) + u"\n" + Text(6066) + u":Alpha" + condition + Text(1122)},
      {13, line(13, typeName(17)) + condition + Text(1148)},
      {14, line(14, typeName(17)) + condition + Text(1149)},
      {15, line(15, typeName(12)) + condition + Text(6085)},
      {16, line(16, typeName(19)) + condition + Text(2097) + u" = 25"},
      {17, line(17, typeName(11)) + u"\n" + Text(6066) + u":L" + condition + Text(1257)},
      {18, line(18, typeName(7)) + u"\n" + Text(6066) + u":Anim"},
      {19, line(19, Text(1051))},
      {99, line(99, Text(1051))},
  };
  for (const auto& [id, caption] : cases) EXPECT_EQ(InstrumentCaption(id), caption) << id;
  // Without an open screen the caption falls back to the bare id.
  Program().m_dbDiagramScreen.Close();
  EXPECT_EQ(InstrumentCaption(12), u"12") << "a screen that cannot be queried";
}

TEST_F(ScreenDiagramReaders, TheDiagramReadsATargetListAsTheMainProgramDoes) {
  // index, control id, mode of the entries both readers take.
  using Entries = std::vector<std::tuple<int, int, int>>;
  // Reading ends at the first group that is negative, out of range, incomplete, not numeric or too
  // large, and the groups before it are kept. With "-4 9 1" in the middle, the valid "3 7 2" after
  // it is lost too.
  const std::pair<const char16_t*, Entries> cases[] = {
      {u"<< 0 5 1 3 7 2 >>", {{0, 5, 1}, {3, 7, 2}}},
      {u"<< 0 5 1 -4 9 1 3 7 2 >>", {{0, 5, 1}}},
      {u"<< 0 5 1 64 7 2 3 8 1 >>", {{0, 5, 1}}},
      {u"<< 0 5 1 3 7", {{0, 5, 1}}},
      {u"<< 0 5 1 a b c 3 7 2 >>", {{0, 5, 1}}},
      {u"<< 0 5>>", {}},
      {u"<< 99999999999999999999 5 1 >>", {}},
      {u"", {}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(win32::ToUtf8(text));
    CConnectionInstrument::Entries entries{};
    CConnectionInstrument::ParseInputInstruments(text, entries);
    Entries parsed;
    // Entries start zeroed, so a control id of 0 marks a slot that the text did not fill.
    for (int i = 0; i < CConnectionInstrument::kEntryCount; ++i)
      if (entries[i].controlId != 0) parsed.emplace_back(i, entries[i].controlId, entries[i].kind);
    EXPECT_EQ(parsed, expected);
    FreshScreen();
    Add<CRecConnection>(50, 30, [text = text](CRecConnection& r) { r.InputInstruments = text; });
    ASSERT_TRUE(Read());
    std::vector<LinkRow> links;
    // Text(6035) is the word before the slot, and the mode counts on from the same number: slot 3
    // with mode 2 gives Text(6035), "3" and Text(6037) in brackets.
    for (const auto& [slot, id, mode] : expected)
      links.push_back({50, id, 0, Text(6035) + win32::FromUtf8(std::to_string(slot)) + u" (" + Text(6035 + mode) + u")"});
    EXPECT_EQ(Links(), links);
  }
}

}  // namespace

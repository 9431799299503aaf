// The settings instrument and the Lissajous instrument on the canvas: the
// settings instrument's kind and channel, its values read from the
// channel-set file, its constant connection in template work and a general
// constant renamed in the set; the Lissajous settings' checks in their
// order, the "no colour" of an unused shadow and of a grid turned off, and
// a Lissajous plot turned into a Poincare plot.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "MenuLines.h"
#include "db/ChannelSetRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/CChannelSelect.h"
#include "designer/CSelectComputationType.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/CSettingsInstrument.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/CLissajousInstrument.h"
#include "designer/design_time/CTextInstrument.h"
#include "designer/settings/CLissajousSettings.h"
#include "datafiles/LanguageTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ScreenSupport.h"
#include "win32/DialogCommon.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

// The texts of the message boxes shown so far, in their order.
std::vector<std::u16string> MessageBoxTexts(const win32::ScriptedResponder& responder) {
  // Requests of other kinds are left out but the order is kept. Comparing the whole list lets a
  // test catch a missing box, an extra one and a wrong order alike.
  std::vector<std::u16string> boxes;
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  return boxes;
}

using LS = CLissajousSettings;
using LV = LissajousValues;

// The tests write their rows into the screen and channel-set files first and then start their own
// HeldRun, so that the screen is loaded with those rows. As a local of the test, the run is gone
// before root is destroyed.
class DesignerSettingsAndLissajous : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    // The mode is program-wide. A test left early by a failed assertion does not reach its own
    // reset, so every test sets it at the start.
    ConversionMode = 0;
  }
  // The current instrument is program-wide too, and would otherwise be carried over from a
  // finished test into the next.
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  DataRoot root;
};

// A settings instrument's [SettingsInstr] row.
void AddSettingsRow(const CString& screen, int controlId, int type, int channel, const char16_t* description) {
  // This row alone does not make the canvas create an instrument when it opens the screen. Tests
  // that place the instrument themselves with PlaceInstrument therefore use this function and
  // leave [ControlInfo] empty.
  AddRow<CRecSettingsInstr>(screen, [&](CRecSettingsInstr& r) {
    r.ControlID = short(controlId);
    r.SettingsType = short(type);
    r.ChannelNumber = short(channel);
    r.ChannelDescription = description;
    // A negative height asks for the height of the characters and not of the whole line. The face
    // name is the one the font test expects the font dialog to start with.
    r.LogfonHeight = -12;
    r.LogfonFaceName = u"DejaVu Sans";
  });
}

// A settings instrument's rows: [ControlInfo] and [SettingsInstr].
void AddSettingsInstrument(const CString& screen, int controlId, int type, int channel, const char16_t* description) {
  AddRow<CRecControlInfo>(screen, [&](CRecControlInfo& r) {
    r.ControlID = short(controlId);
    r.Type = CSettingsInstrument::kType;
    // Control 5 begins at 610 and control 6 at 730, so with a width of 110 a gap of 10 stays
    // between neighbours.
    r.Left = 10 + 120 * controlId;
    r.Top = 10;
    r.Width = 110;
    r.Height = 40;
  });
  AddSettingsRow(screen, controlId, type, channel, description);
}

TEST_F(DesignerSettingsAndLissajous, ASettingsInstrumentShowsTheSetsValuesAndFollowsARenamedConstant) {
  const CString set = SuitePath(root.ChannelSet());
  // The two settings of channel 105 come from two tables: Constant2 = 3 here and TimePeriod = 1 in
  // its [AlgSettings] row below. The instrument shows them sorted, so 1.00 is "Low" and 3.00 is
  // "High".
  AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 105;
    r.AlgorithmID = 5;
    r.Constant2 = 3;
    r.Description = u"Relax";
  });
  AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
    r.VChannelNumber = 105;
    r.Type = 1;
    r.TimePeriod = 1;
  });
  AddRow<CRecGeneralConstant>(set, [](CRecGeneralConstant& r) {
    r.ConstantNumber = 501;
    r.Description = u"Target level";
    r.Value = 7;
  });
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  AddSettingsInstrument(screen, 5, CSettingsInstrument::kConstant, 105, u"Relax");
  // The row holds an outdated name on purpose: constant 501 is called "Target level" in the set,
  // and loading has to replace "Old name" by that.
  AddSettingsInstrument(screen, 6, CSettingsInstrument::kGeneralConstant, 501, u"Old name");
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* local = dynamic_cast<design::CSettingsInstrument*>(canvas->FindInstrument(-1, 5, true));
  ASSERT_NE(local, nullptr);
  // The shared reader speaks the designer's language.
  EXPECT_EQ(local->Text(), u"Relax\r\nLow = 1.00\r\nHigh = 3.00") << "the smaller setting first";
  // Hiding the description takes away the first line of the text and leaves the settings as they
  // were.
  local->SendMessage(WM_COMMAND, design::CSettingsInstrument::kHideDescription, 0);
  EXPECT_EQ(local->Text(), u"Low = 1.00\r\nHigh = 3.00");
  auto* constant = dynamic_cast<design::CSettingsInstrument*>(canvas->FindInstrument(-1, 6, true));
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(constant->Description, u"Target level");
  // The constant's value 7 is shown with two decimals under the name taken from the set.
  EXPECT_EQ(constant->Text(), u"Target level\r\n7.00");
  // The row is read from the canvas's database, where the new name must already stand although
  // nobody has saved the screen.
  CRecSettingsInstr row(&canvas->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 6), CInstrument::kLoaded);
  EXPECT_EQ(row.ChannelDescription, u"Target level") << "the stored description follows the set";
  // The recordset works through the canvas's database, so it is closed before the run ends.
  row.Close();
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// The designer keeps a settings instrument whose general constant the set
// lost: the user is told, and the instrument stays on the canvas with no
// channel, in the row as well.
TEST_F(DesignerSettingsAndLissajous, AGeneralConstantTheSetLostIsReportedAndCleared) {
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  // The test adds no constant 502 to the set, so the number in the row leads nowhere. The
  // description "Gone" is all that is left to name it in the message.
  AddSettingsInstrument(screen, 6, CSettingsInstrument::kGeneralConstant, 502, u"Gone");
  const std::u16string told = u"Channel Gone was removed from an instrument.";
  win32::ScriptedResponder responder;
  // The box comes up while the screen is being loaded, so its answer has to be in place before the
  // run is started.
  responder.OnMessageBox(told, IDOK);
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const std::vector<std::u16string> boxes = MessageBoxTexts(responder);
  EXPECT_EQ(boxes, std::vector<std::u16string>{told});
  auto* constant = dynamic_cast<design::CSettingsInstrument*>(canvas->FindInstrument(-1, 6, true));
  ASSERT_NE(constant, nullptr) << "the instrument stays";
  // Channel number 0 means that the instrument has no channel; the old 502 may stay neither in the
  // object nor in the row read below.
  EXPECT_EQ(constant->ChannelNumber, 0);
  CRecSettingsInstr row(&canvas->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 6), CInstrument::kLoaded);
  EXPECT_EQ(row.ChannelNumber, 0);
  row.Close();
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// Settings the channel set does not hold: a computation's cut-offs read
// "Not found" without a box, a constant's missing record is told in the
// designer's words.
TEST_F(DesignerSettingsAndLissajous, SettingsTheSetLacksReadNotFoundOrAreToldOnce) {
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  // Neither channel 110 nor 111 gets a record in the set from this test. The kinds differ so that
  // both ways of dealing with that are seen in one load.
  AddSettingsInstrument(screen, 5, CSettingsInstrument::kCutoffs, 110, u"Filter");
  AddSettingsInstrument(screen, 6, CSettingsInstrument::kConstant, 111, u"Level");
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  const std::vector<std::u16string> boxes = MessageBoxTexts(responder);
  // Two instruments lack their settings but a single box is expected, the one for the constant.
  // The cut-offs put text 528 into the instrument itself.
  EXPECT_EQ(boxes, std::vector<std::u16string>{PanelsmithText(6105).GetString()});
  auto* filter = dynamic_cast<design::CSettingsInstrument*>(canvas->FindInstrument(-1, 5, true));
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->Text(), PanelsmithText(528).GetString());
  run.RunToEnd();
}

// A general constant in a channel set that cannot be opened: the user is
// told which file could not be opened, on loading a screen (and the
// constant counts as removed) as when a template is applied.
TEST_F(DesignerSettingsAndLissajous, AGeneralConstantOfAnUnreadableSetNamesTheFile) {
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  struct Case {
    // Conversion 0 with state 0 is the plain loading of a screen; conversion 1 with state 2 is a
    // template being applied. In both the file's box comes first, and plain loading alone adds the
    // box about the removed channel.
    int id, conversion, templateState;
    std::vector<std::u16string> removed;  // after the file's box
  } cases[] = {
      {6, 0, 0, {u"Channel Level was removed from an instrument."}},
      {7, 1, 2, {}},
  };
  // These are [SettingsInstr] rows without [ControlInfo], so opening the screen does not load the
  // instruments yet. They are placed one by one below, after the set has gone.
  for (const Case& c : cases) AddSettingsRow(screen, c.id, CSettingsInstrument::kGeneralConstant, 501, u"Level");
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The set is removed after the run has started, because the run itself is started with that set.
  ASSERT_TRUE(fs::remove(root.ChannelSet()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ConversionMode = c.conversion;
    canvas->SetTemplateState(c.templateState);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    auto* settings = new design::CSettingsInstrument(canvas);
    // Placing succeeds in both cases: a constant that cannot be read does not keep the instrument
    // off the canvas. The test does not delete a placed instrument, unlike those that are merely
    // created in other tests.
    ASSERT_TRUE(canvas->PlaceInstrument(settings, c.id, 10, 10 + 70 * c.id, 110, 64, false));
    // The first box is text 1044 followed directly by the path of the set, which is how the user
    // learns which file is meant.
    std::vector<std::u16string> expected{(PanelsmithText(1044) + canvas->ChannelSetPath()).GetString()};
    expected.insert(expected.end(), c.removed.begin(), c.removed.end());
    EXPECT_EQ(MessageBoxTexts(responder), expected);
  }
  // Both settings go back to normal before the run is ended, so that closing the screen is not
  // done as template work.
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// The font command starts at the instrument's font, and the choice goes to
// the row and becomes the font new text instruments take.
TEST_F(DesignerSettingsAndLissajous, TheFontCommandChangesTheRowsFontAndIsRemembered) {
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  AddSettingsInstrument(screen, 5, CSettingsInstrument::kCutoffs, 1, u"EEG");
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* settings = dynamic_cast<design::CSettingsInstrument*>(canvas->FindInstrument(-1, 5, true));
  ASSERT_NE(settings, nullptr);
  std::u16string startFace;
  // This is a copy: RememberedFont() gives access to the shared font itself, which the command is
  // about to change.
  const LOGFONT remembered = design::CTextInstrument::RememberedFont();
  win32::ScriptedResponder responder;
  // cmb1 is the face name box of the common font dialog. What it holds on opening is noted first,
  // then another face is entered as a user would do it.
  responder.OnCommonDialog(win32::kFontDialogName, [&](HWND dialog) {
    char16_t face[LF_FACESIZE] = {};
    GetDlgItemText(dialog, cmb1, face, LF_FACESIZE);
    startFace = face;
    SetDlgItemText(dialog, cmb1, u"DejaVu Serif");
    return win32::ModalAnswer(IDOK);
  });
  settings->SendMessage(WM_COMMAND, design::CSettingsInstrument::kDesignFont, 0);
  EXPECT_EQ(startFace, u"DejaVu Sans");
  EXPECT_EQ(std::u16string(design::CTextInstrument::RememberedFont().lfFaceName), u"DejaVu Serif");
  // The shared font is put back before the next assertion, which could leave the test early.
  design::CTextInstrument::RememberedFont() = remembered;  // the other tests' start
  EXPECT_TRUE(canvas->IsModified());
  // The new face is looked for in the row after the instrument has been saved, and read back
  // through the canvas's database.
  ASSERT_TRUE(settings->SaveToDatabase());
  CRecSettingsInstr row(&canvas->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 5), CInstrument::kLoaded);
  EXPECT_EQ(row.LogfonFaceName, u"DejaVu Serif");
  row.Close();
  run.RunToEnd();
}

// A change of the settings instrument's text is a change of the screen.
TEST_F(DesignerSettingsAndLissajous, AChangedSettingsTextMarksTheScreen) {
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  AddSettingsInstrument(screen, 5, CSettingsInstrument::kCutoffs, 1, u"EEG");
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* settings = dynamic_cast<design::CSettingsInstrument*>(canvas->FindInstrument(-1, 5, true));
  ASSERT_NE(settings, nullptr);
  // Without this check a mark left by loading could pass for the effect of the edit below.
  ASSERT_FALSE(canvas->IsModified());
  // EM_REPLACESEL puts the text in at the selection, and the edit control reports the change to
  // its parent as it does for typing. That notification is what has to mark the instrument and the
  // screen.
  settings->ValueText.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u" Hz"));
  EXPECT_TRUE(settings->m_bModified);
  CString title;
  canvas->GetWindowText(title);
  // The star after the name is how the title shows a changed screen.
  EXPECT_EQ(title, CString(u"Values.scr *"));
  run.RunToEnd();
}

TEST_F(DesignerSettingsAndLissajous, ACancelledChannelChoiceKeepsTheKindOfSetting) {
  root.AddScreen("Values.scr");
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  {
    // Destroyed before the run ends: an instrument takes itself off its
    // screen when destroyed, and the run's end destroys the screen.
    design::CSettingsInstrument settings(canvas);
    // The instrument is neither loaded nor placed, so the id and the kind that loading would have
    // given it are set by hand.
    settings.m_controlId = 4;
    settings.SettingsType = CSettingsInstrument::kCutoffs;
    win32::ScriptedResponder responder;
    // The first dialog is accepted with another kind, limits, and the channel choice after it is
    // cancelled.
    responder.OnDialog(CSelectComputationType::IDD, [](HWND d) -> win32::ModalAnswer {
      testsupport::Click(d, CSelectComputationType::kLimits);
      ClickButton(d, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CChannelSelect::IDD, IDCANCEL);
    // The accepted kind may be taken over only when the channel has been chosen as well. If it
    // were stored after the first dialog, the instrument would now hold limits with a channel
    // chosen for cut-offs.
    EXPECT_FALSE(settings.ChooseInputs());
    EXPECT_EQ(settings.SettingsType, CSettingsInstrument::kCutoffs);
  }
  run.RunToEnd();
}

TEST_F(DesignerSettingsAndLissajous, AGeneralConstantOfATemplateReplacesItsGroupsConnections) {
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  // Group 1 gets two connections and group 2 one, so the test can tell replacing a group's rows
  // from adding to them or from clearing the whole instrument.
  for (auto [group, algorithm] : {std::pair{1, 20}, std::pair{1, 21}, std::pair{2, 30}})
    AddRow<CRecInputConnections>(screen, [group = group, algorithm = algorithm](CRecInputConnections& r) {
      r.ControlID = 4;
      r.GroupNumber = short(group);
      r.AlgorithmID = short(algorithm);
      r.ConnectionOption = 1;
    });
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  {
    design::CSettingsInstrument settings(canvas);  // destroyed before the run ends, as above
    settings.m_controlId = 4;
    settings.WriteConstantConnection();
  }
  // A connection row reads group, algorithm, option. Both rows of group 1, with 20 and 21, give
  // way to a single one with algorithm 0 and option 3, which stands for a general constant; group
  // 2 keeps its 30 with option 1.
  EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), 4), (std::vector<ConnectionRow>{{1, 0, 3}, {2, 30, 1}}));
  run.RunToEnd();
}

// While a screen becomes a template a settings instrument's computation
// (none when the set does not know it) or general constant becomes its
// connection and it shows its kind's name; while a template is applied the
// template's computation or the set's only general constant gives its
// channel, without a word about a missing constant.
TEST_F(DesignerSettingsAndLissajous, InTemplateWorkTheSettingBecomesItsConnectionAndBack) {
  const CString set = SuitePath(root.ChannelSet());
  struct Channel {
    int number, algorithm;
    const char16_t* name;
  };
  // The two channels have different algorithms, 5 and 19, so that the algorithm of a connection
  // leads to exactly one of them.
  for (const Channel& c : {Channel{105, 5, u"Relax"}, Channel{110, 19, u"Alpha filter"}})
    AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(c.number);
      r.AlgorithmID = short(c.algorithm);
      r.Description = c.name;
    });
  // This is the one constant the test puts into the set. Instrument 7 has no channel number of its
  // own, so it can get 501 just because there is no other to choose from.
  AddRow<CRecGeneralConstant>(set, [](CRecGeneralConstant& r) {
    r.ConstantNumber = 501;
    r.Description = u"Target level";
    r.Value = 7;
  });
  // The cut-offs of channel 110 appear as "LCF = 8.0" and "HCF = 12.0", with one decimal, while
  // constants are shown with two.
  AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
    r.VChannelNumber = 110;
    r.Type = 2;  // a band pass
    r.LowCutoffFrequency = 8;
    r.HighCutoffFrequency = 12;
  });
  const CString screen = SuitePath(root.AddScreen("Values.scr"));
  using S = CSettingsInstrument;
  struct Case {
    // State 1 is a screen becoming a template: channel and description go, and a connection takes
    // their place. State 2 is a template being applied: the instrument starts with channel 0 and
    // must end with a channel of the set.
    int id, templateState, type, channel;
    const char16_t* description;
    int expectedChannel;
    const char16_t* expectedDescription;
    // Channel 105 has algorithm 5 and becomes {1, 5, 1}, constant 501 becomes {1, 0, 3}, and
    // channel 199, which the set does not know, leaves no row. Instrument 8 still has its {1, 19,
    // 1} after it has been given its channel.
    std::vector<ConnectionRow> connections;
    // The number of the text that names the kind, shown in state 1 in place of values.
    int caption;
    const char16_t* shown;  // with a template applied
  } cases[] = {
      {4, 1, S::kConstant, 105, u"Relax", 0, u"", {{1, 5, 1}}, 668, u""},
      {5, 1, S::kGeneralConstant, 501, u"Target level", 0, u"", {{1, 0, 3}}, 6275, u""},
      {6, 1, S::kCutoffs, 199, u"Unknown", 0, u"", {}, 667, u""},
      {7, 2, S::kGeneralConstant, 0, u"", 501, u"Target level", {}, 6275, u"Target level\r\n7.00"},
      {8, 2, S::kCutoffs, 0, u"", 110, u"Alpha filter", {{1, 19, 1}}, 667, u"Alpha filter\r\nLCF = 8.0\r\nHCF = 12.0"},
  };
  for (const Case& c : cases) AddSettingsRow(screen, c.id, c.type, c.channel, c.description);
  // Instrument 8 brings its computation with it: algorithm 19 is that of channel 110, so this is
  // the channel it must be given, and not 105.
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 8;
    r.GroupNumber = 1;
    r.AlgorithmID = 19;
    r.ConnectionOption = 1;
  });
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The mode is switched on after the screen has been opened, so the opening itself is ordinary
  // and the template work is confined to the placing below.
  ConversionMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    canvas->SetTemplateState(c.templateState);
    auto* settings = new design::CSettingsInstrument(canvas);
    ASSERT_TRUE(canvas->PlaceInstrument(settings, c.id, 10, 10 + 70 * c.id, 110, 64, false));
    EXPECT_EQ(settings->ChannelNumber, c.expectedChannel);
    EXPECT_EQ(settings->Description, c.expectedDescription);
    EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), c.id), c.connections);
    // A template applied shows what its new setting holds.
    EXPECT_EQ(settings->Text(), c.templateState == 2 ? CString(c.shown) : PanelsmithText(c.caption));
  }
  EXPECT_TRUE(canvas->IsModified()) << "the template gave channels";
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// "Select / Show Computations" in template editing: a general constant's
// connection is written at once, another kind's computations are asked for
// (a cancel keeps the kind), and 6004 shows them.
TEST_F(DesignerSettingsAndLissajous, TemplateEditingChoosesTheKindAndItsComputations) {
  root.AddScreen("Values.scr");
  HeldRun run(u"Values.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  auto* settings = new design::CSettingsInstrument(canvas);
  settings->m_controlId = 4;
  settings->SettingsType = CSettingsInstrument::kCutoffs;
  // The instrument is created as a window but not placed on the canvas, so the test keeps it and
  // deletes it before the run ends.
  ASSERT_TRUE(settings->Create(CSettingsInstrument::kTemplateId, canvas->ClientWindow()));
  // The radio id is captured by value, because the handler runs later, when chooseKind has already
  // returned. The computations dialog is left to each step, since its answer is what the steps
  // differ in.
  const auto chooseKind = [](win32::ScriptedResponder& responder, int radio) {
    responder.OnDialog(CSelectComputationType::IDD, [radio](HWND d) -> win32::ModalAnswer {
      testsupport::Click(d, radio);
      ClickButton(d, IDOK);
      return std::nullopt;
    });
  };
  {
    // Each step has its own responder, so the count of requests starts at zero. One request means
    // that the kind was asked for and nothing else.
    win32::ScriptedResponder responder;
    chooseKind(responder, CSelectComputationType::kGeneralConstant);
    settings->SendMessage(WM_COMMAND, 6003, 0);
    EXPECT_EQ(responder.Requests().size(), 1u) << "no computations for a general constant";
    EXPECT_EQ(settings->SettingsType, CSettingsInstrument::kGeneralConstant);
    // The connection is already in the database before any save, in the form a general constant
    // has: algorithm 0 with option 3.
    EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), 4), (std::vector<ConnectionRow>{{1, 0, 3}}));
    EXPECT_EQ(settings->Text(), PanelsmithText(6275));
    EXPECT_TRUE(canvas->IsModified());
    settings->SendMessage(WM_COMMAND, 6004, 0);
    EXPECT_EQ(responder.Requests().size(), 1u) << "nothing to show";
  }
  {
    win32::ScriptedResponder responder;
    // Limits is picked and accepted, but the computations that follow are cancelled, so the kind
    // set in the step before must still be there.
    chooseKind(responder, CSelectComputationType::kLimits);
    responder.OnDialog(CShowComputations::IDD, IDCANCEL);
    settings->SendMessage(WM_COMMAND, 6003, 0);
    EXPECT_EQ(settings->SettingsType, CSettingsInstrument::kGeneralConstant) << "the kind stays";
  }
  {
    win32::ScriptedResponder responder;
    chooseKind(responder, CSelectComputationType::kLimits);
    responder.OnDialog(CShowComputations::IDD, IDOK);
    settings->SendMessage(WM_COMMAND, 6003, 0);
    EXPECT_EQ(settings->SettingsType, CSettingsInstrument::kLimits);
    // Text 141 is the name shown for limits; the instrument must change its text together with its
    // kind.
    EXPECT_EQ(settings->Text(), PanelsmithText(141));
    settings->SendMessage(WM_COMMAND, 6004, 0);
    // Command 6003 asked for the kind and then for the computations, and 6004 opened the
    // computations once more. The last of the three requests is therefore the one to look at.
    ASSERT_EQ(responder.Requests().size(), 3u);
    EXPECT_EQ(responder.Requests()[2].templateId, UINT(CShowComputations::IDD));
  }
  // An instrument takes itself off its screen when it is destroyed, so this has to happen while
  // the canvas still exists.
  delete settings;
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

TEST_F(DesignerSettingsAndLissajous, TheLissajousSettingsCheckTheirFieldsInOrder) {
  auto type = [](HWND d, int id, const char16_t* text) { testsupport::SetItem(d, id, text); };
  const std::u16string periodRange = u"For time periods enter positive values between 0 and 10 sec.";
  const std::u16string scaleLimit = PanelsmithText(610).GetString();
  struct Case {
    // A case goes start, drive, OK, then either refusal or check. start changes the values before
    // the dialog is made, drive types into the open dialog, and check sees what an accepted dialog
    // has stored. The limits are tried from both sides: 100000 and a period of 10 are taken,
    // 100001 and 10.5 are not.
    const char* what;
    std::function<void(LV&)> start;
    std::function<void(HWND)> drive;
    std::u16string refusal;  // empty: accepted
    std::function<void(const LV&)> check;
  } cases[] = {
      {"scale 100000", nullptr, [&](HWND d) { type(d, LS::kScaleMax, u"100000"); }, u"",
       [](const LV& v) { EXPECT_EQ(v.scaleMax, 100000.0); }},
      {"scale 100001", nullptr, [&](HWND d) { type(d, LS::kScaleMax, u"100001"); }, scaleLimit, nullptr},
      {"Poincare limits equal", [](LV& v) { v.plotKind = LV::kPoincare; },
       [&](HWND d) {
         // A Poincare plot has a lower limit of its own and no period. Both limits are then set to
         // 50 because an empty range, and not merely a reversed one, has to be refused.
         EXPECT_TRUE(testsupport::Visible(d, LS::kScaleMin));
         EXPECT_FALSE(testsupport::Visible(d, LS::kPeriod));
         type(d, LS::kScaleMax, u"50");
         type(d, LS::kScaleMin, u"50");
       },
       PanelsmithText(244).GetString(), nullptr},
      {"Poincare without a marked newest point", [](LV& v) { v.plotKind = LV::kPoincare; v.dampingOn = true; },
       [&](HWND d) { type(d, LS::kScaleMin, u"-5"); }, u"",
       [](const LV& v) {
         // Fields the Poincare form does not use are stored with fixed values: the period is 0,
         // the shadow count 1 and its colour 0. The damping switched on at the start must be off
         // again.
         EXPECT_EQ(v.scaleMin, -5.0);
         EXPECT_EQ(v.period, 0.0);
         EXPECT_EQ(v.shadowCount, 1);
         EXPECT_EQ(v.shadowColor, 0u);
         EXPECT_FALSE(v.dampingOn) << "a Poincare plot is not damped";
       }},
      {"period 10", nullptr, [&](HWND d) { type(d, LS::kPeriod, u"10"); }, u"",
       [](const LV& v) { EXPECT_EQ(v.period, 10.0); }},
      {"period 10.5", nullptr, [&](HWND d) { type(d, LS::kPeriod, u"10.5"); }, periodRange, nullptr},
      {"period 0", nullptr, [&](HWND d) { type(d, LS::kPeriod, u"0"); }, periodRange, nullptr},
      {"no period", nullptr, [&](HWND d) { type(d, LS::kPeriod, u""); }, PanelsmithText(611).GetString(), nullptr},
      {"11 shadows", nullptr, [&](HWND d) { type(d, LS::kShadows, u"11"); },
       u"For Number of Shadows enter a positive integer not greater than 10.", nullptr},
      {"no shadows", [](LV& v) { v.shadowCount = 3; v.shadowColor = RGB(1, 2, 3); },
       [&](HWND d) { type(d, LS::kShadows, u"0"); }, u"",
       [](const LV& v) {
         // With no shadows left the colour RGB(1, 2, 3) has no use, and "no colour" is stored in
         // its place.
         EXPECT_EQ(v.shadowCount, 0);
         EXPECT_EQ(v.shadowColor, LS::NoColor());
       }},
      {"damping 0.05", nullptr, [&](HWND d) { type(d, LS::kDamping, u"0.05"); },
       u"For Time Period enter a positive number, not less than 0.1 and not greater than 300.0. Enter 0 to disable "
       u"the filter.",
       nullptr},
      {"damping 0", [](LV& v) { v.dampingOn = true; v.dampingPeriod = 4; },
       [&](HWND d) {
         // A stored period of 4 is shown as "4", without decimals. Typing 0 is the way to turn the
         // filter off, so it is accepted although other values below 0.1, such as 0.05, are
         // refused.
         EXPECT_EQ(testsupport::DialogItemText(d, LS::kDamping), u"4");
         type(d, LS::kDamping, u"0");
       },
       u"", [](const LV& v) { EXPECT_FALSE(v.dampingOn); }},
      {"damping 2.5", nullptr, [&](HWND d) { type(d, LS::kDamping, u"2.5"); }, u"",
       [](const LV& v) {
         // There is no separate switch for damping: a valid period turns it on, though it was off
         // at the start.
         EXPECT_TRUE(v.dampingOn);
         EXPECT_EQ(v.dampingPeriod, 2.5);
       }},
      {"grid off", [](LV& v) { v.grid = true; v.gridColor = RGB(1, 2, 3); },
       [](HWND d) {
         // The colour button has to follow the check box while the dialog is open, and not just
         // after OK.
         EXPECT_TRUE(testsupport::Enabled(d, LS::kGridColor));
         testsupport::Click(d, LS::kGrid);
         EXPECT_FALSE(testsupport::Enabled(d, LS::kGridColor));
       },
       u"",
       [](const LV& v) {
         // Turning the grid off also drops its colour, from RGB(1, 2, 3) to 0.
         EXPECT_FALSE(v.grid);
         EXPECT_EQ(v.gridColor, 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestHost host;
    CTestInstrument owner(&host, 7, CLissajousInstrument::kType);
    LV values;
    if (c.start) c.start(values);
    // The dialog writes an accepted input back into values, which is why check can read them after
    // the dialog has gone.
    LS dialog(&owner, values);
    win32::ScriptedResponder responder;
    // An answer is prepared only when a refusal is expected, and with the exact text of that
    // refusal.
    if (!c.refusal.empty()) responder.OnMessageBox(c.refusal, IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, LS::IDD,
        [&](HWND d) {
          c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
    if (c.refusal.empty()) {
      // An accepted dialog ends with IDOK and without any box, so a warning on a value within the
      // range fails the case too.
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      if (c.check) c.check(values);
      continue;
    }
    // A refused OK does not close the dialog as accepted, so the result is IDCANCEL. Exactly one
    // box is expected, as checking stops at the first field that is wrong.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes, (std::vector<std::u16string>{c.refusal}));
  }
}

// Each plot's form names every field it shows: the labels, groups and check
// boxes carry their texts, and all of them fit.
TEST_F(DesignerSettingsAndLissajous, EveryFieldOfBothPlotsSettingsShowsItsName) {
  for (const int kind : {LV::kLissajous, LV::kPoincare}) {
    SCOPED_TRACE(kind);
    CTestHost host;
    CTestInstrument owner(&host, 7, CLissajousInstrument::kType);
    LV values;
    values.plotKind = kind;
    LS dialog(&owner, values);
    win32::ScriptedResponder responder;
    std::vector<std::u16string> boxes;
    // Both results are collected while the dialog is open, because its controls no longer exist
    // when RunDriven returns. They are compared afterwards.
    std::vector<int> unnamed;
    std::string clipped;
    testsupport::RunDriven(
        responder, dialog, LS::IDD,
        [&](HWND d) {
          // One list serves both plots. A field the current plot hides, as the period is hidden
          // for a Poincare plot, needs no text in that pass.
          unnamed = textfit::UnnamedShownItems(
              d, {LS::kScaleMaxLabel, LS::kScaleMinLabel, LS::kWidthLabel, LS::kShadowGroup, LS::kShadowColor,
                  LS::kShadowsLabel, LS::kPeriodLabel, LS::kLatestPoint, LS::kLatestSizeLabel, LS::kDamperGroup,
                  LS::kDampingLabel, LS::kGridGroup, LS::kGrid, LS::kGridColor, IDOK, IDCANCEL});
          clipped = textfit::ClippedTexts(d, "Lissajous settings");
          ClickButton(d, IDCANCEL);
        },
        boxes);
    EXPECT_EQ(unnamed, std::vector<int>{});
    EXPECT_EQ(clipped, "");
  }
}

TEST_F(DesignerSettingsAndLissajous, APoincarePlotStoresItsOneChannelTwiceOnANewScale) {
  // Algorithm 37 is what makes this channel one a Poincare plot can use; it is the channel the
  // selection dialog has to offer first.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 105;
    r.AlgorithmID = 37;
    r.Description = u"Intervals";
  });
  root.AddScreen("Plot.scr");
  HeldRun run(u"Plot.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* plot = new design::CLissajousInstrument(canvas);
  plot->m_controlId = 4;
  // The plot starts with two different channels on a scale from 20 to 500, so that each value
  // checked at the end must have been changed by the command.
  plot->m_connection = CLissajousInstrument::kTwoChannels;
  plot->m_channel[0] = 1;
  plot->m_channel[1] = 2;
  plot->m_scaleMax = 500;
  plot->m_scaleMin = 20;
  ASSERT_TRUE(plot->Create(CLissajousInstrument::kTemplateId, canvas->ClientWindow()));
  win32::ScriptedResponder responder;
  responder.OnDialog(CAnimationLink::IDD, [](HWND d) -> win32::ModalAnswer {
    // The label is compared first, to be sure that the radio button clicked is the Poincare one.
    EXPECT_EQ(testsupport::DialogItemText(d, CAnimationLink::kKind1), PanelsmithText(207).GetString());
    testsupport::Click(d, CAnimationLink::kKind1);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  int channelDialogs = 0;
  responder.OnDialog(CChannelSelect::IDD, [&](HWND d) -> win32::ModalAnswer {
    ++channelDialogs;
    LVITEM state{};
    // The mask names the bits to be changed; without it the list would ignore the state. Row 0
    // gets selected, which the later check shows to be channel 105.
    state.stateMask = state.state = LVIS_SELECTED;
    SendDlgItemMessage(d, CChannelSelect::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    testsupport::Click(d, IDOK);
    return std::nullopt;
  });
  // Command 6003 asks for the kind of plot first and then for the channel. SendMessage returns
  // after both dialogs, so the count can be read at once.
  plot->SendMessage(WM_COMMAND, 6003, 0);
  EXPECT_EQ(channelDialogs, 1) << "a Poincare plot has one channel";
  EXPECT_EQ(plot->m_connection, CLissajousInstrument::kOneChannel);
  EXPECT_EQ(plot->m_channel[0], 105);
  // The plot's second column is filled with the same channel and description, though the user was
  // asked only once.
  EXPECT_EQ(plot->m_channel[1], 105);
  EXPECT_EQ(plot->m_description[1], plot->m_description[0]);
  // The limits 20 and 500 belonged to the old kind of plot; the new kind starts from 0 to 100.
  EXPECT_EQ(plot->m_scaleMax, 100.0);
  EXPECT_EQ(plot->m_scaleMin, 0.0);
  EXPECT_TRUE(canvas->IsModified());
  delete plot;
  run.RunToEnd();
}

// While a screen becomes a template each channel of a plot becomes a
// connection of its group (a physical channel's sensor class, a virtual
// channel's computation), a Poincare plot's one channel once, and a
// channel without either ends the load; while a template is applied the
// group's computation gives the channel, to both columns of a Poincare
// plot.
TEST_F(DesignerSettingsAndLissajous, InTemplateWorkEachPlotChannelBecomesItsGroupsConnectionAndBack) {
  const CString set = SuitePath(root.ChannelSet());
  // A physical channel is connected by its sensor class and a virtual one by its algorithm.
  // Channel 2 gives algorithm field 2 with option 4, channel 105 gives 37 with option 1.
  AddRow<CRecPhysChan>(set, [](CRecPhysChan& r) {
    r.PChannelNumber = 2;
    r.SensorType = 2;
    r.Description = u"EEG";
  });
  AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 105;
    r.AlgorithmID = 37;
    r.Description = u"Intervals";
  });
  const CString screen = SuitePath(root.AddScreen("Plot.scr"));
  struct Case {
    int id, templateState, kind, channel1, channel2;
    // Plot 6 names channel 199, which is not in the set. Its load fails at the second channel,
    // after the first has already been turned into {1, 2, 4}, and that row is still there
    // afterwards.
    bool loads;
    std::vector<ConnectionRow> connections;
    // A screen becoming a template loses its channels, so 0 is expected; a template applied finds
    // 105 through algorithm 37 and gives it to both columns.
    int expected;  // both channels after the load
  } cases[] = {
      {4, 1, CLissajousInstrument::kTwoChannels, 2, 105, true, {{1, 2, 4}, {2, 37, 1}}, 0},
      {5, 1, CLissajousInstrument::kOneChannel, 105, 105, true, {{1, 37, 1}}, 0},
      {6, 1, CLissajousInstrument::kTwoChannels, 2, 199, false, {{1, 2, 4}}, 0},
      {7, 2, CLissajousInstrument::kOneChannel, 0, 0, true, {{1, 37, 1}}, 105},
  };
  // The rows come without [ControlInfo], so the plots are loaded by PlaceInstrument below, each
  // under its own template state.
  for (const Case& c : cases)
    AddRow<CRecLissajous>(screen, [&](CRecLissajous& r) {
      r.ControlID = short(c.id);
      r.ConnectionType = short(c.kind);
      r.Channel1Number = short(c.channel1);
      r.Channel2Number = short(c.channel2);
      r.ScaleMax = 100;
      r.LineWidth = 1;
    });
  // Plot 7 has a single connection, in group 1, for both of its channels, as a Poincare plot
  // writes one.
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 7;
    r.GroupNumber = 1;
    r.AlgorithmID = 37;
    r.ConnectionOption = 1;
  });
  HeldRun run(u"Plot.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    canvas->SetTemplateState(c.templateState);
    auto* plot = new design::CLissajousInstrument(canvas);
    const bool placed = canvas->PlaceInstrument(plot, c.id, 10, 10 + 60 * c.id, 150, 150, false);
    EXPECT_EQ(placed, c.loads);
    EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), c.id), c.connections);
    // A plot whose load failed is not looked at any further; its connections were compared above.
    if (!placed) continue;
    EXPECT_EQ(plot->m_channel[0], c.expected);
    EXPECT_EQ(plot->m_channel[1], c.expected);
  }
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// Template editing offers "Select / Show Computations": the plot kind,
// then each channel's computations; a new kind starts on the scale 0 to
// 100.
TEST_F(DesignerSettingsAndLissajous, TemplateEditingChoosesThePlotAndEachChannelsComputations) {
  root.AddScreen("Plot.scr");
  HeldRun run(u"Plot.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  auto* plot = new design::CLissajousInstrument(canvas);
  plot->m_controlId = 4;
  plot->m_connection = CLissajousInstrument::kTwoChannels;
  plot->m_scaleMax = 500;
  plot->m_scaleMin = 20;
  ASSERT_TRUE(plot->Create(CLissajousInstrument::kTemplateId, canvas->ClientWindow()));
  {
    // The recorder lives in its own scope, so it no longer watches the menus when the commands are
    // sent. The position (-1, -1) is what Windows sends when the menu is opened from the keyboard.
    MenuRecorder recorder(plot);
    plot->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(plot->m_hWnd), MAKELPARAM(-1, -1));
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0].lines,
              (std::vector<std::string>{"6001 Background Color", "6000 Default Signal Color(s)",
                                        "6002 Instrument Settings", "6006 Sound (greyed)", "6019 Auto-Scale",
                                        "8590 Large Font", "-", "6003 Select / Show Computatations", "-",
                                        "6007 Delete Instrument", "6020 Duplicate Instrument"}))
        << "the plot has no sound";
  }
  // Both cases run on the same plot, so their order matters. The first picks the kind the plot
  // already has: two channels ask for computations twice and the scale stays at 500. The second
  // changes the kind: one question, and the upper limit becomes 100.
  struct Case {
    int radio;
    size_t computations;
    double scaleMax;
  } cases[] = {{CAnimationLink::kKind0, 2, 500}, {CAnimationLink::kKind1, 1, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radio);
    win32::ScriptedResponder responder;
    responder.OnDialog(CAnimationLink::IDD, [&](HWND d) -> win32::ModalAnswer {
      testsupport::Click(d, c.radio);
      ClickButton(d, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CShowComputations::IDD, IDOK);
    plot->SendMessage(WM_COMMAND, 6003, 0);
    // The extra one is the dialog for the kind of plot, so 3 requests are expected in the first
    // case and 2 in the second.
    EXPECT_EQ(responder.Requests().size(), 1 + c.computations);
    EXPECT_EQ(plot->m_scaleMax, c.scaleMax);
  }
  EXPECT_EQ(plot->m_connection, CLissajousInstrument::kOneChannel);
  EXPECT_EQ(plot->m_scaleMin, 0.0);
  EXPECT_TRUE(canvas->IsModified());
  delete plot;
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

// A plot given up at its second channel's computations while a screen
// becomes a template takes the connections its first channel's dialog
// wrote with it; a file that refuses to let them go is reported as
// outdated rather than passed over.
TEST_F(DesignerSettingsAndLissajous, AGivenUpTemplatePlotLeavesNoConnectionsOrReportsTheFile) {
  root.AddScreen("Plot.scr");
  HeldRun run(u"Plot.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  ConversionMode = 1;
  canvas->SetTemplateState(1);
  const std::u16string outdated = LoadLangString(1052).GetString();
  struct Case {
    const char* what;
    bool refused;
    // The connections still stored for control 7 after the plot was given up: none, or the first
    // channel's row where the file would not delete it.
    std::vector<ConnectionRow> left;
  } cases[] = {
      {"the rows go", false, {}},
      {"the file refuses", true, {{1, 37, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The trigger makes every delete from InputConnections fail and keeps the rows, which stands
    // for a file that cannot be changed.
    if (c.refused)
      ASSERT_TRUE(canvas->ScreenDatabase().Execute(u"CREATE TRIGGER RefuseDiscard BEFORE DELETE ON InputConnections "
                                                   u"BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The next instrument gets the number after the highest one, so the new plot becomes control
    // 7. Setting it for each case keeps that number the same, and the rows written and read below
    // depend on it.
    canvas->m_maxControlId = 6;
    // What the first channel's computations dialog wrote for the new plot.
    design::DesignTimeInput::AddConnection(*canvas, 7, 1, 37, 1);
    win32::ScriptedResponder responder;
    responder.OnDialog(CAnimationLink::IDD, IDOK);
    int computations = 0;
    responder.OnDialog(CShowComputations::IDD, [&](HWND) -> win32::ModalAnswer {
      // The first channel's computations are accepted and the second's cancelled. Giving up at the
      // first would leave nothing to take back.
      return ++computations == 1 ? IDOK : IDCANCEL;
    });
    responder.OnMessageBox(u"", IDOK);
    CInstrument* made = canvas->CreateInstrument(CLissajousInstrument::kType);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(canvas->PlaceNewInstrument(made, CPoint(20, 20)));
    EXPECT_EQ(computations, 2);
    EXPECT_EQ(InputConnectionsOf(canvas->ScreenDatabase(), 7), c.left);
    std::vector<std::u16string> boxes;
    // Each text is cut to the length of the expected one, so any details that follow the message
    // do not matter.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text.substr(0, outdated.size()));
    EXPECT_EQ(boxes, c.refused ? std::vector<std::u16string>{outdated} : std::vector<std::u16string>{});
    // The trigger is in the canvas's own database, so it is dropped again before the run goes on
    // to its end.
    if (c.refused) canvas->ScreenDatabase().Execute(u"DROP TRIGGER RefuseDiscard");
  }
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  run.RunToEnd();
}

}  // namespace

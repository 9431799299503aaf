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
#include "datafiles/DataFileTrailers.h"
#include "db/ScreenRecords.h"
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
  void FillSourceCombo(CComboBox& combo, int, bool channels, bool none) override {
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    combo.SetItemData(combo.AddString(u"Alpha bar"), 3);
    if (channels) combo.SetItemData(combo.AddString(u"* Relaxed"), SW::kChannelSource | 105);
  }
};

void Choose(HWND dialog, int index) {
  SendDlgItemMessage(dialog, SW::kSources, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(SW::kSources, CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dialog, SW::kSources)));
}

void SetNumber(HWND dialog, int number) {
  SendDlgItemMessage(dialog, SW::kNumberSpin, UDM_SETPOS32, 0, number);
}

class DesignerSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    screen = SuitePath(root.AddScreen("Switch.scr"));
    TChannelSetFileInfo set;
    set.NumberOfEncoders = 4;
    ASSERT_TRUE(WriteChannelSetTrailer(set, SuitePath(root.ChannelSet()), true));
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
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  // The settings driven by `drive`, a driver that must end the dialog.
  static void AnswerSettings(win32::ScriptedResponder& responder, std::function<void(HWND)> drive) {
    responder.OnDialog(SW::IDD, [drive](HWND d) -> win32::ModalAnswer {
      drive(d);
      return std::nullopt;
    });
  }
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
  canvas->m_maxControlId = 3;
  canvas->FindInstrument(-1, 3, true)->m_name = u"Alpha bar";
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(301).GetString(), IDOK);
  std::vector<std::pair<int, int>> ranges;
  std::vector<std::u16string> shown;
  AnswerSettings(responder, [&](HWND d) {
    ranges.push_back(SpinRange(d));
    shown.push_back(testsupport::DialogItemText(d, SW::kNumber));
    Choose(d, 1);
    SetNumber(d, 1);
    const size_t before = responder.Requests().size();
    ClickButton(d, IDOK);
    if (responder.Requests().size() == before) return;
    SetNumber(d, 3);
    ClickButton(d, IDOK);
  });
  auto* first = new design::CSwitchInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(first, CPoint(100, 10)));
  auto* second = new design::CSwitchInstrument(canvas);
  ASSERT_TRUE(canvas->PlaceNewInstrument(second, CPoint(150, 10)));
  EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{1, 4}, {1, 4}})) << "the set's four switches";
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"1", u"2"})) << "each starts at a free number";
  std::vector<std::u16string> boxes;
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) boxes.push_back(request.text);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{PanelsmithText(301).GetString()}));
  EXPECT_EQ(first->m_switchNumber, 1);
  EXPECT_EQ(second->m_switchNumber, 3);
  EXPECT_EQ(second->m_instrumentId, 3);
  EXPECT_FALSE(second->m_fromChannel);
  // In normal editing the number stays.
  responder.OnDialog(SW::IDD, [](HWND d) -> win32::ModalAnswer {
    EXPECT_FALSE(testsupport::Enabled(d, SW::kNumberSpin));
    EXPECT_EQ(testsupport::DialogItemText(d, SW::kNumber), u"3");
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  second->SendMessage(WM_COMMAND, design::CSwitchInstrument::kDesignSettings, 0);
  EXPECT_EQ(second->m_switchNumber, 3);
  ASSERT_TRUE(second->SaveToDatabase());
  CRecSwitch row(&canvas->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, second->m_controlId), CInstrument::kLoaded);
  EXPECT_EQ(row.SwitchNumber, 3);
  EXPECT_EQ(row.InstrumentID, 3);
  row.Close();
  run.RunToEnd();
}

TEST_F(DesignerSwitch, AChannelIsStoredByItsNumberAndAnInstrumentByItsId) {
  struct Case {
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
                    CheckDlgButton(d, SW::kNormallyOn, BST_UNCHECKED);
                    CheckDlgButton(d, SW::kNormallyOff, BST_CHECKED);
                    ClickButton(d, IDOK);
                  },
                  boxes),
              IDOK);
    EXPECT_EQ(values.sourceNumber, c.number);
    EXPECT_EQ(values.fromChannel, c.fromChannel);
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
  std::vector<int> unnamed;
  std::string clipped;
  testsupport::RunDriven(responder, dialog, SW::IDD,
                         [&](HWND d) {
                           unnamed = textfit::UnnamedShownItems(d, {SW::kSourceLabel, SW::kNumberLabel,
                                                                    SW::kPositionGroup, SW::kNormallyOn,
                                                                    SW::kNormallyOff, IDOK, IDCANCEL});
                           clipped = textfit::ClippedTexts(d, "switch settings");
                           ClickButton(d, IDCANCEL);
                         },
                         boxes);
  EXPECT_EQ(unnamed, std::vector<int>{});
  EXPECT_EQ(clipped, "");
}

TEST_F(DesignerSwitch, WithoutASourceTheSettingsAreRefused) {
  CTestHost host;
  CTestInstrument owner(&host, 9, CSwitchInstrument::kType);
  SwitchValues values;
  SwitchSources canvas;
  CSwitchSettings dialog(&owner, values, &canvas);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(525).GetString(), IDOK);
  std::vector<std::u16string> boxes;
  EXPECT_EQ(testsupport::RunDriven(responder, dialog, SW::IDD, [](HWND d) { ClickButton(d, IDOK); }, boxes), IDCANCEL);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{PanelsmithText(525).GetString()}));
}

TEST_F(DesignerSwitch, AStoredSwitchBeyondTheSetsSwitchesIsDroppedWithItsRow) {
  for (auto [id, number] : {std::pair{5, 2}, std::pair{6, 5}}) {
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
  HeldRun run(u"Switch.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->FindInstrument(-1, 5, true), nullptr);
  EXPECT_EQ(canvas->FindInstrument(-1, 6, true), nullptr) << "the set has four switches";
  CRecSwitch row(&canvas->ScreenDatabase());
  EXPECT_EQ(OpenInstrumentRow(row, 6), CInstrument::kLoadMissingRow) << "its row went";
  row.Close();
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

}  // namespace

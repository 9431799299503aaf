// The filled graph's settings dialog: OK's refusals in their order, the
// template and threshold controls, and that nothing reaches the instrument
// (the constant range included) before an OK that passes every check.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "designer/CTemplateEditor.h"
#include "designer/settings/CFilledGraphSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "instruments/CConstantRangeSettings.h"
#include "instruments/TemplateCurve.h"
#include "instruments/tests/ScreenSupport.h"
#include "mfc/CComboBox.h"

using namespace designertest;
using testsupport::CheckAndClick;
using testsupport::ChooseEntry;
using testsupport::ClickButton;
using testsupport::Enabled;
using testsupport::SetItem;
using testsupport::Visible;
using FilledDialog = CFilledGraphSettings;

namespace {

// The sources and names the canvas knows, and what the dialog told it.
class FilledCanvas : public SettingsCanvas {
 public:
  // An entry's position depends on none: with it, None is 0, Pulse bar 1 and the channel 2, which
  // is how the inhibit cases pick by index. The item data carries the source itself, and a channel
  // is its number 105 with the kChannelSource bit added.
  void FillSourceCombo(CComboBox& combo, int, bool, bool none) override {
    if (none) combo.SetItemData(combo.AddString(u"None"), 0);
    combo.SetItemData(combo.AddString(u"Pulse bar"), 3);
    combo.SetItemData(combo.AddString(u"* EMG"), FilledDialog::kChannelSource | 105);
  }
  // The comparison ignores letter case, so OTHER clashes with Other. An empty name counts as
  // unique here, which leaves its refusal to the dialog's own check.
  bool IsInstrumentNameUnique(int, const CString& name) override { return name.CompareNoCase(u"Other") != 0; }
  bool CanRemoveInstrumentById(int) override { return removable; }
  // Names pile up across dialog runs because the canvas belongs to the fixture. A test that runs
  // the dialog more than once clears the list before it checks it again.
  void BroadcastSourceRenamed(int, const CString& name) override { renamedTo.push_back(name.GetString()); }
  bool removable = true;
  std::vector<std::u16string> renamedTo;
};

// Asks the spin control itself, so a test sees a width the dialog has corrected before OK has
// written anything to the values.
int SpinPosition(HWND dialog) {
  return static_cast<int>(SendDlgItemMessage(dialog, FilledDialog::kWidthSpin, UDM_GETPOS32, 0, 0));
}

class DesignerFilledGraphDialogs : public ::testing::Test {
 protected:
  // The texts come first because the expected refusals are looked up in them, and the folder must
  // exist before the curve is written. A failed ASSERT here keeps the test body from running.
  // Rise.tlt spans 10 to 90, inside the 0 to 100 scale that Start gives.
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    std::filesystem::create_directories(root.Root() / "Templates");
    ASSERT_TRUE(WriteTemplateCurve(u"Rise.tlt", {{0.0, 10.0}, {5.0, 90.0}}));
  }

  // Gives values that OK accepts unchanged, so a refusal in a test comes from what its drive or
  // start altered. The id 7 is the owner instrument's.
  FilledGraphValues Start() const {
    FilledGraphValues v;
    v.controlId = 7;
    v.name = u"Fill";
    v.yMinimum = 0;
    v.yMaximum = 100;
    return v;
  }

  // Runs the dialog once on the caller's values, with message boxes answered by OK and their texts
  // gathered in boxes. The dialog holds the caller's own object, so what an accepted OK writes
  // shows in values afterwards. A drive that leaves the dialog open, as after a refused OK, ends
  // with IDCANCEL.
  INT_PTR Run(FilledGraphValues& values, const std::function<void(HWND)>& drive, std::vector<std::u16string>& boxes) {
    responder.OnMessageBox(u"", IDOK);
    FilledDialog dialog(&owner, values, &canvas);
    return testsupport::RunDriven(responder, dialog, FilledDialog::IDD, drive, boxes);
  }

  DataRoot root;
  CTestHost host;
  // Built from the host's address, so host must stay declared above it: members are made in the
  // order of declaration and destroyed in reverse.
  CTestInstrument owner{&host, 7, 25};
  FilledCanvas canvas;
  win32::ScriptedResponder responder;
};

TEST_F(DesignerFilledGraphDialogs, OkChecksEverythingInOrderBeforeWritingAnything) {
  struct Case {
    const char* what;
    // Changes the values before the dialog opens, while drive works on the open dialog just before
    // OK. Null means the plain Start values.
    std::function<void(FilledGraphValues&)> start;
    std::function<void(HWND)> drive;
    std::u16string refusal;  // empty: accepted
    std::function<void(const FilledGraphValues&)> check;
  };
  // Limits are tried on both sides: a maximum of 100000 passes and 100000.5 does not, a damping of
  // 300 passes while 0.05 and 301 do not. Equal limits of 50 are refused, yet pass with a constant
  // range, where the maximum is not what sets the top.
  const Case cases[] = {
      {"0 to 100000", nullptr, [](HWND d) { SetItem(d, FilledDialog::kMaximum, u"100000"); }, u"",
       [](const FilledGraphValues& v) { EXPECT_EQ(v.yMaximum, 100000.0); }},
      {"maximum 100000.5", nullptr, [](HWND d) { SetItem(d, FilledDialog::kMaximum, u"100000.5"); },
       PanelsmithText(170).GetString(), nullptr},
      {"negative minimum", nullptr, [](HWND d) { SetItem(d, FilledDialog::kMinimum, u"-1"); },
       PanelsmithText(170).GetString(), nullptr},
      {"equal limits", nullptr,
       [](HWND d) { SetItem(d, FilledDialog::kMinimum, u"50"); SetItem(d, FilledDialog::kMaximum, u"50"); },
       PanelsmithText(244).GetString(), nullptr},
      {"equal limits with a constant range", [](FilledGraphValues& v) { v.constantRange = true; v.range = 20; },
       [](HWND d) { SetItem(d, FilledDialog::kMinimum, u"50"); SetItem(d, FilledDialog::kMaximum, u"50"); }, u"",
       [](const FilledGraphValues& v) { EXPECT_TRUE(v.constantRange); EXPECT_EQ(v.yMinimum, 50.0); }},
      {"another's name in other letters", nullptr, [](HWND d) { SetItem(d, FilledDialog::kName, u"OTHER"); },
       PanelsmithText(684).GetString(), nullptr},
      {"threshold beyond 100000", nullptr,
       [](HWND d) { CheckAndClick(d, FilledDialog::kThreshold, true); SetItem(d, FilledDialog::kValue, u"-100001"); },
       PanelsmithText(483).GetString(), nullptr},
      {"no name with a threshold", nullptr,
       [](HWND d) {
         // The threshold gets a valid 40 so that its own range check cannot answer first. That
         // leaves the empty name as the reason for the refusal, and the next case shows the same
         // empty name passing without a threshold.
         CheckAndClick(d, FilledDialog::kThreshold, true);
         SetItem(d, FilledDialog::kValue, u"40");
         SetItem(d, FilledDialog::kName, u"");
       },
       PanelsmithText(294).GetString(), nullptr},
      {"no name without a threshold", nullptr, [](HWND d) { SetItem(d, FilledDialog::kName, u""); }, u"",
       [](const FilledGraphValues& v) { EXPECT_EQ(v.name, u""); }},
      {"damping 0.05", nullptr, [](HWND d) { SetItem(d, FilledDialog::kDamping, u"0.05"); },
       u"For Time Period enter a positive number, not less than 0.1 and not greater than 300.0. Enter 0 to disable the filter.",
       nullptr},
      {"damping 301", nullptr, [](HWND d) { SetItem(d, FilledDialog::kDamping, u"301"); },
       u"For Time Period enter a positive number, not less than 0.1 and not greater than 300.0. Enter 0 to disable the filter.",
       nullptr},
      {"damping 300", nullptr, [](HWND d) { SetItem(d, FilledDialog::kDamping, u"300"); }, u"",
       [](const FilledGraphValues& v) { EXPECT_TRUE(v.dampingOn); EXPECT_EQ(v.dampingPeriod, 300.0); }},
      {"template without a curve", nullptr, [](HWND d) { CheckAndClick(d, FilledDialog::kTemplate, true); },
       PanelsmithText(371).GetString(), nullptr},
      {"the first inhibit entry", [](FilledGraphValues& v) { v.inhibitName = u"Pulse bar"; v.inhibitId = 3; },
       [](HWND d) { ChooseEntry(d, FilledDialog::kInhibit, 0); }, u"",
       [](const FilledGraphValues& v) { EXPECT_EQ(v.inhibitName, u""); EXPECT_EQ(v.inhibitId, 0); }},
      {"a channel inhibits", nullptr, [](HWND d) { ChooseEntry(d, FilledDialog::kInhibit, 2); }, u"",
       [](const FilledGraphValues& v) {
         // The combo's item data is taken apart again: 105 without the channel bit becomes the id,
         // and the bit becomes inhibitByChannel. The name is the entry's text, star included.
         EXPECT_EQ(v.inhibitId, 105);
         EXPECT_TRUE(v.inhibitByChannel);
         EXPECT_EQ(v.inhibitName, u"* EMG");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FilledGraphValues values = Start();
    if (c.start) c.start(values);
    // Copied after start has run, so a case's own preparation is not mistaken for something the
    // dialog wrote.
    const FilledGraphValues before = values;
    // The canvas is shared by the cases. Without this, a rename accepted earlier would make a
    // later refusal look as if it had broadcast one.
    canvas.renamedTo.clear();
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(values, [&](HWND d) {
      c.drive(d);
      ClickButton(d, IDOK);
    }, boxes);
    // An accepted case ends inside this block with continue; what follows it is for refusals.
    if (c.refusal.empty()) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      if (c.check) c.check(values);
      continue;
    }
    EXPECT_EQ(result, IDCANCEL);
    // Stops the test when the count is wrong, since boxes[0] is read next. Exactly one box also
    // shows that OK stops at the first failed check and does not report several.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], c.refusal);
    // These fields would betray an OK that writes while it is still checking. With a maximum of
    // 100000.5, for example, yMaximum must still be the 100 from Start.
    EXPECT_EQ(values.name, before.name);
    EXPECT_EQ(values.yMaximum, before.yMaximum);
    EXPECT_EQ(values.dampingOn, before.dampingOn);
    EXPECT_EQ(values.thresholdOn, before.thresholdOn);
    EXPECT_TRUE(canvas.renamedTo.empty()) << "no rename before every check passed";
  }
}

TEST_F(DesignerFilledGraphDialogs, TheConstantRangeReachesTheInstrumentOnlyWithOk) {
  // The constant range dialog is accepted in both rounds, so the difference in the results comes
  // from how the outer dialog is closed.
  for (INT_PTR close : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(close);
    FilledGraphValues values = Start();
    // Has to be registered before Run, because the button pressed in the drive opens this dialog
    // inside the outer one. The handler presses OK itself and therefore returns no answer of its
    // own.
    responder.OnDialog(CConstantRangeSettings::IDD, [](HWND d) -> win32::ModalAnswer {
      CheckAndClick(d, CConstantRangeSettings::kConstantId, true);
      SetItem(d, CConstantRangeSettings::kRangeId, u"30");
      SetItem(d, CConstantRangeSettings::kOffsetId, u"10");
      ClickButton(d, IDOK);
      return std::nullopt;
    });
    std::vector<std::u16string> boxes;
    Run(values, [&](HWND d) {
      SetItem(d, FilledDialog::kMinimum, u"20");
      // Returns after the nested dialog has closed, so the next line already sees the outer dialog
      // rearranged for a constant range.
      ClickButton(d, FilledDialog::kConstantRange);
      EXPECT_FALSE(Visible(d, FilledDialog::kMaximum)) << "a constant range hides the maximum";
      // A refused OK first: it must leave nothing behind either.
      SetItem(d, FilledDialog::kDamping, u"0.05");
      // The damping of 0.05 makes this OK fail and the dialog stays open with the new range
      // pending. Setting 0 switches the filter off, so the next click can close it.
      ClickButton(d, IDOK);
      SetItem(d, FilledDialog::kDamping, u"0");
      ClickButton(d, close);
    }, boxes);
    // The single box belongs to the deliberate refusal; a second one would mean that the final
    // close was refused too.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(values.constantRange, close == IDOK);
    EXPECT_EQ(values.range, close == IDOK ? 30.0 : 0.0);
    EXPECT_EQ(values.rangeIncrement, close == IDOK ? 10.0 : 0.0);
    // The minimum was typed in the outer dialog, not the nested one, and must wait for OK in the
    // same way: 20 when accepted, the starting 0 when cancelled.
    EXPECT_EQ(values.yMinimum, close == IDOK ? 20.0 : 0.0);
  }
}

TEST_F(DesignerFilledGraphDialogs, ARenameReachesTheOtherInstrumentsWithOk) {
  FilledGraphValues values = Start();
  std::vector<std::u16string> boxes;
  EXPECT_EQ(Run(values, [&](HWND d) {
    SetItem(d, FilledDialog::kName, u"Calm fill");
    ClickButton(d, IDOK);
  }, boxes), IDOK);
  EXPECT_EQ(values.name, u"Calm fill");
  EXPECT_EQ(canvas.renamedTo, (std::vector<std::u16string>{u"Calm fill"}));
  // Emptied so that the second run is judged by its own broadcasts. That run starts from the name
  // the first one stored, Calm fill, and changes nothing but its letter case.
  canvas.renamedTo.clear();
  EXPECT_EQ(Run(values, [&](HWND d) {
    SetItem(d, FilledDialog::kName, u"CALM FILL");
    ClickButton(d, IDOK);
  }, boxes), IDOK);
  EXPECT_TRUE(canvas.renamedTo.empty()) << "another letter case is no new name";
}

TEST_F(DesignerFilledGraphDialogs, ClearingTheThresholdAsksTheCanvasWhetherOthersFollowIt) {
  // With removable false the canvas objects, OK is refused and the threshold stays on at 40. With
  // true the dialog closes, the threshold is off and its value is reset to 0.
  for (bool removable : {false, true}) {
    SCOPED_TRACE(removable);
    FilledGraphValues values = Start();
    values.thresholdOn = true;
    values.thresholdValue = 40;
    canvas.removable = removable;
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(values, [&](HWND d) {
      EXPECT_TRUE(Enabled(d, FilledDialog::kFeedbackButton));
      CheckAndClick(d, FilledDialog::kThreshold, false);
      // The controls follow the box at once, before OK and before the canvas is asked whether the
      // threshold may go.
      EXPECT_FALSE(Enabled(d, FilledDialog::kValue));
      EXPECT_FALSE(Enabled(d, FilledDialog::kAbove));
      ClickButton(d, IDOK);
    }, boxes);
    EXPECT_EQ(result, removable ? IDOK : IDCANCEL);
    EXPECT_EQ(values.thresholdOn, !removable);
    EXPECT_EQ(values.thresholdValue, removable ? 0.0 : 40.0);
  }
}

TEST_F(DesignerFilledGraphDialogs, TheTemplateControlsFollowTheirBoxes) {
  FilledGraphValues values = Start();
  values.templateOn = true;
  values.templateName = u"Rise.tlt";
  values.templateTwoLines = true;
  values.templateWidth = 150;
  values.templateColor = RGB(0, 0, 255);
  std::vector<std::u16string> boxes;
  EXPECT_EQ(Run(values, [&](HWND d) {
    EXPECT_EQ(SpinPosition(d), 150);
    EXPECT_EQ(testsupport::DialogItemText(d, FilledDialog::kWidthLabel), PanelsmithText(6188).GetString());
    // 150 is allowed for two lines but not for one, so unticking the box pulls the spin down to 20
    // and changes the label. The 20 is also what OK stores.
    CheckAndClick(d, FilledDialog::kTwoLines, false);
    EXPECT_EQ(SpinPosition(d), 20) << "one line is at most 20 pixels wide";
    EXPECT_EQ(testsupport::DialogItemText(d, FilledDialog::kWidthLabel), PanelsmithText(6189).GetString());
    // A cycle implies a start relative to the session's, so the box is ticked and locked. Clearing
    // the cycle unlocks it but leaves the tick, which is why templateRelativeToStart is true after
    // OK.
    CheckAndClick(d, FilledDialog::kCycle, true);
    EXPECT_EQ(IsDlgButtonChecked(d, FilledDialog::kRelativeToStart), BST_CHECKED);
    EXPECT_FALSE(Enabled(d, FilledDialog::kRelativeToStart));
    CheckAndClick(d, FilledDialog::kCycle, false);
    EXPECT_TRUE(Enabled(d, FilledDialog::kRelativeToStart));
    ClickButton(d, IDOK);
  }, boxes), IDOK);
  EXPECT_EQ(values.templateWidth, 20);
  EXPECT_FALSE(values.templateTwoLines);
  EXPECT_TRUE(values.templateRelativeToStart);
  EXPECT_EQ(values.templateName, u"Rise.tlt");
  // The second run begins with what the first one stored. Switching the template off resets its
  // details to width 1, no name and colour 0, although blue was set before.
  EXPECT_EQ(Run(values, [&](HWND d) {
    CheckAndClick(d, FilledDialog::kTemplate, false);
    EXPECT_FALSE(Enabled(d, FilledDialog::kTemplateList));
    ClickButton(d, IDOK);
  }, boxes), IDOK);
  EXPECT_FALSE(values.templateOn);
  EXPECT_EQ(values.templateWidth, 1);
  EXPECT_EQ(values.templateName, u"");
  EXPECT_EQ(values.templateColor, 0u);
}

TEST_F(DesignerFilledGraphDialogs, TheTemplateEditorsNewCurvesJoinTheListAndTheChoiceStays) {
  FilledGraphValues values = Start();
  values.templateOn = true;
  values.templateName = u"Rise.tlt";
  responder.OnDialog(CTemplateEditor::IDD, [](HWND) -> win32::ModalAnswer {
    // What the user saved in the editor.
    EXPECT_TRUE(WriteTemplateCurve(u"Fresh.tlt", {{0.0, 1.0}, {1.0, 2.0}}));
    // The editor closes with IDCANCEL although a curve was saved in it, so the list has to be read
    // again whatever the editor returns.
    return IDCANCEL;
  });
  std::vector<std::u16string> boxes;
  Run(values, [&](HWND d) {
    EXPECT_EQ(SendDlgItemMessage(d, FilledDialog::kTemplateList, CB_GETCOUNT, 0, 0), 1);
    ClickButton(d, FilledDialog::kTemplateEditor);
    EXPECT_EQ(SendDlgItemMessage(d, FilledDialog::kTemplateList, CB_GETCOUNT, 0, 0), 2);
    char16_t chosen[64] = {};
    GetDlgItemText(d, FilledDialog::kTemplateList, chosen, 64);
    // The choice is compared by name, since a refilled list may hold the same curve at another
    // position.
    EXPECT_EQ(std::u16string(chosen), u"Rise.tlt");
  }, boxes);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DesignerFilledGraphDialogs, EveryTextShowsWhole) {
  // Two layouts are measured because the width label has a different text for one line and for
  // two. The drive presses nothing and leaves closing the dialog to Run.
  for (const bool twoLines : {false, true}) {
    FilledGraphValues values = Start();
    values.templateOn = twoLines;
    values.templateName = u"Rise.tlt";
    values.templateTwoLines = twoLines;
    std::string clipped;
    std::vector<std::u16string> boxes;
    Run(values, [&](HWND d) { clipped += textfit::ClippedTexts(d, "filled graph settings"); }, boxes);
    EXPECT_EQ(clipped, "") << twoLines;
  }
}

TEST_F(DesignerFilledGraphDialogs, ARelativeTemplateMustStayWithinTheScale) {
  ASSERT_TRUE(WriteTemplateCurve(u"Wide.tlt", {{0.0, -5.0}, {5.0, 90.0}}));
  FilledGraphValues values = Start();
  values.templateOn = true;
  values.templateName = u"Rise.tlt";
  std::vector<std::u16string> boxes;
  Run(values, [&](HWND d) {
    // Ticked while Rise.tlt is chosen, whose 10 to 90 fits the scale, so no box may come from this
    // step.
    CheckAndClick(d, FilledDialog::kRelativeToScale, true);
    // A start of -1 searches the list from its top for the whole name. Looking the position up
    // keeps the test independent of the order in which the curves are listed.
    const int wide = static_cast<int>(
        SendDlgItemMessage(d, FilledDialog::kTemplateList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"Wide.tlt")));
    // The choice itself brings the refusal, without an OK: Wide.tlt reaches down to -5, below the
    // scale's 0.
    ChooseEntry(d, FilledDialog::kTemplateList, wide);
  }, boxes);
  ASSERT_EQ(boxes.size(), 1u) << "Rise.tlt keeps within 0 to 100; Wide.tlt does not";
  // Compares just the opening words, which are 30 characters long, so the rest of the message may
  // vary.
  EXPECT_EQ(boxes[0].substr(0, 30), u"The selected template does not");
}

}  // namespace

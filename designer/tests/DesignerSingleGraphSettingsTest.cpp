// The single-graph settings dialog over its five owner types: what each
// type shows, every refusal of OK in its order, and that a refused OK or
// Cancel leaves the owner and the other instruments as they were.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "instruments/tests/ScreenSupport.h"
#include "db/ChannelSetRecords.h"
#include "designer/CTemplateEditor.h"
#include "designer/settings/CSingleGraphSettings.h"
#include "instruments/CConstantRangeSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/tests/DialogTestSupport.h"
#include "instruments/CInstrument.h"
#include "mfc/CComboBox.h"

using namespace designertest;
using testsupport::ChooseEntry;
using testsupport::ClickButton;
using testsupport::Enabled;
using testsupport::SetItem;
using testsupport::Visible;
using V = SingleGraphValues;
using S = CSingleGraphSettings;

namespace {

// A canvas whose answers a test sets, recording what the dialog told it.
class FakeCanvas : public SettingsCanvas {
 public:
  CString ChannelSetPath() override { return channelSet; }
  // The arguments are only recorded: the sources a test set are all added, whatever the limit. A
  // test that cares about the limit must compare askedLimit itself.
  void FillSourceCombo(CComboBox& combo, int controlIdLimit, bool includeVirtualChannels,
                       bool addNoneEntry) override {
    askedLimit = controlIdLimit;
    askedChannels = includeVirtualChannels;
    // The "None" entry carries the data 0 and is added ahead of the sources, so with two sources
    // entry 1 is the first of them and entry 2 the second.
    if (addNoneEntry) combo.SetItemData(combo.AddString(u"None"), 0);
    for (const auto& [text, data] : sources) combo.SetItemData(combo.AddString(text.c_str()), data);
  }
  // The id is ignored, so the owner's own name is not exempt here: names must list the other
  // instruments alone. The comparison ignores case, which is why "OTHER" collides with "Other".
  bool IsInstrumentNameUnique(int, const CString& name) override {
    for (const std::u16string& taken : names)
      if (name.CompareNoCase(taken.c_str()) == 0) return false;
    return true;
  }
  bool CanRemoveInstrumentById(int) override { return removable; }
  // Each call appends, so the length of renamedTo tells how often the dialog announced a name and
  // an empty list proves that it announced none.
  void BroadcastSourceRenamed(int, const CString& name) override { renamedTo.push_back(name.GetString()); }
  bool IsSoundScaleIndependent(int) override { return independentSound; }
  void DeleteInstrumentSound(int) override { soundDeleted = true; }

  CString channelSet;
  std::vector<std::pair<std::u16string, DWORD_PTR>> sources;
  std::vector<std::u16string> names;
  bool removable = true;
  bool independentSound = false;
  int askedLimit = -1;
  bool askedChannels = false;
  std::vector<std::u16string> renamedTo;
  bool soundDeleted = false;
};

// CheckDlgButton sets the tick without a BN_CLICKED, so the dialog would not notice it. The click
// sent afterwards runs the handler that shows, hides or locks the dependent controls.
void Check(HWND dialog, int id) {
  CheckDlgButton(dialog, id, BST_CHECKED);
  ClickButton(dialog, id);
}

int ComboCount(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0)); }

std::u16string ComboText(HWND dialog, int id, int index) {
  // CB_GETLBTEXT takes no buffer size, so entries must stay within 255 characters. The zeroed
  // buffer makes an index that does not exist come back as an empty text.
  char16_t text[256] = {};
  SendDlgItemMessage(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

// The values a dialog may change, for comparing an owner before and after.
std::u16string Summary(const V& v) {
  CString text;
  // The format and its arguments must keep the same order and types when a field is added. %G
  // prints six significant digits. Colours and the template and constant range settings are not
  // part of the text; tests about those compare the fields directly.
  text.Format(u"%s|%G|%G|%d|%d|%G|%G|%d|%G|%G|%d|%G|%d|%s|%d|%d", v.name.GetString(), v.yMinimum, v.yMaximum,
              v.thresholdType, v.thresholdOn, v.thresholdValue, v.threshold2Value, v.dualThreshold, v.lagValue,
              v.period, v.dampingOn, v.dampingPeriod, v.twoPolarity, v.inhibitName.GetString(), v.colorChange,
              v.outputAbove);
  return text.GetString();
}

// The tests that loop over this list take in a type added here. The table of visible controls and
// the line/other choice in the OK test are separate and need their own entry.
constexpr int kOwnerTypes[] = {V::kLineGraph, V::kBargraph, V::kGrowingShape, V::kScale, V::kTemplatedLine};

class DesignerSingleGraphSettings : public ::testing::Test {
 protected:
  // This runs before each test on a newly built fixture, so neither the conversion mode nor the
  // canvas carries over from an earlier test. A test that assigns a fresh FakeCanvas also drops
  // the channel set path set here.
  void SetUp() override {
    LoadDesignerTexts();
    ConversionMode = 0;
    canvas.channelSet = SuitePath(root.ChannelSet());
  }

  V Owner(int type) const {
    V v;
    v.ownerType = type;
    // The id 7 is what the canvas must later be asked for as its limit, and the name "Bar" is what
    // the case "BAR" differs from by letter case alone. Everything not set here keeps the defaults
    // of V.
    v.controlId = 7;
    v.name = u"Bar";
    return v;
  }

  // Runs the dialog on the values; drive works it and presses OK (or not).
  INT_PTR Run(V& values, const std::function<void(HWND, S&)>& drive, std::vector<std::u16string>& boxes,
              INT_PTR soundAnswer = IDNO) {
    win32::ScriptedResponder responder;
    // The question about the sound gets its own answer, chosen by the caller. The other boxes are
    // answered with OK, so a refusal returns to the dialog and drive can go on.
    responder.OnMessageBox(u"You have changed Threshold Type!", soundAnswer);
    responder.OnMessageBox(u"", IDOK);
    // The dialog works on the caller's values, so after Run the test reads straight from them what
    // OK wrote or what a refusal left alone.
    S dialog(nullptr, values, &canvas);
    // The wrapper hands drive the dialog object beside its window, for tests that call a method
    // directly. When drive leaves the dialog open, as after a refused OK, it is cancelled and the
    // result is IDCANCEL. The texts of the message boxes end up in boxes.
    return testsupport::RunDriven(
        responder, dialog, S::IDD, [&](HWND hwnd) { drive(hwnd, dialog); }, boxes);
  }

  DataRoot root;
  FakeCanvas canvas;
};

TEST_F(DesignerSingleGraphSettings, EachOwnerTypeShowsItsOwnControlsAndThresholdTypes) {
  // The flags stand for groups of controls that come and go together: lineParts covers the
  // constant range, the template and the line spin, shapeParts the border spin and the
  // proportional box. orientationText is the id of the text over the two orientation buttons.
  struct Expected {
    int type;
    int thresholdTypes;
    bool lineParts, showScale, invert, orientation, shapeParts;
    int orientationText;
  } table[] = {
      {V::kLineGraph, 2, true, false, false, false, false, 397},
      {V::kBargraph, 6, false, true, true, true, false, 397},
      {V::kGrowingShape, 5, false, true, false, true, true, 343},
      {V::kScale, 5, false, false, false, true, false, 397},
      {V::kTemplatedLine, 2, true, false, false, false, false, 397},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.type);
    V values = Owner(e.type);
    // Both fields are set for every type because the same second button is checked for all of
    // them: for the bar and the scale it means horizontal, for the growing shape an ellipse.
    values.horizontal = true;
    values.shape = 1;
    std::vector<std::u16string> boxes;
    // Nothing is pressed, so this checks the state right after opening. The result is of no
    // interest; the dialog ends with Cancel.
    Run(values, [&](HWND d, S&) {
          EXPECT_EQ(ComboCount(d, S::kThresholdType), e.thresholdTypes);
          if (e.orientation) EXPECT_EQ(IsDlgButtonChecked(d, S::kSecondOrientation), BST_CHECKED) << "horizontal, or an ellipse";
          EXPECT_EQ(Visible(d, S::kConstantRange), e.lineParts);
          EXPECT_EQ(Visible(d, S::kTemplate), e.lineParts);
          EXPECT_EQ(Visible(d, S::kLineSpin), e.lineParts);
          // The two line types differ here: the templated line has the other line parts but not
          // this box, so it gets a check of its own instead of a column.
          EXPECT_EQ(Visible(d, S::kHighFrequency), e.type == V::kLineGraph);
          EXPECT_EQ(Visible(d, S::kShowScale), e.showScale);
          EXPECT_EQ(Visible(d, S::kInvert), e.invert);
          EXPECT_EQ(Visible(d, S::kFirstOrientation), e.orientation);
          EXPECT_EQ(Visible(d, S::kBorderSpin), e.shapeParts);
          EXPECT_EQ(Visible(d, S::kProportional), e.shapeParts);
          EXPECT_FALSE(Visible(d, S::kReference)) << "only threshold type 5 shows the reference";
          if (e.lineParts) EXPECT_FALSE(Enabled(d, S::kTemplateEditor)) << "the editor comes with the template";
          if (e.orientation) EXPECT_EQ(testsupport::DialogItemText(d, S::kOrientationGroup), PanelsmithText(e.orientationText).GetString());
          EXPECT_EQ(testsupport::DialogItemText(d, IDOK), u"OK");
          // The inhibit list holds only sources the canvas offers below the
          // owner's id, and the set's output channels.
          EXPECT_EQ(canvas.askedLimit, 7);
          EXPECT_TRUE(canvas.askedChannels);
        }, boxes);
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(DesignerSingleGraphSettings, OkValidatesInOrderAndWritesOnlyWhenEveryCheckPasses) {
  // The columns lineGraphs and others say which owner types run a case. The line types have two
  // threshold entries, 0 and 1, so cases that choose entry 2 or 3 can run on the other types
  // alone.
  struct Case {
    const char* what;
    bool lineGraphs, others;
    std::function<void(V&)> start;
    std::function<void(HWND, S&)> drive;
    // A positive number is the id of the text the user must see. -1 means OK is refused without a
    // box from the dialog, because the canvas would not let the instrument go.
    int refusal;  // 0: accepted
    std::function<void(const V&)> check;
    INT_PTR soundAnswer = IDNO;
  };
  const Case cases[] = {
      {"-5 without bipolar", true, true, nullptr, [](HWND d, S&) { SetItem(d, S::kMinimum, u"-5"); }, 518, nullptr},
      {"-5 with bipolar", true, true, nullptr,
       [](HWND d, S&) {
         SetItem(d, S::kMinimum, u"-5");
         // No click is sent here, unlike in Check: the tick alone must be enough for OK to let -5
         // pass and to store twoPolarity.
         CheckDlgButton(d, S::kBipolar, BST_CHECKED);
       },
       0, [](const V& v) { EXPECT_EQ(v.yMinimum, -5.0); EXPECT_TRUE(v.twoPolarity); }},
      {"scale beyond 100000", true, true, nullptr, [](HWND d, S&) { SetItem(d, S::kMaximum, u"100001"); }, 470, nullptr},
      {"equal limits", true, true, nullptr,
       [](HWND d, S&) { SetItem(d, S::kMinimum, u"50"); SetItem(d, S::kMaximum, u"50"); }, 244, nullptr},
      {"equal limits with a constant range", true, false, [](V& v) { v.constantRange = true; },
       [](HWND d, S&) { SetItem(d, S::kMinimum, u"50"); SetItem(d, S::kMaximum, u"50"); }, 0,
       [](const V& v) { EXPECT_EQ(v.yMaximum, 50.0); }},
      {"threshold 100000", true, true, nullptr,
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 1); SetItem(d, S::kValue, u"100000"); }, 0,
       [](const V& v) {
         // Entry 1 of the combo is the manual type, and choosing it must also turn the threshold
         // on. The limit is inclusive: 100000 is stored, while 100000.5 in the next case is
         // refused with text 483.
         EXPECT_EQ(v.thresholdType, V::kManual);
         EXPECT_TRUE(v.thresholdOn);
         EXPECT_EQ(v.thresholdValue, 100000.0);
       }},
      {"threshold 100000.5", true, true, nullptr,
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 1); SetItem(d, S::kValue, u"100000.5"); }, 483, nullptr},
      {"delay 100", false, true, nullptr,
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 3); SetItem(d, S::kValue, u"100"); SetItem(d, S::kSecond, u"10"); },
       0, [](const V& v) { EXPECT_EQ(v.period, 100.0); EXPECT_EQ(v.lagValue, 10.0); EXPECT_EQ(v.thresholdType, 3); }},
      {"delay 101", false, true, nullptr,
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 3); SetItem(d, S::kValue, u"101"); }, 484, nullptr},
      {"lag 101", false, true, nullptr,
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 2); SetItem(d, S::kSecond, u"101"); }, 485, nullptr},
      {"no name with a threshold", true, true, nullptr,
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 1); SetItem(d, S::kName, u""); }, 294, nullptr},
      {"damping 0.05", true, true, nullptr, [](HWND d, S&) { SetItem(d, S::kDamping, u"0.05"); }, 1082, nullptr},
      {"damping 0 switches it off", true, true, [](V& v) { v.dampingOn = true; v.dampingPeriod = 5; },
       [](HWND d, S&) { SetItem(d, S::kDamping, u"0"); }, 0, [](const V& v) { EXPECT_FALSE(v.dampingOn); }},
      {"damping 300", true, true, nullptr, [](HWND d, S&) { SetItem(d, S::kDamping, u"300"); }, 0,
       [](const V& v) { EXPECT_TRUE(v.dampingOn); EXPECT_EQ(v.dampingPeriod, 300.0); }},
      {"a name another instrument has", true, true, nullptr, [](HWND d, S&) { SetItem(d, S::kName, u"OTHER"); }, 684,
       nullptr},
      {"a renamed refusal later on tells nobody", true, true, nullptr,
       [](HWND d, S&) { SetItem(d, S::kName, u"Fresh"); SetItem(d, S::kDamping, u"0.05"); }, 1082, nullptr},
      {"the own name in another case is no change", true, true, nullptr,
       [](HWND d, S&) { SetItem(d, S::kName, u"BAR"); }, 0, [](const V& v) { EXPECT_EQ(v.name, u"BAR"); }},
      {"the threshold dropped with a dependent", true, true, [](V& v) { v.thresholdOn = true; v.thresholdType = 1; },
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 0); }, -1, nullptr},
      {"the manual type left with scale-independent sound, No", false, true,
       [](V& v) { v.thresholdOn = true; v.thresholdType = 1; },
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 2); }, 6034, nullptr},
      {"the manual type left with scale-independent sound, Yes", false, true,
       [](V& v) { v.thresholdOn = true; v.thresholdType = 1; },
       [](HWND d, S&) { ChooseEntry(d, S::kThresholdType, 2); }, 0,
       [](const V& v) { EXPECT_EQ(v.thresholdType, V::kLagged); }, IDYES},
      {"an inhibiting channel", true, true, nullptr, [](HWND d, S&) { ChooseEntry(d, S::kInhibit, 2); }, 0,
       [](const V& v) {
         // Entry 2 is "EMG", after "None" and "Pulse bar". Its data is kChannelSource | 105, and
         // OK must take it apart: the flag becomes inhibitByChannel and the rest the id 105.
         EXPECT_EQ(v.inhibitName, u"EMG");
         EXPECT_EQ(v.inhibitId, 105);
         EXPECT_TRUE(v.inhibitByChannel);
       }},
  };
  for (int type : kOwnerTypes) {
    for (const Case& c : cases) {
      const bool line = type == V::kLineGraph || type == V::kTemplatedLine;
      // A line type looks at the lineGraphs column and the others at the second one. "delay 100"
      // has false and true there, so it is skipped for the line graph and runs for the bar.
      if (line ? !c.lineGraphs : !c.others) continue;
      SCOPED_TRACE(std::string(c.what) + " on type " + std::to_string(type));
      // A fresh canvas for each pass clears the recorded renames and the deleted sound; otherwise
      // a case would be judged by what an earlier one did.
      canvas = FakeCanvas{};
      canvas.names = {u"Other"};
      canvas.sources = {{u"Pulse bar", 3}, {u"EMG", S::kChannelSource | 105}};
      // This makes the canvas object in the -1 case, where the threshold is dropped while
      // something still depends on it.
      canvas.removable = c.refusal != -1;
      // The sound question is asked only in the two cases that leave the manual type, once with
      // Yes and once with No. In the others the canvas reports no independent sound, so no such
      // box may interrupt them.
      canvas.independentSound = c.soundAnswer == IDYES || c.refusal == 6034;
      V values = Owner(type);
      if (c.start) c.start(values);
      // The snapshot comes after start, so the case's own preparation does not count as a change
      // made by the dialog.
      const std::u16string before = Summary(values);
      std::vector<std::u16string> boxes;
      const INT_PTR result = Run(values, [&](HWND d, S& s) { c.drive(d, s); ClickButton(d, IDOK); }, boxes,
                                 c.soundAnswer);
      if (c.refusal == 0) {
        EXPECT_EQ(result, IDOK);
        // Being accepted does not mean no box at all: in the Yes case the sound question is shown
        // and then OK goes through. A refusal text in the list would fail here.
        for (const std::u16string& box : boxes) EXPECT_NE(box.find(u"Threshold Type!"), std::u16string::npos) << "only the sound question";
        if (c.check) c.check(values);
        // The sound goes only when the user said Yes. The cases that never ask have the answer No
        // by default and so expect it to stay.
        EXPECT_EQ(canvas.soundDeleted, c.soundAnswer == IDYES);
        continue;
      }
      EXPECT_EQ(result, IDCANCEL) << "a refused OK keeps the dialog open until Cancel";
      EXPECT_EQ(Summary(values), before);
      // This matters most for the case that types the free name "Fresh" together with a damping of
      // 0.05: the name passes its check, but the damping is refused afterwards, so the name must
      // not have been announced by then.
      EXPECT_TRUE(canvas.renamedTo.empty()) << "no other instrument hears of a name the owner never took";
      EXPECT_FALSE(canvas.soundDeleted);
      if (c.refusal < 0) {
        EXPECT_TRUE(boxes.empty()) << "the canvas tells the user itself";
        continue;
      }
      // One box means that checking stops at the first failure. The ASSERT also guards the index
      // below.
      ASSERT_EQ(boxes.size(), 1u);
      const std::u16string text = PanelsmithText(c.refusal).GetString();
      // Comparing the first 20 characters is enough to tell the texts apart and leaves out
      // whatever follows them. For 6034 the box is the sound question itself, answered with No.
      EXPECT_EQ(boxes[0].substr(0, 20), text.substr(0, 20));
    }
  }
}

TEST_F(DesignerSingleGraphSettings, ARenameReachesTheOtherInstrumentsOnceWithTheWriteBack) {
  for (int type : kOwnerTypes) {
    SCOPED_TRACE(type);
    // Without a new canvas the renames of the earlier types would pile up and the list with a
    // single entry below would not match.
    canvas = FakeCanvas{};
    V values = Owner(type);
    std::vector<std::u16string> boxes;
    EXPECT_EQ(Run(values, [](HWND d, S&) { SetItem(d, S::kName, u"Fresh"); ClickButton(d, IDOK); }, boxes), IDOK);
    EXPECT_EQ(values.name, u"Fresh");
    // Comparing the whole list checks the name and the count at once: a second broadcast of
    // "Fresh" would fail as well as none.
    EXPECT_EQ(canvas.renamedTo, std::vector<std::u16string>{u"Fresh"});
  }
}

TEST_F(DesignerSingleGraphSettings, CancelLeavesTheOwnerAsItWas) {
  for (int type : kOwnerTypes) {
    SCOPED_TRACE(type);
    V values = Owner(type);
    const std::u16string before = Summary(values);
    std::vector<std::u16string> boxes;
    // The edits would all be accepted by OK, so that the owner is unchanged afterwards is due to
    // Cancel and not to a failed check.
    EXPECT_EQ(Run(values, [](HWND d, S&) {
                SetItem(d, S::kName, u"Changed");
                SetItem(d, S::kMaximum, u"20");
                ChooseEntry(d, S::kThresholdType, 1);
                ClickButton(d, IDCANCEL);
              }, boxes),
              IDCANCEL);
    EXPECT_EQ(Summary(values), before);
    EXPECT_TRUE(canvas.renamedTo.empty());
  }
}

TEST_F(DesignerSingleGraphSettings, DualThresholdForcesTheManualTypeAndLocksTheCombo) {
  for (int type : kOwnerTypes) {
    SCOPED_TRACE(type);
    V values = Owner(type);
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(values, [](HWND d, S&) {
      ChooseEntry(d, S::kThresholdType, 1);
      // The dual box has to be visible once the manual type is chosen. ASSERT leaves only this
      // lambda; the dialog is then cancelled, and the checks after Run report the failure too.
      ASSERT_TRUE(Visible(d, S::kDual));
      Check(d, S::kDual);
      EXPECT_EQ(SendDlgItemMessage(d, S::kThresholdType, CB_GETCURSEL, 0, 0), 1);
      // With two thresholds the type has to stay manual, so the combo is locked, while the second
      // value opens for input.
      EXPECT_FALSE(Enabled(d, S::kThresholdType));
      EXPECT_TRUE(Enabled(d, S::kSecond));
      EXPECT_EQ(testsupport::DialogItemText(d, S::kAbove), PanelsmithText(1148).GetString());
      // Two different values show that the first field goes to thresholdValue and the second to
      // threshold2Value; swapped fields would fail below.
      SetItem(d, S::kValue, u"20");
      SetItem(d, S::kSecond, u"80");
      ClickButton(d, IDOK);
    }, boxes);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(values.dualThreshold);
    EXPECT_EQ(values.thresholdType, V::kManual);
    EXPECT_EQ(values.thresholdValue, 20.0);
    EXPECT_EQ(values.threshold2Value, 80.0);
  }
}

TEST_F(DesignerSingleGraphSettings, TheBarGraphsReferencesAreTheThresholdLikeComputations) {
  // The rows differ in one respect at a time. Of the three with algorithm 65, 102 is accepted with
  // type 3 and order 1, 103 fails by its type 1 and 104 by its order 2. 105 fails by its
  // algorithm, while 101 and 106 qualify without filter settings.
  struct Channel {
    int number, algorithm;
    const char16_t* description;
    int type, option, order;  // its filter settings, for algorithm 65
  } channels[] = {
      {101, 5, u"Average", 0, 0, 0},
      {102, 65, u"Low pass", 3, 0, 1},
      {103, 65, u"High pass", 1, 0, 1},
      {104, 65, u"Second order", 3, 0, 2},
      {105, 20, u"Not a reference", 0, 0, 0},
      {106, 76, u"Median", 0, 0, 0},
  };
  for (const Channel& c : channels) {
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
      r.VChannelNumber = short(c.number);
      r.AlgorithmID = BYTE(c.algorithm);
      r.Description = c.description;
    });
    // Only the filters get a settings row. The others must be judged by their algorithm alone, so
    // "Average" and "Median" have to be listed with no such row present.
    if (c.algorithm == 65)
      AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(c.number);
        r.Type = BYTE(c.type);
        r.Option = BYTE(c.option);
        r.Order = BYTE(c.order);
      });
  }
  V values = Owner(V::kBargraph);
  std::vector<std::u16string> boxes;
  EXPECT_EQ(Run(values, [](HWND d, S&) {
              // Entry 5 exists only in the bar graph's combo, the one with six entries. Choosing
              // it swaps the value field for the list of references.
              ChooseEntry(d, S::kThresholdType, 5);
              EXPECT_TRUE(Visible(d, S::kReference));
              EXPECT_FALSE(Visible(d, S::kValue));
              std::vector<std::u16string> listed;
              for (int i = 0; i < ComboCount(d, S::kReference); ++i) listed.push_back(ComboText(d, S::kReference, i));
              EXPECT_EQ(listed, (std::vector<std::u16string>{u"Average", u"Low pass", u"Median"}));
              // The refusal leaves the dialog open, so the same run can choose a reference and
              // press OK again. Text 488 must therefore appear once and the result still be IDOK.
              ClickButton(d, IDOK);  // nothing chosen: refused
              // Entry 1 of the three listed is "Low pass", channel 102 with algorithm 65. It is
              // second in the list and not channel 101, so a position confused with a row would
              // show in the values below.
              ChooseEntry(d, S::kReference, 1);
              ClickButton(d, IDOK);
            }, boxes),
            IDOK);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], PanelsmithText(488).GetString());
  EXPECT_EQ(values.thresholdType, V::kReference);
  EXPECT_EQ(values.referenceChannel, 102);
  EXPECT_EQ(values.referenceAlgorithm, 65);
  EXPECT_EQ(values.referenceDescription, u"Low pass");
}

TEST_F(DesignerSingleGraphSettings, ATemplateRelativeToTheScaleKeepsItsAmplitudesWithinAHundred) {
  fs::create_directories(root.Root() / "Templates");
  // A template file is a 4-byte count followed by pairs of 8-byte doubles, written as they lie in
  // memory. The count is given separately from the values so that a file can promise more pairs
  // than it holds.
  auto write = [&](const std::string& name, int32_t count, std::vector<double> values) {
    std::string bytes(reinterpret_cast<const char*>(&count), 4);
    for (double v : values) bytes.append(reinterpret_cast<const char*>(&v), 8);
    WriteBytes(root.Root() / "Templates" / name, bytes);
  };
  // The second number of a pair is the amplitude. The highest here is exactly 100 and is still
  // accepted; in the next file 100.5 is just beyond it.
  write("Fits.tlt", 2, {0.0, 0.0, 1.0, 100.0});
  write("Tall.tlt", 2, {0.0, 50.0, 1.0, 100.5});
  // The count of 3 calls for six doubles, but two follow, so reading ends early and must be
  // reported with text 514.
  write("Short.tlt", 3, {0.0, 50.0});
  struct Case {
    const char16_t* name;
    // The text ids differ by cause: 877 for an amplitude that is too high, 514 for a file that is
    // too short and 1037 for "Gone.tlt", which is not written above.
    int text;  // 0: accepted
  } cases[] = {{u"Fits.tlt", 0}, {u"Tall.tlt", 877}, {u"Short.tlt", 514}, {u"Gone.tlt", 1037}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.name)));
    V values = Owner(V::kLineGraph);
    std::vector<std::u16string> boxes;
    bool accepted = false;
    // The check is called directly on the open dialog, without OK, so no other check can add a
    // box. The values and the result of Run play no part.
    Run(values, [&](HWND, S& s) { accepted = s.CheckTemplateRelativity(c.name); }, boxes);
    EXPECT_EQ(accepted, c.text == 0);
    if (c.text == 0) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, 18), std::u16string(PanelsmithText(c.text).GetString()).substr(0, 18));
  }
}

// The editor may add templates: the list is read again afterwards and the
// chosen template stays chosen.
TEST_F(DesignerSingleGraphSettings, DesignTemplateOpensTheEditorAndTheListIsReadAgain) {
  fs::create_directories(root.Root() / "Templates");
  // Four zero bytes are a count of 0 with no pairs, which is enough for the file to appear in the
  // list.
  for (const char* name : {"Breath.tlt", "Slow.tlt"}) WriteBytes(root.Root() / "Templates" / name, std::string(4, '\0'));
  V values = Owner(V::kLineGraph);
  std::vector<std::u16string> boxes;
  bool editorShown = false;
  std::vector<std::u16string> listed;
  int chosen = -1;
  Run(values, [&](HWND d, S&) {
    ASSERT_EQ(ComboCount(d, S::kTemplateList), 2);
    EXPECT_FALSE(Enabled(d, S::kTemplateEditor)) << "the editor follows the template check";
    Check(d, S::kTemplate);
    EXPECT_TRUE(Enabled(d, S::kTemplateEditor));
    ChooseEntry(d, S::kTemplateList, 1);
    // The name is kept, not the index: after the list is read again the added file may stand
    // before the chosen one and move it to another position.
    const std::u16string before = ComboText(d, S::kTemplateList, 1);
    {
      // This inner responder answers for the editor while the outer one still serves the settings
      // dialog. The block ends its life once the editor is closed.
      win32::ScriptedResponder editor;
      editor.OnDialog(CTemplateEditor::IDD, [&](HWND shown) -> win32::ModalAnswer {
        editorShown = IsWindowVisible(shown) && GetParent(shown) == d;
        // The file appears while the editor is open, as if it had been saved there. The settings
        // can list it only by reading the folder again after the editor returns.
        WriteBytes(root.Root() / "Templates" / "Added.tlt", std::string(4, '\0'));
        ::SendMessage(shown, WM_COMMAND, IDCANCEL, 0);
        // No ready answer is given, so the editor really runs and closes through the IDCANCEL just
        // sent to it.
        return std::nullopt;
      });
      ClickButton(d, S::kTemplateEditor);
    }
    for (int i = 0; i < ComboCount(d, S::kTemplateList); ++i) listed.push_back(ComboText(d, S::kTemplateList, i));
    chosen = static_cast<int>(SendDlgItemMessage(d, S::kTemplateList, CB_GETCURSEL, 0, 0));
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(ComboText(d, S::kTemplateList, chosen), before);
  }, boxes);
  EXPECT_TRUE(editorShown) << "the editor ran modally over the settings";
  // The lists are compared as sets because the order in which the files are listed is not part of
  // what is tested.
  EXPECT_EQ(std::set<std::u16string>(listed.begin(), listed.end()),
            (std::set<std::u16string>{u"Added.tlt", u"Breath.tlt", u"Slow.tlt"}));
  EXPECT_TRUE(boxes.empty());
}

// The line graph's constant range: edited in its own dialog, hiding the
// maximum while it is on and letting equal limits pass; written back only
// by OK, and never for a dialog without the instrument to name.
TEST_F(DesignerSingleGraphSettings, TheConstantRangeIsEditedInItsDialogAndHidesTheMaximum) {
  CTestHost screen;
  // A minimal instrument for the range dialog to name. Its id 7 matches the one Owner gives the
  // values. It is declared after the screen it points to, so it is destroyed first.
  struct LineGraph : CInstrument {
    explicit LineGraph(CScreen* screen) : CInstrument(1, screen) { m_controlId = 7; }
    int GetInstrumentType() override { return 4; }
  } owner(&screen);
  struct Case {
    const char* what;
    bool withInstrument;
    INT_PTR rangeAnswer;  // 0: the button is disabled
    bool on;
  } cases[] = {
      {"switched on", true, IDOK, true},
      {"cancelled", true, IDCANCEL, false},
      {"nothing to name", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V values = Owner(V::kLineGraph);
    // With equal limits OK can succeed only while the constant range is on, so the result of the
    // dialog shows whether the range took effect.
    values.yMinimum = values.yMaximum = 10;
    std::vector<std::u16string> boxes;
    // True is also the right answer when the button is disabled: that case returns early and never
    // reads the controls.
    bool maximumShown = true;
    // Run is not used because m_instrument has to be set before the dialog opens. Calling the
    // lambda at once destroys the dialog and the responder before the values are checked.
    const INT_PTR result = [&] {
      win32::ScriptedResponder responder;
      responder.OnMessageBox(u"", IDOK);
      S dialog(nullptr, values, &canvas);
      if (c.withInstrument) dialog.m_instrument = &owner;
      return testsupport::RunDriven(
          responder, dialog, S::IDD,
          [&](HWND d) {
            EXPECT_TRUE(Visible(d, S::kConstantRange));
            EXPECT_EQ(Enabled(d, S::kConstantRange), c.withInstrument);
            if (!c.withInstrument) return;
            {
              win32::ScriptedResponder range;
              range.OnDialog(CConstantRangeSettings::IDD, [&](HWND r) -> win32::ModalAnswer {
                // The same input is made in both cases with an instrument, so only the closing
                // button decides whether 50 and 10 reach the settings.
                Check(r, CConstantRangeSettings::kConstantId);
                SetItem(r, CConstantRangeSettings::kRangeId, u"50");
                SetItem(r, CConstantRangeSettings::kOffsetId, u"10");
                testsupport::Click(r, c.rangeAnswer == IDOK ? IDOK : IDCANCEL);
                return std::nullopt;
              });
              ClickButton(d, S::kConstantRange);
            }
            maximumShown = Visible(d, S::kMaximum) && Visible(d, S::kMaximumLabel);
            // In the cancelled case this OK is refused because both limits are still 10, and the
            // dialog then ends with IDCANCEL. When the range is on, the same limits pass.
            testsupport::Click(d, IDOK);
          },
          boxes);
    }();
    EXPECT_EQ(maximumShown, !c.on);
    EXPECT_EQ(result, c.on ? IDOK : IDCANCEL) << "equal limits pass only with a constant range";
    EXPECT_EQ(values.constantRange, c.on);
    EXPECT_EQ(values.constantSpan, c.on ? 50.0 : 0.0);
    EXPECT_EQ(values.constantOffset, c.on ? 10.0 : 0.0);
  }
}

// The growing shape's border colour button is there only with a border.
TEST_F(DesignerSingleGraphSettings, TheBorderColourNeedsABorder) {
  V values = Owner(V::kGrowingShape);
  // The owner starts with a colour but no border. The button must be disabled at once, and OK must
  // clear the leftover colour to 0.
  values.borderWidth = 0;
  values.borderColor = RGB(1, 2, 3);
  std::vector<std::u16string> boxes;
  std::vector<bool> enabled;
  Run(values, [&](HWND d, S&) {
    enabled.push_back(Enabled(d, S::kGridButton));
    // Typing a width of 2 must enable the button right away and going back to 0 must disable it
    // again, which gives false, true, false.
    SetItem(d, S::kBorderEdit, u"2");
    enabled.push_back(Enabled(d, S::kGridButton));
    SetItem(d, S::kBorderEdit, u"0");
    enabled.push_back(Enabled(d, S::kGridButton));
    testsupport::Click(d, IDOK);
  }, boxes);
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(values.borderWidth, 0);
  EXPECT_EQ(values.borderColor, 0u);
}

// Two template lines are spaced up to 2000 scale units; one line is at
// most 20 pixels wide, and a wider setting comes back to 20.
TEST_F(DesignerSingleGraphSettings, TwoTemplateLinesTakeASpacingInsteadOfAWidth) {
  V values = Owner(V::kLineGraph);
  std::vector<std::u16string> boxes;
  Run(values, [&](HWND d, S&) {
    // The spin fills both numbers through the pointers passed to it; only the upper one is of
    // interest.
    const auto upper = [&] {
      int low = 0, high = 0;
      SendDlgItemMessage(d, S::kWidthSpin, UDM_GETRANGE32, WPARAM(&low), LPARAM(&high));
      return high;
    };
    EXPECT_EQ(upper(), 20);
    EXPECT_EQ(testsupport::DialogItemText(d, S::kWidthLabel), PanelsmithText(6189).GetString());
    Check(d, S::kTemplate);
    Check(d, S::kTwoLines);
    EXPECT_EQ(upper(), 2000);
    EXPECT_EQ(testsupport::DialogItemText(d, S::kWidthLabel), PanelsmithText(6188).GetString());
    // 500 is valid as a spacing but far beyond the 20 pixels of a single line. Going back to one
    // line must therefore lower both the range and the position, not the range alone.
    SendDlgItemMessage(d, S::kWidthSpin, UDM_SETPOS32, 0, 500);
    // Check can only tick a box, so unticking is written out: the state first, then the click that
    // lets the dialog react.
    CheckDlgButton(d, S::kTwoLines, BST_UNCHECKED);
    ClickButton(d, S::kTwoLines);
    EXPECT_EQ(upper(), 20);
    EXPECT_EQ(SendDlgItemMessage(d, S::kWidthSpin, UDM_GETPOS32, 0, 0), 20);
    EXPECT_EQ(testsupport::DialogItemText(d, S::kWidthLabel), PanelsmithText(6189).GetString());
  }, boxes);
}

TEST_F(DesignerSingleGraphSettings, AColourButtonTakesTheChoiceTheOwnerAccepts) {
  struct Case {
    int type, button;
    bool accepted;
    // The pointer to member lets one loop set and read whichever colour the button in question
    // edits.
    COLORREF V::*colour;
  } cases[] = {
      {V::kBargraph, S::kFeedbackButton, true, &V::feedbackColor},
      {V::kBargraph, S::kFeedbackButton, false, &V::feedbackColor},
      {V::kLineGraph, S::kGridButton, true, &V::gridColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10 + c.accepted);
    V values = Owner(c.type);
    // The threshold and the grid are switched on so that the feedback and the grid colour are in
    // use and their buttons can be pressed.
    values.thresholdOn = true;
    values.thresholdType = V::kManual;
    values.gridOn = true;
    values.*c.colour = RGB(1, 1, 1);
    S dialog(nullptr, values, &canvas);
    std::vector<COLORREF> asked;
    // The owner's say is set before the dialog runs. It notes what it was asked, so the test can
    // tell that a refused colour was offered once and then dropped.
    dialog.m_confirmColor = [&](COLORREF chosen) {
      asked.push_back(chosen);
      return c.accepted;
    };
    win32::ScriptedResponder responder;
    responder.OnColorDialog(RGB(10, 20, 30));
    std::vector<std::u16string> boxes;
    EXPECT_EQ(testsupport::RunDriven(
                  responder, dialog, S::IDD,
                  [&](HWND d) {
                    ClickButton(d, c.button);
                    ClickButton(d, IDOK);
                  },
                  boxes),
              IDOK);
    EXPECT_EQ(asked, std::vector<COLORREF>{RGB(10, 20, 30)});
    // Refusing a colour does not refuse OK: the dialog still closes with IDOK, and the colour
    // stays at RGB(1, 1, 1).
    EXPECT_EQ(values.*c.colour, c.accepted ? RGB(10, 20, 30) : RGB(1, 1, 1));
  }
}

TEST_F(DesignerSingleGraphSettings, ALineGraphsGridStartsBlackAndWithoutItHasNoColour) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    V values = Owner(V::kLineGraph);
    // The grid starts in the opposite state, so the click is a real change in both passes.
    values.gridOn = !on;
    values.gridColor = RGB(9, 9, 9);
    std::vector<std::u16string> boxes;
    EXPECT_EQ(Run(values, [&](HWND d, S&) {
                CheckDlgButton(d, S::kGrid, on ? BST_CHECKED : BST_UNCHECKED);
                ClickButton(d, S::kGrid);
                EXPECT_EQ(Enabled(d, S::kGridButton), on);
                ClickButton(d, IDOK);
              }, boxes),
              IDOK);
    EXPECT_EQ(values.gridOn, on);
    // One value serves both passes: switched on, the grid starts black, and switched off, its
    // colour is cleared. Either way the old RGB(9, 9, 9) must be gone.
    EXPECT_EQ(values.gridColor, RGB(0, 0, 0));
  }
}

// A cycling template starts with the screen: the dialog opens with
// "Relative to Screen Start Time" ticked and locked, as ticking the cycle
// leaves it, so OK cannot store a cycle that runs from elsewhere.
TEST_F(DesignerSingleGraphSettings, ACyclingTemplateOpensStartingWithTheScreen) {
  for (int type : {V::kLineGraph, V::kTemplatedLine}) {
    SCOPED_TRACE(type);
    V values = Owner(type);
    values.templateOn = true;
    values.templateName = u"Ramp.tlt";
    values.templateCycle = true;
    // The stored values contradict each other on purpose: a cycle without the start at the screen.
    // The dialog must settle this while opening, as nothing is clicked before the two reads.
    values.templateRelativeToStart = false;
    std::vector<std::u16string> boxes;
    bool startLocked = false, startTicked = false;
    Run(values, [&](HWND d, S&) {
      startLocked = !Enabled(d, S::kRelativeToStart);
      startTicked = IsDlgButtonChecked(d, S::kRelativeToStart) == BST_CHECKED;
    }, boxes);
    EXPECT_TRUE(startLocked);
    EXPECT_TRUE(startTicked);
  }
}

// Each swatch shows its colour in the dialog's picture; a template
// unticked has none, the button face.
TEST_F(DesignerSingleGraphSettings, TheSwatchesShowTheirColoursAndAnUntickedTemplateNone) {
  constexpr COLORREF kShown = RGB(200, 40, 90);
  struct Case {
    const char* what;
    int type, swatch;
    COLORREF V::*colour;
    bool untickTemplate;
  } cases[] = {
      {"a bar's feedback", V::kBargraph, S::kFeedbackSwatch, &V::feedbackColor, false},
      {"a line's feedback", V::kLineGraph, S::kFeedbackSwatch, &V::feedbackColor, false},
      {"a line's grid", V::kLineGraph, S::kGridSwatch, &V::gridColor, false},
      {"a line's template", V::kTemplatedLine, S::kTemplateSwatch, &V::templateColor, false},
      {"a shape's border", V::kGrowingShape, S::kGridSwatch, &V::borderColor, false},
      {"a template unticked", V::kLineGraph, S::kTemplateSwatch, &V::templateColor, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V values = Owner(c.type);
    // Everything that can hide a colour is switched on for each case, so a swatch without its
    // colour has no other cause than the unticked template. The settings that do not belong to a
    // type do no harm.
    values.thresholdOn = true;
    values.thresholdType = V::kManual;
    values.gridOn = true;
    values.templateOn = true;
    values.borderWidth = 2;
    values.*c.colour = kShown;
    COLORREF shown = 0;
    std::vector<std::u16string> boxes;
    Run(values, [&](HWND d, S&) {
      if (c.untickTemplate) {
        CheckDlgButton(d, S::kTemplate, BST_UNCHECKED);
        ClickButton(d, S::kTemplate);
      }
      // The picture is taken after the click, so it shows the swatch as redrawn for the unticked
      // template.
      dialogtest::Picture picture(d, "designer_single_graph_swatches");
      // The point (10, 7) is counted from the corner of the swatch. The mask drops the top byte,
      // leaving the three colour bytes a COLORREF is compared by.
      shown = picture.InItem(c.swatch, 10, 7) & 0xFFFFFF;
    }, boxes);
    EXPECT_EQ(shown, c.untickTemplate ? static_cast<COLORREF>(GetSysColor(COLOR_BTNFACE)) : kShown)
        << std::hex << shown;
  }
}

}  // namespace

// The multi-line graph's settings and its guide-line dialog: OK's refusals
// in their order with nothing written before an OK that passes, the hidden
// Y2 axis, the equal offsets, a guide unticked back to plain, and the guide
// line's parent, threshold and review choices. The link's settings with the
// sources the designer lends: an input given a source or freed again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DialogDriving.h"
#include "DialogTextFit.h"
#include "designer/settings/CGuideLineSettings.h"
#include "designer/settings/CLinegraphSettings.h"
#include "designer/settings/SettingsCanvas.h"
#include "instruments/ActionConnections.h"
#include "instruments/CLinkInstrument.h"
#include "instruments/CLinkSettings.h"
#include "instruments/tests/ScreenSupport.h"
#include "mfc/CComboBox.h"
#include "win32/Responder.h"

using namespace designertest;
using testsupport::CheckAndClick;
using testsupport::ChooseEntry;
using testsupport::ClickButton;
using testsupport::Enabled;
using testsupport::SetItem;
using testsupport::Visible;
using L = CLinegraphSettings;
using G = CGuideLineSettings;

namespace {

// Three earlier instruments with a threshold: one with a second threshold,
// one whose threshold follows a signal.
class GuideCanvas : public SettingsCanvas {
 public:
  // Records how the dialog asked, then offers three parents whose item data carries the instrument
  // id in its low word: Bar is 3, Pair is 0x20004, so id 4 with a 2 in the high word, and Signal
  // bar is 5. The tests choose by position, so entry 0 must stay Bar and entry 1 Pair. Each item's
  // data is attached at the index AddString returns.
  void FillSourceCombo(CComboBox& combo, int limit, bool channels, bool none) override {
    askedLimit = limit;
    askedChannels = channels;
    askedNone = none;
    combo.SetItemData(combo.AddString(u"Bar"), 3);
    combo.SetItemData(combo.AddString(u"Pair"), 0x20004);
    combo.SetItemData(combo.AddString(u"Signal bar"), 5);
  }
  // Id 5 alone reports a signal threshold, which is what makes the guide dialog offer its review
  // tick box; ids 3 and 4 get the plain type 1.
  int ThresholdTypeOf(int controlId) override { return controlId == 5 ? G::kSignalThreshold : 1; }
  // These start at the opposite of what the guide button test expects (9, false, false), so its
  // checks can pass only if FillSourceCombo was really called.
  int askedLimit = 0;
  bool askedChannels = true;
  bool askedNone = true;
};

// Tells whether a refused dialog left the graph alone. The doubles are compared exactly, which is
// right here because untouched values must be identical, not merely close. A field takes part only
// if it is listed here, so one added to LinegraphValues needs its own comparison before the
// refusal cases can notice a change to it.
bool SameValues(const LinegraphValues& a, const LinegraphValues& b) {
  for (int axis = 0; axis < 2; ++axis)
    if (a.yMin[axis] != b.yMin[axis] || a.yMax[axis] != b.yMax[axis] || a.twoPolarity[axis] != b.twoPolarity[axis] ||
        a.offset[axis] != b.offset[axis] || a.dampingOn[axis] != b.dampingOn[axis] ||
        a.dampingPeriod[axis] != b.dampingPeriod[axis])
      return false;
  for (int g = 0; g < LinegraphValues::kGuides; ++g) {
    const GuideLineValues &x = a.guides[g], &y = b.guides[g];
    if (x.on != y.on || x.value != y.value || x.custom != y.custom || x.type != y.type || x.parentId != y.parentId ||
        x.color != y.color)
      return false;
  }
  return a.hideNonSystemEvents == b.hideNonSystemEvents && a.equalScales == b.equalScales && a.grid == b.grid &&
         a.gridColor == b.gridColor;
}

// Shared ground for all the dialog tests: the canvas stands in for the designer's surface and the
// responder answers the dialogs and message boxes.
class DesignerLinegraphDialogs : public ::testing::Test {
 protected:
  void SetUp() override { LoadDesignerTexts(); }

  // Builds a graph with id 9, above the canvas's ids 3, 4 and 5, so those count as earlier
  // instruments; the same 9 comes back as the canvas's askedLimit. Every guide gets its default
  // colour, which the tests later expect a plain guide to have.
  static LinegraphValues Start(bool hasY2) {
    LinegraphValues v;
    v.controlId = 9;
    v.background = RGB(255, 255, 255);
    v.hasY2 = hasY2;
    for (int g = 0; g < LinegraphValues::kGuides; ++g) v.guides[g].color = LinegraphValues::DefaultGuideColor(g);
    return v;
  }

  // Opens the graph dialog on the caller's own values, lets drive work the controls and returns
  // how the dialog ended. Message boxes are answered with OK and their texts gathered in boxes. As
  // values is passed by reference, the caller reads what an accepted OK wrote straight from it.
  INT_PTR Run(LinegraphValues& values, const std::function<void(HWND)>& drive, std::vector<std::u16string>& boxes) {
    responder.OnMessageBox(u"", IDOK);
    L dialog(nullptr, values, &canvas);
    return testsupport::RunDriven(responder, dialog, L::IDD, drive, boxes);
  }

  DataRoot root;
  GuideCanvas canvas;
  win32::ScriptedResponder responder;
};

// Each case runs on a fresh graph: start prepares it, drive edits the controls, and the loop then
// clicks OK. An accepted case checks the written values; a refused one expects a single box and an
// unchanged graph.
TEST_F(DesignerLinegraphDialogs, OkChecksEverythingInOrderAndARefusalLeavesTheGraphAsItWas) {
  struct Case {
    const char* what;
    bool hasY2;
    // May be null, unlike drive, which the loop calls without testing it.
    std::function<void(LinegraphValues&)> start;
    std::function<void(HWND)> drive;
    std::u16string refusal;  // empty: accepted
    // Needed whenever refusal is empty, because the loop then calls it unconditionally; refused
    // cases leave it null.
    std::function<void(const LinegraphValues&)> check;
  };
  const Case cases[] = {
      {"no Y2 traces: its hidden values stay plain", false,
       [](LinegraphValues& v) {
         // Odd Y2 values on a graph without Y2 traces. The drive step edits nothing, so the change
         // from 5..7, bipolar, offset 70 to 0..100, not bipolar, offset 50 comes from the dialog
         // itself.
         v.yMin[1] = 5;
         v.yMax[1] = 7;
         v.twoPolarity[1] = true;
         v.offset[1] = 70;
       },
       [](HWND d) {
         EXPECT_FALSE(Enabled(d, L::kY2Min));
         EXPECT_FALSE(Visible(d, L::kY2Offset));
         EXPECT_FALSE(Visible(d, L::kEqualScales));
       },
       u"",
       [](const LinegraphValues& v) {
         EXPECT_EQ(v.yMin[1], 0.0);
         EXPECT_EQ(v.yMax[1], 100.0);
         EXPECT_FALSE(v.twoPolarity[1]);
         EXPECT_EQ(v.offset[1], 50.0);
       }},
      {"Y1 minimum -5 without bipolar", false, nullptr, [](HWND d) { SetItem(d, L::kY1Min, u"-5"); },
       PanelsmithText(518).GetString(), nullptr},
      {"Y1 minimum -5 with bipolar", false, nullptr,
       [](HWND d) {
         // The same -5 that the case above has refused; the bipolar tick is the only difference,
         // so it alone makes a negative minimum acceptable.
         SetItem(d, L::kY1Min, u"-5");
         CheckDlgButton(d, L::kY1Bipolar, BST_CHECKED);
       },
       u"",
       [](const LinegraphValues& v) {
         EXPECT_EQ(v.yMin[0], -5.0);
         EXPECT_TRUE(v.twoPolarity[0]);
       }},
      {"Y1 maximum 100001", false, nullptr, [](HWND d) { SetItem(d, L::kY1Max, u"100001"); },
       PanelsmithText(470).GetString(), nullptr},
      {"Y1 limits equal", false, nullptr,
       [](HWND d) {
         // With 20 for both limits, equality itself is tested: the maximum must be strictly
         // greater than the minimum.
         SetItem(d, L::kY1Min, u"20");
         SetItem(d, L::kY1Max, u"20");
       },
       u"For axis Y1, set the scale's maximum to a value greater than its minimum.", nullptr},
      {"Y2 limits equal", true, nullptr,
       [](HWND d) {
         SetItem(d, L::kY2Min, u"20");
         SetItem(d, L::kY2Max, u"20");
       },
       u"For axis Y2, set the scale's maximum to a value greater than its minimum.", nullptr},
      {"a negative offset after a new Y1 scale", true, nullptr,
       [](HWND d) {
         // Two edits but one refusal. The comparison afterwards also shows that the new maximum of
         // 80 was not written ahead of the offset's check.
         SetItem(d, L::kY1Max, u"80");
         SetItem(d, L::kY1Offset, u"-1");
       },
       PanelsmithText(453).GetString(), nullptr},
      {"a guide beyond 100000", false, nullptr,
       [](HWND d) {
         // The tick has to come first, since an unticked guide's value edit is disabled. One past
         // the limit, 100001, is then refused.
         CheckAndClick(d, L::kGuideChecks[0], true);
         SetItem(d, L::kGuideValues[0], u"100001");
       },
       PanelsmithText(483).GetString(), nullptr},
      {"damping 0.05", false, nullptr, [](HWND d) { SetItem(d, L::kY1Damping, u"0.05"); },
       u"For Time Period enter a positive number, not less than 0.1 and not greater than 300.0. Enter 0 to disable "
       u"the filter.",
       nullptr},
      {"Y2 damping 301", true, nullptr, [](HWND d) { SetItem(d, L::kY2Damping, u"301"); },
       u"For Time Period enter a positive number, not less than 0.1 and not greater than 300.0. Enter 0 to disable "
       u"the filter.",
       nullptr},
      {"damping 0.1 and 300", true, nullptr,
       [](HWND d) {
         // Both ends of the range are allowed: 0.1 and 300 pass, while 0.05 and 301 are refused in
         // the cases above. The check compares with the literal 0.1 exactly, so the text must be
         // parsed to the very same double.
         SetItem(d, L::kY1Damping, u"0.1");
         SetItem(d, L::kY2Damping, u"300");
       },
       u"",
       [](const LinegraphValues& v) {
         EXPECT_TRUE(v.dampingOn[0]);
         EXPECT_EQ(v.dampingPeriod[0], 0.1);
         EXPECT_TRUE(v.dampingOn[1]);
         EXPECT_EQ(v.dampingPeriod[1], 300.0);
       }},
      {"damping 0 switches it off", false,
       [](LinegraphValues& v) {
         // An active filter of period 4 shows as "4" in the edit. Typing 0 is not refused as below
         // 0.1 but clears dampingOn; the stored period is left unchecked.
         v.dampingOn[0] = true;
         v.dampingPeriod[0] = 4;
       },
       [](HWND d) {
         EXPECT_EQ(testsupport::DialogItemText(d, L::kY1Damping), u"4");
         SetItem(d, L::kY1Damping, u"0");
       },
       u"", [](const LinegraphValues& v) { EXPECT_FALSE(v.dampingOn[0]); }},
      {"equal offsets", true, nullptr,
       [](HWND d) {
         // The 80 is typed while the Y2 offset is still visible. Ticking equal scales hides that
         // edit, and OK then stores 50 for Y2 rather than the typed 80.
         SetItem(d, L::kY2Offset, u"80");
         CheckAndClick(d, L::kEqualScales, true);
         EXPECT_FALSE(Visible(d, L::kY2Offset));
         EXPECT_EQ(testsupport::DialogItemText(d, L::kY1OffsetLabel), u"Y scales offset");
       },
       u"",
       [](const LinegraphValues& v) {
         EXPECT_TRUE(v.equalScales);
         EXPECT_EQ(v.offset[1], 50.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinegraphValues values = Start(c.hasY2);
    if (c.start) c.start(values);
    // Copied after start has run, so a refused graph is compared with the case's own starting
    // point and not with the bare defaults.
    const LinegraphValues before = values;
    std::vector<std::u16string> boxes;
    const INT_PTR result = Run(values, [&](HWND d) { c.drive(d); ClickButton(d, IDOK); }, boxes);
    if (c.refusal.empty()) {
      EXPECT_EQ(result, IDOK);
      EXPECT_TRUE(boxes.empty());
      c.check(values);
      continue;
    }
    // Refused, then cancelled: nothing of the edit reaches the graph.
    EXPECT_EQ(result, IDCANCEL);
    // An assertion rather than an expectation, because boxes[0] below would be out of range on an
    // empty list. Exactly one box also shows that OK stops at its first refusal. A failure here
    // leaves the whole test, so later cases do not run.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], c.refusal);
    EXPECT_TRUE(SameValues(values, before));
  }
}

// Starts with a guide that has everything set, unticks it, and checks the reset twice: on the
// controls straight after the click, then in the values once OK has written them.
TEST_F(DesignerLinegraphDialogs, AnUntickedGuideReturnsToAPlainLine) {
  LinegraphValues values = Start(true);
  // A reference into values, so the expectations after Run see what the dialog wrote.
  GuideLineValues& guide = values.guides[2];
  guide.on = true;
  guide.value = 30;
  guide.custom = true;
  guide.type = GuideLineValues::kFromParent;
  guide.parentId = 4;
  guide.parentName = u"Pair";
  guide.thresholdChoice = 1;
  guide.customColor = true;
  guide.color = RGB(1, 2, 3);
  std::vector<std::u16string> boxes;
  // Index 2 belongs to axis Y2, which is why the graph is started with Y2 and the colour goes back
  // to kY2GuideColor, whereas index 0 gets kY1GuideColor.
  const int g = 2;
  EXPECT_EQ(Run(values,
                [&](HWND d) {
                  EXPECT_TRUE(Visible(d, L::kGuideButtons[g]));
                  EXPECT_FALSE(Visible(d, L::kGuideValues[g])) << "a parent's guide has no value of its own";
                  // Unticking clears the parent link on screen at once: the value edit reappears,
                  // disabled and showing 0.00 instead of the old 30, and the button that opens the
                  // guide's own settings disappears.
                  CheckAndClick(d, L::kGuideChecks[g], false);
                  EXPECT_FALSE(Enabled(d, L::kGuideValues[g]));
                  EXPECT_TRUE(Visible(d, L::kGuideValues[g]));
                  EXPECT_EQ(testsupport::DialogItemText(d, L::kGuideValues[g]), u"0.00");
                  EXPECT_FALSE(Visible(d, L::kGuideButtons[g]));
                  EXPECT_EQ(IsDlgButtonChecked(d, L::kGuideCustoms[g]), BST_UNCHECKED);
                  EXPECT_FALSE(Enabled(d, L::kGuideCustoms[g]));
                  ClickButton(d, IDOK);
                },
                boxes),
            IDOK);
  EXPECT_FALSE(guide.on);
  EXPECT_EQ(guide.value, 0.0);
  EXPECT_FALSE(guide.custom);
  EXPECT_EQ(guide.type, GuideLineValues::kLocal);
  EXPECT_EQ(guide.parentId, 0);
  EXPECT_TRUE(guide.parentName.IsEmpty());
  EXPECT_EQ(guide.thresholdChoice, 1) << "the threshold choice is kept";
  EXPECT_FALSE(guide.customColor);
  // The custom RGB(1, 2, 3) is dropped together with the customColor flag.
  EXPECT_EQ(guide.color, LinegraphValues::kY2GuideColor);
}

// Two dialogs are nested here. The graph dialog's guide button opens the guide dialog, the handler
// below works that one, and the chosen parent travels back through the graph dialog into values
// when its own OK is clicked.
TEST_F(DesignerLinegraphDialogs, AGuideButtonTakesAParentFromTheGuideLineDialog) {
  LinegraphValues values = Start(false);
  values.guides[0].on = true;
  values.guides[0].value = 25;
  // Registered before Run, because the inner dialog opens while Run is still driving the outer
  // one. The handler works the controls itself and returns no answer of its own.
  responder.OnDialog(G::IDD, [](HWND d) -> win32::ModalAnswer {
    char16_t title[64] = {};
    ::GetWindowText(d, title, 64);
    // Titles count guides from 1, so index 0 reads as Guide 1.
    EXPECT_EQ(std::u16string(title), u"Y1 Guide 1 Settings");
    EXPECT_EQ(testsupport::DialogItemText(d, G::kValue), u"25") << "the local value comes from the edit";
    // CheckRadioButton only sets the marks and notifies nobody; the click after it is what lets
    // the dialog react and offer its parents before one is chosen.
    CheckRadioButton(d, G::kLocal, G::kFromParent, G::kFromParent);
    ClickButton(d, G::kFromParent);
    ChooseEntry(d, G::kParents, 0);
    ClickButton(d, IDOK);
    return std::nullopt;
  });
  std::vector<std::u16string> boxes;
  EXPECT_EQ(Run(values,
                [&](HWND d) {
                  CheckAndClick(d, L::kGuideCustoms[0], true);
                  // Inside the lambda an assertion leaves only the lambda. The OK click is then
                  // skipped, so the result check around Run reports the failure as well.
                  ASSERT_TRUE(Visible(d, L::kGuideButtons[0]));
                  ClickButton(d, L::kGuideButtons[0]);
                  EXPECT_FALSE(Visible(d, L::kGuideValues[0]));
                  EXPECT_FALSE(Visible(d, L::kGuideValueLabels[0]));
                  ClickButton(d, IDOK);
                },
                boxes),
            IDOK);
  EXPECT_TRUE(boxes.empty());
  const GuideLineValues& guide = values.guides[0];
  EXPECT_TRUE(guide.custom);
  EXPECT_EQ(guide.type, GuideLineValues::kFromParent);
  // Entry 0 of the canvas's list is Bar, whose item data is 3.
  EXPECT_EQ(guide.parentId, 3);
  EXPECT_EQ(guide.parentName, u"Bar");
  EXPECT_EQ(guide.color, LinegraphValues::kY1GuideColor);
  EXPECT_EQ(canvas.askedLimit, 9) << "only earlier instruments";
  EXPECT_FALSE(canvas.askedChannels);
  EXPECT_FALSE(canvas.askedNone);
}

// Runs the guide dialog on its own, without the graph dialog around it, and reads the outcome from
// its public members. Start and check may be null; drive may not.
TEST_F(DesignerLinegraphDialogs, AGuideLinesParentDecidesItsThresholdAndReviewChoices) {
  struct Case {
    const char* what;
    std::function<void(GuideLineValues&)> start;
    std::function<void(HWND)> drive;
    INT_PTR result;
    std::function<void(const CGuideLineSettings&)> check;
  };
  const Case cases[] = {
      {"another parent resets the threshold choice",
       [](GuideLineValues& g) {
         // Begins on Pair (id 4) with its second threshold chosen. Moving to Bar (id 3), which has
         // no second one, hides that button and must bring the choice back from 1 to 0, or the
         // guide would refer to a threshold Bar does not offer.
         g.type = GuideLineValues::kFromParent;
         g.parentId = 4;
         g.parentName = u"Pair";
         g.thresholdChoice = 1;
       },
       [](HWND d) {
         EXPECT_TRUE(Visible(d, G::kThreshold2)) << "Pair has a second threshold";
         EXPECT_EQ(IsDlgButtonChecked(d, G::kThreshold2), BST_CHECKED);
         ChooseEntry(d, G::kParents, 0);
         EXPECT_FALSE(Visible(d, G::kThreshold2));
         EXPECT_EQ(IsDlgButtonChecked(d, G::kThreshold1), BST_CHECKED);
       },
       IDOK,
       [](const CGuideLineSettings& s) {
         EXPECT_EQ(s.m_guide.parentId, 3);
         EXPECT_EQ(s.m_guide.thresholdChoice, 0);
       }},
      {"review only for a parent following a signal",
       [](GuideLineValues& g) {
         // Begins on id 5, the one parent with a signal threshold, with review ticked. Entry 1 is
         // Pair, so the tick box is hidden and also cleared; hiding alone would let the old tick
         // be stored.
         g.type = GuideLineValues::kFromParent;
         g.parentId = 5;
         g.parentName = u"Signal bar";
         g.showInReview = true;
       },
       [](HWND d) {
         EXPECT_TRUE(Visible(d, G::kShowInReview));
         EXPECT_EQ(IsDlgButtonChecked(d, G::kShowInReview), BST_CHECKED);
         ChooseEntry(d, G::kParents, 1);
         EXPECT_FALSE(Visible(d, G::kShowInReview));
         EXPECT_EQ(IsDlgButtonChecked(d, G::kShowInReview), BST_UNCHECKED);
       },
       IDOK,
       [](const CGuideLineSettings& s) {
         EXPECT_EQ(s.m_guide.parentId, 4);
         EXPECT_FALSE(s.m_guide.showInReview);
       }},
      {"from a parent without one chosen", nullptr,
       [](HWND d) {
         // No entry is chosen, so OK brings up the "Select a parent." box and the dialog ends as
         // cancelled, not accepted.
         CheckRadioButton(d, G::kLocal, G::kFromParent, G::kFromParent);
         ClickButton(d, G::kFromParent);
         EXPECT_FALSE(Visible(d, G::kValue));
       },
       IDCANCEL, nullptr},
      {"a local value", nullptr,
       [](HWND d) {
         EXPECT_FALSE(Visible(d, G::kParents));
         EXPECT_FALSE(Visible(d, G::kShowInReview));
         SetItem(d, G::kValue, u"12.5");
       },
       IDOK,
       [](const CGuideLineSettings& s) {
         EXPECT_EQ(s.m_guide.type, GuideLineValues::kLocal);
         // The typed local value is read from the dialog's m_localValue, not from the guide it
         // holds.
         EXPECT_EQ(s.m_localValue, 12.5);
         EXPECT_FALSE(s.m_guide.showInReview);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    G dialog(nullptr, &canvas);
    // The dialog's inputs are set by hand before it runs. Id 9 again lies above all three parents
    // on the canvas.
    dialog.m_guideIndex = 3;
    dialog.m_controlId = 9;
    if (c.start) c.start(dialog.m_guide);
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    EXPECT_EQ(testsupport::RunDriven(
                  responder, dialog, G::IDD, [&](HWND d) { c.drive(d); ClickButton(d, IDOK); }, boxes),
              c.result);
    if (c.check) c.check(dialog);
    if (c.result == IDCANCEL) EXPECT_EQ(boxes, (std::vector<std::u16string>{u"Select a parent."}));
  }
}

}  // namespace

namespace {

// The designer's sources for a link: its "None" entry when asked, then two
// earlier instruments.
class LinkSources : public ActionConnections {
 public:
  // Offers the sources by position: None at entry 0 with id 0, Gate at 1 with id 3, Pulse at 2
  // with id 4. The test's entry numbers count on None being asked for; without it Gate and Pulse
  // would each move up by one.
  void FillSources(CComboBox& combo, int controlId, bool addNoneEntry) override {
    askedNone = addNoneEntry;
    if (addNoneEntry) combo.SetItemData(combo.AddString(PanelsmithText(1224)), 0);
    combo.SetItemData(combo.AddString(u"Gate"), 3);
    combo.SetItemData(combo.AddString(u"Pulse"), 4);
  }
  bool ChooseChannel(int&, CString&) override { return false; }
  CString Text(int number) override { return PanelsmithText(number); }
  // Starts false, so the test's later check proves that the link dialog asked for the None entry.
  bool askedNone = false;
};

// The source combo, captioned in the designer's words, shows "None" for an
// input without a source; choosing it frees the input, choosing an
// instrument gives the input that source.
TEST_F(DesignerLinegraphDialogs, ALinksInputTakesASourceOrIsFreedThroughTheDesignersSources) {
  using S = CLinkSettings;
  using testsupport::Click;
  using testsupport::DialogItemText;
  struct Case {
    const char* what;
    int input;       // 0 to 4
    // Follows from the input's id: input 1 holds 4, which is Pulse at entry 2, and input 2 holds
    // 0, which is None at entry 0.
    int shownEntry;  // the entry shown once the input is selected
    int chosenEntry;
    int id;
    const char16_t* name;
  } cases[] = {
      {"a source freed", 1, 2, 0, 0, u""},
      {"a free input given a source", 2, 0, 1, 3, u"Gate"},
  };
  CTestHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTestInstrument link(&host, 9, CLinkInstrument::kType);
    LinkSources sources;
    S dialog(&link, &sources);
    // Inputs 0 and 1 have sources and the rest are free, with the names in step with the ids. In
    // the second case Gate goes to input 2 while input 0 still has it, so two inputs may share a
    // source.
    dialog.InputIds = {3, 4, 0, 0, 0};
    dialog.InputNames = {u"Gate", u"Pulse", u"", u"", u""};
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, S::IDD,
        [&](HWND d) {
          EXPECT_TRUE(Visible(d, S::kSourceLabelId));
          EXPECT_EQ(DialogItemText(d, S::kSourceLabelId), u"Instrument Boolean Output");
          const HWND label = GetDlgItem(d, S::kSourceLabelId);
          EXPECT_EQ(textfit::FitFault(label, textfit::Kind::kLabel, DialogItemText(d, S::kSourceLabelId), true), "");
          // The input radio buttons have consecutive ids, so adding the input's index finds the
          // right one; the name fields below work the same way. Selecting the input must come
          // first, as the source combo shows the selected input's source.
          Click(d, S::kFirstInputRadioId + c.input);
          EXPECT_EQ(testsupport::ChosenEntry(d, S::kSourceComboId), c.shownEntry);
          ChooseEntry(d, S::kSourceComboId, c.chosenEntry);
          EXPECT_EQ(DialogItemText(d, S::kFirstInputNameId + c.input), c.name);
          // Freeing an input leaves the ignore combo without a selection, while giving it a source
          // selects kEnabled.
          EXPECT_EQ(testsupport::ChosenEntry(d, S::kIgnoreComboId), c.id == 0 ? CB_ERR : S::kEnabled);
          ClickButton(d, IDOK);
        },
        boxes);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(sources.askedNone);
    EXPECT_EQ(dialog.InputIds[size_t(c.input)], c.id);
    EXPECT_EQ(dialog.InputNames[size_t(c.input)], CString(c.name));
  }
  // The same dialog opened without a sources object. It must hide the source caption and combo;
  // this run looks only at visibility, so nothing is clicked and the result is not used.
  CTestInstrument link(&host, 9, CLinkInstrument::kType);
  S session(&link);
  std::vector<std::u16string> boxes;
  testsupport::RunDriven(
      responder, session, S::IDD,
      [&](HWND d) {
        EXPECT_FALSE(Visible(d, S::kSourceLabelId)) << "the main program lends no sources";
        EXPECT_FALSE(Visible(d, S::kSourceComboId));
      },
      boxes);
}

}  // namespace

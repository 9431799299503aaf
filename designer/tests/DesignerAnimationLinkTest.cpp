// The animation link dialog on a held canvas: the kinds and captions by
// instrument type, the counter and Boolean output lists of the canvas, and
// the two refusals (no source chosen; a source that others still read).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "designer/CAnimationLink.h"
#include "designer/design_time/ScreenSettingsCanvas.h"
#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"
#include "win32/Responder.h"

using namespace designertest;
using testsupport::Click;
using testsupport::ClickButton;
using testsupport::DialogItemText;
using testsupport::Enabled;
using testsupport::Visible;

namespace {

// An instrument of any type; it may have a threshold output and may read
// another instrument.
class CLinkable : public CInstrument {
 public:
  // The control id passed here is what the dialog hands back as m_sourceId, and the name is what
  // its list shows. The screen must exist first, so instruments are made only after the run has
  // its canvas.
  CLinkable(CScreen* screen, int type, int controlId, const char16_t* name) : CInstrument(1, screen), m_type(type) {
    m_controlId = controlId;
    m_name = name;
  }
  int GetInstrumentType() override { return m_type; }
  bool HasThreshold() override { return m_threshold; }
  // Answers false only for the id in m_readsFrom. The default 0 makes an instrument independent of
  // all others here, because the ids used in these tests start at 1.
  bool IsIndependentOf(int controlId) override { return controlId != m_readsFrom; }

  // Decides whether the instrument appears among the Boolean outputs. Of the four made in SetUp,
  // only the two bars have it set, so only they are expected in that list.
  bool m_threshold = false;
  int m_readsFrom = 0;

 private:
  int m_type;
};

// The index is the connection kind: the tests click kRadios[kind] and compare the index from
// CheckedRadio with m_connectionKind. Reordering the entries would break both directions.
constexpr int kRadios[4] = {CAnimationLink::kKind0, CAnimationLink::kKind1, CAnimationLink::kKind2,
                            CAnimationLink::kKind3};

std::u16string Text(int number) { return number ? PanelsmithText(number).GetString() : u""; }

// Returns the entries in list order, including the fixed first one, so an index in the result is
// also the index for CB_SETCURSEL. CB_GETLBTEXT takes no buffer length, so a name used in these
// tests must stay below 80 characters.
std::vector<std::u16string> ComboTexts(HWND dialog) {
  std::vector<std::u16string> texts;
  const int count = static_cast<int>(SendDlgItemMessage(dialog, CAnimationLink::kSources, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[80] = {};
    SendDlgItemMessage(dialog, CAnimationLink::kSources, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

// Gives the kind of the first checked radio, or -1 if none is checked. A hidden or disabled radio
// still counts, which lets a test read the kind of a dialog whose radios take no input.
int CheckedRadio(HWND dialog) {
  for (int kind = 0; kind < 4; ++kind)
    if (IsDlgButtonChecked(dialog, kRadios[kind]) == BST_CHECKED) return kind;
  return -1;
}

// The instruments hold the canvas that the run owns, so they are declared after the run and
// destroyed before it. The screen in the data root must in turn outlive the run.
class DesignerAnimationLink : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    root.AddScreen("Links.scr");
    // The run opens the screen by its name in the command text, so the screen has to be added
    // first.
    run = std::make_unique<HeldRun>(CString(u"Links.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
    canvas = std::make_unique<design::ScreenSettingsCanvas>(*run->Canvas());
    // Ids 1 and 2 are the counters the dialog should list, 3 and 4 the Boolean outputs. The tests
    // give their own instruments ids from 9 upwards, so that these four come earlier and no id is
    // used twice.
    Add(3, 1, u"Breaths");
    Add(19, 2, u"Minutes");
    Add(5, 3, u"Calm bar").m_threshold = true;
    Add(5, 4, u"Tense bar").m_threshold = true;
  }
  void TearDown() override {
    instruments.clear();
    // A refusal can leave this global pointing at an instrument of the test, which has just been
    // destroyed. Clearing it keeps the next test from seeing a dangling pointer.
    TheReviewState().currentInstrument = nullptr;
  }
  // The reference stays valid when the vector grows, since the vector moves only the owning
  // pointers. It ends with the pop_back of that entry or with TearDown.
  CLinkable& Add(int type, int controlId, const char16_t* name) {
    instruments.push_back(std::make_unique<CLinkable>(run->Canvas(), type, controlId, name));
    return *instruments.back();
  }
  // Shows the dialog, lets drive work on its window and returns the dialog's result. The texts of
  // message boxes go to boxes, which holds those of the latest run only: the palette test expects
  // it empty after a second run.
  INT_PTR Run(CAnimationLink& dialog, const std::function<void(HWND)>& drive) {
    return testsupport::RunDriven(responder, dialog, CAnimationLink::IDD, drive, boxes);
  }

  DataRoot root;
  std::unique_ptr<HeldRun> run;
  std::unique_ptr<design::ScreenSettingsCanvas> canvas;
  std::vector<std::unique_ptr<CLinkable>> instruments;
  win32::ScriptedResponder responder;
  std::vector<std::u16string> boxes;
};

TEST_F(DesignerAnimationLink, EachTypeShowsItsKindsAndItsActionCaption) {
  struct Case {
    int type;
    int action;
    int radios[4];  // texts, 0 for a hidden radio
    int caption;
  };
  // A row reads type, action, the four radio texts and the group caption. For type 12 the texts
  // {0, 1225, 1226, 0} mean that kinds 0 and 3 are hidden and only 1 and 2 are offered. For type
  // 14 the radios stay the same while the action alone moves the caption, from 1173 for action 0
  // to 1174 for action 1.
  const Case cases[] = {
      {7, 0, {313, 314, 1226, 1225}, 1432},   {8, 3, {313, 314, 1226, 1225}, 1432},
      {12, 0, {0, 1225, 1226, 0}, 1432},      {14, 0, {1224, 1225, 1226, 0}, 1173},
      {14, 1, {1224, 1225, 1226, 0}, 1174},   {14, 3, {1224, 1225, 1226, 0}, 1176},
      {14, 4, {1224, 1225, 1226, 0}, 312},    {28, 0, {1224, 1225, 1226, 0}, 1069},
      {28, 4, {1224, 1225, 1226, 0}, 1175},   {28, 5, {1224, 1225, 1226, 0}, 6278},
      {28, 6, {1224, 1225, 1226, 0}, 312},    {41, 1, {1224, 1225, 1226, 0}, 6292},
      {41, 5, {1224, 1225, 1226, 0}, 6291},   {41, -1, {1224, 1225, 1226, 0}, 312},
      {27, 0, {206, 207, 0, 0}, 1432},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", action " << c.action);
    CLinkable& linked = Add(c.type, 9, u"Linked");
    CAnimationLink dialog(&linked, canvas.get());
    dialog.m_actionIndex = c.action;
    // Type 12 hides kind 0, so it starts from kind 1. The others start from -1, the unset value,
    // to show that the dialog then checks kind 0.
    dialog.m_connectionKind = c.type == 12 ? 1 : -1;
    Run(dialog, [&](HWND d) {
      char16_t caption[80] = {};
      GetWindowText(d, caption, 80);
      EXPECT_EQ(std::u16string(caption), Text(312));
      EXPECT_EQ(DialogItemText(d, CAnimationLink::kGroupBox), Text(c.caption));
      for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(Visible(d, kRadios[kind]), c.radios[kind] != 0) << "kind " << kind;
        if (c.radios[kind]) EXPECT_EQ(DialogItemText(d, kRadios[kind]), Text(c.radios[kind])) << "kind " << kind;
      }
      EXPECT_FALSE(Visible(d, CAnimationLink::kSources)) << "no list for a channel kind";
      EXPECT_EQ(CheckedRadio(d), c.type == 12 ? 1 : 0) << "-1 counts as kind 0";
    });
    // The next case adds its own instrument with id 9, so the old one must go. The dialog that
    // points to it has already ended with the drive above, and it is not used again.
    instruments.pop_back();
  }
}

TEST_F(DesignerAnimationLink, ACounterLinkListsTheEarlierCountersAndReturnsTheChosenOne) {
  CLinkable& animation = Add(8, 9, u"Film");
  // Its type is that of a counter, but it comes after the linked instrument, both by id (12
  // against 9) and by order of creation. The list expected below therefore leaves it out.
  Add(3, 12, u"Later counter");
  CAnimationLink dialog(&animation, canvas.get());
  dialog.m_connectionKind = 0;
  EXPECT_EQ(Run(dialog,
                [&](HWND d) {
                  EXPECT_FALSE(Visible(d, CAnimationLink::kSources));
                  Click(d, CAnimationLink::kKind1);
                  EXPECT_TRUE(Visible(d, CAnimationLink::kSources));
                  EXPECT_EQ(ComboTexts(d), (std::vector<std::u16string>{Text(1224), u"Breaths", u"Minutes"}));
                  // Entry 0 is the fixed text, so index 2 is Minutes, with id 2. CB_SETCURSEL
                  // sends no notification to the parent, so the test sends CBN_SELCHANGE itself,
                  // as a choice by the user would.
                  SendDlgItemMessage(d, CAnimationLink::kSources, CB_SETCURSEL, 2, 0);
                  SendMessage(d, WM_COMMAND, MAKEWPARAM(CAnimationLink::kSources, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(GetDlgItem(d, CAnimationLink::kSources)));
                  ClickButton(d, IDOK);
                }),
            IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialog.m_connectionKind, CAnimationLink::kCounter);
  EXPECT_EQ(dialog.m_sourceId, 2);
  EXPECT_EQ(dialog.m_sourceName, u"Minutes");
}

TEST_F(DesignerAnimationLink, AStoredSourceNoInstrumentCarriesSelectsNothingAndIsRefused) {
  CLinkable& movie = Add(14, 9, u"Film");
  CAnimationLink dialog(&movie, canvas.get());
  dialog.m_connectionKind = CAnimationLink::kBooleanOutput;
  // Neither the name nor id 7 belongs to an instrument on the canvas, so the dialog has nothing to
  // select.
  dialog.m_sourceName = u"Removed bar";
  dialog.m_sourceId = 7;
  responder.OnMessageBox(Text(525), IDOK);
  EXPECT_EQ(Run(dialog,
                [&](HWND d) {
                  EXPECT_TRUE(Visible(d, CAnimationLink::kSources));
                  EXPECT_EQ(ComboTexts(d), (std::vector<std::u16string>{Text(1224), u"Calm bar", u"Tense bar"}));
                  // CB_ERR means no selection at all, not even the fixed first entry. OK then has
                  // no source to return and is answered with text 525.
                  EXPECT_EQ(SendDlgItemMessage(d, CAnimationLink::kSources, CB_GETCURSEL, 0, 0), CB_ERR);
                  ClickButton(d, IDOK);
                  // The refused OK must not end the modal loop. The run's result is therefore
                  // IDCANCEL, although OK was the only button clicked.
                  EXPECT_TRUE(dialog.ContinueModal()) << "the dialog stays open";
                }),
            IDCANCEL);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(525)}));
}

TEST_F(DesignerAnimationLink, AStoredSourceIsSelectedByTheBeginningOfItsName) {
  CLinkable& dvd = Add(28, 9, u"Disc");
  CAnimationLink dialog(&dvd, canvas.get());
  dialog.m_connectionKind = CAnimationLink::kBooleanOutput;
  // Only a lower-case beginning of the name is stored, and no id. It still matches "Tense bar",
  // entry 2 after the fixed text and "Calm bar", and OK returns the full name with id 4 without a
  // new choice.
  dialog.m_sourceName = u"tense";
  EXPECT_EQ(Run(dialog,
                [&](HWND d) {
                  EXPECT_EQ(SendDlgItemMessage(d, CAnimationLink::kSources, CB_GETCURSEL, 0, 0), 2);
                  ClickButton(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.m_sourceName, u"Tense bar") << "the caller gets the entry shown";
  EXPECT_EQ(dialog.m_sourceId, 4);
}

TEST_F(DesignerAnimationLink, ACounterLinkReopenedWithTheRadiosDisabledKeepsItsKind) {
  CLinkable& animation = Add(8, 9, u"Film");
  CAnimationLink dialog(&animation, canvas.get());
  dialog.m_connectionKind = CAnimationLink::kCounter;
  dialog.m_sourceName = u"Breaths";
  dialog.m_sourceId = 1;
  // Disabling the radios must not disturb the stored link: kind 1 stays checked, the list is
  // visible with Breaths at index 1, and OK returns the same kind and id.
  dialog.m_radiosEnabled = false;
  EXPECT_EQ(Run(dialog,
                [&](HWND d) {
                  for (int id : kRadios) EXPECT_FALSE(Enabled(d, id)) << id;
                  EXPECT_EQ(CheckedRadio(d), 1);
                  EXPECT_TRUE(Visible(d, CAnimationLink::kSources));
                  EXPECT_EQ(SendDlgItemMessage(d, CAnimationLink::kSources, CB_GETCURSEL, 0, 0), 1);
                  Click(d, CAnimationLink::kKind0);
                  EXPECT_EQ(CheckedRadio(d), 1) << "a disabled radio takes no click";
                  ClickButton(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.m_connectionKind, CAnimationLink::kCounter);
  EXPECT_EQ(dialog.m_sourceId, 1);
}

TEST_F(DesignerAnimationLink, APaletteOthersReadCannotTurnIntoABooleanChannel) {
  CLinkable& palette = Add(7, 9, u"Colours");
  // With m_readsFrom = 9 this instrument answers IsIndependentOf(9) with false. That one answer is
  // what makes the dialog refuse kind 3 for the palette.
  Add(5, 10, u"Reader").m_readsFrom = 9;
  CAnimationLink dialog(&palette, canvas.get());
  dialog.m_connectionKind = CAnimationLink::kDataChannel;
  responder.OnMessageBox(Text(295), IDOK);
  EXPECT_EQ(Run(dialog,
                [&](HWND d) {
                  Click(d, CAnimationLink::kKind3);
                  ClickButton(d, IDOK);
                  EXPECT_TRUE(dialog.ContinueModal());
                }),
            IDCANCEL);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(295)}));
  ASSERT_NE(TheReviewState().currentInstrument, nullptr);
  EXPECT_EQ(TheReviewState().currentInstrument->m_controlId, 10) << "the reader is shown";

  // The last instrument is the reader. Once it reads nothing, the same change of the same palette
  // goes through without a box, which shows that the reader was the cause of the refusal. A second
  // dialog is used so that nothing is carried over from the first.
  instruments.back()->m_readsFrom = 0;
  CAnimationLink free(&palette, canvas.get());
  EXPECT_EQ(Run(free,
                [&](HWND d) {
                  Click(d, CAnimationLink::kKind3);
                  ClickButton(d, IDOK);
                }),
            IDOK);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(free.m_connectionKind, CAnimationLink::kBooleanChannel);
}

TEST_F(DesignerAnimationLink, BackToTheFirstKindEmptiesTheSourceName) {
  struct Case {
    int type;
    int from;
    int to;
    const char16_t* name;  // what the caller receives
  };
  // The last column is the name after the change, starting from "Breaths". Type 8 going from kind
  // 1 to kind 0 ends with an empty name, while type 27 going from kind 0 to kind 1 still has
  // "Breaths".
  const Case cases[] = {
      {8, CAnimationLink::kCounter, CAnimationLink::kDataChannel, u""},
      {14, CAnimationLink::kBooleanOutput, CAnimationLink::kDataChannel, u""},
      {14, CAnimationLink::kBooleanOutput, CAnimationLink::kCounter, u""},  // a Boolean channel there
      {8, CAnimationLink::kCounter, CAnimationLink::kBooleanOutput, u""},
      {27, CAnimationLink::kDataChannel, CAnimationLink::kCounter, u"Breaths"},  // the plot keeps it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << c.from << " to " << c.to);
    CLinkable& linked = Add(c.type, 9, u"Linked");
    CAnimationLink dialog(&linked, canvas.get());
    dialog.m_connectionKind = c.from;
    dialog.m_sourceName = u"Breaths";
    dialog.m_sourceId = 1;
    // Answers the box for a missing source if it comes. The test looks only at the values left in
    // the dialog, not at the boxes.
    responder.OnMessageBox(Text(525), IDOK);
    Run(dialog, [&](HWND d) {
      Click(d, kRadios[c.to]);
      // A Boolean output without a chosen source is refused on OK, so that case ends after the
      // click on the radio. The kind and the emptied name checked below are then the work of the
      // click alone.
      if (c.to != CAnimationLink::kBooleanOutput) ClickButton(d, IDOK);
    });
    EXPECT_EQ(dialog.m_sourceName, c.name);
    EXPECT_EQ(dialog.m_connectionKind, c.to);
    instruments.pop_back();
  }
}

TEST_F(DesignerAnimationLink, ASwitchOffersNoFirstKind) {
  CLinkable& gate = Add(12, 9, u"Gate");
  CAnimationLink dialog(&gate, canvas.get());
  dialog.m_connectionKind = CAnimationLink::kCounter;
  EXPECT_EQ(Run(dialog,
                [&](HWND d) {
                  EXPECT_FALSE(Visible(d, CAnimationLink::kKind0));
                  EXPECT_EQ(CheckedRadio(d), 1);
                  Click(d, CAnimationLink::kKind2);
                  EXPECT_TRUE(Visible(d, CAnimationLink::kSources));
                  // No CBN_SELCHANGE follows here, unlike in the counter test, so OK itself has to
                  // take the source from the list's current entry. Index 1 is "Calm bar", id 3.
                  SendDlgItemMessage(d, CAnimationLink::kSources, CB_SETCURSEL, 1, 0);
                  ClickButton(d, IDOK);
                }),
            IDOK);
  EXPECT_EQ(dialog.m_connectionKind, CAnimationLink::kBooleanOutput);
  EXPECT_EQ(dialog.m_sourceName, u"Calm bar");
  EXPECT_EQ(dialog.m_sourceId, 3);
}

}  // namespace

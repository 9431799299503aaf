// The band dialog of the spectrum and z-score settings, and the multi-band
// instrument with its subsets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "TemplateComputations.h"
#include "db/ChannelSetRecords.h"
#include "designer/CChannelSelect.h"
#include "designer/CShowComputations.h"
#include "designer/design_time/CMultiBandInstrument.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/settings/CFrequencySetting.h"
#include "designer/settings/CMultiBandInstrSettings.h"
#include "designer/settings/CSubsetSettings.h"
#include "instruments/ReviewState.h"

using namespace designertest;
using testsupport::ClickButton;

namespace {

using Bands = CFrequencySetting;

// The multi-band channels of the set, in the order the channel dialog
// lists them: two of 12 bands and one of 6.
struct BandChannel {
  // The number is stored as VChannelNumber and links the two rows SetUp writes per channel; the
  // band count goes into AveragingFactor of the settings row, which is where the 12 the tests
  // expect comes from.
  int number, bands;
  const char16_t* name;
};
// The tests address these entries by list row: 0 is channel 131, 1 is 132, 2 is 133. Inserting or
// reordering entries changes what the row numbers passed to AnswerBandChannels pick.
constexpr BandChannel kBandChannels[] = {{131, 12, u"EEG bands"}, {132, 12, u"EMG bands"}, {133, 6, u"Few bands"}};

// Builds a data root with one empty screen, Bands.scr, and the multi-band channels. A test adds
// its own instrument rows to the screen before it starts a HeldRun, so that the run loads them.
class DesignerBandsAndSubsets : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadDesignerTexts();
    // ConversionMode is global and some tests set it to 1. A failing ASSERT leaves such a test
    // before it sets the mode back, so each test starts by clearing it here.
    ConversionMode = 0;
    root.AddScreen("Bands.scr");
    for (const BandChannel& c : kBandChannels) {
      AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = 82;
        r.OutputType = 5;
        r.Input1 = 1;
        r.InputSamplingRate = 256;
        r.Description = c.name;
      });
      AddRow<CRecAlgSettings>(SuitePath(root.ChannelSet()), [&](CRecAlgSettings& r) {
        r.VChannelNumber = short(c.number);
        r.AveragingFactor = short(c.bands);
      });
    }
  }
  // The review state is reached through a global function, so an instrument pointer left in it
  // would outlast the run that the test body held.
  void TearDown() override { TheReviewState().currentInstrument = nullptr; }

  // Instrument 4 on the screen: 32 bands in one subset, all visible.
  static void AddThirtyTwoBands(const CString& screen) {
    // No channel is named in these rows, and 32 is more than a channel of the set offers. A band
    // count taken over from a channel therefore shows as a change from 32 to 12.
    AddControlRow(screen, 4, ::CMultiBandInstrument::kType);
    AddRow<CRecMultiBand>(screen, [](CRecMultiBand& r) {
      r.ControlID = 4;
      r.NumberOfBands = 32;
      r.NumberOfSubsets = 1;
      r.YMax = 100;
      r.XMinVisible = 1;
      r.XMaxVisible = 32;
    });
    AddRow<CRecMultiBandSubsets>(screen, [](CRecMultiBandSubsets& r) {
      r.ControlID = 4;
      r.SubsetNumber = 1;
      r.SubsetTopBand = 32;
    });
  }

  // Answers the channel dialogs in turn: a row picked, or kNoRow to cancel.
  static constexpr int kNoRow = -1;
  // Rows are used up one per dialog, and dialogs beyond the list are cancelled. With {0, kNoRow}
  // the first dialog picks channel 131 and the second is cancelled.
  static void AnswerBandChannels(win32::ScriptedResponder& responder, std::vector<int> rows) {
    // The responder keeps the handler after this function has returned, so the counter lives on
    // the heap and is shared by the handler's copies; a reference to a local would dangle.
    auto next = std::make_shared<size_t>(0);
    responder.OnDialog(CChannelSelect::IDD, [rows, next](HWND d) -> win32::ModalAnswer {
      const int row = *next < rows.size() ? rows[*next] : kNoRow;
      // Counted before the cancel below returns, so a cancelled dialog uses up its entry too.
      ++*next;
      if (row == kNoRow) return IDCANCEL;
      LVITEM state{};
      // LVM_SETITEMSTATE changes just the bits named in the mask, and takes the row from wParam
      // rather than from the structure.
      state.stateMask = LVIS_SELECTED;
      state.state = LVIS_SELECTED;
      SendMessage(GetDlgItem(d, CChannelSelect::kListId), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(d, IDOK);
      // A refused channel keeps the dialog open: the user gives up.
      CWnd* dialog = CWnd::FromHandlePermanent(d);
      return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
    });
  }

  // GoogleTest creates a new fixture object for each test, so rows added by one test do not reach
  // the next. A HeldRun local to the test body is destroyed before this root.
  DataRoot root;
};

// Leaves the edit of the row as the user does, by moving the focus on.
void LeaveBandRow(HWND d, int row) {
  // The edit must own the focus first: moving on to OK then makes it lose the focus, which is the
  // event that snaps or copies the value.
  SetFocus(GetDlgItem(d, Bands::EditId(row)));
  SetFocus(GetDlgItem(d, IDOK));
}

// Sets the text without leaving the row. Checks placed between this and LeaveBandRow see the state
// while typing, and the case confirmed with Enter depends on OK taking the text by itself.
void TypeCutoff(HWND d, int row, const char16_t* text) { testsupport::SetItem(d, Bands::EditId(row), text); }

std::u16string BandLower(HWND d, int row) { return testsupport::DialogItemText(d, Bands::LowerId(row)); }
std::u16string BandCutoff(HWND d, int row) { return testsupport::DialogItemText(d, Bands::EditId(row)); }

// Each case fills a fresh dialog, optionally drives it, and presses OK. Either one refusal box
// appears, or the bounds are compared with the expected ones.
TEST_F(DesignerBandsAndSubsets, TheBandDialogShowsSnapsAndChecksItsRows) {
  struct Case {
    const char* what;
    int mode;
    int bands;
    // Holds one element more than there are bands. In value mode the last band has no limit of its
    // own, so the last element repeats the one before: three bands are {0, 1.5, 2.5, 2.5}.
    std::vector<double> bounds;  // element 0, then the upper limits
    double resolution;
    // Null where pressing OK on the initial bounds is the whole case.
    std::function<void(HWND)> drive;
    const char16_t* refusal;  // the start of the box's text; null: accepted
    std::vector<double> taken;  // elements 1.. after OK
  } cases[] = {
      {"one band", Bands::kFrequencyMode, 1, {1, 64}, 1.0,
       [](HWND d) {
         EXPECT_EQ(BandLower(d, 1), u"1");
         EXPECT_EQ(BandCutoff(d, 1), u"64");
         EXPECT_FALSE(testsupport::Enabled(d, Bands::EditId(1))) << "the last band ends at the maximum";
         EXPECT_FALSE(testsupport::Visible(d, Bands::EditId(2)));
         EXPECT_TRUE(testsupport::Visible(d, Bands::LowerId(2))) << "lower labels stay, empty";
         EXPECT_EQ(BandLower(d, 2), u"");
       },
       nullptr, {64}},
      {"twelve frequency bands", Bands::kFrequencyMode, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 64}, 1.0,
       [](HWND d) {
         for (int row = 1; row <= 12; ++row) EXPECT_TRUE(testsupport::Visible(d, Bands::EditId(row))) << row;
         EXPECT_FALSE(testsupport::Enabled(d, Bands::EditId(12)));
         EXPECT_EQ(BandLower(d, 2), u"3") << "one step above the cut-off below";
       },
       nullptr, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 64}},
      {"a cut-off at the minimum", Bands::kFrequencyMode, 2, {1, 1, 64}, 1.0, nullptr, nullptr, {1, 64}},
      {"a cut-off at the maximum", Bands::kFrequencyMode, 2, {1, 64, 64}, 1.0, nullptr,
       u"Check your settings.\nFor the upper Cutoff", {}},
      {"cut-offs out of order", Bands::kFrequencyMode, 3, {1, 20, 10, 64}, 1.0, nullptr,
       u"Check your settings.\nEach upper Cutoff", {}},
      {"snapped at a quarter hertz", Bands::kFrequencyMode, 2, {0.25, 4, 32}, 0.25,
       [](HWND d) {
         // At a step of 0.25, 7.3 becomes 7.25. The next band's lower label already shows 7.25 +
         // 0.25 = 7.5 while the edit still holds the typed text; the edit is rewritten on leaving.
         TypeCutoff(d, 1, u"7.3");
         EXPECT_EQ(BandLower(d, 2), u"7.500000");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 1), u"7.250000");
         EXPECT_EQ(BandLower(d, 2), u"7.500000");
       },
       nullptr, {7.25, 32}},
      {"snapped at two hertz", Bands::kFrequencyMode, 2, {2, 4, 64}, 2.0,
       [](HWND d) {
         // 7 lies midway between the multiples 6 and 8 of the step; the lower one is expected, so
         // the next band starts at 6 + 2 = 8.
         TypeCutoff(d, 1, u"7");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 1), u"6");
         EXPECT_EQ(BandLower(d, 2), u"8");
       },
       nullptr, {6, 64}},
      {"below one step", Bands::kFrequencyMode, 2, {0.5, 4, 30}, 0.5,
       [](HWND d) {
         // 0.2 is less than half a step and would snap to 0. It is held at one step instead, 0.5,
         // which equals the minimum and is accepted by OK.
         TypeCutoff(d, 1, u"0.2");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 1), u"0.5");
       },
       nullptr, {0.5, 30}},
      {"value bands", Bands::kValueMode, 3, {0, 1.5, 2.5, 2.5}, 0.0,
       [](HWND d) {
         // Value bands have no step: a lower label repeats the cut-off below it, 1.50 here. The
         // first label is a text alone, and the last is a text followed by the bound.
         EXPECT_EQ(BandLower(d, 1), PanelsmithText(678).GetString());
         EXPECT_EQ(BandLower(d, 2), u"1.50");
         EXPECT_EQ(BandLower(d, 3), std::u16string(PanelsmithText(677).GetString()) + u" 2.50");
         EXPECT_TRUE(testsupport::Visible(d, Bands::EditId(2)));
         EXPECT_FALSE(testsupport::Visible(d, Bands::EditId(3))) << "the last band is open-ended";
       },
       nullptr, {1.5, 2.5, 2.5}},
      {"a value copied on", Bands::kValueMode, 3, {0, 1.5, 2.5, 2.5}, 0.0,
       [](HWND d) {
         // 3 passes the second cut-off of 2.5, so leaving the row lifts that one to 3 as well. The
         // two are then equal, which OK refuses because the values must rise.
         TypeCutoff(d, 1, u"3");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandCutoff(d, 2), u"3");
       },
       u"Check your settings.\nEach upper band value", {}},
      {"a value confirmed with Enter", Bands::kValueMode, 3, {0, 1.5, 2.5, 2.5}, 0.0,
       [](HWND d) { TypeCutoff(d, 2, u"3"); }, nullptr, {1.5, 3, 3}},
      {"two value bands", Bands::kValueMode, 2, {0, 1.5, 1.5}, 0.0,
       [](HWND d) {
         // The one editable cut-off also sets the closing element, so both bounds are 4 after OK.
         TypeCutoff(d, 1, u"4");
         LeaveBandRow(d, 1);
         EXPECT_EQ(BandLower(d, 2), std::u16string(PanelsmithText(677).GetString()) + u" 4.00");
       },
       nullptr, {4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bands dialog(nullptr, c.mode);
    dialog.m_nBandCount = c.bands;
    dialog.m_Resolution = c.resolution;
    // The bounds go in before the dialog runs, since its rows are filled from them when it opens.
    for (size_t k = 0; k < c.bounds.size(); ++k) dialog.m_Bounds[k] = c.bounds[k];
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, Bands::IDD,
        [&](HWND d) {
          if (c.drive) c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
    if (c.refusal) {
      // A refused OK leaves the dialog open, and the run then ends it with a cancel. One box is
      // required, so a second complaint about the same input would fail.
      EXPECT_EQ(result, IDCANCEL);
      ASSERT_EQ(boxes.size(), 1u);
      // Compares only as many characters as the case gives, so the rest of the message is not
      // fixed here.
      EXPECT_EQ(boxes[0].substr(0, std::u16string(c.refusal).size()), c.refusal);
      continue;
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.empty());
    // Shifted by one because element 0 is the lower limit of the first band, which has no edit.
    for (size_t k = 0; k < c.taken.size(); ++k) EXPECT_DOUBLE_EQ(dialog.m_Bounds[k + 1], c.taken[k]) << k + 1;
  }
}

TEST_F(DesignerBandsAndSubsets, ANewMultiBandCoversItsChannelsBandsInOneSubset) {
  HeldRun run(u"Bands.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  struct Case {
    const char* what;
    // Answers for the dialogs of the first and second input, as rows of kBandChannels.
    std::vector<int> rows;
    bool twoInputs;
    std::vector<std::u16string> boxes;
  } cases[] = {
      {"one channel of 12 bands", {0, kNoRow}, false, {}},
      {"two of 12", {0, 1}, true, {}},
      {"a second of 6 bands", {0, 2}, false, {PanelsmithText(192).GetString()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    AnswerBandChannels(responder, c.rows);
    // The instrument is never deleted here and is read after placement, so the canvas has to keep
    // it. The cases share one canvas, and their instruments add up on it.
    auto* bands = new design::CMultiBandInstrument(canvas);
    ASSERT_TRUE(canvas->PlaceNewInstrument(bands, CPoint(10, 10)));
    std::vector<std::u16string> boxes;
    // The channel dialogs are recorded as requests too, so the message boxes are picked out by
    // kind.
    for (const win32::ModalRequest& r : responder.Requests())
      if (r.kind == win32::ModalKind::MessageBox) boxes.push_back(r.text);
    EXPECT_EQ(boxes, c.boxes);
    // The first input decides the count, so it is 12 in each case. A second channel of 6 bands
    // does not match, is refused with a box, and leaves the instrument with one input.
    EXPECT_EQ(bands->m_bands, 12);
    EXPECT_EQ(bands->m_subsets, 1);
    EXPECT_EQ(bands->m_subsetTop[0], 12);
    EXPECT_EQ(bands->m_xMinVisible, 1);
    EXPECT_EQ(bands->m_xMaxVisible, 12);
    EXPECT_EQ(bands->m_twoChannels, c.twoInputs);
    // Two inputs need an axis mirrored around zero, from -yMax to yMax; a single input starts at
    // 0.
    EXPECT_EQ(bands->m_yMin, c.twoInputs ? -bands->m_yMax : 0.0);
  }
  run.RunToEnd();
}

TEST_F(DesignerBandsAndSubsets, ALoadCorrectsTheVisibleBandsIgnoresStraySubsetsAndADeletionTakesTheRows) {
  const CString screen = SuitePath(root.ScreensFolder() / "Bands.scr");
  AddControlRow(screen, 4, ::CMultiBandInstrument::kType);
  AddRow<CRecMultiBand>(screen, [](CRecMultiBand& r) {
    r.ControlID = 4;
    r.Channel1Number = 131;
    r.Channel1Description = u"EEG bands";
    r.NumberOfBands = 12;
    r.NumberOfSubsets = 2;
    r.YMax = 100;
    // Both ends lie outside the 12 bands on purpose: the load must bring 0 up to 1 and 20 down to
    // 12.
    r.XMinVisible = 0;
    r.XMaxVisible = 20;
    r.Orientation = true;
  });
  struct Subset {
    // Subset numbers count from 1 and land in slot number - 1, so 1 and 2 fill slots 0 and 1. 0,
    // 33 and -1 fall outside the 32 slots; their tops are nonzero so that a misplaced one would
    // show.
    int number, top;
    COLORREF color;
  } subsets[] = {{1, 5, RGB(255, 0, 0)}, {2, 12, RGB(0, 255, 0)}, {0, 7, 1}, {33, 9, 2}, {-1, 3, 3}};
  for (const Subset& subset : subsets)
    AddRow<CRecMultiBandSubsets>(screen, [&](CRecMultiBandSubsets& r) {
      r.ControlID = 4;
      r.SubsetNumber = short(subset.number);
      r.SubsetTopBand = short(subset.top);
      r.SubsetColor = int(subset.color);
    });
  HeldRun run(u"Bands.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The cast gives null for an instrument of another class, so the check below covers both a
  // missing and a wrongly typed one.
  auto* bands = dynamic_cast<design::CMultiBandInstrument*>(canvas->FindInstrument(-1, 4, true));
  ASSERT_NE(bands, nullptr);
  EXPECT_EQ(bands->m_xMinVisible, 1);
  EXPECT_EQ(bands->m_xMaxVisible, 12);
  EXPECT_EQ(bands->m_subsetTop[0], 5);
  EXPECT_EQ(bands->m_subsetTop[1], 12);
  EXPECT_EQ(bands->m_subsetColor[1], RGB(0, 255, 0));
  for (int slot = 2; slot < 32; ++slot) EXPECT_EQ(bands->m_subsetTop[size_t(slot)], 0) << "stray rows stay out";

  win32::ScriptedResponder responder;
  responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
  EXPECT_TRUE(bands->DeleteAtDesignTime());
  EXPECT_EQ(responder.Requests().size(), 1u) << "the question";
  CADORecordset rows(&canvas->ScreenDatabase());
  // Selects by ControlID alone, so the rows with stray subset numbers must be gone as well as the
  // two that were loaded.
  ASSERT_TRUE(rows.Open(CADORecordset::openQuery, u"SELECT * FROM MultiBandSubsets WHERE ControlID = 4", true));
  EXPECT_TRUE(rows.IsEOF()) << "every subset row goes with the instrument";
  run.RunToEnd();
}

// A template applied to a set shows as many bands as the channel its
// computation finds there has, and its visible bands within them.
TEST_F(DesignerBandsAndSubsets, AnAppliedTemplateTakesItsNewChannelsBandCount) {
  const CString screen = SuitePath(root.ScreensFolder() / "Bands.scr");
  AddThirtyTwoBands(screen);
  // The connection names an algorithm, not a channel. 82 is the AlgorithmID of the channels SetUp
  // adds, and 131, the first of them, is the one expected.
  AddRow<CRecInputConnections>(screen, [](CRecInputConnections& r) {
    r.ControlID = 4;
    r.GroupNumber = 1;
    r.AlgorithmID = 82;
    r.ConnectionOption = 1;
  });
  HeldRun run(u"Bands.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  // The screen loaded again, as a template applied to the set.
  ConversionMode = 1;
  canvas->SetTemplateState(2);
  // Clears what the run loaded in normal mode, so the lookup by control ID afterwards finds the
  // instrument of the template load. A pointer taken before this would be stale.
  canvas->DeleteAllInstruments();
  canvas->LoadScreenInstruments(false, true);
  canvas->SetTemplateState(0);
  ConversionMode = 0;
  auto* bands = dynamic_cast<design::CMultiBandInstrument*>(canvas->FindInstrument(-1, 4, true));
  ASSERT_NE(bands, nullptr);
  EXPECT_EQ(bands->m_channel[0], 131);
  EXPECT_EQ(bands->m_bands, 12);
  EXPECT_EQ(bands->m_xMaxVisible, 12);
  // Taking on the channel changed the instrument from its stored rows without any edit by the
  // user, so the screen has to count as modified to be saved.
  EXPECT_TRUE(canvas->IsModified());
  run.RunToEnd();
}

// Set Computations of a template's multi-band instrument takes the second
// input from the rows group 2 holds after its dialog; a first group
// without rows ends before the second's dialog.
TEST_F(DesignerBandsAndSubsets, TemplateComputationsTakeTheSecondInputFromItsGroupsRows) {
  const CString screen = SuitePath(root.ScreensFolder() / "Bands.scr");
  AddThirtyTwoBands(screen);
  ConversionMode = 1;
  HeldRun run(u"Bands.scr Home Set.chs 16");
  CEditor* canvas = run.Canvas();
  ASSERT_NE(canvas, nullptr);
  auto* bands = dynamic_cast<design::CMultiBandInstrument*>(canvas->FindInstrument(-1, 4, true));
  ASSERT_NE(bands, nullptr);
  // The order matters. The second case ends before the second input is decided and expects the two
  // channels the first case left; the third then turns them off because group 2 has no rows.
  const ComputationsCase cases[] = {
      {"the second group's dialog declined", {1, 2}, {IDOK, IDCANCEL}, true},
      {"the first group without rows", {}, {IDCANCEL}, true},
      {"the second group accepted without rows", {1}, {IDOK, IDOK}, false},
  };
  for (const ComputationsCase& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectGroups(canvas->ScreenDatabase(), 4, 82, c.groupsWithRows);
    // The number of dialogs must equal the number of answers, so in the case without rows a dialog
    // for the second group would fail the test.
    EXPECT_EQ(SetComputationsAnswering(*bands, c.answers), c.answers.size());
    ExpectStoredInputs<CRecMultiBand>(*bands, canvas->ScreenDatabase(), 4, c.twoChannels);
  }
  ConversionMode = 0;
  run.RunToEnd();
}

// Moves the subset up-down by a step, as its arrow does: the dialog hears
// of the move first and may refuse it.
LRESULT MoveSubset(HWND d, int delta) {
  // Only the dialog is notified; the up-down control itself receives nothing. UDN_DELTAPOS asks
  // before the position changes: a result of 0 allows the step, any other refuses it.
  NMUPDOWN move{};
  move.hdr.hwndFrom = GetDlgItem(d, CSubsetSettings::kSubsetSpin);
  move.hdr.idFrom = CSubsetSettings::kSubsetSpin;
  move.hdr.code = UDN_DELTAPOS;
  move.iDelta = delta;
  return SendMessage(d, WM_NOTIFY, CSubsetSettings::kSubsetSpin, reinterpret_cast<LPARAM>(&move));
}

TEST_F(DesignerBandsAndSubsets, TheSettingsAndSubsetDialogsCheckTheSubsetsAndStoreOnlyOnOK) {
  using M = CMultiBandInstrSettings;
  using Sub = CSubsetSettings;
  // Wraps a driver as the answer to the nested dialog. The driver is copied because the responder
  // calls it later, and a dialog still open after it is cancelled so that the run cannot hang.
  auto subsetDialog = [](std::function<void(HWND)> drive) {
    return [drive](HWND d) -> win32::ModalAnswer {
      drive(d);
      CWnd* dialog = CWnd::FromHandlePermanent(d);
      return dialog && dialog->ContinueModal() ? win32::ModalAnswer(IDCANCEL) : std::nullopt;
    };
  };
  struct Case {
    const char* what;
    // Changes the common starting values of one subset over 12 bands; null keeps them.
    std::function<void(MultiBandValues&)> start;
    std::function<void(HWND)> subsets;  // drives the subset dialog, when it is opened
    std::function<void(HWND)> drive;    // the settings dialog, before OK
    std::vector<std::u16string> boxes;
    bool accepted;
  } cases[] = {
      {"three subsets, the last ended early",
       [](MultiBandValues& v) { v.subsets = 3; v.subsetTop = {4, 8, 12}; },
       [](HWND d) {
         // Two steps lead from subset 1 to subset 3, whose top is 12. The subset dialog accepts
         // 10; it is the settings dialog's OK that refuses, because bands 11 and 12 then belong to
         // no subset.
         ASSERT_EQ(MoveSubset(d, 1), 0);
         ASSERT_EQ(MoveSubset(d, 1), 0);
         EXPECT_EQ(testsupport::DialogItemText(d, Sub::kUpper), u"12");
         testsupport::SetItem(d, Sub::kUpper, u"10");
         ClickButton(d, IDOK);
       },
       nullptr, {PanelsmithText(287).GetString()}, false},
      {"a second subset below its lower band",
       [](MultiBandValues& v) { v.subsets = 3; v.subsetTop = {4, 8, 12}; },
       [](HWND d) {
         // Subset 2 starts one above the top of subset 1, 4 + 1 = 5. An upper band of 3 lies below
         // that, so the move is refused, and cancelling drops the 3 and lets the settings pass.
         ASSERT_EQ(MoveSubset(d, 1), 0);
         EXPECT_EQ(testsupport::DialogItemText(d, Sub::kLower), u"5");
         testsupport::SetItem(d, Sub::kUpper, u"3");
         EXPECT_NE(MoveSubset(d, 1), 0) << "refused";
         ClickButton(d, IDCANCEL);
       },
       nullptr, {PanelsmithText(283).GetString()}, true},
      {"an upper band beyond the bands",
       [](MultiBandValues& v) { v.subsets = 2; v.subsetTop = {4, 12}; },
       [](HWND d) {
         testsupport::SetItem(d, Sub::kUpper, u"20");
         // The refused OK leaves the subset dialog open with 20 in it; the cancel that follows
         // discards it, so the settings dialog still accepts the old subsets.
         ClickButton(d, IDOK);
         ClickButton(d, IDCANCEL);
       },
       nullptr, {u"Check your settings.\nValues for Lower and Upper Subset Band cannot be greater than the total number of bands (12)."},
       true},
      {"a subset more without its bands", nullptr, nullptr,
       [](HWND d) { SendDlgItemMessage(d, M::kSubsetsSpin, UDM_SETPOS32, 0, 2); },
       {PanelsmithText(287).GetString()}, false},
      {"the visible bands 0 to 12", nullptr, nullptr,
       [](HWND d) { testsupport::SetItem(d, M::kMinimumVisible, u"0"); },
       {u"Visible band range must be from 1 to 12."}, false},
      {"the visible bands 5 to 5", nullptr, nullptr,
       [](HWND d) {
         // 5.7 counts as band 5, which leaves a range without width.
         testsupport::SetItem(d, M::kMinimumVisible, u"5");
         testsupport::SetItem(d, M::kMaximumVisible, u"5.7");
       },
       {PanelsmithText(244).GetString()}, false},
      {"a black subset on black",
       [](MultiBandValues& v) { v.background = 0; },
       [](HWND d) { ClickButton(d, IDOK); }, nullptr,
       {u"The Background and Subset1 colors are the same."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MultiBandValues values;
    values.controlId = 4;
    values.bands = 12;
    values.subsetTop = {12};
    values.subsetColor.fill(RGB(0, 0, 255));
    // Only subset 1 is black, so a black background collides with it and not with the blue ones,
    // and a single question is expected.
    values.subsetColor[0] = 0;
    values.xMaxVisible = 12;
    if (c.start) c.start(values);
    // Taken after the case's own changes, so the comparison at the end is with what the dialog was
    // given.
    const MultiBandValues before = values;
    M dialog(nullptr, values);
    win32::ScriptedResponder responder;
    // Registered ahead of the general answer so that the color question gets its own, No.
    responder.OnMessageBox(u"The Background and Subset", IDNO);
    responder.OnMessageBox(u"", IDOK);
    if (c.subsets) responder.OnDialog(Sub::IDD, subsetDialog(c.subsets));
    std::vector<std::u16string> boxes;
    const INT_PTR result = testsupport::RunDriven(
        responder, dialog, M::IDD,
        [&](HWND d) {
          // The subset dialog runs inside this click, which returns once that dialog has closed.
          // The settings are driven after it, and OK comes last.
          if (c.subsets) ClickButton(d, M::kSetSubsets);
          if (c.drive) c.drive(d);
          ClickButton(d, IDOK);
        },
        boxes);
    // Must stop the test on a mismatch, since the loop below indexes the expected boxes by the
    // position of the actual ones.
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].substr(0, c.boxes[i].size()), c.boxes[i]) << i;
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    if (c.accepted) continue;
    // Refused, then cancelled: the subsets are as they were.
    EXPECT_EQ(values.subsets, before.subsets);
    // In the first case the subset dialog had already accepted 10 for subset 3. The caller's
    // values must still read 4, 8, 12, as edits stay in the dialog until its own OK succeeds.
    EXPECT_EQ(values.subsetTop, before.subsetTop);
    EXPECT_EQ(values.xMinVisible, before.xMinVisible);
  }
}

}  // namespace

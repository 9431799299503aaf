// The animation settings dialog on a palette instrument of a screen file:
// the files it lists, the length a chosen file name may have, the damping
// limits, and the settings command writing what OK gave into the row; and
// the limits of the threshold-dependent options.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "BmpFile.h"
#include "DialogDriving.h"
#include "ProgramControls.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "dialogs/CThreshDependantAnimation.h"
#include "dialogs/DialogItems.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/CPaletteInstrument.h"
#include "instruments/CScaleIndependent.h"
#include "instruments/InstrumentRows.h"

namespace animation_settings_test {

using S = CAnimationSettings;
using namespace testsupport;

// Fixture for the palette instrument's dialogs. A test builds the screen with Load, works the
// settings with EditSettings, then compares the boxes shown, the instrument's fields and the row
// read back from the screen file. Control number 4 ties the instrument to its row throughout.
class AnimationSettings : public ScreenFileTest {
 protected:
  // The base set-up comes first because the files go under its directory. The four palettes
  // written here are the four entries the dialog's list is expected to count, so adding a file
  // changes that expectation too.
  void SetUp() override {
    ScreenFileTest::SetUp();
    ASSERT_GE(RegisterProgramControls(), 1);
    std::filesystem::create_directories(dir.path() / "Palette");
    WritePalette("rings.pal");
    WritePalette("waves.pal");
    WritePalette(std::string(46, 'x') + ".pal");  // 50 characters
    WritePalette(std::string(47, 'y') + ".pal");  // 51
  }
  void WritePalette(const std::string& name) {
    // The greys run from black to 0xF0F0F0 (15 * 0x101010) and never reach white, which the
    // centred preview test relies on to tell the picture from its background.
    std::vector<uint32_t> table(16);
    for (uint32_t i = 0; i < 16; ++i) table[i] = i * 0x101010;
    // A pixel's colour index is its x, so the 8 by 8 picture uses entries 0 to 7 and shows eight
    // upright stripes.
    ASSERT_TRUE(testbmp::WriteBmp((dir.path() / "Palette" / name).string(), 8, 8, table,
                                  [](int x, int) { return uint32_t(x); }));
  }

  // Writes the channel, control and animation rows before opening the screen, since the instrument
  // is loaded from them. The feedback colour is stored as red so that a test can see whether OK
  // replaced it. The instrument belongs to the screen, not to the caller.
  CPaletteInstrument& Load(bool keepRatio = false, int mode = 1) {
    AddPhysical(1, u"EMG");
    AddControl(4, CPaletteInstrument::kType, 0, 0, 300, 200);
    AddRow<CRecPaletteAnimation>(screenPath, [&](CRecPaletteAnimation& r) {
      r.ControlID = 4;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.FileName = u"rings.pal";
      r.ScaleMax = 100;
      r.Mode = BYTE(mode);
      r.ColorRate = 15;
      r.ColorFeedback = RGB(255, 0, 0);
      r.KeepRatio = keepRatio;
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    auto* palette = dynamic_cast<CPaletteInstrument*>(screen.FindInstrument(-1, 4, true));
    EXPECT_NE(palette, nullptr);
    return *palette;
  }

  // Opens the settings through the instrument's command with `drive`
  // working the dialog (and ending it); answers the boxes it showed.
  std::vector<std::u16string> EditSettings(CPaletteInstrument& palette, const std::function<void(HWND)>& drive) {
    // The responder keeps its requests from one call to the next, so a test that calls this in a
    // loop gets just the boxes from this index on.
    const size_t before = responder.Requests().size();
    // The message box answer is set up once, while nothing has been requested yet; later calls in
    // the same test go on using it.
    if (before == 0) responder.OnMessageBox(u"", IDOK);
    // The handler holds `drive` by reference, which is valid because the dialog opens and closes
    // within this call. It gives no answer of its own: the clicks made by `drive` decide how the
    // dialog ends.
    responder.OnDialog(
        S::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          drive(hwnd);
          return std::nullopt;
        },
        1);
    // SendMessage returns after the command has been handled, so the dialog has closed and its
    // boxes are recorded by the next line.
    palette.SendMessage(WM_COMMAND, CValueAnimation::kSettings);
    std::vector<std::u16string> texts;
    const std::vector<win32::ModalRequest> requests = responder.Requests();
    for (size_t i = before; i < requests.size(); ++i)
      if (requests[i].kind == win32::ModalKind::MessageBox) texts.push_back(requests[i].text);
    return texts;
  }

  // Selects a file as a user would. LB_SETCURSEL does not notify the parent window, so
  // LBN_SELCHANGE is sent by hand; without it the dialog would not learn of the choice.
  static void Choose(HWND hwnd, const std::u16string& name) {
    const HWND list = ::GetDlgItem(hwnd, S::kFilesId);
    // The search covers the whole list and matches the full name; a name that is not listed gives
    // LB_ERR, which is -1 and fails the check below.
    const LRESULT item = ::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name.c_str()));
    ASSERT_GE(item, 0) << std::string(name.begin(), name.end());
    ::SendMessage(list, LB_SETCURSEL, WPARAM(item), 0);
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(S::kFilesId, LBN_SELCHANGE), LPARAM(list));
  }
};

// The two long names stand on either side of the limit: 46 + 4 = 50 characters is taken, 47 + 4 =
// 51 is refused.
TEST_F(AnimationSettings, ListsThePalettesAndRefusesAFileNameOverFiftyCharacters) {
  CPaletteInstrument& palette = Load();
  const std::u16string fifty = std::u16string(46, u'x') + u".pal";
  const std::u16string fiftyOne = std::u16string(47, u'y') + u".pal";
  const auto boxes = EditSettings(palette, [&](HWND hwnd) {
    EXPECT_EQ(::SendDlgItemMessage(hwnd, S::kFilesId, LB_GETCOUNT, 0, 0), 4);
    // The list opens with the stored file selected, not merely its first entry.
    EXPECT_EQ(::SendDlgItemMessage(hwnd, S::kFilesId, LB_GETCURSEL, 0, 0),
              ::SendDlgItemMessage(hwnd, S::kFilesId, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(u"rings.pal")));
    // The stored palette previews beside the list: its stripes show.
    RenderProbe probe(hwnd, "animation_settings");
    // GetWindowRect gives screen coordinates, while the probe reads points of the dialog, so the
    // rectangle is mapped to the dialog's client area before use.
    CRect preview;
    ::GetWindowRect(::GetDlgItem(hwnd, S::kPreviewPaletteId), &preview);
    ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&preview), 2);
    // Samples every third pixel along the middle row, two pixels in from the sides. A flat fill
    // would give one colour; four or more show that the stripes were drawn.
    std::set<COLORREF> colours;
    for (int x = preview.left + 2; x < preview.right - 2; x += 3) colours.insert(probe.At(x, preview.CenterPoint().y));
    EXPECT_GE(colours.size(), 4u);
    Choose(hwnd, fiftyOne);
    Choose(hwnd, fifty);
    Click(hwnd, IDOK);
  });
  // One box for the two choices: the 51-character name is refused when it is chosen, as by the
  // time of OK the 50-character one has taken its place.
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(1443)});
  EXPECT_EQ(palette.m_fileName, CString(fifty.c_str()));
  // Read afresh from the screen file, so the name is known to have reached the row and not just
  // the instrument.
  CRecPaletteAnimation row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 4), CInstrument::kLoaded);
  EXPECT_EQ(CString(row.FileName), CString(fifty.c_str()));
}

// The keep-ratio box opens as stored; OK keeps it unless the user
// changes it, in the instrument and in its row.
TEST_F(AnimationSettings, TheKeepRatioBoxShowsTheStoredSettingAndOkKeepsIt) {
  CPaletteInstrument& palette = Load(true);
  // The steps depend on their order: the value one step stores is the value the next must show.
  // Stored true, they go true, false, false, true, covering OK with and without a change from both
  // states.
  const struct {
    bool shown, toggle, stored;
  } steps[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, true}};
  for (const auto& step : steps) {
    // Starts as the opposite of what is expected, so the check below fails if the dialog never
    // opened.
    bool shown = !step.shown;
    const auto boxes = EditSettings(palette, [&](HWND hwnd) {
      shown = ::IsDlgButtonChecked(hwnd, S::kKeepRatioId) == BST_CHECKED;
      if (step.toggle) Click(hwnd, S::kKeepRatioId);
      Click(hwnd, IDOK);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(shown, step.shown);
    CRecPaletteAnimation row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, 4), CInstrument::kLoaded);
    EXPECT_EQ(row.KeepRatio != 0, step.stored) << step.shown << step.toggle;
  }
}

// A window still holding the mouse when the dialog opens (the instrument
// that was right-clicked) lets go of it, so the dialog's own controls get
// the clicks.
TEST_F(AnimationSettings, TheDialogOpensWithTheMouseFree) {
  CPaletteInstrument& palette = Load();
  ::SetCapture(palette.m_hWnd);
  ASSERT_EQ(::GetCapture(), palette.m_hWnd);
  // Starts as the instrument's window, so a dialog that never ran cannot pass for one that freed
  // the mouse.
  HWND held = palette.m_hWnd;
  EditSettings(palette, [&](HWND hwnd) {
    held = ::GetCapture();
    Click(hwnd, IDCANCEL);
  });
  EXPECT_EQ(held, nullptr);
}

// Without a threshold mode or an inhibiting input there is no colour
// feedback: OK stores the button-face colour in place of the old one; a
// threshold mode keeps it. By the instrument's mode.
class AnimationColourFeedback : public AnimationSettings, public ::testing::WithParamInterface<int> {};

// OK is pressed with nothing changed, so a new colour in the row comes from the mode alone. Red
// from Load stays for mode 0, and mode 1 replaces it with the system's button-face colour.
TEST_P(AnimationColourFeedback, OkStoresTheButtonFaceWhenNothingGivesColourFeedback) {
  const int mode = GetParam();
  CPaletteInstrument& palette = Load(false, mode);
  EXPECT_TRUE(EditSettings(palette, [](HWND hwnd) { Click(hwnd, IDOK); }).empty());
  CRecPaletteAnimation row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 4), CInstrument::kLoaded);
  EXPECT_EQ(COLORREF(row.ColorFeedback), mode == 0 ? RGB(255, 0, 0) : ::GetSysColor(COLOR_BTNFACE));
}

INSTANTIATE_TEST_SUITE_P(ThresholdOrValueMode, AnimationColourFeedback, ::testing::Values(0, 1));

// The rows of control 4 in the palette table, by file name.
std::vector<CString> StoredFiles(CADODatabase& database) {
  // Returns the names in table order, and nothing when control 4 has no row. A second row for the
  // control would appear as a second name, which is how the storing test tells an edit from an
  // addition.
  CRecPaletteAnimation row(&database);
  EXPECT_TRUE(row.OpenTable(CADORecordset::openTable, true));
  std::vector<CString> files;
  for (; !row.IsEOF(); row.MoveNext())
    if (row.ControlID == 4) files.push_back(CString(row.FileName));
  return files;
}

TEST_F(AnimationSettings, StoringEditsTheRowFromTheFileOrAddsOneForAnInstrumentNewToIt) {
  CPaletteInstrument& palette = Load();
  // Takes the row away after the instrument was loaded from it, so the instrument still counts its
  // row as stored while the table has none.
  ASSERT_TRUE(host->ScreenDatabase().Execute(u"DELETE FROM [PaletteAnimation] WHERE ControlID = 4"));
  auto choose = [&](const char16_t* name) {
    return EditSettings(palette, [&](HWND hwnd) {
      Choose(hwnd, name);
      Click(hwnd, IDOK);
    });
  };
  // Loaded from the file, its row must be there: nothing is added.
  EXPECT_EQ(choose(u"waves.pal"), std::vector<std::u16string>{Text(1036)});
  EXPECT_TRUE(StoredFiles(host->ScreenDatabase()).empty());
  // New to the file: the first store adds its row, the next edits it.
  palette.m_rowStored = false;
  EXPECT_TRUE(choose(u"waves.pal").empty());
  EXPECT_EQ(StoredFiles(host->ScreenDatabase()), std::vector<CString>{CString(u"waves.pal")});
  // Exactly one name, the new one, is expected: had this store added a row, waves.pal would still
  // be listed beside it.
  EXPECT_TRUE(choose(u"rings.pal").empty());
  EXPECT_EQ(StoredFiles(host->ScreenDatabase()), std::vector<CString>{CString(u"rings.pal")});
}

TEST_F(AnimationSettings, TheDampingPeriodIsZeroOrFromATenthToThreeHundredSeconds) {
  CPaletteInstrument& palette = Load();
  // The expected refusal is built from the program's own text with the two limits filled in, so
  // the limits shown to the user are checked as well.
  const CString refusal = FormatInserts(LoadLangString(1082), {u"0.1", u"300.0"});
  // Values just outside and exactly on both limits. Zero is accepted although it lies below 0.1,
  // while 0.05, between the two, is refused.
  struct Case {
    const char16_t* period;
    bool accepted;
    double stored;
  } cases[] = {{u"0.05", false, 0}, {u"300.1", false, 0}, {u"0.1", true, 0.1}, {u"300", true, 300}, {u"0", true, 0}};
  for (const Case& c : cases) {
    const std::vector<std::u16string> boxes = EditSettings(palette, [&](HWND hwnd) {
      SetItem(hwnd, S::kDampingId, c.period);
      Click(hwnd, IDOK);
      // A refused OK leaves the dialog open, so Cancel is needed to end it.
      if (!c.accepted) Click(hwnd, IDCANCEL);
    });
    EXPECT_EQ(boxes.empty(), c.accepted) << CString(c.period);
    if (!c.accepted) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], std::u16string(refusal.GetString()));
      // Nothing was stored after a refusal, so there is no row value to compare.
      continue;
    }
    CRecPaletteAnimation row(&host->ScreenDatabase());
    ASSERT_EQ(OpenInstrumentRow(row, 4), CInstrument::kLoaded);
    EXPECT_NEAR(row.TimePeriod, c.stored, 1e-6) << CString(c.period);
  }
}

TEST_F(AnimationSettings, ScaleIndependentThresholdsLieOnTheFramesOfTheAnimation) {
  CPaletteInstrument& palette = Load();
  // Both thresholds must be whole positions from 1 to 256, in either order: 256 then 1 is
  // accepted. An empty field, 0, 256.5 and 257 are refused.
  struct Case {
    const char16_t* first;
    const char16_t* second;
    bool accepted;
    double taken;
  } cases[] = {{u"1", u"256", true, 256}, {u"256", u"1", true, 1}, {u"0", u"5", false, 4}, {u"", u"5", false, 4},
               {u"256.5", u"5", false, 4}, {u"5", u"257", false, 4}};
  for (const Case& c : cases) {
    // A new dialog for each case starts again from thresholds 3 and 4. No case enters 4, so
    // finding it in Threshold2 afterwards means the refused entry was not taken.
    CScaleIndependent dialog(&palette);
    dialog.Instrument = &palette;
    dialog.FilePath = g_strDataRoot + u"\\Palette\\rings.pal";
    dialog.DualThreshold = 1;
    dialog.Threshold1 = 3;
    dialog.Threshold2 = 4;
    const size_t before = responder.Requests().size();
    if (before == 0) responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(
        CScaleIndependent::IDD,
        [&](HWND hwnd) -> win32::ModalAnswer {
          // The palette's table has 256 steps.
          EXPECT_EQ(DialogItemText(hwnd, CScaleIndependent::kLastId), u"256");
          EXPECT_EQ(DialogItemText(hwnd, CScaleIndependent::kThresholdId), u"3");
          // A palette counts positions, not frames.
          EXPECT_EQ(DialogItemText(hwnd, CScaleIndependent::kFramesLabelId), u"Número de posiciones: 256");
          EXPECT_EQ(DialogItemText(hwnd, CScaleIndependent::kPositionId), u"Posición 1 (0.00 %)");
          EXPECT_EQ(DialogItemText(hwnd, CScaleIndependent::kThresholdLabelId), u"Umbral inferior (posición):");
          SetItem(hwnd, CScaleIndependent::kThresholdId, c.first);
          SetItem(hwnd, CScaleIndependent::kThreshold2Id, c.second);
          Click(hwnd, IDOK);
          if (!c.accepted) Click(hwnd, IDCANCEL);
          return std::nullopt;
        },
        1);
    const INT_PTR result = dialog.DoModal();
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << CString(c.first) << " " << CString(c.second);
    EXPECT_EQ(responder.Requests().size() - before, c.accepted ? 1u : 2u);  // the dialog, and the refusal
    EXPECT_EQ(dialog.Threshold2, c.taken);
  }
  // The position label's share: a single frame stands at the end.
  EXPECT_FLOAT_EQ(CScaleIndependent::PositionPercent(0, 16), 0.0f);
  // Frames count from 0, so the last of 16 is frame 15, and 15 of 15 steps is 100 %. A single
  // frame has no steps to divide by and is a case of its own.
  EXPECT_FLOAT_EQ(CScaleIndependent::PositionPercent(15, 16), 100.0f);
  EXPECT_FLOAT_EQ(CScaleIndependent::PositionPercent(0, 1), 100.0f);
}

// The palette's square picture stands in the middle of the wide preview,
// background on either side.
TEST_F(AnimationSettings, TheScaleIndependentPreviewCentresThePalette) {
  CPaletteInstrument& palette = Load();
  CScaleIndependent dialog(&palette);
  dialog.Instrument = &palette;
  dialog.FilePath = g_strDataRoot + u"\\Palette\\rings.pal";
  dialog.Threshold1 = 3;
  responder.OnDialog(
      CScaleIndependent::IDD,
      [&](HWND hwnd) -> win32::ModalAnswer {
        const HWND preview = ::GetDlgItem(hwnd, CScaleIndependent::kPreviewPaletteId);
        // The probe is made on the preview window itself, so its client rectangle serves directly,
        // with no mapping.
        CRect area;
        ::GetClientRect(preview, &area);
        RenderProbe probe(preview, "scale_independent_preview");
        const int middle = area.CenterPoint().y;
        EXPECT_EQ(probe.At(area.left + 3, middle), RGB(255, 255, 255));
        EXPECT_EQ(probe.At(area.right - 3, middle), RGB(255, 255, 255));
        // The palette's greys stop short of white, so a colour other than white in the middle must
        // come from the picture.
        EXPECT_NE(probe.At(area.CenterPoint().x, middle), RGB(255, 255, 255));
        Click(hwnd, IDCANCEL);
        return std::nullopt;
      },
      1);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST(ThreshDependantAnimation, ChecksThresholdsAndRateAndKeepsSoundOnlyForOneWayVideo) {
  // Comes before the table of cases, whose refusals are looked up with Text as it is built.
  LoadProgramTexts();
  // The threshold is checked as typed: 100000.5 is refused, not cut to 100000. The rate loses its
  // fraction first, so 30.9 gives 30. In one byte 256 becomes 0 and 287 becomes 31, both outside 1
  // to 30, while 257 becomes 1 and 286.5 becomes 30, both accepted.
  struct Case {
    int type;
    const char16_t* threshold;
    const char16_t* rate;
    int invert, bothWays;
    std::u16string refusal;
    int sound;
    int taken = 0;  // the rate taken, when checked
  } cases[] = {
      {8, u"100000", u"30", 0, 0, u"", 1},      {8, u"-100001", u"15", 0, 0, Text(639), 0},
      {8, u"10", u"31", 0, 0, Text(1388), 0},   {8, u"10", u"0", 0, 0, Text(1388), 0},
      {8, u"10", u"15", 1, 0, u"", 0},          {42, u"10", u"15", 0, 1, u"", 0},
      {7, u"10", u"15", 0, 0, u"", 0},          {8, u"-100000", u"30.9", 0, 0, u"", 1, 30},
      {8, u"100000.5", u"15", 0, 0, Text(639), 0}, {8, u"10", u"256", 0, 0, Text(1388), 0},
      // The rate is kept in one byte before it is checked.
      {8, u"10", u"257", 0, 0, u"", 1, 1},      {8, u"10", u"286.5", 0, 0, u"", 1, 30},
      {8, u"10", u"287", 0, 0, Text(1388), 0},
  };
  for (const Case& c : cases) {
    CThreshDependantAnimation dialog(nullptr);
    dialog.InstrumentType = c.type;
    dialog.Invert = c.invert;
    dialog.BothWays = c.bothWays;
    // Sound starts switched on, so a 0 after OK means the dialog cleared it, as for type 7, an
    // inverted type 8 or a type 42 played both ways.
    dialog.Sound = 1;
    // A responder for each case starts with no requests, so the boxes found below belong to this
    // case.
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    responder.OnDialog(CThreshDependantAnimation::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      SetItem(hwnd, CThreshDependantAnimation::kThresholdId, c.threshold);
      SetItem(hwnd, CThreshDependantAnimation::kRateId, c.rate);
      Click(hwnd, IDOK);
      // Still running after OK means the entry was refused; Cancel then ends the dialog, and
      // DoModal answers IDCANCEL.
      if (dialog.ContinueModal()) Click(hwnd, IDCANCEL);
      return std::nullopt;
    });
    const INT_PTR result = dialog.DoModal();
    std::u16string refusal;
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) refusal = request.text;
    EXPECT_EQ(refusal, c.refusal) << c.type << " " << CString(c.rate);
    EXPECT_EQ(result, c.refusal.empty() ? IDOK : IDCANCEL);
    // Looked at after an accepted OK alone, since a cancelled dialog has no result to compare.
    if (c.refusal.empty()) EXPECT_EQ(dialog.Sound, c.sound) << c.type;
    if (c.taken) EXPECT_EQ(dialog.Rate, c.taken);
  }
}

// The sound track of a video or page plays forwards, one way, at the file's
// rate: the boxes keep that rule as they are clicked, and checking the
// sound of a video tells of the codecs it needs.
TEST(ThreshDependantAnimation, TheSoundTrackLocksDirectionAndRateAsTheBoxesAreClicked) {
  LoadProgramTexts();
  using T = CThreshDependantAnimation;
  for (const int type : {8, 42}) {
    CThreshDependantAnimation dialog(nullptr);
    dialog.InstrumentType = type;
    dialog.Sound = 1;
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    // Counts the codec notices shown so far, so it can be asked while the dialog is still open as
    // well as after it.
    auto notices = [&] {
      int count = 0;
      for (const win32::ModalRequest& request : responder.Requests())
        if (request.kind == win32::ModalKind::MessageBox && request.text == Text(6190)) ++count;
      return count;
    };
    auto locked = [](HWND hwnd) {
      return !Visible(hwnd, T::kRateId) && !Visible(hwnd, T::kRateLabelId) && !Enabled(hwnd, T::kInvertId) &&
             !Enabled(hwnd, T::kOneWayId) && !Enabled(hwnd, T::kBothWaysId);
    };
    // Not simply the reverse of `locked`: a dialog with some controls released and others not
    // satisfies neither, so a half-done change is caught.
    auto free = [](HWND hwnd) {
      return Visible(hwnd, T::kRateId) && Enabled(hwnd, T::kInvertId) && Enabled(hwnd, T::kBothWaysId);
    };
    auto sound = [](HWND hwnd) { return IsDlgButtonChecked(hwnd, T::kSoundId) == BST_CHECKED; };
    responder.OnDialog(T::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
      // The stored sound locks the rest without a notice.
      EXPECT_TRUE(sound(hwnd) && locked(hwnd)) << type;
      EXPECT_EQ(notices(), 0);
      Click(hwnd, T::kSoundId);
      EXPECT_TRUE(!sound(hwnd) && free(hwnd)) << type;
      Click(hwnd, T::kSoundId);
      EXPECT_TRUE(sound(hwnd) && locked(hwnd)) << type;
      // The first notice, for type 8 alone: checking the box by hand brings it, whereas opening
      // with the sound already stored did not.
      EXPECT_EQ(notices(), type == 8 ? 1 : 0);
      // The sound goes off again first, because while it is on the direction boxes are disabled.
      Click(hwnd, T::kSoundId);
      // Both ways, or inverted, leaves no sound to choose.
      Click(hwnd, T::kBothWaysId);
      EXPECT_FALSE(Enabled(hwnd, T::kSoundId)) << type;
      Click(hwnd, T::kOneWayId);
      EXPECT_TRUE(Enabled(hwnd, T::kSoundId)) << type;
      Click(hwnd, T::kInvertId);
      EXPECT_FALSE(Enabled(hwnd, T::kSoundId)) << type;
      // The dialog is inverted here. Adding both ways and then taking the inversion off leaves one
      // of the two reasons standing, so the sound must stay disabled.
      Click(hwnd, T::kBothWaysId);
      Click(hwnd, T::kInvertId);
      EXPECT_FALSE(Enabled(hwnd, T::kSoundId)) << "still both ways, type " << type;
      // With one way chosen and no inversion the sound can be checked again. For type 8 this
      // brings the second notice, hence the total of 2 after the dialog closes.
      Click(hwnd, T::kOneWayId);
      Click(hwnd, T::kSoundId);
      EXPECT_TRUE(sound(hwnd) && locked(hwnd)) << type;
      Click(hwnd, IDOK);
      return std::nullopt;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(notices(), type == 8 ? 2 : 0);
    // The stored result agrees with the lock: sound on, not inverted, one way, although both other
    // boxes were used along the way.
    EXPECT_EQ(dialog.Sound, 1);
    EXPECT_EQ(dialog.Invert, 0);
    EXPECT_EQ(dialog.BothWays, 0);
  }
}

}  // namespace animation_settings_test

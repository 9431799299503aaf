// The video, Flash and palette animations on a held canvas: their load with
// the preview opened in the real players (a video written by the test, a
// Flash movie's header), the frames and scale the designer settles, the
// link dialog's effect on the mode, creation through the dialogs, and the
// rows a save and a deletion leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AviFile.h"
#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "RenderEngine/MediaPlayer.h"
#include "SwfFile.h"
#include "datafiles/ChannelLabels.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/CEditor.h"
#include "designer/design_time/CAVIInstrument.h"
#include "designer/design_time/CPaletteInstrument.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/CScaleIndependent.h"
#include "instruments/CSoundSelect.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ProgramControls.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// A counter to drive the animations from.
class CCounterStub : public CInstrument {
 public:
  // Made only after Open, because it needs the canvas of the run. The tests give it id 1 and the
  // name "Breaths", matching the channel number and description that AddAnimation writes by
  // default.
  CCounterStub(CScreen* screen, int controlId, const char16_t* name) : CInstrument(1, screen) {
    m_controlId = controlId;
    m_name = name;
  }
  // Type 3 is one that the link dialog lists as a counter, so the stub can be chosen there as a
  // source.
  int GetInstrumentType() override { return 3; }
};

// Frames are counted from 0, so the last frame of a video of this length is 9.
constexpr int kFrames = 10;

// Tests first write media files and rows, then call Open, and then look at the loaded instruments
// through Loaded. Rows added after Open would come too late for the load. The members are declared
// so that the counters go before the run, and the run before the data root with the files it uses.
class DesignerAnimations : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the registered player controls the instruments could not create their players, so
    // the test stops here rather than failing later on a null player.
    ASSERT_GE(RegisterProgramControls(), 1);
    LoadDesignerTexts();
    // A global that other code may have left set; the tests start from 0.
    ConversionMode = 0;
    screen = root.AddScreen("Moving.scr");
  }
  void TearDown() override {
    // The stubs were built on the canvas, so they are destroyed while the run that owns it still
    // exists.
    counters.clear();
    TheReviewState().currentInstrument = nullptr;
  }

  // The folder is a category's subfolder of AVI; an empty string puts the file into AVI itself.
  // The frames differ from one another: frame n has the value n * 0x101010, so frame 2 has
  // 0x202020. The path returned is that of the finished file.
  fs::path WriteVideo(const std::string& folder, const std::string& name, int frames = kFrames) {
    const fs::path dir = root.Root() / "AVI" / folder;
    fs::create_directories(dir);
    EXPECT_TRUE(testavi::WriteAvi((dir / name).string(), {32, 24, frames, 10, 1},
                                  [](int frame) { return uint32_t(frame * 0x101010); }));
    return dir / name;
  }
  // An instrument on a screen needs this row for its type and place, and a second row in the table
  // of its type. Both carry the same ControlID, so the helpers below write them as a pair.
  void AddControl(int id, int type) {
    AddRow<CRecControlInfo>(SuitePath(screen), [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = 10;
      r.Top = 10;
      r.Width = 200;
      r.Height = 150;
    });
  }
  // An animation driven by counter 1, in mode 1, on a scale of 0 to 10.
  void AddAnimation(int id, int type, const std::function<void(CRecAVIAnimation&)>& fill) {
    AddControl(id, type);
    AddRow<CRecAVIAnimation>(SuitePath(screen), [&](CRecAVIAnimation& r) {
      r.ControlID = short(id);
      r.FromCounter = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"Breaths";
      r.Mode = 1;
      r.ScaleMax = 10.0;
      r.Name = u"Film";
      // Runs after the defaults, so a test states only the columns that matter to it and can
      // override any default.
      fill(r);
    });
  }
  void AddPalette(int id, const std::function<void(CRecPaletteAnimation&)>& fill) {
    // Type 7 is the palette. Its settings are in a table of their own, which is why it does not go
    // through AddAnimation.
    AddControl(id, 7);
    AddRow<CRecPaletteAnimation>(SuitePath(screen), [&](CRecPaletteAnimation& r) {
      r.ControlID = short(id);
      r.FromCounter = 1;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"Breaths";
      r.Mode = 1;
      r.ScaleMax = 10.0;
      fill(r);
    });
  }
  // Loads the screen with the rows written so far. The instruments belong to the canvas, so
  // pointers from Loaded end when the run is reset or replaced.
  void Open() {
    run = std::make_unique<HeldRun>(CString(u"Moving.scr Home Set.chs 16"));
    ASSERT_NE(run->Canvas(), nullptr);
  }
  // Null means either that no instrument has the id or that the one found is of another class.
  // Tests check the pointer before they use it.
  template <class Instrument>
  Instrument* Loaded(int id) {
    for (CInstrument* instrument : run->Canvas()->Instruments())
      if (instrument->m_controlId == id) return dynamic_cast<Instrument*>(instrument);
    return nullptr;
  }
  // Reads through the canvas's own database, so it also sees what the canvas has written while it
  // is open. A query that cannot be opened gives -1, which no test can take for an empty table.
  int CountRows(const char16_t* table, int id) {
    CADORecordset rows(&run->Canvas()->ScreenDatabase());
    CString sql;
    sql.Format(u"SELECT * FROM %s WHERE ControlID = %d", table, id);
    if (!rows.Open(CADORecordset::openQuery, sql, true)) return -1;
    int count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) ++count;
    return count;
  }
  std::vector<std::u16string> Components() {
    std::vector<std::u16string> names;
    CADORecordset rows(&run->Canvas()->ScreenDatabase());
    if (!rows.Open(CADORecordset::openQuery, u"SELECT * FROM Components", true)) return names;
    for (; !rows.IsEOF(); rows.MoveNext()) {
      CString name;
      rows.GetFieldText(u"FileName", name);
      names.push_back(name.GetString());
    }
    return names;
  }

  DataRoot root;
  fs::path screen;
  std::unique_ptr<HeldRun> run;
  std::vector<std::unique_ptr<CCounterStub>> counters;
};

// A video of category 0 is taken from the first folder that holds it, in
// the order 0 to 5; one of a named category only from that category's
// folder. Either way the row keeps its category and the screen stays
// unmodified. Each folder's video has its own frame count, so the count
// shown tells the folder taken (0: none, and the preview stays empty
// without a box: the file is chosen again in the settings).
TEST_F(DesignerAnimations, AVideoIsTakenFromTheFoldersItsCategoryAllowsAndTheRowKeepsItsCategory) {
  struct Case {
    int stored;                         // the row's category
    std::vector<std::string> folders;  // in the order written, with 3, 4, ... frames
    int frames;                         // of the video taken
  };
  // The folder that should win is written last, with 4 frames, and the other has 3. In the first
  // row Binary gets 3 and Linear 4, so a count of 4 proves that Linear was taken although Binary
  // holds the same name. Category 2 accepts only Circular, so with Linear alone the count is 0.
  const Case cases[] = {
      {0, {"Binary", "Linear"}, 4},
      {0, {"AVI_With_Sound", "Counter"}, 4},
      {0, {"Circular", ""}, 4},
      {2, {"Linear"}, 0},
      {2, {"Linear", "Circular"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.folders) + " for category " + std::to_string(c.stored));
    // A video left by the previous case would be found under the same name and falsify the search.
    fs::remove_all(root.Root() / "AVI");
    int frames = 3;
    for (const std::string& folder : c.folders) WriteVideo(folder, "waves.avi", frames++);
    // Instrument 2 is added anew in each case, so the case needs a newly added screen.
    screen = root.AddScreen("Moving.scr");
    AddAnimation(2, 8, [&c](CRecAVIAnimation& r) {
      r.FileName = u"waves.avi";
      r.Category = short(c.stored);
    });
    win32::ScriptedResponder responder;
    // No box is expected. The answer is there so that, if one came, it would be closed and show up
    // in Requests instead of holding up the test.
    responder.OnMessageBox(u"waves.avi", IDOK);
    Open();
    EXPECT_TRUE(responder.Requests().empty()) << "a video not found is no error on the canvas";
    auto* animation = Loaded<design::CAVIInstrument>(2);
    ASSERT_NE(animation, nullptr);
    // The player must exist even in the case where no video is found; only the frame count then
    // stays 0.
    ASSERT_NE(animation->m_player, nullptr) << "the video control of the program folder";
    EXPECT_EQ(animation->m_numberOfFrames, c.frames);
    CRecAVIAnimation row(&run->Canvas()->ScreenDatabase());
    // Reads the row again from the database, because the search through other folders must not
    // write the folder it found back into Category.
    ASSERT_EQ(OpenInstrumentRow(row, 2), CInstrument::kLoaded);
    EXPECT_EQ(row.Category, c.stored);
    EXPECT_FALSE(run->Canvas()->IsModified());
    // Closes the canvas and its players before the next case deletes the AVI folder and adds the
    // screen again. Windows does not delete a file that is held open without sharing for deletion.
    run.reset();
  }
}

TEST_F(DesignerAnimations, TheFrameCountIsTheVideosAsTheMediaPlayerReadsIt) {
  const fs::path video = WriteVideo("", "count.avi");
  AddAnimation(2, 8, [](CRecAVIAnimation& r) {
    r.FileName = u"count.avi";
    // Differs from the real count on purpose, so that a value simply taken from the row would
    // show.
    r.NumberOfFrames = 3;  // stale: the file decides
  });
  Open();
  auto* animation = Loaded<design::CAVIInstrument>(2);
  ASSERT_NE(animation, nullptr);
  const qz::Media_info info = qz::read_media_info(video.string());
  ASSERT_FALSE(info.tracks.empty());
  const auto& track = info.tracks[0];
  ASSERT_GT(track.numbers[5], 0);
  // The rate is stored as a fraction, so the divisor is checked for zero above. Frames are
  // duration times rate: 1000 ms at 10 frames a second give 1000 * 10 / 1000 = 10.
  const double rate = double(track.numbers[4]) / track.numbers[5];
  // The duration is in milliseconds and may be rounded, so half a frame of tolerance is allowed.
  // The next check fixes the exact number.
  EXPECT_NEAR(animation->m_numberOfFrames, info.duration_ms * rate / 1000.0, 0.5);
  EXPECT_EQ(animation->m_numberOfFrames, kFrames);
}

TEST_F(DesignerAnimations, AStartFrameAtOrBeyondTheEndOrNegativeBecomesTheLastFrame) {
  WriteVideo("", "start.avi");
  // Pairs of the stored start frame and the one shown. With 10 frames, 10, 25 and -3 all become 9,
  // while 4 and the lower limit 0 are kept.
  const std::pair<int, int> cases[] = {{kFrames, kFrames - 1}, {-3, kFrames - 1}, {25, kFrames - 1}, {4, 4}, {0, 0}};
  int id = 2;
  for (const auto& [stored, shown] : cases)
    AddAnimation(id++, 8, [stored = stored](CRecAVIAnimation& r) {
      r.FileName = u"start.avi";
      r.StartFrame = short(stored);
    });
  Open();
  // The second loop walks the same cases in the same order, so counting from 2 again pairs each
  // case with the instrument written for it.
  id = 2;
  for (const auto& [stored, shown] : cases) {
    auto* animation = Loaded<design::CAVIInstrument>(id++);
    ASSERT_NE(animation, nullptr) << stored;
    EXPECT_EQ(animation->m_startPosition, shown) << stored;
    // The corrected frame must reach the player too, not only the instrument's own field.
    EXPECT_EQ(animation->m_player->StartFrame, shown) << stored;
  }
}

TEST_F(DesignerAnimations, ALoadedScaleSpanIsRoundedToWholeStepsAndModeThreeKeepsItsThresholdsAsSteps) {
  // The span 0.00049 is rounded to 0.0005, which is 5 steps of 0.0001. Five is odd, so the span
  // cannot be split into two whole halves.
  AddAnimation(2, 8, [](CRecAVIAnimation& r) { r.ScaleMax = 0.00049; });
  // In mode 3 the row keeps thresholds as frame numbers, and the load turns them into scale
  // values. Frame 25 of 100 on a scale of 0 to 10 gives 25 / 100 * 10 = 2.5, and frame 80 gives
  // 8.0. The row names no file, so its own frame count is the one used.
  AddAnimation(3, 8, [](CRecAVIAnimation& r) {
    r.Mode = 3;
    r.NumberOfFrames = 100;
    r.ScaleMax = 10.0;
    r.ThresholdValue = 25;
    r.DualThreshold = true;
    r.Threshold2Value = 80;
  });
  AddPalette(4, [](CRecPaletteAnimation& r) {
    r.Mode = 3;
    // A scale as long as the palette makes position and value equal: 64 / 256 * 256 = 64.
    r.ScaleMax = 256.0;
    r.ThresholdValue = 64;
  });
  Open();
  auto* rounded = Loaded<design::CAVIInstrument>(2);
  ASSERT_NE(rounded, nullptr);
  EXPECT_DOUBLE_EQ(rounded->m_maximum, 0.0005);
  EXPECT_EQ(rounded->m_steps, 5u);
  EXPECT_FALSE(rounded->m_mayHalve) << "five steps cannot be halved";
  auto* frames = Loaded<design::CAVIInstrument>(3);
  ASSERT_NE(frames, nullptr);
  EXPECT_DOUBLE_EQ(frames->m_threshold1, 2.5);
  EXPECT_DOUBLE_EQ(frames->m_threshold2, 8.0);
  // The original step is kept beside the converted value.
  EXPECT_EQ(frames->m_thresholdStep, 25);
  auto* palette = Loaded<design::CPaletteInstrument>(4);
  ASSERT_NE(palette, nullptr);
  EXPECT_DOUBLE_EQ(palette->m_threshold1, 64.0) << "256 palette positions on a scale of 256";
}

// The rows of a rendered window that show the colour anywhere.
std::vector<int> RowsShowing(HWND window, COLORREF color, int& height) {
  const HBITMAP bitmap = RenderWindowToBitmap(window);
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  height = info.bmHeight;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  std::vector<int> rows;
  for (int y = 0; y < info.bmHeight; ++y) {
    bool shown = false;
    // Stops at the first match, since one pixel is enough for a row. The mask leaves the three
    // colour bytes, so the value compares with one made by RGB.
    for (int x = 0; x < info.bmWidth && !shown; ++x) shown = (GetPixel(dc, x, y) & 0xFFFFFF) == color;
    if (shown) rows.push_back(y);
  }
  // The bitmap has to be selected out of the device context before it can be deleted. The function
  // owns both, so both are released here.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return rows;
}

// With no input on the canvas the scale's signal stands at the middle of
// its range, in the colour a value there would give it.
TEST_F(DesignerAnimations, TheScaleSignalStandsAtTheMiddleInTheColourAValueThereWouldGive) {
  // Any pixel in one of these two colours counts as part of the signal, so they must not occur in
  // anything else the scale draws.
  constexpr COLORREF kOwn = RGB(201, 17, 33);
  constexpr COLORREF kFeedback = RGB(17, 177, 61);
  struct Case {
    const char* what;
    int id;
    int colorChange;
    double threshold;
    bool outputAbove;
    COLORREF shown;
  } cases[] = {
      {"50 is above 30", 2, 2, 30, true, kFeedback},
      {"50 is not above 70", 3, 2, 70, true, kOwn},
      {"50 is below 70", 4, 2, 70, false, kFeedback},
      {"no colour feedback on the threshold", 5, 0, 30, true, kOwn},
  };
  for (const Case& c : cases)
    AddPalette(c.id, [&](CRecPaletteAnimation& r) {
      r.Mode = 0;
      // The scale runs from 0 to 100, so its middle is 50, and the thresholds of 30 and 70 lie on
      // either side of it. With outputAbove the feedback colour needs a value over the threshold:
      // 50 passes 30 but not 70.
      r.ScaleMax = 100.0;
      r.ThresholdValue = c.threshold;
      r.OutputAbove = c.outputAbove;
      r.ColorChange = BYTE(c.colorChange);
      r.Color = int(kOwn);
      r.ColorFeedback = int(kFeedback);
      r.ShowScale = true;
    });
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* palette = Loaded<design::CPaletteInstrument>(c.id);
    ASSERT_NE(palette, nullptr);
    int height = 0;
    const std::vector<int> rows = RowsShowing(palette->m_scale.m_hWnd, c.shown, height);
    ASSERT_FALSE(rows.empty()) << "the signal is drawn in its colour";
    // The other colour must be absent everywhere, otherwise a signal drawn in both colours would
    // pass.
    EXPECT_TRUE(RowsShowing(palette->m_scale.m_hWnd, c.shown == kOwn ? kFeedback : kOwn, height).empty());
    // The signal covers several rows, so its centre is compared. It must lie strictly between two
    // and three fifths of the height: for a height of 100 that is row 41 to 59.
    const int middle = (rows.front() + rows.back()) / 2;
    EXPECT_GT(middle, height * 2 / 5) << "signal rows " << rows.front() << " to " << rows.back() << " of " << height;
    EXPECT_LT(middle, height * 3 / 5) << "signal rows " << rows.front() << " to " << rows.back() << " of " << height;
  }
}

// A file missing from its content folder is no error on the canvas: the
// instrument stays with its settings and shows nothing, without a box.
TEST_F(DesignerAnimations, AFlashMovieIsOpenedInTheFlashPlayerAndAMissingFileLeavesItEmptyWithoutABox) {
  fs::create_directories(root.Root() / "Flash");
  // The movie needs to be no more than a header with a frame count, because the test asks only
  // whether the player opens it and reports 24 frames.
  ASSERT_TRUE(testswf::WriteSwf((root.Root() / "Flash" / "calm.swf").string(), {.frameCount = 24}));
  AddAnimation(2, 35, [](CRecAVIAnimation& r) { r.FileName = u"calm.swf"; });
  AddAnimation(3, 35, [](CRecAVIAnimation& r) {
    r.FileName = u"gone.swf";
    r.NumberOfFrames = 7;
  });
  AddPalette(4, [](CRecPaletteAnimation& r) { r.FileName = u"gone.pal"; });
  win32::ScriptedResponder responder;
  // These answers serve only to catch an unexpected box; the request list must stay empty.
  responder.OnMessageBox(u"gone.swf", IDOK);
  responder.OnMessageBox(u"gone.pal", IDOK);
  Open();
  EXPECT_TRUE(responder.Requests().empty()) << "no box for a missing file";
  auto* missing = Loaded<design::CAVIInstrument>(3);
  ASSERT_NE(missing, nullptr) << "the instrument stays";
  EXPECT_NE(missing->m_flashPlayer, nullptr);
  auto* flash = Loaded<design::CAVIInstrument>(2);
  ASSERT_NE(flash, nullptr);
  ASSERT_NE(flash->m_flashPlayer, nullptr);
  // m_player is a plain pointer to the player that m_flashPlayer owns, so code for either kind of
  // film can work through m_player.
  EXPECT_EQ(flash->m_player, flash->m_flashPlayer.get());
  EXPECT_EQ(flash->m_numberOfFrames, 24);
  EXPECT_EQ(flash->m_frameRate, 12) << "the Flash player's nominal rate";
  // With no file to read from, the count of 7 from the row stays. For the movie that was found,
  // the player's 24 took its place.
  EXPECT_EQ(missing->m_numberOfFrames, 7);
  EXPECT_EQ(missing->m_fileName, u"gone.swf");
  ASSERT_NE(Loaded<design::CPaletteInstrument>(4), nullptr);
}

// The sound dialog's switch waits for the canvas's save like every other
// setting of the designer: the command writes nothing into the row.
TEST_F(DesignerAnimations, TheSoundSwitchReachesTheRowOnlyWithTheSave) {
  AddAnimation(2, 8, [](CRecAVIAnimation& r) {
    r.FileName = u"gone.avi";
    r.Mode = 0;
    r.AudioFeedback = true;
  });
  {
    // Lives only while the screen is loaded, so the count of requests further down covers the
    // command's dialog alone.
    win32::ScriptedResponder opening;
    opening.OnMessageBox(u"gone.avi", IDOK);
    Open();
  }
  CEditor& canvas = *run->Canvas();
  auto* animation = Loaded<design::CAVIInstrument>(2);
  ASSERT_NE(animation, nullptr);
  // Opens the table anew on each call, so it tells what is in the database at that moment and not
  // what the instrument holds in memory.
  auto stored = [&canvas] {
    CRecAVIAnimation row(&canvas.ScreenDatabase());
    EXPECT_TRUE(row.OpenTable(CADORecordset::openTable, true));
    EXPECT_TRUE(row.Find(u"ControlID = 2"));
    return row.AudioFeedback != 0;
  };
  // Accepted without any sound, the dialog turns the feedback off.
  win32::ScriptedResponder responder;
  // The handler clicks OK in the real dialog and returns no answer of its own, so the dialog's own
  // code for OK runs. A returned id, such as IDCANCEL in other tests, would answer in its place.
  responder.OnDialog(CSoundSelect::IDD, [](HWND d) -> win32::ModalAnswer {
    testsupport::ClickButton(d, IDOK);
    return std::nullopt;
  });
  animation->SendMessage(WM_COMMAND, 6006, 0);
  ASSERT_EQ(responder.Requests().size(), 1u);
  // The command marks the screen as modified while the row still has the old value. The change is
  // then known to be pending, and it is the save that carries it over.
  EXPECT_TRUE(canvas.IsModified());
  EXPECT_TRUE(stored()) << "nothing written by the command";
  ASSERT_TRUE(canvas.SaveScreen(true, u"Moving.scr"));
  EXPECT_FALSE(stored()) << "the save writes the switch";
}

TEST_F(DesignerAnimations, AFlashMoviesFrameThresholdsArePlacedOnTheFramesOfTheFlashPlayer) {
  fs::create_directories(root.Root() / "Flash");
  ASSERT_TRUE(testswf::WriteSwf((root.Root() / "Flash" / "calm.swf").string(), {.frameCount = 24}));
  AddAnimation(2, 35, [](CRecAVIAnimation& r) {
    r.FileName = u"calm.swf";
    r.Mode = 3;
  });
  Open();
  auto* flash = Loaded<design::CAVIInstrument>(2);
  ASSERT_NE(flash, nullptr);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  std::u16string last, refusal;
  responder.OnDialog(
      CScaleIndependent::IDD,
      [&](HWND d) -> win32::ModalAnswer {
        last = testsupport::DialogItemText(d, CScaleIndependent::kLastId);
        // Enters the movie's last frame, 24 of 24. Frame thresholds run up to the count itself,
        // unlike a start frame, which ends one below it.
        testsupport::SetItem(d, CScaleIndependent::kThresholdId, u"24");
        // The number of requests before OK is kept so that a box raised by OK can be noticed. In
        // that case the dialog is still open, and Cancel ends it so that DoModal returns and the
        // checks below can report the refusal.
        const size_t asked = responder.Requests().size();
        testsupport::Click(d, IDOK);
        if (responder.Requests().size() > asked) testsupport::Click(d, IDCANCEL);  // refused
        return std::nullopt;
      },
      1);
  CScaleIndependent dialog(flash);
  // The fields are filled before DoModal, since the dialog builds its controls from them.
  // Threshold1 starts at 3, so the 24 at the end can only come from the text entered.
  dialog.Instrument = flash;
  dialog.FilePath = g_strDataRoot + u"\\Flash\\calm.swf";
  dialog.Threshold1 = 3;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  for (const win32::ModalRequest& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) refusal = request.text;
  EXPECT_EQ(last, u"24") << "the movie's own frames";
  EXPECT_EQ(refusal, u"");
  EXPECT_EQ(dialog.Threshold1, 24.0) << "the last frame is a threshold";
}

TEST_F(DesignerAnimations, OutsideDesignModeAThresholdFilmPlaysAtItsRateBackwardsWithDirection) {
  fs::create_directories(root.Root() / "Flash");
  ASSERT_TRUE(testswf::WriteSwf((root.Root() / "Flash" / "calm.swf").string(), {.frameCount = 24}));
  // Writes two films that differ only in Direction: id 2 runs forwards and id 3 backwards.
  for (const bool backwards : {false, true})
    AddAnimation(backwards ? 3 : 2, 35, [&](CRecAVIAnimation& r) {
      r.FileName = u"calm.swf";
      r.Mode = 0;
      r.FrameRate = 6;
      r.Direction = backwards;
    });
  Open();
  // Switched off only after the load, so the film was opened first as in the designer.
  // OpenMediaFile is then called again by hand, and the difference in behaviour comes from this
  // flag.
  run->Canvas()->m_designMode = false;
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards);
    auto* film = Loaded<design::CAVIInstrument>(backwards ? 3 : 2);
    ASSERT_NE(film, nullptr);
    ASSERT_NE(film->m_flashPlayer, nullptr);
    // Cleared so that the speed read afterwards is known to be set by OpenMediaFile.
    film->m_flashPlayer->Speed = 0;
    ASSERT_TRUE(film->OpenMediaFile());
    // 6 of the Flash player's 12 frames a second.
    EXPECT_EQ(film->m_flashPlayer->Speed, backwards ? -500 : 500);
  }
  // Put back before the run is destroyed, so that it closes in the mode in which it was opened.
  run->Canvas()->m_designMode = true;
}

TEST_F(DesignerAnimations, AVirtualChannelIsShownWithAStarAndASelectorSizesItsItemsByItsInput) {
  // Channel 108 reads channel 107, which is itself virtual. The selector's items therefore have to
  // be sized by algorithm 57 of its input, not by its own algorithm 96.
  const struct {
    int number, algorithm, input;
    const char16_t* name;
  } virtuals[] = {{105, 30, 1, u"Alpha"}, {107, 57, 1, u"Z scores"}, {108, 96, 107, u"Z look-up"}};
  // These rows go into the channel set, not the screen, and must be there before Open for the
  // animations to find their channels.
  for (const auto& v : virtuals)
    AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [&](CRecVirtChan& r) {
      r.VChannelNumber = short(v.number);
      r.AlgorithmID = BYTE(v.algorithm);
      r.Input1 = short(v.input);
      r.Description = v.name;
    });
  AddAnimation(2, 8, [](CRecAVIAnimation& r) {
    // Zero replaces the counter that AddAnimation sets by default, so that ChannelNumber is taken
    // as a channel.
    r.FromCounter = 0;
    r.ChannelNumber = 105;
    r.ChannelDescription = u"Alpha";
  });
  AddAnimation(3, 8, [](CRecAVIAnimation& r) {
    r.FromCounter = 0;
    r.ChannelNumber = 108;
    r.ChannelDescription = u"Z look-up";
    r.AlgorithmID = 96;
    r.ArrayItem = 1;
  });
  Open();
  auto* alpha = Loaded<design::CAVIInstrument>(2);
  ASSERT_NE(alpha, nullptr);
  win32::ScriptedResponder responder;
  std::u16string shown;
  // The text is read while the dialog is open, and the returned IDCANCEL ends it. The test can
  // then also check that opening and cancelling leave the screen unmodified.
  responder.OnDialog(CAnimationSettings::IDD, [&](HWND d) -> win32::ModalAnswer {
    shown = testsupport::DialogItemText(d, CAnimationSettings::kConnectedToId);
    return IDCANCEL;
  });
  alpha->SendMessage(WM_COMMAND, 6002, 0);
  EXPECT_EQ(shown, u"* Alpha");
  EXPECT_FALSE(run->Canvas()->IsModified()) << "a cancelled dialog changes nothing";
  auto* selector = Loaded<design::CAVIInstrument>(3);
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->m_arrayItemMode);
  EXPECT_EQ(selector->m_effectiveAlgorithm, 57) << "the items of the selector's input";
  // The stride is the number of items algorithm 57 delivers, compared with the same function the
  // program uses and not with a fixed number.
  EXPECT_EQ(selector->m_itemStride, GetArrayItemCount(57));
}

TEST_F(DesignerAnimations, AnOnOffConnectionLeavesOnlyTheThresholdMode) {
  struct Case {
    int kind;
    int mode;
  };
  // Pairs of the kind to choose and the mode expected afterwards. A counter delivers a value, so
  // mode 1 survives; a Boolean channel is only on or off, so the mode falls to 0. The Boolean
  // output is refused, so its mode is not checked.
  const Case cases[] = {{CAnimationLink::kCounter, 1}, {CAnimationLink::kBooleanOutput, 0},
                        {CAnimationLink::kBooleanChannel, 0}};
  AddAnimation(5, 8, [](CRecAVIAnimation&) {});
  Open();
  // The counter link needs a source, and this is the only one. Nothing on the canvas has a
  // threshold output, which is why the Boolean output kind finds none.
  counters.push_back(std::make_unique<CCounterStub>(run->Canvas(), 1, u"Breaths"));
  auto* animation = Loaded<design::CAVIInstrument>(5);
  ASSERT_NE(animation, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // An accepted link changes the mode and the input, so both are set back before each case.
    animation->m_mode = 1;
    animation->m_fromCounter = CValueAnimation::kCounterInput;
    win32::ScriptedResponder responder;
    responder.OnDialog(CAnimationLink::IDD, [&](HWND d) -> win32::ModalAnswer {
      const int radios[] = {CAnimationLink::kKind0, CAnimationLink::kKind1, CAnimationLink::kKind2,
                            CAnimationLink::kKind3};
      testsupport::Click(d, radios[c.kind]);
      // A Boolean output needs a source: there is none, so it is refused.
      testsupport::ClickButton(d, IDOK);
      // The refused OK leaves the dialog open. Cancel closes it, and EditConnection must then
      // return false.
      if (c.kind == CAnimationLink::kBooleanOutput) ::SendMessage(d, WM_COMMAND, IDCANCEL, 0);
      return std::nullopt;
    });
    responder.OnMessageBox(PanelsmithText(525).GetString(), IDOK);
    const bool changed = animation->EditConnection(true);
    EXPECT_EQ(changed, c.kind != CAnimationLink::kBooleanOutput);
    if (changed) EXPECT_EQ(animation->m_mode, c.mode);
  }
}

// A new animation is kept only with accepted settings; its row and its
// file as a component wait for the canvas's save, so that a screen closed
// unsaved keeps neither.
TEST_F(DesignerAnimations, ANewCounterAnimationIsKeptOnlyWithItsSettingsAndItsRowsWaitForTheSave) {
  WriteVideo("", "made.avi");
  Open();
  CEditor& canvas = *run->Canvas();
  // The link dialog of a new animation needs a counter to choose; this one becomes entry 1 of its
  // list.
  counters.push_back(std::make_unique<CCounterStub>(&canvas, 1, u"Breaths"));
  struct Case {
    const char* what;
    int type;
    const char16_t* table;
    const char16_t* file;
    bool accept;
  } cases[] = {{"a video, cancelled", 8, u"AVIAnimation", u"made.avi", false},
               {"a video", 8, u"AVIAnimation", u"made.avi", true},
               {"a palette", 7, u"PaletteAnimation", u"made.pal", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The next id is one above this, so the new instrument gets 5 in each case. The queries for
    // ControlID 5 and the name "5: Breaths" depend on it.
    canvas.m_maxControlId = 4;
    win32::ScriptedResponder responder;
    responder.OnDialog(CAnimationLink::IDD, [](HWND d) -> win32::ModalAnswer {
      testsupport::Click(d, CAnimationLink::kKind1);
      SendDlgItemMessage(d, CAnimationLink::kSources, CB_SETCURSEL, 1, 0);
      testsupport::ClickButton(d, IDOK);
      return std::nullopt;
    });
    // The settings dialog is answered without being filled in. Accepting or cancelling it decides
    // whether the instrument is kept.
    responder.OnDialog(CAnimationSettings::IDD, [&](HWND) -> win32::ModalAnswer { return c.accept ? IDOK : IDCANCEL; });
    responder.OnMessageBox(PanelsmithText(540).GetString(), IDYES);
    // The settings tell of a content folder without files.
    responder.OnMessageBox(u"", IDOK);
    CInstrument* made = canvas.CreateInstrument(c.type);
    ASSERT_NE(made, nullptr);
    auto* animation = dynamic_cast<CValueAnimation*>(made);
    ASSERT_NE(animation, nullptr);
    // Set before the instrument is placed, because the settings dialog is only answered and
    // chooses no file. For the video this name is what the preview opens during placing.
    animation->m_fileName = c.file;
    EXPECT_EQ(canvas.PlaceNewInstrument(made, CPoint(40, 40)), c.accept);
    EXPECT_EQ(CountRows(c.table, 5), 0) << "nothing written before the save";
    EXPECT_TRUE(Components().empty());
    // A refused instrument is not kept by the canvas, so its pointer is not used after this line.
    if (!c.accept) continue;
    EXPECT_EQ(animation->m_name, u"5: Breaths");
    EXPECT_EQ(animation->m_fromCounter, CValueAnimation::kCounterInput);
    EXPECT_EQ(animation->m_channel, 1);
    EXPECT_TRUE(animation->HasInputsConnected()) << "a counter is an input";
    EXPECT_FALSE(animation->IsIndependentOf(1));
    // No row exists yet, and the flag says so. It turns true only with the save below.
    EXPECT_FALSE(animation->m_bHasRecord);
    if (auto* video = dynamic_cast<design::CAVIInstrument*>(animation))
      EXPECT_EQ(video->m_numberOfFrames, kFrames) << "the preview opened the file";
    // Changed after placing, so finding this colour in the row proves that the save took the
    // instrument's current values.
    animation->m_backgroundColor = RGB(10, 20, 30);
    ASSERT_TRUE(canvas.SaveScreen(true, u"Moving.scr"));
    EXPECT_TRUE(animation->m_bHasRecord);
    {
      // A second connection reads what the save left in the screen's database, independent of the
      // canvas. The enclosing block closes it again before the deletion and the next save.
      CADODatabase saved;
      ASSERT_TRUE(saved.Open(SuitePath(screen)));
      // The parameter is generic because the two tables have different record classes; both offer
      // ControlID and BackgroundColor. The record is passed by value and lives only for the call.
      const auto backgroundOf = [&saved](auto row) {
        EXPECT_TRUE(row.OpenTable(CADORecordset::openTable, true));
        EXPECT_TRUE(row.Find(u"ControlID = 5")) << "the save wrote the row";
        return COLORREF(row.BackgroundColor);
      };
      const COLORREF background = c.type == 8 ? backgroundOf(CRecAVIAnimation(&saved))
                                              : backgroundOf(CRecPaletteAnimation(&saved));
      EXPECT_EQ(background, RGB(10, 20, 30)) << "the save writes every column";
      CRecComponents components(&saved);
      ASSERT_TRUE(components.OpenTable(CADORecordset::openTable, true));
      // The first component must be the file of the present case. After the palette is saved this
      // also shows that the video's entry from the case before is gone.
      ASSERT_FALSE(components.IsEOF());
      EXPECT_EQ(components.FileName, CString(c.file));
    }
    // Deleting removes the row at once, without waiting for a save, as the count right after it
    // shows. The save that follows brings the components up to date, and the next case expects
    // them empty.
    EXPECT_TRUE(animation->DeleteAtDesignTime());
    EXPECT_EQ(CountRows(c.table, 5), 0);
    ASSERT_TRUE(canvas.SaveScreen(true, u"Moving.scr")) << "the next case starts from an empty screen";
  }
}

}  // namespace

// The designer's round trip: instruments placed from the tool bar and the
// context menu, connected through the canvas's channel dialog, moved,
// sized, duplicated, deleted and saved; then the saved screen opened by
// the main program's screen and by the designer again, with the same
// instruments where the designer left them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "DesignerRun.h"
#include "DialogDriving.h"
#include "MidiFileWriter.h"
#include "ScopedEnvironment.h"
#include "SessionScreen.h"
#include "acquisition/tests/FakeComputation.h"
#include "datafiles/ChannelSetQueries.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/CADORecordset.h"
#include "db/ChannelSetRecords.h"
#include "designer/CAnimationLink.h"
#include "designer/CChannelSelect.h"
#include "designer/CSelectComputationType.h"
#include "designer/CSelectParent.h"
#include "designer/design_time/C3DInstrument.h"
#include "designer/design_time/CConnectionInstrument.h"
#include "designer/design_time/CFFTInstrument.h"
#include "designer/design_time/CMultiBandInstrument.h"
#include "designer/design_time/CSEAInstrument.h"
#include "designer/design_time/CSTFTInstrument.h"
#include "designer/design_time/CSplitterInstrument.h"
#include "designer/design_time/CZScoreInstrument.h"
#include "designer/settings/CConnectionSettings.h"
#include "designer/settings/CConnectionTarget.h"
#include "designer/settings/CPercentageSettings.h"
#include "designer/settings/CSplitterSettings.h"
#include "designer/settings/CSwitchSettings.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/CBBPacerSettings.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CEPSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CSettingsInstrument.h"
#include "instruments/CSwitchInstrument.h"
#include "instruments/CTextInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/tests/ProgramControls.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

using namespace designertest;

namespace {

// Sent to the canvas, not to an instrument. Like the other context menu commands it places at
// once, so the connection test sends it without a PlacePendingInstrument after it.
constexpr UINT kSplitterMenuCommand = 32882;

// Both commands go to the window of the instrument they act on, not to the canvas.
constexpr UINT kDeleteCommand = 6007;
constexpr UINT kDuplicateCommand = 6020;

// What must come back of an instrument, by control id.
struct Placed {
  int type;
  // In client coordinates of the screen's client window, so that layouts taken from different
  // windows can be compared.
  CRect rect;
  std::u16string name;
  // Compares type, rectangle and name together, so an instrument that is one pixel off or has lost
  // its name makes the whole layouts differ.
  bool operator==(const Placed&) const = default;
};
using Layout = std::map<int, Placed>;

// GoogleTest finds this by argument lookup, because it stands in the namespace of Placed. A failed
// comparison of two layouts then prints readable places instead of raw bytes.
void PrintTo(const Placed& p, std::ostream* os) {
  *os << "type " << p.type << " at (" << p.rect.left << "," << p.rect.top << "," << p.rect.right << ","
      << p.rect.bottom << ") " << win32::ToUtf8(p.name);
}

// Keyed by control id, which makes the comparison independent of the order in which a screen holds
// its instruments. Two instruments with one id would fall into a single entry, so a test that
// checks the size of the map also checks that the ids are distinct.
Layout LayoutOf(CScreen& screen) {
  Layout layout;
  for (CInstrument* instrument : screen.Instruments()) {
    CRect rect;
    instrument->GetWindowRect(&rect);
    // GetWindowRect answers in coordinates of the whole display. Without this step the place of
    // the window itself would be part of every rectangle.
    screen.ClientWindow()->ScreenToClient(&rect);
    layout[instrument->m_controlId] = {instrument->GetInstrumentType(), rect, instrument->m_name.GetString()};
  }
  return layout;
}

// The session window's answer of a virtual channel's settings, which the
// evoked-potential instrument, the event average and the spectrogram load
// by: the set's stored ones.
class SettingsSession : public CTestHost {
 public:
  // The block comes untyped and must point to a TVirtChannelSettings, since it is cast without a
  // check. The flag is ignored and the float is left as the caller set it; the result is that of
  // the row query on the session's own channel set.
  bool GetVirtChannelSettings(int channel, void* block, int& algorithm, bool, float&) override {
    return GetVirtChannelSettingsRow(GetChannelSetName(), channel, *static_cast<TVirtChannelSettings*>(block),
                                     algorithm);
  }
};

class DesignerRoundTrip : public ::testing::Test {
 protected:
  // The texts are loaded before anything else is made. The physical channel goes into the set here
  // because AnswerChannels selects the first row of the channel dialog, which therefore needs a
  // row to select.
  void SetUp() override {
    LoadDesignerTexts();
    screen = root.AddScreen("Trip.scr", {0, 0, 1000, 700});
    AddRow<CRecPhysChan>(SuitePath(root.ChannelSet()), [](CRecPhysChan& r) {
      r.PChannelNumber = 1;
      r.Description = u"EMG";
    });
  }
  // A splitter placed by a test leaves the program-wide flag up, which
  // would grey the sound item of the instruments of later tests.
  void TearDown() override { TheReviewState().splitterPresent = false; }
  // The channel dialog answered with its first row, EMG.
  static void AnswerChannels(win32::ScriptedResponder& responder) {
    // The handler works the real dialog: it selects a row, clicks OK and returns no result of its
    // own, so the dialog's own OK handling runs. A plain IDOK as the answer would not select a
    // channel.
    responder.OnDialog(CChannelSelect::IDD, [](HWND dialog) -> win32::ModalAnswer {
      LVITEM state{};
      // The mask names the bits that LVM_SETITEMSTATE may change; with the mask left at zero the
      // selection would not be set. The item is chosen by the message's first parameter, 0 for the
      // first row.
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(dialog, CChannelSelect::kListId, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      testsupport::Click(dialog, IDOK);
      return std::nullopt;
    });
  }

  DataRoot root;
  fs::path screen;
};

// One layout, taken from the canvas just before the save, is the measure for three later openings:
// a live session, a replay and a second designer run. The kinds are placed by two routes, then one
// instrument is duplicated and one deleted, so that the saved ids have a gap as well as an
// addition.
TEST_F(DesignerRoundTrip, WhatTheDesignerSavedOpensInTheMainProgramAndTheDesignerAlike) {
  // The animations hold the program folder's player control, the
  // evoked-potential instrument its stimulus control, which sounds through
  // SDL's dummy output: a machine without the synchronisation sensor.
  ASSERT_GE(RegisterProgramControls(), 1);
  // SDL reads this variable when its audio starts, so it has to be set before an instrument that
  // sounds is made.
  ScopedEnvironment environment;
  environment.Set("SDL_AUDIODRIVER", "dummy");
  // The evoked-potential channel, whose generator gives its stimuli four
  // seconds each.
  const CString set = SuitePath(root.ChannelSet());
  AddRow<CRecVirtChan>(set, [](CRecVirtChan& r) {
    r.VChannelNumber = 120;
    r.OutputType = 7;
    r.Description = u"Flash response";
  });
  // Belongs to the channel above through the same VChannelNumber. SettingsSession looks the
  // settings up by that number when the saved instrument is loaded.
  AddRow<CRecAlgSettings>(set, [](CRecAlgSettings& r) {
    r.VChannelNumber = 120;
    r.Type = BYTE(kEPSingle);
    r.TimePeriod = 4;
  });
  // The order of the rows matters. A row's position decides its route, even for the tool bar and
  // odd for the context menu, and also its control id: the bar in the first row becomes 1 and the
  // label in the sixth becomes 6, which are the ids looked up below. A row put in between shifts
  // both.
  struct Kind {
    int type;
    UINT toolCommand, menuCommand;
  } kinds[] = {
      {5, 32842, 32865}, {15, 32843, 32866}, {17, 32861, 32867}, {24, 32910, 32911},
      {0, 32784, 32872}, {1, 32783, 32871},  {2, 32786, 32874},
      // The media kinds: the animations through their link and settings.
      {8, 32976, 32877}, {7, 32978, 32878},  {14, 32841, 32879}, {28, 32945, 32946}, {41, 33081, 33079},
      // The pacers without a channel, the child after its parent.
      {32, 33063, 32958}, {39, 33064, 33062}, {36, 32983, 32984},
      // The evoked-potential instrument on its channel, with its settings.
      {31, 32952, 32953},
  };
  // Declared outside the block because it must outlive the first designer run, which ends with the
  // block before the main program opens the file.
  Layout saved;
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    win32::ScriptedResponder responder;
    AnswerChannels(responder);
    const std::u16string deletionQuestion = PanelsmithText(540).GetString();
    responder.OnMessageBox(deletionQuestion, IDYES);
    const std::u16string pacerQuestion = PanelsmithText(726).GetString();
    responder.OnMessageBox(pacerQuestion, IDNO);
    // The first 20 characters serve as the key, both for the scripted answer and for the check
    // after the save, which compares with starts_with. A shorter text would be taken whole, since
    // substr cuts at the end.
    const std::u16string stimQuestion = std::u16string(PanelsmithText(1424).GetString()).substr(0, 20);
    responder.OnMessageBox(stimQuestion, IDYES);
    responder.OnDialog(CEPSettings::IDD, IDOK);
    responder.OnDialog(CBBPacerSettings::IDD, IDOK);
    // Index 1 is the second entry of the parent list. CB_SETCURSEL sends no notification, so the
    // dialog has to read the choice when OK is clicked.
    responder.OnDialog(CSelectParent::IDD, [](HWND dialog) -> win32::ModalAnswer {
      ::SendDlgItemMessage(dialog, CSelectParent::kParents, CB_SETCURSEL, 1, 0);
      testsupport::ClickButton(dialog, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CPercentageSettings::IDD, IDOK);
    responder.OnDialog(CAnimationLink::IDD, IDOK);
    responder.OnDialog(CAnimationSettings::IDD, IDOK);
    responder.OnMessageBox(u"", IDOK);  // anything else fails the test below
    int slot = 0;
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(kind.type);
      // Compared with the count after the command, this catches a kind that was refused or placed
      // twice at the slot where it happened, before back() could hand out an older instrument.
      const size_t before = canvas->Instruments().size();
      // Every other kind comes from the context menu, which places at once.
      const bool fromMenu = slot % 2 == 1;
      canvas->SendMessage(WM_COMMAND, fromMenu ? kind.menuCommand : kind.toolCommand, 0);
      // The tool bar command only leaves an instrument pending; this call stands for the click on
      // the canvas that puts it down. The point matters little, as the instrument is moved right
      // afterwards.
      if (!fromMenu) canvas->PlacePendingInstrument(CPoint(8, 8 + 90 * slot));
      ASSERT_EQ(canvas->Instruments().size(), before + 1);
      CInstrument* placed = canvas->Instruments().back();
      EXPECT_EQ(placed->GetInstrumentType(), kind.type);
      // Moved and sized where the main program must find it.
      placed->MoveWindow(20 + 40 * slot, 12 + 88 * slot, 160 + 4 * slot, 80, TRUE);
      // The slot sets the route, the drop point and the final rectangle. Slot 3, for example,
      // comes from the menu and ends at left 140, top 276, width 172, height 80, so
      // (140,276,312,356). No two slots share a rectangle, so a mix-up of ids shows in the layout.
      ++slot;
    }
    // A type of -1 leaves the type open and the search goes by control id; elsewhere the id is -1
    // and the search goes by type.
    CInstrument* bar = canvas->FindInstrument(-1, 1, true);
    ASSERT_NE(bar, nullptr);
    bar->SendMessage(WM_COMMAND, kDuplicateCommand, 0);
    ASSERT_EQ(canvas->Instruments().size(), std::size(kinds) + 1);
    CInstrument* copy = canvas->Instruments().back();
    EXPECT_EQ(copy->GetInstrumentType(), 5);
    // Moved away from where duplicating put it, to a rectangle that no slot of the loop has, so
    // the copy and its original cannot be taken for each other.
    copy->MoveWindow(600, 20, 120, 200, TRUE);
    CInstrument* label = canvas->FindInstrument(-1, 6, true);
    ASSERT_NE(label, nullptr);
    // Makes sure that id 6 is the label before it is deleted. If the order of the kinds changed,
    // the test would stop here instead of deleting another instrument.
    ASSERT_EQ(label->GetInstrumentType(), 1);
    label->SendMessage(WM_COMMAND, kDeleteCommand, 0);
    // Looked up by id again, because the pointer must not be used once the instrument has been
    // deleted.
    EXPECT_EQ(canvas->FindInstrument(-1, 6, true), nullptr) << "the label went";
    // Taken from the living canvas and before the save, so that it holds what the designer showed
    // and not what the file gives back.
    saved = LayoutOf(*canvas);
    // Sixteen kinds, one copy more and one label less make sixteen entries again, provided that
    // the copy got an id of its own.
    EXPECT_EQ(saved.size(), std::size(kinds));
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
    // The catch-all answer keeps an unexpected message box from stopping the run, but it would
    // also hide it. This walk through the recorded requests reports each box that is none of the
    // three expected questions.
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox && request.text != deletionQuestion &&
          request.text != pacerQuestion && !request.text.starts_with(stimQuestion))
        ADD_FAILURE() << win32::ToUtf8(request.text);
  }
  // A live session leaves the evoked-potential instrument out, and says
  // so, without the synchronisation sensor; a replay needs no sensor and
  // shows it where the designer left it.
  Layout live = saved;
  std::erase_if(live, [](const auto& entry) { return entry.second.type == CEPInstrument::kType; });
  // Exactly one entry may go, from sixteen to fifteen. Otherwise the comparison with the live
  // session would not test the instrument that is left out.
  ASSERT_EQ(live.size(), saved.size() - 1);
  {
    win32::ScriptedResponder told;
    told.OnMessageBox(u"", IDOK);
    OpenInMainProgram<SettingsSession>(screen, [&](CScreen& session) { EXPECT_EQ(LayoutOf(session), live); });
    // One message box, no more: the live session tells of the instrument it leaves out and loads
    // the others without a word. The responder ends with this block, so its answer does not cover
    // the replay.
    ASSERT_EQ(told.Requests().size(), 1u);
    EXPECT_EQ(told.Requests()[0].text, testsupport::Text(1170));
  }
  // The mode is program-wide state and has to be set before the screen is opened. It is put back
  // after the replay even when an assertion inside the lambda fails, since such an assertion
  // leaves only the lambda.
  TheReviewState().sessionMode = kSessionReplay;
  OpenInMainProgram<SettingsSession>(screen, [&](CScreen& session) {
    EXPECT_EQ(LayoutOf(session), saved);
    auto* stim = dynamic_cast<CEPInstrument*>(session.FindInstrument(CEPInstrument::kType, -1, false));
    ASSERT_NE(stim, nullptr);
    EXPECT_EQ(stim->m_channel, 120);
  });
  TheReviewState().sessionMode = kSessionLive;
  HeldRun again(u"Trip.scr Home Set.chs 16");
  ASSERT_NE(again.Canvas(), nullptr);
  // Checked while the start-up timer is still held. RunToEnd starts it again and lets the run go
  // on to its end, so the canvas is looked at first.
  EXPECT_EQ(LayoutOf(*again.Canvas()), saved);
  EXPECT_FALSE(again.Canvas()->IsModified()) << "nothing changed on the way back";
  again.RunToEnd();
}

// What the settings of a new instrument hold is in its rows after the
// save, and a loaded instrument's changes replace what its rows held.
TEST_F(DesignerRoundTrip, TheSettingsOfNewAndOfLoadedInstrumentsAreSavedWhole) {
  // Casts to the class of the main program, which fits the instruments of the designer's canvas
  // too, so both sides use the same helper. It gives null when there is no such instrument, which
  // the callers assert against.
  const auto barOf = [](CScreen& screen) {
    return dynamic_cast<::CBargraphInstrument*>(screen.FindInstrument(5, -1, false));
  };
  const auto labelOf = [](CScreen& screen) {
    return dynamic_cast<::CTextInstrument*>(screen.FindInstrument(1, -1, false));
  };
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    win32::ScriptedResponder responder;
    AnswerChannels(responder);
    canvas->SendMessage(WM_COMMAND, 32842, 0);
    canvas->PlacePendingInstrument(CPoint(8, 8));
    canvas->SendMessage(WM_COMMAND, 32871, 0);
    ::CBargraphInstrument* bar = barOf(*canvas);
    ::CTextInstrument* label = labelOf(*canvas);
    ASSERT_TRUE(bar && label);
    // Set straight on the members, without a settings dialog, so that only the save itself can
    // carry them to the file.
    bar->m_thresholdOn = true;
    bar->m_thresholdType = CInstrument::kFixed;
    // A value that binary floating point holds exactly, so the comparison after loading can be
    // exact.
    bar->m_threshold1 = 42.5;
    bar->m_scaleMaximum = 250;
    bar->m_colorAbove = RGB(10, 20, 30);
    label->SetText(u"Breathe", false);
    label->Align = 1;
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
  }
  OpenInMainProgram(screen, [&](CScreen& session) {
    ::CBargraphInstrument* bar = barOf(session);
    ::CTextInstrument* label = labelOf(session);
    ASSERT_TRUE(bar && label);
    EXPECT_TRUE(bar->m_thresholdOn);
    EXPECT_EQ(bar->m_threshold1, 42.5);
    EXPECT_EQ(bar->m_scaleMaximum, 250);
    EXPECT_EQ(bar->m_colorAbove, RGB(10, 20, 30));
    // The test did not write this text to the bar. It comes from the channel's row and shows that
    // the channel chosen in the dialog was saved and found again.
    EXPECT_EQ(bar->m_channelDescription, CString(u"EMG"));
    EXPECT_EQ(label->Text(), CString(u"Breathe"));
    EXPECT_EQ(label->Align, 1);
  });
  {
    HeldRun again(u"Trip.scr Home Set.chs 16");
    ASSERT_NE(again.Canvas(), nullptr);
    ::CBargraphInstrument* bar = barOf(*again.Canvas());
    ASSERT_NE(bar, nullptr);
    bar->m_threshold1 = 17;
    // A plain write to a member tells the bar nothing, so it is marked by hand before the save.
    bar->MarkModified();
    ASSERT_TRUE(again.Canvas()->SaveScreen(false, u"Trip.scr"));
  }
  OpenInMainProgram(screen, [&](CScreen& session) {
    ASSERT_EQ(session.Instruments().size(), 2u) << "no row was added twice";
    ::CBargraphInstrument* bar = barOf(session);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->m_threshold1, 17);
    // Not touched in the second designer run, so it must survive a load and another save beside
    // the new threshold.
    EXPECT_EQ(bar->m_colorAbove, RGB(10, 20, 30));
  });
}

// The library's block sizes for the spectrogram channel of 256 samples per
// second: 64 bins of a frame, half a bin a hertz.
class RoundTripSpectrogram : public acqtest::FakeComputation {
 public:
  // Fills the same four values whatever channel is asked for, so out must have room for four. The
  // other calls are answered by the base class.
  int GetSpectrogramBlockSizes(uint32_t, TVirtChannelSettings*, uint32_t, int32_t* out, int32_t) override {
    const int32_t sizes[4] = {128, 256, 17, 128};
    std::copy(sizes, sizes + 4, out);
    return 0;
  }
};

// These instruments are made with new and handed to PlaceNewInstrument, without the tool bar. The
// test does not delete them, and goes on writing to them after they are placed.
TEST_F(DesignerRoundTrip, TheSpectralAndTimeFrequencyInstrumentsComeBackWithTheirSettings) {
  const CString set = SuitePath(root.ChannelSet());
  // The fields go to two tables. The bands travel in AveragingFactor, and the spans before and
  // after in the two coefficients, so the average's channel holds 1 and 2.
  struct Channel {
    int number, algorithm, outputType, option, bands;
    float before, after, period;
    const char16_t* name;
  } channels[] = {
      {121, 1, 2, 0, 0, 1, 1, 0, u"Spectrum"},      {131, 82, 5, 0, 12, 1, 1, 0, u"Bands"},
      {103, 19, 4, 0, 0, 1.0f, 2.0f, 0, u"Average"}, {141, 57, 5, 0, 0, 1, 1, 0, u"Z scores"},
      {161, 67, 6, 0, 0, 1, 1, 1.0f, u"Spectrogram"},
  };
  for (const Channel& c : channels) {
    AddRow<CRecVirtChan>(set, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(c.number);
      r.AlgorithmID = BYTE(c.algorithm);
      r.OutputType = BYTE(c.outputType);
      r.Input1 = 1;
      r.InputSamplingRate = 256;
      r.Description = c.name;
    });
    AddRow<CRecAlgSettings>(set, [&](CRecAlgSettings& r) {
      r.VChannelNumber = short(c.number);
      r.Option = BYTE(c.option);
      r.AveragingFactor = short(c.bands);
      r.Coefficient1 = c.before;
      r.Coefficient2 = c.after;
      r.TimePeriod = c.period;
    });
  }
  RoundTripSpectrogram library;
  // The pointer is global but the library is a local object of this test, so the last line takes
  // it back for the sake of later tests.
  acq::SetComputationLibrary(&library);
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    win32::ScriptedResponder responder;
    AnswerChannels(responder);
    responder.OnMessageBox(u"", IDOK);
    // Lays the instruments out in rows of four: slot 5 lands at x 8 + 200 * 1 = 208 and y 8 + 220
    // * 1 = 228. A failed assertion leaves only this lambda.
    auto place = [&](CInstrument* instrument, int slot) {
      ASSERT_TRUE(canvas->PlaceNewInstrument(instrument, CPoint(8 + 200 * (slot % 4), 8 + 220 * (slot / 4))));
    };
    auto* spectrum = new design::CFFTInstrument(canvas);
    place(spectrum, 0);
    // Settings are written after placing, because placing itself gives the instrument its channel
    // and the values that go with it.
    spectrum->m_bandColor[0] = RGB(200, 0, 0);
    spectrum->m_xMaxVisible = 40;
    auto* bands = new design::CMultiBandInstrument(canvas);
    place(bands, 1);
    bands->m_subsets = 2;
    // The entries are the last band of each subset, so they rise, and the second one meets the
    // channel's 12 bands.
    bands->m_subsetTop = {5, 12};
    bands->m_subsetColor[1] = RGB(0, 0, 200);
    auto* average = new design::CSEAInstrument(canvas);
    place(average, 2);
    average->YMax = 42;
    auto* table = new design::CZScoreInstrument(canvas);
    place(table, 3);
    table->Option = 1;
    table->NumberOfBands = 3;
    table->BandTop[1] = 2.5;
    auto* spectrogram = new design::CSTFTInstrument(canvas);
    place(spectrogram, 4);
    spectrogram->AmplitudeMax = 77;
    auto* surface = new design::C3DInstrument(canvas);
    place(surface, 5);
    surface->m_zMax = 321;
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
  }
  // Used on the main program's screen and on the designer's canvas, so both must give back the
  // same values. The casts to the global classes hold for the designer's instruments as well.
  auto check = [](CScreen& screen) {
    auto* spectrum = dynamic_cast<::CFFTInstrument*>(screen.FindInstrument(9, -1, false));
    auto* bands = dynamic_cast<::CMultiBandInstrument*>(screen.FindInstrument(37, -1, false));
    auto* average = dynamic_cast<::CSEAInstrument*>(screen.FindInstrument(20, -1, false));
    auto* table = dynamic_cast<::CZScoreInstrument*>(screen.FindInstrument(40, -1, false));
    auto* spectrogram = dynamic_cast<::CSTFTInstrument*>(screen.FindInstrument(29, -1, false));
    auto* surface = dynamic_cast<::C3DInstrument*>(screen.FindInstrument(10, -1, false));
    ASSERT_TRUE(spectrum && bands && average && table && spectrogram && surface);
    // AnswerChannels selects the first row each time, yet the spectrum gets 121, the average 103
    // and the spectrogram 161. The rows offered thus depend on the instrument that asks.
    EXPECT_EQ(spectrum->m_channel[0], 121);
    EXPECT_TRUE(spectrum->m_twoChannels);
    EXPECT_EQ(spectrum->m_bandColor[0], RGB(200, 0, 0));
    // The full range was not set by the test, while the visible range of 40 was. With two
    // different numbers, a mix-up of the two fields on the way through the file would show.
    EXPECT_EQ(spectrum->m_xMax, 64.0);
    EXPECT_EQ(spectrum->m_xMaxVisible, 40.0);
    EXPECT_EQ(bands->m_bands, 12);
    EXPECT_EQ(bands->m_subsets, 2);
    EXPECT_EQ(bands->m_subsetTop[0], 5);
    EXPECT_EQ(bands->m_subsetTop[1], 12);
    EXPECT_EQ(bands->m_subsetColor[1], RGB(0, 0, 200));
    EXPECT_EQ(average->Channels[0], 103);
    EXPECT_EQ(average->YMax, 42.0);
    // Not set on the instrument: it fits the channel's span of 1 before the event, with the sign
    // turned.
    EXPECT_EQ(average->XMin, -1.0);
    EXPECT_EQ(table->Channel, 141);
    EXPECT_EQ(table->Option, 1);
    EXPECT_EQ(table->NumberOfBands, 3);
    EXPECT_EQ(table->BandTop[1], 2.5);
    EXPECT_EQ(spectrogram->ChannelNumber, 161);
    EXPECT_EQ(spectrogram->AmplitudeMax, 77.0);
    EXPECT_EQ(surface->m_channel, 121);
    EXPECT_EQ(surface->m_zMax, 321.0);
    EXPECT_EQ(surface->m_maximumFrequency, 64.0);
  };
  {
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    OpenInMainProgram<SettingsSession>(screen, check);
  }
  HeldRun again(u"Trip.scr Home Set.chs 16");
  ASSERT_NE(again.Canvas(), nullptr);
  check(*again.Canvas());
  again.RunToEnd();
  acq::SetComputationLibrary(nullptr);
}

// A bar with a threshold as control 1, the source the later instruments
// take.
void AddThresholdBar(const CString& path) {
  AddRow<CRecControlInfo>(path, [](CRecControlInfo& r) {
    r.ControlID = 1;
    r.Type = 5;
    r.Left = 10;
    r.Top = 10;
    r.Width = 50;
    r.Height = 100;
  });
  // Joined to the row above by the control id. The first row gives the bar its place, this one its
  // channel and the threshold that makes it a source for others.
  AddRow<CRecBargraph>(path, [](CRecBargraph& r) {
    r.ControlID = 1;
    r.ChannelNumber = 1;
    r.YMax = 100;
    r.Threshold = true;
  });
}

// The connection instrument and the MIDI splitter, each set up through its
// settings on the canvas, come back from the saved screen with their
// targets and voices, in the main program and in the designer.
TEST_F(DesignerRoundTrip, TheConnectionAndTheSplitterComeBackWithTheirTargetsAndVoices) {
  ASSERT_GE(RegisterProgramControls(), 1);
  ScopedEnvironment environment;
  environment.Set("SDL_AUDIODRIVER", "dummy");
  const CString path = SuitePath(screen);
  AddThresholdBar(path);
  // The target file lies here for the connection's dialogs to find. Its port falls between 20000
  // and 39999; process 54321, for example, gets 20000 + 14321 = 34321.
  fs::create_directories(root.Root() / "Externals");
  // A port of its own: the main program's instrument listens on it.
  WriteBytes(root.Root() / "Externals" / "Target.xml",
             "<Target><TCPPort>" + std::to_string(20000 + ::getpid() % 20000) +
                 "</TCPPort><Action><ID>0</ID><Description>Speed</Description></Action></Target>");
  fs::create_directories(root.Root() / "Midi");
  // Two channels with a note each, so the splitter has two voices to offer and the test can take
  // the second, which an index left at zero would not match.
  midi_file::WriteMidi((root.Root() / "Midi" / "duo.mid").string(),
                       {{0, {0xC0, 10}}, {0, {0xC1, 40}}, {0, {0x90, 60, 90}}, {0, {0x91, 64, 90}},
                        {480, {0x80, 60, 0}}, {480, {0x81, 64, 0}}},
                       960);
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    // The bar was written straight into the file with id 1. With 1 as the highest id in use, the
    // instruments placed next are numbered on from there.
    canvas->m_maxControlId = 1;
    // The name is given on the canvas before the splitter's dialog is opened, since the splitter
    // keeps the name of its source and the saved screen is checked for it.
    canvas->FindInstrument(-1, 1, true)->m_name = u"Alpha bar";
    win32::ScriptedResponder responder;
    // This dialog opens from within the settings dialog scripted next, when its target button is
    // clicked, so both answers have to stand before the instrument is placed.
    responder.OnDialog(CConnectionTarget::IDD, [](HWND d) -> win32::ModalAnswer {
      testsupport::Click(d, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CConnectionSettings::IDD, [](HWND d) -> win32::ModalAnswer {
      // The target comes first, as the list of actions depends on it. Then an action is selected,
      // and only then the mode and source that apply to it.
      testsupport::ClickButton(d, CConnectionSettings::kSelectTarget);
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(d, CConnectionSettings::kActions, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      // Setting a combo box by message does not notify the dialog, so CBN_SELCHANGE is sent by
      // hand after each choice. Without it the selected action would not learn of its mode and
      // source.
      for (auto [combo, index] : {std::pair{CConnectionSettings::kModes, 1}, std::pair{CConnectionSettings::kInstruments, 1}}) {
        ::SendDlgItemMessage(d, combo, CB_SETCURSEL, index, 0);
        ::SendMessage(d, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(::GetDlgItem(d, combo)));
      }
      testsupport::ClickButton(d, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CSplitterSettings::IDD, [](HWND d) -> win32::ModalAnswer {
      ::SendDlgItemMessage(d, CSplitterSettings::kFiles, LB_SETCURSEL, 0, 0);
      testsupport::ClickButton(d, CSplitterSettings::kSelectFile);
      LVITEM state{};
      state.stateMask = state.state = LVIS_SELECTED;
      ::SendDlgItemMessage(d, CSplitterSettings::kInputList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
      ::SendDlgItemMessage(d, CSplitterSettings::kInstruments, CB_SETCURSEL, 1, 0);
      ::SendMessage(d, WM_COMMAND, MAKEWPARAM(CSplitterSettings::kInstruments, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(::GetDlgItem(d, CSplitterSettings::kInstruments)));
      ::SendDlgItemMessage(d, CSplitterSettings::kFreeVoices, LB_SETSEL, TRUE, 1);
      // Adds the voice selected in the free list to the input selected above, so the file, the
      // input and its source must be chosen before this click.
      testsupport::ClickButton(d, CSplitterSettings::kAddVoices);
      testsupport::ClickButton(d, IDOK);
      return std::nullopt;
    });
    responder.OnMessageBox(u"", IDOK);  // anything fails the test below
    canvas->SendMessage(WM_COMMAND, design::CConnectionInstrument::kToolButton, 0);
    canvas->PlacePendingInstrument(CPoint(300, 10));
    canvas->SendMessage(WM_COMMAND, kSplitterMenuCommand, 0);
    // The bar from the file, the connection and the splitter.
    ASSERT_EQ(canvas->Instruments().size(), 3u);
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ADD_FAILURE() << win32::ToUtf8(request.text);
  }
  win32::ScriptedResponder quiet;
  quiet.OnMessageBox(u"", IDOK);
  OpenInMainProgram(screen, [&](CScreen& session) {
    auto* connection = dynamic_cast<::CConnectionInstrument*>(session.FindInstrument(30, -1, false));
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->m_targetApplication, u"Target.xml");
    EXPECT_EQ(connection->m_entries[0].controlId, 1);
    EXPECT_EQ(connection->m_entries[0].kind, CConnectionInstrument::kFullValues);
    auto* splitter = dynamic_cast<::CSplitterInstrument*>(session.FindInstrument(13, -1, false));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->m_midiFileName, u"duo.mid");
    EXPECT_EQ(splitter->m_inputIds[0], 1);
    EXPECT_EQ(splitter->m_inputNames[0], u"Alpha bar");
    // The voices are checked after this call, while the ids and names above are already there from
    // loading.
    splitter->LoadSplitterInputs();
    EXPECT_EQ(splitter->m_voiceCounts[0], 1);
    // The first voice of the first input has index 1, the second entry of the free list, which was
    // the one selected in the dialog.
    EXPECT_EQ(splitter->m_voiceTable[0][0], 1);
  });
  HeldRun again(u"Trip.scr Home Set.chs 16");
  ASSERT_NE(again.Canvas(), nullptr);
  auto* connection = dynamic_cast<design::CConnectionInstrument*>(again.Canvas()->FindInstrument(30, -1, false));
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->m_entries[0].controlId, 1);
  // Both buttons must be off on a freshly loaded screen that already holds these instruments, not
  // just after placing them by hand.
  EXPECT_FALSE(again.Canvas()->InstrumentToolBar().GetToolBarCtrl().IsButtonEnabled(
      design::CConnectionInstrument::kToolButton));
  EXPECT_FALSE(again.Canvas()->InstrumentToolBar().GetToolBarCtrl().IsButtonEnabled(
      design::CSplitterInstrument::kToolButton));
  again.RunToEnd();
}

// The switch, the settings instrument and the Lissajous plot, each placed
// through its dialogs, come back from the saved screen in the main program
// with their sources.
TEST_F(DesignerRoundTrip, TheSwitchSettingsAndLissajousInstrumentsComeBackWithTheirSources) {
  TChannelSetFileInfo set;
  set.NumberOfEncoders = 4;
  ASSERT_TRUE(WriteChannelSetTrailer(set, SuitePath(root.ChannelSet()), true));
  // The constant that the settings instrument is to act on. The check in the main program expects
  // this channel number, 105.
  AddRow<CRecVirtChan>(SuitePath(root.ChannelSet()), [](CRecVirtChan& r) {
    r.VChannelNumber = 105;
    r.AlgorithmID = 5;
    r.Input1 = 1;
    r.Constant2 = 3;
    r.Description = u"Relax";
  });
  const CString path = SuitePath(screen);
  AddThresholdBar(path);
  {
    HeldRun run(u"Trip.scr Home Set.chs 16");
    CEditor* canvas = run.Canvas();
    ASSERT_NE(canvas, nullptr);
    canvas->m_maxControlId = 1;
    canvas->FindInstrument(-1, 1, true)->m_name = u"Alpha bar";
    win32::ScriptedResponder responder;
    responder.OnDialog(CSwitchSettings::IDD, [](HWND d) -> win32::ModalAnswer {
      ::SendDlgItemMessage(d, CSwitchSettings::kSources, CB_SETCURSEL, 1, 0);
      testsupport::ClickButton(d, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CSelectComputationType::IDD, [](HWND d) -> win32::ModalAnswer {
      testsupport::Click(d, CSelectComputationType::kLocalConstant);
      testsupport::ClickButton(d, IDOK);
      return std::nullopt;
    });
    responder.OnDialog(CAnimationLink::IDD, IDOK);
    // One script serves whichever of the instruments opens the channel dialog. The plot gets the
    // same answer for both of its axes, which is why channel 1 is expected twice at the end.
    AnswerChannels(responder);
    responder.OnMessageBox(u"", IDOK);  // anything fails the test below
    for (auto [tool, at] : {std::pair{32838u, 200}, std::pair{32906u, 300}, std::pair{32938u, 420}}) {
      canvas->SendMessage(WM_COMMAND, tool, 0);
      canvas->PlacePendingInstrument(CPoint(at, 10));
    }
    // The bar from the file and the three placed here. A dialog that was cancelled would leave
    // fewer.
    ASSERT_EQ(canvas->Instruments().size(), 4u);
    ASSERT_TRUE(canvas->SaveScreen(false, u"Trip.scr"));
    for (const win32::ModalRequest& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) ADD_FAILURE() << win32::ToUtf8(request.text);
  }
  win32::ScriptedResponder quiet;
  quiet.OnMessageBox(u"", IDOK);
  OpenInMainProgram(screen, [&](CScreen& session) {
    auto* toggle = dynamic_cast<::CSwitchInstrument*>(session.FindInstrument(12, -1, false));
    ASSERT_NE(toggle, nullptr);
    // Entry 1 of the source list is the bar, so the switch must come back tied to control 1 and
    // not to a channel.
    EXPECT_EQ(toggle->m_switchNumber, 1);
    EXPECT_EQ(toggle->m_instrumentId, 1);
    EXPECT_FALSE(toggle->m_fromChannel);
    auto* settings = dynamic_cast<::CSettingsInstrument*>(session.FindInstrument(22, -1, false));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->SettingsType, CSettingsInstrument::kConstant);
    EXPECT_EQ(settings->ChannelNumber, 105);
    auto* plot = dynamic_cast<::CLissajousInstrument*>(session.FindInstrument(27, -1, false));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->m_connection, CLissajousInstrument::kTwoChannels);
    EXPECT_EQ(plot->m_channel[0], 1);
    EXPECT_EQ(plot->m_channel[1], 1);
  });
}

}  // namespace

// Review editing on a real X display: a session the encoder simulators
// recorded through the device bridge is reviewed in the session window, on
// a screen that holds a multi-line graph, a two-channel spectrum and a
// trend histogram. The user's right click (real X input) opens each
// instrument's context menu; its virtual-channel submenu lists the
// instrument's computed inputs, and the entry picked opens the settings
// editor on that channel. The line graph's bulk deletes ask their question
// in a box on the screen and act only when it is answered Yes. Before a
// session starts, the DVD instrument's submenu does the same for its
// inputs. Screenshots are kept in the renders folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RecordedSession.h"
#include "SessionWindowSupport.h"
#include "SimulatorRecording.h"
#include "TempDir.h"
#include "XvfbServer.h"
#include "acquisition/CDBChannelSet.h"
#include "acquisition/CVirtChannel.h"
#include "acquisition/ChannelSetInstance.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionValues.h"
#include "datafiles/SettingsColumns.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CVCSettings.h"
#include "display/DisplayHost.h"
#include "display/MessageBoxWindow.h"
#include "display/PopupMenuWindow.h"
#include "display/ScreenCapture.h"
#include "gdi/MenuLook.h"
#include "gdi/MessageBoxLook.h"
#include "instruments/BooleanInputs.h"
#include "instruments/CDVDInstrument.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CHistogramInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Path.h"
#include "win32/Window.h"

namespace displayreviewediting {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr double kSeconds = 2.0;
// The computed channels: the spectra of the Pro's two inputs, a copy of
// input 1 and a comparison of the two inputs.
constexpr int kAlpha = 101, kBeta = 102, kCopy = 103, kAbove = 104;
constexpr int kGraphId = 1, kSpectrumId = 2, kHistogramId = 3;

// ---- The user's side: what it sees and does on the screen ----

// The shown windows of this process whose class is `className`.
std::vector<HWND> ShownWindows(const char16_t* className) {
  struct Search {
    const char16_t* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM context) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(context);
        char16_t name[64] = {};
        GetClassName(hwnd, name, 64);
        if (std::u16string_view(name) == s.className && IsWindowVisible(hwnd) && display::XWindowOf(hwnd))
          s.found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls until `found` answers a window, at most twenty seconds; the host
// has then sent what it shows to the X server.
HWND Await(const std::function<HWND()>& found) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (HWND hwnd = found()) {
      display::FlushDisplay();
      return hwnd;
    }
    std::this_thread::sleep_for(10ms);
  }
  return nullptr;
}

// A shown window of the class that is none of `known`.
HWND AwaitNewWindow(const char16_t* className, const std::vector<HWND>& known) {
  return Await([&]() -> HWND {
    for (HWND hwnd : ShownWindows(className))
      if (std::find(known.begin(), known.end(), hwnd) == known.end()) return hwnd;
    return nullptr;
  });
}

// Polls the screen until the point shows a colour `wanted` accepts, at most
// twenty seconds.
bool ScreenShows(POINT at, const std::function<bool(COLORREF)>& wanted) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < deadline) {
    display::FlushDisplay();
    if (wanted(display::ScreenCapture::Take().At(at.x, at.y))) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

bool MoveTo(POINT at) { return testx::Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y)); }
bool ClickAt(POINT at, int button = 1) {
  return testx::Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click " +
                    std::to_string(button));
}

POINT CentreOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Shot(const std::string& name) {
  fs::create_directories(AURELON_RENDER_DIR);
  display::ScreenCapture::Take().SavePng(fs::path(AURELON_RENDER_DIR) / (name + ".png"));
}

// The positions, from the top menu down, of the item that gives `command`;
// empty when the menu has none.
std::vector<int> PathTo(HMENU menu, UINT command) {
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    if (HMENU submenu = GetSubMenu(menu, position)) {
      std::vector<int> below = PathTo(submenu, command);
      if (!below.empty()) {
        below.insert(below.begin(), position);
        return below;
      }
    } else if (GetMenuItemID(menu, position) == command) {
      return {position};
    }
  }
  return {};
}

// The middle of an item's row in a shown menu window, on the screen.
POINT ItemPoint(HWND window, HMENU menu, int position) {
  RECT r{};
  GetWindowRect(window, &r);
  const int top = gdi::PopupMenuItemTop(menu, position);
  const int bottom = position + 1 < GetMenuItemCount(menu) ? gdi::PopupMenuItemTop(menu, position + 1)
                                                             : r.bottom - r.top - 3;
  return POINT{r.left + 30, r.top + (top + bottom) / 2};
}

// The user right-clicks at `at` and picks the item along `path` of the
// menu that opens (laid out as `menu`): the pointer rests on each submenu's
// item until the submenu shows, and on the last item until the screen
// shows it highlighted, which is kept as the screenshot `shot`. Answers
// whether every step saw what it waited for.
bool PickFromContextMenu(POINT at, HMENU menu, const std::vector<int>& path, const std::string& shot) {
  if (!ClickAt(at, 3)) return false;
  // What the screen showed when a step did not see what it waited for.
  struct FailureShot {
    const std::string& name;
    bool done = false;
    ~FailureShot() {
      if (!done) Shot(name + "_failed");
    }
  } failure{shot};
  std::vector<HWND> levels;
  HWND level = AwaitNewWindow(display::kPopupMenuClass, levels);
  for (size_t step = 0; step < path.size(); ++step) {
    if (!level) return false;
    levels.push_back(level);
    const POINT item = ItemPoint(level, menu, path[step]);
    if (!MoveTo(item)) return false;
    if (step + 1 < path.size()) {
      level = AwaitNewWindow(display::kPopupMenuClass, levels);
      menu = GetSubMenu(menu, path[step]);
      continue;
    }
    RECT r{};
    GetWindowRect(level, &r);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    if (!ScreenShows(POINT{r.left + 6, item.y}, [&](COLORREF c) { return c == highlight; })) return false;
    Shot(shot);
    failure.done = true;
    return ClickAt(item);
  }
  return false;
}

// The settings editor once it shows: the dialog with the channel list and
// the Apply button.
HWND AwaitSettingsEditor() {
  return Await([]() -> HWND {
    for (HWND hwnd : ShownWindows(u"#32770"))
      if (GetDlgItem(hwnd, CVCSettings::kList) && GetDlgItem(hwnd, CVCSettings::kApply)) return hwnd;
    return nullptr;
  });
}

// The first column of the list's selected row ("V 1" for channel 101);
// empty when no row is selected.
std::u16string SelectedRow(HWND list) {
  const int row = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
  if (row < 0) return u"";
  CListCtrl control;
  control.m_hWnd = list;
  const CString text = control.GetItemText(row, 0);
  control.Detach();
  return text.GetString();
}

// When the user gives up, what is still open is closed from the keyboard,
// so that the test's loops end.
void CloseWhatIsLeft() {
  for (int i = 0; i < 3; ++i) testx::Xdo("key Escape");
}

// ---- The session ----

struct Computed {
  int number;
  int algorithm;
  int outputType;
  int input1;
  int input2;
  int group;
  const char16_t* description;
};

constexpr Computed kComputed[] = {
    {kAlpha, 28, 2, 1, 0, 0, u"Alfa"},
    {kBeta, 28, 2, 2, 0, 0, u"Beta"},
    {kCopy, 1, 0, 1, 0, 0, u"Copia"},
    {kAbove, 5, 1, 1, 2, 3, u"Encima"},
};

class DisplayReviewEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    TheReviewState() = ReviewState{};
    ClearSessionEventList();
    ClearSessionSegmentList();
    g_strDataRoot = win32::WindowsPath(root.path().string()).c_str();
    fs::create_directories(root.path() / "Channels");
    fs::create_directories(root.path() / "Screens" / "Session");
    Program().m_strCurrentChannelSetFile = u"Session.chs";
    setPath = Copy("ChannelSets.emp", "Channels/Session.chs");
    screenPath = Copy("Screens.emp", "Screens/Session/Main.scr");
    workingPath = Copy("Settings.emp", "SettingsTemp.dat");
    ASSERT_NO_FATAL_FAILURE(WriteChannelSet());
    ASSERT_NO_FATAL_FAILURE(WriteScreen());
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
    ASSERT_TRUE(WriteSessionFileTrailer(workingPath, false, true));
    recording = root.path() / "Session.dat";
    ASSERT_NO_FATAL_FAILURE(acqtest::RecordSimulatorSessions({{recording.u16string(), kSeconds}}, {}, 4.0));
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    frame = nullptr;
    display::StopDisplayHost();
    BindSessionChannelSet(nullptr);
    set.CloseDataFile(false, false);
    ClearSessionEventList();
    ClearSessionSegmentList();
    TheReviewState() = ReviewState{};
    acq::Acquisition().m_values.reviewDuration = 0.0f;
    g_strDataRoot.Empty();
  }

  CString Copy(const char* name, const char* target) {
    const fs::path path = root.path() / target;
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / name, path);
    return win32::WindowsPath(path.string()).c_str();
  }

  // The simulators' inputs and the computed channels, in the channel set
  // and in the session's working copy of the settings.
  void WriteChannelSet() {
    for (int number : {1, 2, 11, 16})
      fixture::AddRow<CRecPhysChan>(setPath, [number](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.EncoderNumber = BYTE(number < 10 ? 1 : 2);
        r.Description = u"input";
      });
    for (const Computed& c : kComputed) {
      fixture::AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = BYTE(c.algorithm);
        r.OutputType = BYTE(c.outputType);
        r.Input1 = short(c.input1);
        r.Input2 = short(c.input2);
        r.InputSamplingRate = r.SamplingRate = 2048;
        r.Description = c.description;
      });
      fixture::AddRow<CRecAlgSettings>(setPath, [&](CRecAlgSettings& r) {
        CopyNumericSettingsColumns(NewVirtChannelSettings(), r);
        r.VChannelNumber = short(c.number);
        r.SettingGroup = BYTE(c.group);
      });
      fixture::AddRow<CRecVCSettings>(workingPath, [&](CRecVCSettings& r) {
        CopyNumericSettingsColumns(NewVirtChannelSettings(), r);
        r.VChannelNumber = short(c.number);
        r.AlgorithmID = BYTE(c.algorithm);
        r.SettingGroup = BYTE(c.group);
      });
    }
  }

  void AddControl(int id, int type, RECT place) {
    fixture::AddRow<CRecControlInfo>(screenPath, [&](CRecControlInfo& r) {
      r.ControlID = short(id);
      r.Type = BYTE(type);
      r.Left = place.left;
      r.Top = place.top;
      r.Width = place.right - place.left;
      r.Height = place.bottom - place.top;
    });
  }

  // Input 1 and its copy on one graph, the two spectra side by side, and
  // the copy's histogram stepped by the comparison.
  void WriteScreen() {
    fixture::AddRow<CRecScreenInfo>(screenPath, [](CRecScreenInfo& r) {
      r.Description = u"Revisión";
      r.BackgroundColor = static_cast<int>(RGB(236, 236, 236));
      r.Right = 820;
      r.Bottom = 540;
    }, true);
    AddControl(kGraphId, CLinegraphInstrument::kMultiLine, RECT{10, 10, 490, 260});
    fixture::AddRow<CRecMultiLine>(screenPath, [](CRecMultiLine& r) {
      r.ControlID = kGraphId;
      r.Channel1Number = 1;
      r.Channel2Number = kCopy;
      r.Channel1Description = u"input";
      r.Channel2Description = u"Copia";
      r.Y1NumberOfChannels = 2;
      r.Y1Min = -2000;
      r.Y1Max = 2000;
      r.Channel1Color = static_cast<int>(RGB(200, 0, 0));
      r.Channel2Color = static_cast<int>(RGB(0, 0, 200));
      r.BackgroundColor = RGB(255, 255, 255);
    });
    AddControl(kSpectrumId, CFFTInstrument::kType, RECT{500, 10, 800, 260});
    fixture::AddRow<CRecSpectrum>(screenPath, [](CRecSpectrum& r) {
      r.ControlID = kSpectrumId;
      r.BackgroundColor = RGB(255, 255, 255);
      r.TwoChannels = TRUE;
      r.Channel1Number = kAlpha;
      r.Channel2Number = kBeta;
      r.Channel1Description = u"Alfa";
      r.Channel2Description = u"Beta";
      r.NumberOfBands = 2;
      r.BandColor1 = static_cast<int>(RGB(0, 160, 0));
      r.BandColor2 = static_cast<int>(RGB(160, 0, 160));
      r.BandTop1 = 8;
      r.BandTop2 = 40;
      r.XMin = 1;
      r.XMax = 40;
      r.XMaxVisible = 40;
      r.YMax = 10;
      r.AutoScaling = TRUE;
    });
    AddControl(kHistogramId, CHistogramInstrument::kType, RECT{10, 280, 490, 520});
    fixture::AddRow<CRecHistogram>(screenPath, [](CRecHistogram& r) {
      r.ControlID = kHistogramId;
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = static_cast<int>(RGB(0, 0, 200));
      r.SignalChannelNumber = kCopy;
      r.SignalChannelDescription = u"Copia";
      r.ControlChannelNumber = kAbove;
      r.ControlChannelDescription = u"Encima";
      r.YMax = 2000;
      r.XMax = 10;
    });
  }

  // A second screen: the DVD instrument, its picture size following the
  // comparison.
  void WriteDvdScreen() {
    const CString path = Copy("Screens.emp", "Screens/Session/Dvd.scr");
    fixture::AddRow<CRecScreenInfo>(path, [](CRecScreenInfo& r) {
      r.Description = u"DVD";
      r.Right = 820;
      r.Bottom = 540;
    }, true);
    fixture::AddRow<CRecControlInfo>(path, [](CRecControlInfo& r) {
      r.ControlID = 1;
      r.Type = BYTE(CDVDInstrument::kType);
      r.Left = 40;
      r.Top = 40;
      r.Width = 320;
      r.Height = 240;
    });
    fixture::AddRow<CRecDVDInstrument>(path, [](CRecDVDInstrument& r) {
      r.ControlID = 1;
      r.SizeActionSource = BooleanInput::kChannelSource;
      r.ChannelSizeNumber = kAbove;
      r.SizeStepValue = 1;
    });
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, path, true));
  }

  // The review of the recording, as the session window opens one, shown
  // on a private X server.
  void OpenReview() { OpenSession(kSessionReview, u"Main.scr", 3); }

  // The session window of that mode showing the screen with its number of
  // instruments; a review reads the recording first.
  void OpenSession(int mode, const char16_t* screen, size_t instruments) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    for (const Computed& c : kComputed) {
      auto channel = std::make_unique<CVirtChannel>(uint32_t(c.number), uint32_t(c.algorithm), c.input1, c.input2,
                                                    std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings()),
                                                    c.description, int16_t(2048), 0);
      ASSERT_TRUE(set.AddVirtChannel(channel));
    }
    ASSERT_NO_FATAL_FAILURE(sessiontest::OpenStoredRecording(set, recording.u16string()));
    BindSessionChannelSet(&set);
    g_bHasEditableSettings = true;
    const bool review = mode == kSessionReview;
    TheReviewState().sessionMode = mode;
    TheReviewState().sessionLength = kSeconds;
    frame = NewSessionWindow(mode, true);
    ASSERT_TRUE(frame->Create(nullptr, u"Session"));
    frame->MoveWindow(0, 0, 820, 600);
    frame->m_nScreenCount = 1;
    frame->m_nCurrentScreen = 1;
    frame->m_strScreenFiles[0] = screen;
    if (review) ASSERT_TRUE(frame->BuildReviewToolBar());
    ASSERT_TRUE(frame->ShowCurrentScreen(false));
    ASSERT_EQ(frame->Instruments().size(), instruments);
    if (review) {
      ASSERT_TRUE(frame->ReadRecordingForReview(kSeconds));
      frame->SetReviewTime(kSeconds / 2, false);
      frame->SetInstrumentsTimeRange(0, kSeconds);
    }
    // On the screen from here: until now a box the review did not expect
    // would have failed the test instead of waiting for a user.
    ASSERT_EQ(display::StartDisplayHost(), "");
    frame->ShowWindow(SW_SHOW);
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    ASSERT_TRUE(PumpUntil([&] { return display::XWindowOf(frame->m_hWnd) != 0; }));
  }

  CInstrument& Instrument(int id) const { return *frame->FindInstrument(-1, id, true); }

  // The context menu the instrument builds for a click at its centre, as
  // the right click there will show it.
  HMENU MenuOf(CInstrument& instrument, CMenu& loaded) const {
    if (auto* graph = dynamic_cast<CLinegraphInstrument*>(&instrument)) {
      CPoint client = CentreOf(graph->Chart() ? graph->m_chart.m_hWnd : graph->m_hWnd);
      ::ScreenToClient(graph->m_chart.m_hWnd, &client);
      return graph->BuildContextMenu(loaded, client);
    }
    if (auto* spectrum = dynamic_cast<CFFTInstrument*>(&instrument)) return spectrum->BuildContextMenu(loaded);
    if (auto* dvd = dynamic_cast<CDVDInstrument*>(&instrument)) return dvd->BuildContextMenu(loaded);
    return static_cast<CHistogramInstrument&>(instrument).BuildContextMenu(loaded);
  }

  // The user right-clicks the instrument and picks the entry of its
  // virtual-channel submenu that gives `command`; the settings editor shows
  // with `row` (the channel's label) chosen and closes with its button.
  void ExpectEntryOpensTheEditorOn(CInstrument& instrument, UINT command, const std::u16string& row,
                                   const std::string& what) {
    CMenu loaded;
    const HMENU menu = MenuOf(instrument, loaded);
    ASSERT_NE(menu, nullptr);
    const std::vector<int> path = PathTo(menu, command);
    ASSERT_EQ(path.size(), 2u) << "the entry lies in the submenu";
    ASSERT_EQ(GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED, 0u);
    const POINT at = CentreOf(instrument.m_hWnd);
    std::u16string chosen;
    bool picked = false, highlighted = false, closed = false;
    PlayUser([&] {
      picked = PickFromContextMenu(at, menu, path, std::string("submenu_") + what);
      const HWND editor = picked ? AwaitSettingsEditor() : nullptr;
      if (!editor) return CloseWhatIsLeft();
      const HWND list = GetDlgItem(editor, CVCSettings::kList);
      chosen = SelectedRow(list);
      // The chosen row is drawn selected on the screen.
      const int shown = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
      RECT item{LVIR_BOUNDS, 0, 0, 0};
      if (shown >= 0 && SendMessage(list, LVM_GETITEMRECT, WPARAM(shown), reinterpret_cast<LPARAM>(&item))) {
        // In the description's column, past the row's focus frame and
        // its number.
        POINT probe{item.left + 120, (item.top + item.bottom) / 2};
        ClientToScreen(list, &probe);
        const COLORREF selected = GetSysColor(COLOR_HIGHLIGHT);
        highlighted = ScreenShows(probe, [&](COLORREF colour) { return colour == selected; });
      }
      Shot(std::string("settings_editor_") + what);
      // "Cerrar", with nothing changed.
      ClickAt(CentreOf(GetDlgItem(editor, IDOK)));
      closed = Await([&]() -> HWND { return IsWindowVisible(editor) ? nullptr : frame->m_hWnd; }) != nullptr;
      if (!closed) CloseWhatIsLeft();
    });
    EXPECT_TRUE(picked) << "the menu, its submenu and the entry showed";
    EXPECT_EQ(chosen, row);
    EXPECT_TRUE(highlighted) << "the chosen row shows selected";
    EXPECT_TRUE(closed) << "the editor closed with its button";
  }

  // Dispatches this thread's messages until `done`, at most a minute.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // Runs `user` on a thread of its own while this thread runs the window's
  // loops (the menu's and the dialogs' included) until the user is done.
  void PlayUser(const std::function<void()>& user) {
    std::atomic<bool> done{false};
    std::thread player([&] {
      user();
      done = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load(); })) << "the user did not finish";
    player.join();
  }

  TempDir root;
  CString setPath, screenPath, workingPath;
  fs::path recording;
  CDBChannelSet set;
  CMainFrame* frame = nullptr;
  testx::XvfbServer server;
};

// Each instrument's virtual-channel submenu lists its computed inputs and
// the entry picked opens the settings editor with that channel chosen.
TEST_F(DisplayReviewEditing, EachInstrumentsSubmenuOpensTheSettingsOfTheChosenChannel) {
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  const struct {
    const char* what;
    int instrument;
    UINT command;
    std::u16string row;  // the editor's chosen channel
  } cases[] = {
      {"multi_line_graph", kGraphId, CLinegraphInstrument::kFirstItemSettings + 1, u"V 3"},
      {"spectrum_second_channel", kSpectrumId, CFFTInstrument::kEditSecond, u"V 2"},
      {"histogram_signal", kHistogramId, CHistogramInstrument::kFirstEntry, u"V 3"},
      {"histogram_control", kHistogramId, CHistogramInstrument::kLastEntry, u"V 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectEntryOpensTheEditorOn(Instrument(c.instrument), c.command, c.row, c.what);
  }
}

// The graph's bulk deletes, each picked from its menu on the screen and
// answered No, then Yes, in the box that shows its question: No leaves the
// session's marks and rejections as they were, Yes removes what it names.
TEST_F(DisplayReviewEditing, TheBulkDeletesAskOnTheScreenAndActOnlyOnYes) {
  using G = CLinegraphInstrument;
  ASSERT_NO_FATAL_FAILURE(OpenReview());
  auto& graph = static_cast<G&>(Instrument(kGraphId));
  const struct {
    const char* what;
    UINT command;
    int question;
    int userEventsOnYes;
    int areasOnYes;
    int rejectionsOnYes;
  } cases[] = {
      {"all_rejections", G::kDeleteAllRejections, 1028, 1, 1, 0},
      {"channel_rejections", G::kDeleteChannelRejections, 1450, 1, 1, 1},
      {"user_events", G::kDeleteUserEvents, 6138, 0, 1, 2},
      {"area_marks", G::kDeleteAreaMarks, 6184, 1, 0, 2},
  };
  for (const auto& c : cases)
    for (const int answer : {IDNO, IDYES}) {
      const bool yes = answer == IDYES;
      SCOPED_TRACE(std::string(c.what) + (yes ? ", yes" : ", no"));
      ClearSessionEventList();
      ClearSessionSegmentList();
      AddSessionEvent(0.25, 1, _T("U"));
      AddSessionEvent(0.5, 9, _T("A"));
      AddSessionEvent(1.5, 10, _T("A"));
      AddSessionSegment(0.25, 0.5, 1);
      AddSessionSegment(1.0, 1.25, -1);
      CMenu loaded;
      const HMENU menu = MenuOf(graph, loaded);
      ASSERT_NE(menu, nullptr);
      const std::vector<int> path = PathTo(menu, c.command);
      ASSERT_FALSE(path.empty());
      ASSERT_EQ(GetMenuState(menu, c.command, MF_BYCOMMAND) & MF_GRAYED, 0u);
      const CString question = LoadLangString(c.question);
      bool asked = false, shown = false, answered = false;
      PlayUser([&] {
        if (!PickFromContextMenu(CentreOf(graph.m_hWnd), menu, path, std::string("review_delete_") + c.what))
          return CloseWhatIsLeft();
        const HWND box = AwaitNewWindow(display::kMessageBoxClass, {});
        if (!box) return CloseWhatIsLeft();
        // The box is the one laid out for the question: its size, and the
        // question's dark letters where its text goes.
        char16_t caption[128] = {};
        GetWindowText(box, caption, 128);
        const gdi::MessageBoxLayout layout =
            gdi::LayOutMessageBox(question, caption, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
        RECT place{};
        GetWindowRect(box, &place);
        asked = place.right - place.left == layout.size.cx && place.bottom - place.top == layout.size.cy;
        const display::ScreenCapture screen = display::ScreenCapture::Take();
        int letters = 0;
        for (int y = layout.text.top; y < layout.text.bottom; ++y)
          for (int x = layout.text.left; x < layout.text.right; ++x)
            letters += GetRValue(screen.At(place.left + x, place.top + y)) < 80;
        shown = letters > 30;
        Shot(std::string("review_delete_question_") + c.what);
        ClickAt(CentreOf(GetDlgItem(box, answer)));
        answered = Await([&]() -> HWND { return IsWindowVisible(box) ? nullptr : frame->m_hWnd; }) != nullptr;
        if (!answered) CloseWhatIsLeft();
      });
      EXPECT_TRUE(asked) << "the box of the question";
      EXPECT_TRUE(shown) << "its text on the screen";
      EXPECT_TRUE(answered) << "the box went with the button's click";
      EXPECT_EQ(CountUserEventMarkers(), yes ? c.userEventsOnYes : 1);
      EXPECT_EQ(CountAreaEntryMarkers(), yes ? c.areasOnYes : 1);
      EXPECT_EQ(GetSessionSegmentList().GetCount(), yes ? c.rejectionsOnYes : 2);
    }
}

// Before a session starts, the DVD instrument's submenu has an entry for
// each input that follows a computed channel; the entry of one in a
// setting group opens that channel's settings.
TEST_F(DisplayReviewEditing, BeforeTheStartTheDvdInstrumentsEntryOpensItsInputsChannel) {
  ASSERT_NO_FATAL_FAILURE(WriteDvdScreen());
  ASSERT_NO_FATAL_FAILURE(OpenSession(kSessionLive, u"Dvd.scr", 1));
  ExpectEntryOpensTheEditorOn(Instrument(1), CDVDInstrument::kFirstVirtualSettings + int(CDVDInstrument::kSize), u"V 4",
                              "dvd_picture_size");
}

}  // namespace displayreviewediting

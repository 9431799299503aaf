// A session's text report as a user makes it: the real Focusline on a
// private X server reviews a script session of two activities, recorded
// through the encoder simulators, whose screen holds the five instrument
// kinds a report draws; the user picks the output kind in the Options menu,
// asks for the report in the Session menu and chooses every section in the
// report options dialog, by real X input, once for each kind. The HTML page
// goes to the desktop opener and is shot through WebKitGTK; the PDF's pages
// and the Word document, converted by LibreOffice, are drawn by pdftoppm and
// each picture box is probed for its traces.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <fstream>
#include <filesystem>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "DocxChecks.h"
#include "FocuslineWalk.h"
#include "ReportPictures.h"
#include "ReportScreen.h"
#include "ReviewRoad.h"
#include "ScopedEnvironment.h"
#include "SimulatorRecording.h"
#include "XvfbServer.h"
#include "clients/CMainDatabaseDlg.h"
#include "datafiles/DataFileTrailers.h"
#include "db/ClientRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "reports/CPrintSession.h"
#include "review/CReviewSet.h"
#include "scripts/ScriptTables.h"
#include "TempDir.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A namespace of its own: the folder's tests are built as one unit.
namespace reportroad {

using namespace focuslinex;
using testx::Xdo;

constexpr double kActivitySeconds = 2.0;
constexpr const char* kScript = "Report.prt";
constexpr const char16_t* kSet = u"Report.chs";
constexpr const char16_t* kScreenName = u"Report.scr";

void SaveStep(const std::string& name) { SaveScreen("report-road-" + name + ".png"); }

CString WindowsText(const fs::path& path) { return CString(std::u16string_view(win32::WindowsPath(path.string()))); }

CString CopyTemplate(const char* name, const fs::path& target) {
  fs::create_directories(target.parent_path());
  fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / name, target, fs::copy_options::overwrite_existing);
  return WindowsText(target);
}

// ---- The data root: the simulators' channel set, its screen, the script
// and the recorded session of client 1 ----

// The computed channels' settings rows (the channel set's defaults, or a
// session's settings).
template <class Row>
void AddTunedSettings(const CString& path) {
  for (const reportscreen::Computed& c : reportscreen::Channels())
    fixture::AddRow<Row>(path, [&c](Row& r) {
      TVirtChannelSettings tuned = NewVirtChannelSettings();
      c.tune(tuned);
      r.VChannelNumber = short(c.number);
      r.Coefficient1 = tuned.Coefficient1;
      r.Coefficient2 = tuned.Coefficient2;
      r.Type = tuned.Type;
    });
}

void WriteChannelSet(const fs::path& root) {
  const CString set = CopyTemplate("ChannelSets.emp", root / "Channels" / "Report.chs");
  fixture::AddRow<CRecChannelSetInfo>(set, [](CRecChannelSetInfo& r) {
    r.Description = u"Simulators";
    r.NumberOfEncoders = 2;
  }, true);
  for (const auto& [number, encoder, sensor] : {std::tuple{1, 1, 3}, {2, 1, 3}, {11, 2, 3}, {16, 2, 7}})
    fixture::AddRow<CRecPhysChan>(set, [number = number, encoder = encoder, sensor = sensor](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.EncoderNumber = BYTE(encoder);
      r.SensorType = short(sensor);
      r.SamplingRate = 2048;
      r.Description = u"input";
    });
  reportscreen::WriteChannels(set);
  AddTunedSettings<CRecAlgSettings>(set);
  TChannelSetFileInfo info;
  info.Description = u"Simulators";
  info.NumberOfEncoders = 2;
  ASSERT_TRUE(WriteChannelSetTrailer(info, set, true));
}

void WriteScreen(const fs::path& root) {
  const CString screen = CopyTemplate("Screens.emp", root / "Screens" / "Report" / "Report.scr");
  fixture::AddRow<CRecScreenInfo>(screen, [](CRecScreenInfo& r) {
    r.Description = u"Report";
    r.ChannelSet = kSet;
    r.Right = reportscreen::kWidth;
    r.Bottom = reportscreen::kHeight;
    r.DefaultTimeFrame = 5;
    r.MaxControlID = 5;
  }, true);
  reportscreen::WriteInstruments(screen);
  TScreenFileInfo info;
  info.Description = u"Report";
  ASSERT_TRUE(WriteScreenTrailer(info, screen, true));
}

// Two activities of one step each on the screen.
void WriteScript(const fs::path& root) {
  const CString script = CopyTemplate("Protocols.emp", root / "Scripts" / kScript);
  fixture::AddRow<CRecProtocol>(script, [](CRecProtocol& r) {
    r.Description = u"Report road";
    r.ChannelSet = kSet;
    r.NumberOfActivities = 2;
    r.Duration = float(2 * kActivitySeconds);
  }, true);
  for (short activity : {1, 2}) {
    fixture::AddRow<CRecActivity>(script, [activity](CRecActivity& r) {
      r.ActivityNumber = activity;
      r.Description = activity == 1 ? u"Rest" : u"Task";
      r.Duration = float(kActivitySeconds);
      r.NumberOfCycles = 1;
      r.NumberOfSteps = 1;
    });
    fixture::AddRow<CRecStep>(script, [activity](CRecStep& r) {
      r.ActivityNumber = activity;
      r.StepNumber = 1;
      r.Duration = float(kActivitySeconds);
      r.ScreenType = kInstrumentStep;
      r.InstrumentScreen = kScreenName;
    });
  }
  TScriptFileInfo info;
  info.Description = u"Report road";
  info.ChannelSet = kSet;
  info.NumberOfActivities = 2;
  info.Duration = float(2 * kActivitySeconds);
  ASSERT_TRUE(WriteScriptTrailer(info, script, true));
}

fs::path SessionFolder(const fs::path& root) { return root / "Clients" / "1" / "Sess0001"; }

// The session's own copies: the script as it ran, and its settings, which
// review it on its screen.
void WriteSessionCopies(const fs::path& root) {
  const fs::path folder = SessionFolder(root);
  const CString protocol = CopyTemplate("Protocol.emp", folder / "Protocol.dat");
  fixture::AddRow<CRecProtocolInfo>(protocol, [](CRecProtocolInfo& r) {
    r.ClientID = 1;
    r.SessionID = 1;
    r.ProtocolFileName = CString(kScript);
    r.Duration = float(2 * kActivitySeconds);
  });
  for (short activity : {1, 2}) {
    fixture::AddRow<CRecActivityCycles>(protocol, [activity](CRecActivityCycles& r) {
      r.ActivityNumber = activity;
      r.ActivityDescription = activity == 1 ? u"Rest" : u"Task";
      r.NumberOfCycles = 1;
      r.ActivityDuration = float(kActivitySeconds);
    });
    fixture::AddRow<CRecStepDurations>(protocol, [activity](CRecStepDurations& r) {
      r.ActivityNumber = activity;
      r.StepNumber = 1;
      r.StepDuration = float(kActivitySeconds);
      r.StepType = kInstrumentStep;
      r.ScreenName = kScreenName;
    });
  }
  ASSERT_TRUE(WriteSessionFileTrailer(protocol, false, true));
  const CString settings = CopyTemplate("Settings.emp", folder / "Settings.dat");
  fixture::AddRow<CRecSessionSettings>(settings, [](CRecSessionSettings& r) {
    r.ScriptFileName = CString(kScript);
    r.RRChannelSetFileName = kSet;
    r.RRScreenNumber = 1;
    r.RRScreen1FileName = kScreenName;
  });
  // The computed channels' settings as the session recorded them.
  AddTunedSettings<CRecVCSettings>(settings);
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
}

// Client 1 with the one session, chosen last; no report section chosen yet.
void WriteClients(const fs::path& root) {
  const CString clients = CopyTemplate("Main.emp", root / "csdb.qzr");
  fixture::AddRow<CRecClients>(clients, [](CRecClients& r) {
    r.ClientID = 1;
    r.FirstName = u"Lucia";
    r.LastName = u"Vidal";
    r.LastSessionID = 1;
  }, false);
  fixture::AddRow<CRecSessions>(clients, [](CRecSessions& r) {
    r.ClientID = 1;
    r.SessionID = 1;
    r.FileName = CString(kScript);
    r.OpenSession = FALSE;
    r.FullSaving = TRUE;
    r.DateTime = COleDateTime::GetCurrentTime();
    r.Duration = float(2 * kActivitySeconds);
  });
  fixture::AddRow<CRecSettings>(clients, [](CRecSettings& r) {
    r.LastClientID = 1;
    r.RRChannelSetFileName = kSet;
    r.RRScreenNumber = 1;
    r.RRScreen1FileName = kScreenName;
    // The file-names hint of the program's start is asked for: the walk
    // answers it, rather than guessing whether it will come.
    r.NotShowFileNamesPopup = TRUE;
    r.ShowFileNames = FALSE;
  });
}

TEST(ReportRoad, AScriptSessionIsReportedInEachOutputKindThroughTheMenuAndTheOptionsDialog) {
  using namespace reportpictures;
  const auto began = std::chrono::steady_clock::now();
  // Two activities' length of the simulators' channels, recorded as a live
  // session records them.
  TempDir recorded;
  const fs::path recording = recorded.path() / "session.dat";
  ASSERT_NO_FATAL_FAILURE(
      acqtest::RecordSimulatorSessions({{win32::WindowsPath(recording.string()), 2 * kActivitySeconds + 0.1}}));

  testx::XvfbServer server({focuslinex::kScreen});
  EmptyDataRoot dataRoot;
  const fs::path root = dataRoot.Path();
  ASSERT_NO_FATAL_FAILURE(WriteChannelSet(root));
  ASSERT_NO_FATAL_FAILURE(WriteScreen(root));
  ASSERT_NO_FATAL_FAILURE(WriteScript(root));
  ASSERT_NO_FATAL_FAILURE(WriteSessionCopies(root));
  ASSERT_NO_FATAL_FAILURE(WriteClients(root));
  fs::copy_file(recording, SessionFolder(root) / "session.dat");
  fs::create_directories(root / "Temp");
  RecordingOpener opener;
  ScopedEnvironment environment;
  environment.Set("SDL_AUDIODRIVER", "dummy");

  // The dialogs' templates, for the places of their controls.
  { CMainDatabaseDlg registers(nullptr); }
  { CReviewSet registers(nullptr, 2, false, nullptr); }
  { CPrintSession registers(nullptr, 0xFFFF, false); }

  testx::ChildProcess program(AURELON_FOCUSLINE);
  ProgramWindows windows(program.Pid());
  ASSERT_TRUE(WaitForLauncher(std::chrono::steady_clock::now(), kPatience));
  ASSERT_TRUE(DismissFileNamesHint(true));
  windows.KnowAllShown();
  SaveStep("1-launcher");

  // The browser: the last client is chosen, her session is picked; Review /
  // Report, and the review set as the session left it.
  const auto session = OpenReviewFromBrowser(windows, "report-road-2-");
  if (!session) SaveStep("4-no-session");
  ASSERT_TRUE(session) << "no review window";
  ASSERT_TRUE(AwaitStillPicture(*session)) << "the review window never settled";
  SaveStep("4-review");

  struct Output {
    int kind;
    const char* opened;
    const char* name;
  };
  const std::vector<int> inks = {kOrange, kGreen, kCyan, kBlue, kMagenta};
  const fs::path renders = AURELON_RENDER_DIR;
  fs::create_directories(renders);
  for (const Output& output : {Output{0, "REPORT.HTML", "html"}, Output{1, "REPORT.PDF", "pdf"},
                               Output{2, "SessionReport.docx", "word"}}) {
    SCOPED_TRACE(output.opened);
    fs::remove(opener.Record());
    ASSERT_TRUE(ChooseOutputKind(*session, output.kind));
    ASSERT_TRUE(AskForReport(*session));
    ASSERT_TRUE(ChooseEverySection(windows, std::string("report-road-5-") + output.name + "-options.png"));
    const std::string opened = AwaitOpened(opener);
    SaveStep(std::string("6-") + output.name);
    ASSERT_NE(opened.find(output.opened), std::string::npos) << opened;
    const fs::path file = fs::path(opened.substr(0, opened.find('\n')));
    ASSERT_TRUE(fs::exists(file)) << file;
    if (output.kind == 0) {
      const std::string html = docx_checks::ReadFile(file);
      EXPECT_NE(html.find("Vidal"), std::string::npos) << "the header";
      EXPECT_NE(html.find("Rest"), std::string::npos) << "the first activity";
      EXPECT_NE(html.find("Task"), std::string::npos) << "the second activity";
      const fs::path shot = renders / "report-road-html-page.png";
      fs::remove(shot);
      const std::string command =
          "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1 '" +
          std::string(AURELON_HTML_SNAPSHOT) + "' '" + file.string() + "' '" + shot.string() + "' >/dev/null 2>&1";
      EXPECT_EQ(reportpictures::Run(command), 0) << command;
      const Picture page(shot);
      ASSERT_TRUE(page.Valid()) << shot;
      // The whole page below its banner as one box.
      ExpectEveryPictureTraced({InksIn(page, Box{1, 0, 2 * kBannerBottom, page.Width(), page.Height()})}, 1, inks);
    } else if (output.kind == 1) {
      ExpectEveryPictureTraced(PictureInks(file, renders, "report-road-pdf"), 5, inks);
    } else {
      docx_checks::CheckPackage(file);
      const fs::path pdf = docx_checks::ConvertToPdf(file);
      ASSERT_FALSE(pdf.empty());
      ExpectEveryPictureTraced(PictureInks(pdf, renders, "report-road-word"), 5, inks);
    }
  }

  // Closed, back at the launcher, and the program ends.
  ASSERT_TRUE(ClickIn(*session, POINT{session->rect.width / 2, 8}));
  ASSERT_TRUE(Xdo("key alt+F4"));
  ASSERT_TRUE(windows.AwaitGone(*session)) << "the review window stayed";
  ASSERT_TRUE(AwaitScreen(LauncherShown)) << "the launcher did not come back";
  const POINT exit = kButtonFaces[5];
  ASSERT_TRUE(ClickAt(exit.x + 20, exit.y));
  ASSERT_EQ(program.WaitFor(kPatience), std::optional<int>(0));
  std::cout << "the road took " << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count()
            << " s\n";
}

}  // namespace reportroad

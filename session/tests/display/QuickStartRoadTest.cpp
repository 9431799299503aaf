// The quick start as a new user walks it: the real Focusline started by the
// run command on its private X server, from an empty data root, with the
// encoder simulators the command serves. "Inicio rápido" starts the starter
// favourite's session on the Aurelon Pro; at Stop its statistics open with
// their table, and so they do in the review that follows the save and in
// one opened from the client browser after the program has been started
// again, where the report options offer the statistics and the report
// holds them. The figures at Stop are read from the report the statistics
// dialog writes of its table, those of the reviews from their session
// report: each statistic has its number, and a mean lies between its
// minimum and maximum, as the session's figures do.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "FocuslineRoad.h"
#include "RecordingOpener.h"
#include "ReviewRoad.h"
#include "ScopedEnvironment.h"
#include "XvfbServer.h"
#include "review/CShowStatistics.h"
#include "session/CSelectClient.h"
#include "session/CSessionNotes.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;

// A namespace of its own: the folder's tests are built as one unit.
namespace quickstartroad {

using namespace focuslinex;

void SaveStep(const std::string& name) { SaveScreen("quick-start-" + name + ".png"); }

// The statistics the starter favourite names: the running mean, minimum,
// maximum and standard deviation of each of the Pro set's figures.
const char* const kFigures[] = {"Amplitud de EMG", "Potencia alfa", "Intervalo entre latidos", "Frecuencia cardíaca"};
const char* const kKinds[] = {"media", "mínimo", "máximo", "desviación estándar"};

// The seconds recorded: the pulse's beats have given the heart's figures by
// then, and the EMG has had a burst of effort.
constexpr uint32_t kRecordedBlocks = 8 * 16;

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The figures of a statistics report page by statistic name: each row's
// description cell and the number in the cell after it.
std::map<std::string, double> ReportedFigures(const std::string& page) {
  std::map<std::string, double> figures;
  for (const char* figure : kFigures)
    for (const char* kind : kKinds) {
      const std::string name = std::string(figure) + ": " + kind;
      const size_t at = page.find(name);
      if (at == std::string::npos) continue;
      static const std::regex number(R"(>\s*(-?[0-9]+[.,][0-9]+)\s*<)");
      std::smatch found;
      const std::string after = page.substr(at, 600);
      if (!std::regex_search(after, found, number)) continue;
      std::string digits = found[1];
      for (char& c : digits)
        if (c == ',') c = '.';
      figures[name] = std::stod(digits);
    }
  return figures;
}

// Every statistic the favourite names has its figure, and each figure's
// mean lies between its minimum and maximum, a spread no larger than them
// apart: the session's figures, not the last values of a window or a beat.
testing::AssertionResult AreTheSessionsFigures(const std::map<std::string, double>& figures) {
  if (figures.size() != std::size(kFigures) * std::size(kKinds))
    return testing::AssertionFailure() << figures.size() << " figures reported";
  for (const char* figure : kFigures) {
    const auto at = [&](const char* kind) { return figures.at(std::string(figure) + ": " + kind); };
    const double mean = at("media"), low = at("mínimo"), high = at("máximo"), spread = at("desviación estándar");
    if (!(low <= mean && mean <= high && spread >= 0 && spread <= high - low + 0.01))
      return testing::AssertionFailure() << figure << ": mean " << mean << ", from " << low << " to " << high
                                         << ", spread " << spread;
  }
  if (!(figures.at("Frecuencia cardíaca: media") > 30 && figures.at("Amplitud de EMG: máximo") > 0))
    return testing::AssertionFailure() << "no heart rate or no EMG";
  return testing::AssertionSuccess();
}

// The statistics dialog, shown in its own window with its table, not the
// message that there are none; closed with its Close button.
testing::AssertionResult CloseStatistics(ProgramWindows& windows, const Shown& dialog) {
  if (!AwaitStillPicture(dialog) || !ClickIn(dialog, TemplatePlaces(CShowStatistics::IDD).Centre(CShowStatistics::kCloseId)))
    return testing::AssertionFailure() << "no click on Close";
  if (!windows.AwaitGone(dialog)) return testing::AssertionFailure() << "the statistics stayed";
  return testing::AssertionSuccess();
}

std::optional<Shown> AwaitStatistics(ProgramWindows& windows, const std::string& step) {
  const Wanted statistics = DialogOf(CShowStatistics::IDD), message = ProgramMessage();
  const auto dialog = windows.AwaitNew([&](const std::string& id) { return statistics(id) || message(id); });
  if (!dialog) return std::nullopt;
  SaveStep(step);
  if (HasCaption(*dialog, 359)) return dialog;
  ADD_FAILURE() << "not the statistics, but a message";
  ClickIn(*dialog, MessageBoxButton(*dialog, 0, 1));
  windows.AwaitGone(*dialog);
  return std::nullopt;
}

// The statistics at the end of a live session, whose dialog writes the
// report of its table: the figures it reports, and the dialog closed.
std::optional<std::map<std::string, double>> ReadStopStatistics(ProgramWindows& windows,
                                                                const RecordingOpener& opener) {
  const auto dialog = AwaitStatistics(windows, "3-stop-statistics");
  if (!dialog) return std::nullopt;
  fs::remove(opener.Record());
  if (!AwaitStillPicture(*dialog) ||
      !ClickIn(*dialog, TemplatePlaces(CShowStatistics::IDD).Centre(CShowStatistics::kReportId)))
    return std::nullopt;
  const std::string opened = AwaitOpened(opener);
  EXPECT_FALSE(opened.empty()) << "no report of the statistics";
  std::map<std::string, double> figures = ReportedFigures(FileText(opened.substr(0, opened.find('\n'))));
  // The dialog stepped behind the windows for the report: raised, it is
  // closed.
  if (!Xdo("windowraise " + dialog->id) || !CloseStatistics(windows, *dialog)) return std::nullopt;
  return figures;
}

// The statistics of the whole session, from the review tool bar's
// statistics button (the bar's first red).
testing::AssertionResult AskForWholeSessionStatistics(const Shown& review) {
  const auto bars = ToolBarButton(review, kStopRed);
  if (!bars) return testing::AssertionFailure() << "no statistics button";
  if (!ClickAt(bars->x, bars->y)) return testing::AssertionFailure() << "no click";
  if (!AwaitWindow("--classname AurelonPopupMenu")) return testing::AssertionFailure() << "no drop-down";
  if (!Xdo("key Down Return")) return testing::AssertionFailure() << "no keys";
  return testing::AssertionSuccess();
}

// The text report of the review, in HTML, with every section offered
// ticked: the statistics among them, whose figures the page holds.
std::map<std::string, double> ReportWithStatistics(ProgramWindows& windows, const Shown& review,
                                                   const RecordingOpener& opener, const std::string& step) {
  fs::remove(opener.Record());
  EXPECT_TRUE(ChooseOutputKind(review, 0));
  EXPECT_TRUE(AskForReport(review));
  EXPECT_TRUE(ChooseEverySection(windows, "quick-start-" + step + "-options.png",
                                 {CPrintSession::kNotesId, CPrintSession::kStatisticsId, CPrintSession::kGraphsId}));
  const std::string opened = AwaitOpened(opener);
  SaveStep(step + "-report");
  return ReportedFigures(FileText(opened.substr(0, opened.find('\n'))));
}

// The review opened from the browser closed from its caption's keyboard;
// the launcher comes back.
testing::AssertionResult CloseReview(ProgramWindows& windows, const Shown& review, const std::string& step) {
  if (!ClickIn(review, POINT{review.rect.width / 2, 8}) || !AwaitFocus(review) || !Xdo("key alt+F4"))
    return testing::AssertionFailure() << "no close";
  if (!windows.AwaitGone(review)) {
    SaveStep(step + "-review-stayed");
    return testing::AssertionFailure() << "the review window stayed";
  }
  if (!AwaitScreen(focuslinex::LauncherShown)) return testing::AssertionFailure() << "the launcher did not come back";
  return testing::AssertionSuccess();
}

class QuickStartRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.Set("AURELON_COM_PORTS", std::nullopt);
    environment.Set("SDL_AUDIODRIVER", "dummy");
    { CStartSession registers(nullptr, true, 0); }
    { CClientDataDlg registers(true, 0, nullptr); }
    { CSelectClient registers(0, nullptr); }
    { CShowStatistics registers(nullptr, nullptr, nullptr, false, true, 0, nullptr); }
    { CSaveSession registers(0, nullptr); }
    { CSessionNotes registers(nullptr); }
    { CMainDatabaseDlg registers(nullptr); }
    { CReviewSet registers(nullptr, 2, false, nullptr); }
    { CPrintSession registers(nullptr, 0xFFFF, false); }
  }

  testx::XvfbServer server{{kScreen}};
  EmptyDataRoot dataRoot;
  ScopedEnvironment environment;
  RecordingOpener opener;
};

TEST_F(QuickStartRoad, TheFavouritesSessionShowsItsStatisticsAtStopAndInItsReviews) {
  {
    testx::ChildProcess program(AURELON_RUN_FOCUSLINE, {AURELON_BUILD_DIR});
    ProgramWindows windows(program.Pid());
    ASSERT_TRUE(AwaitFirstStart(windows));
    // A client first, through the open-display start, which is then left.
    const auto start = OpenStartDialog(windows);
    ASSERT_TRUE(start) << "no start dialog";
    ASSERT_TRUE(AddClient(windows, *start, "Lucia", "Prado"));
    ASSERT_TRUE(Xdo("key Escape"));
    ASSERT_TRUE(windows.AwaitGone(*start));

    // "Inicio rápido": the one favourite asks only for the client.
    ASSERT_TRUE(ClickAt(kButtonFaces[0].x + 20, kButtonFaces[0].y));
    const auto client = windows.AwaitNew(DialogOf(CSelectClient::IDD));
    ASSERT_TRUE(client && HasCaption(*client, 183)) << "no client choice";
    ASSERT_TRUE(PickFirstRow(*client, CSelectClient::IDD, CSelectClient::kListId));
    ASSERT_TRUE(ClickIn(*client, TemplatePlaces(CSelectClient::IDD).Centre(IDOK)));
    const auto session = windows.AwaitNew(FrameWindow());
    ASSERT_TRUE(session) << "no session window";
    SaveStep("1-session");
    const auto startButton = ToolBarButton(*session, kStartGreen);
    ASSERT_TRUE(startButton) << "no Start button";
    ASSERT_TRUE(ClickAt(startButton->x, startButton->y));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::optional<LiveReading> reading;
    while (std::chrono::steady_clock::now() < deadline &&
           !((reading = ReadLiveValues(1, u"EEG")) && reading->blocks >= kRecordedBlocks))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(reading && reading->blocks >= kRecordedBlocks) << "the session did not record";
    SaveStep("2-recording");

    // Stop: the statistics, a table of the session's figures, before the save.
    const auto stopButton = ToolBarButton(*session, kStopRed);
    ASSERT_TRUE(stopButton) << "no Stop button";
    ASSERT_TRUE(ClickAt(stopButton->x, stopButton->y));
    const auto atStop = ReadStopStatistics(windows, opener);
    ASSERT_TRUE(atStop) << "no statistics at Stop";
    EXPECT_TRUE(AreTheSessionsFigures(*atStop));

    // A full save, the notes as they come, and the review at once.
    const auto save = windows.AwaitNew(DialogOf(CSaveSession::IDD));
    ASSERT_TRUE(save) << "no save question";
    ASSERT_TRUE(ClickIn(*save, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kFirstId)));
    const auto notes = windows.AwaitNew(DialogOf(CSessionNotes::IDD));
    ASSERT_TRUE(notes) << "no session notes";
    ASSERT_TRUE(ClickIn(*notes, TemplatePlaces(CSessionNotes::IDD).Centre(IDOK)));
    const auto question = windows.AwaitNew(DialogOf(CSaveSession::IDD));
    ASSERT_TRUE(question) << "no review or replay question";
    ASSERT_TRUE(ClickIn(*question, TemplatePlaces(CSaveSession::IDD).Centre(CSaveSession::kFirstId)));
    ASSERT_TRUE(windows.AwaitGone(*session));
    const auto review = windows.AwaitNew(FrameWindow());
    ASSERT_TRUE(review) << "no review window";
    ASSERT_TRUE(AwaitStillPicture(*review));
    SaveStep("4-review");
    // The review's statistics of the whole session, then its report with
    // them, which holds their figures.
    ASSERT_TRUE(AskForWholeSessionStatistics(*review));
    const auto inReview = AwaitStatistics(windows, "5-review-statistics");
    ASSERT_TRUE(inReview) << "no statistics in the review";
    ASSERT_TRUE(CloseStatistics(windows, *inReview));
    EXPECT_TRUE(AreTheSessionsFigures(ReportWithStatistics(windows, *review, opener, "6")));
    // Closed, it offers another session, as a replay after the recording
    // does: none, and the reminder to switch the encoders off.
    ASSERT_TRUE(CloseReplay(windows, *review));
    ASSERT_TRUE(ExitProgram(program));
  }

  // The program started again: the session reviewed from the client browser.
  testx::ChildProcess program(AURELON_RUN_FOCUSLINE, {AURELON_BUILD_DIR});
  ProgramWindows windows(program.Pid());
  // The file-names hint shows at every start until the user asks it not to.
  ASSERT_TRUE(AwaitFirstStart(windows));
  const auto review = OpenReviewFromBrowser(windows, "quick-start-7-");
  ASSERT_TRUE(review) << "no review window";
  ASSERT_TRUE(AwaitStillPicture(*review));
  SaveStep("7-review");
  // The report first, as the user who met "no statistics for this
  // configuration" asked for it, then the statistics themselves.
  EXPECT_TRUE(AreTheSessionsFigures(ReportWithStatistics(windows, *review, opener, "8")));
  ASSERT_TRUE(AskForWholeSessionStatistics(*review));
  const auto again = AwaitStatistics(windows, "9-statistics-after-restart");
  ASSERT_TRUE(again) << "no statistics in the review after a restart";
  ASSERT_TRUE(CloseStatistics(windows, *again));
  ASSERT_TRUE(CloseReview(windows, *review, "9"));
}

}  // namespace quickstartroad

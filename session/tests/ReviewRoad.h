// The steps of a user's road through a recorded session in the real
// Focusline, as the walks share them: the session picked in the client
// browser and opened for review, the review window's drop-downs driven from
// the keyboard, the text report's output kind and sections chosen, and what
// the desktop opener was asked to open.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FocuslineWalk.h"
#include "RecordingOpener.h"
#include "clients/CMainDatabaseDlg.h"
#include "reports/CPrintSession.h"
#include "review/CReviewSet.h"
#include "review/CScreenPreviewList.h"
#include "review/CSelectReviewScreens.h"

namespace focuslinex {

inline constexpr int kOptionsMenu = 445, kSessionMenu = 433;

// Options, Text Report Options (its last item, reached upwards: what the
// menu holds above it depends on the session and the machine), then the
// kind (0 HTML, 1 PDF, 2 Word).
inline testing::AssertionResult ChooseOutputKind(const Shown& session, int kind) {
  std::string keys = "Up Right";
  for (int i = 0; i < kind; ++i) keys += " Down";
  return MenuKeys(session, kOptionsMenu, keys + " Return");
}

// Session, Text Report: the review's Session menu holds Session Info,
// Notes, Sensor Locations, then Text Report, Excel Report, HRV Report.
inline testing::AssertionResult AskForReport(const Shown& session) {
  return MenuKeys(session, kSessionMenu, "Down Down Down Return");
}

// Whether a check box of the dialog shows its tick: dark pixels inside its
// square, at the control's left.
inline bool Ticked(const display::ScreenCapture& screen, const Shown& dialog, const RECT& box) {
  const int top = (box.top + box.bottom) / 2 - 4;
  int dark = 0;
  for (int y = top; y < top + 8; ++y)
    for (int x = box.left + 3; x < box.left + 11; ++x) {
      const COLORREF c = screen.At(dialog.rect.x + x, dialog.rect.y + y);
      dark += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
    }
  return dark >= 4;
}

// The report sections of a script session with markers: the statistics
// are offered only for a script with statistics items, the markers only
// where the session has some, the pictures other than graphs only where
// the screens hold their instruments.
inline const std::vector<int> kScriptSessionSections = {CPrintSession::kNotesId, CPrintSession::kMarkersId,
                                                        CPrintSession::kGraphsId, CPrintSession::kHistogramsId,
                                                        CPrintSession::kSeaId, CPrintSession::kLissajousId};

// Every section the report options offer ticked (the choices of the last
// report are kept), then Generate; the sections expected to be offered
// must show their ticks.
inline testing::AssertionResult ChooseEverySection(ProgramWindows& windows, const std::string& shot,
                                                   const std::vector<int>& offered = kScriptSessionSections) {
  using namespace std::chrono_literals;
  const auto dialog = windows.AwaitNew(DialogOf(CPrintSession::IDD));
  if (!dialog) return testing::AssertionFailure() << "no report options";
  // The ticks are read off the dialog once it has painted them all.
  if (!AwaitStillPicture(*dialog)) return testing::AssertionFailure() << "the report options never settled";
  const TemplatePlaces places(CPrintSession::IDD);
  for (int id : {CPrintSession::kNotesId, CPrintSession::kStatisticsId, CPrintSession::kMarkersId,
                 CPrintSession::kGraphsId, CPrintSession::kHistogramsId, CPrintSession::kSeaId,
                 CPrintSession::kLissajousId}) {
    const RECT box = places.Item(id);
    const auto ticked = [&](const display::ScreenCapture& screen) { return Ticked(screen, *dialog, box); };
    if (ticked(display::ScreenCapture::Take())) continue;
    if (!ClickIn(*dialog, POINT{box.left + 6, (box.top + box.bottom) / 2}))
      return testing::AssertionFailure() << "no click on " << id;
    // A box that is offered shows its tick; one that is not offered stays
    // unticked (a disabled box), which the wait would only prolong.
    if (std::find(offered.begin(), offered.end(), id) != offered.end()) AwaitScreen(ticked, 10s);
  }
  SaveScreen(shot);
  const display::ScreenCapture chosen = display::ScreenCapture::Take();
  for (int id : offered)
    if (!Ticked(chosen, *dialog, places.Item(id))) return testing::AssertionFailure() << "section " << id << " not ticked";
  if (!ClickIn(*dialog, places.Centre(IDOK))) return testing::AssertionFailure() << "no click on OK";
  if (!windows.AwaitGone(*dialog)) return testing::AssertionFailure() << "the options stayed";
  return testing::AssertionSuccess();
}

// What the opener was handed, once it has been.
inline std::string AwaitOpened(const RecordingOpener& opener) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline && !std::filesystem::exists(opener.Record()))
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return opener.Arguments();
}

// The first screen of the channel set taken as the review screen, in the
// review set's screen selection.
inline testing::AssertionResult ChooseFirstReviewScreen(ProgramWindows& windows, const Shown& reviewSet) {
  if (!ClickIn(reviewSet, TemplatePlaces(CReviewSet::IDD).Centre(CReviewSet::kSelectScreens)))
    return testing::AssertionFailure() << "no click on the screen selection";
  const auto selection = windows.AwaitNew(DialogOf(CSelectReviewScreens::IDD));
  if (!selection) return testing::AssertionFailure() << "no screen selection";
  if (testing::AssertionResult picked = PickFirstRow(*selection, CSelectReviewScreens::IDD, CScreenPreviewList::kListId);
      !picked)
    return picked;
  if (!ClickIn(*selection, TemplatePlaces(CSelectReviewScreens::IDD).Centre(IDOK)) || !windows.AwaitGone(*selection))
    return testing::AssertionFailure() << "the screen selection stayed";
  return testing::AssertionSuccess();
}

// The launcher's client browser: the last client is chosen, her first
// session is picked; Review / Report, and the review set as the session
// left it (or, for a session reviewed the first time, with the channel
// set's first screen chosen), open the review window.
inline std::optional<Shown> OpenReviewFromBrowser(ProgramWindows& windows, const std::string& shots,
                                                  bool chooseScreen = false) {
  const POINT database = kButtonFaces[3];
  if (!ClickAt(database.x + 20, database.y)) return std::nullopt;
  const auto browser = windows.AwaitNew(DialogOf(CMainDatabaseDlg::IDD));
  EXPECT_TRUE(browser) << "no browser";
  if (!browser) return std::nullopt;
  SaveScreen(shots + "browser.png");
  const TemplatePlaces browserPlaces(CMainDatabaseDlg::IDD);
  const POINT sessionRow = browserPlaces.Inside(CMainDatabaseDlg::kSessionList, 30, 28);
  if (!ClickIn(*browser, sessionRow)) return std::nullopt;
  // Review / Report comes alive with the session's row picked.
  const RECT reviewButton = browserPlaces.Item(CMainDatabaseDlg::kReviewReport);
  const bool picked = AwaitScreen(
      [&](const display::ScreenCapture& screen) { return ShowsText(screen, *browser, reviewButton); },
      std::chrono::seconds(10));
  SaveScreen(shots + "session-picked.png");
  EXPECT_TRUE(picked) << "Review / Report stayed disabled";
  if (!picked) return std::nullopt;
  if (!ClickIn(*browser, POINT{(reviewButton.left + reviewButton.right) / 2, (reviewButton.top + reviewButton.bottom) / 2}))
    return std::nullopt;
  const auto reviewSet = windows.AwaitNew(DialogOf(CReviewSet::IDD));
  EXPECT_TRUE(reviewSet) << "no review set";
  if (!reviewSet) return std::nullopt;
  SaveScreen(shots + "review-set.png");
  if (chooseScreen) {
    const testing::AssertionResult chosen = ChooseFirstReviewScreen(windows, *reviewSet);
    EXPECT_TRUE(chosen);
    if (!chosen) return std::nullopt;
  }
  if (!ClickIn(*reviewSet, TemplatePlaces(CReviewSet::IDD).Centre(IDOK))) return std::nullopt;
  auto session = windows.AwaitNew(FrameWindow());
  EXPECT_TRUE(session) << "no review window";
  return session;
}

}  // namespace focuslinex

// The launcher's Database road: the client and session browser runs
// modally over the launcher, and a stored session it hands back (Replay or
// Review / Report) opens in the session window; the launcher comes back
// when the browser is closed or the session window goes. The content
// library's description and category editor is opened from here too.
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "library/CCategoryEditor.h"
#include "library/CFavouritesEditor.h"
#include "session/CSaveFavourite.h"
#include "media/CStorageEditor.h"
#include "review/ScreenChoiceColumns.h"
#include "session/CFocuslineDlg.h"
#include "session/ClientBrowserRunner.h"

namespace {

constexpr int kReplay = 1;
constexpr int kReview = 2;

}  // namespace

// The editor may rename or re-describe any content file, so no channel
// set, script or favourite stays current across it for the next road.
void CFocuslineDlg::OnCategoryEditor() {
  Program().m_strCurrentChannelSetFile.Empty();
  Program().m_strCurrentScriptFile.Empty();
  g_strCurrentFavourite.Empty();
  CCategoryEditor editor(CCategoryEditor::kEditMode, this);
  editor.DoModal();
}

// The favourites editor stores its own work: nothing is read back. Its
// save step is the save dialog of this folder.
void CFocuslineDlg::OnFavouritesEditor() {
  CFavouritesEditor editor(this, &RunSaveFavouriteDialog);
  editor.DoModal();
}

void CFocuslineDlg::OnStorageEditor() {
  CStorageEditor editor(this);
  editor.DoModal();
}

void CFocuslineDlg::OnLauncherDatabase() {
  ShowLauncherButtons(false);
  int mode = 0;
  if (const ClientBrowserRunner& runBrowser = TheClientBrowserRunner()) {
    const ClientBrowserAnswer answer = runBrowser(this);
    if (answer.accepted) {
      mode = answer.reviewMode;
      m_bOpenDisplaySession = answer.openDisplaySession;
      // The browser has gone: the launcher is drawn again before the checks.
      InvalidateRect(nullptr, TRUE);
      UpdateWindow();
    }
  }
  ReviewScreenChoice choice;
  if ((mode != kReplay && mode != kReview) || !TakeBrowserSessionScreens(mode, choice)) {
    ShowLauncherButtons(true);
    return;
  }
  m_nSessionCameraNeed = choice.cameras;
  m_bSessionNeedsDvd = choice.dvd;
  m_bSessionHasVideo = choice.video;
  m_bSessionDvdZoom = choice.dvdZoom;
  OpenSessionWindow(m_bOpenDisplaySession, mode, choice.cameras, choice.dvd, choice.dvdZoom, choice.video);
}

// A script session replays on its script's screens, whose needs the
// script's component check finds; the others are shown on the screens the
// browser's review set stored in the Settings row (the open-display set for
// a replay, the review set for a review).
bool CFocuslineDlg::TakeBrowserSessionScreens(int mode, ReviewScreenChoice& choice) {
  // Without the program's settings no stored session is shown, whatever
  // screens it takes.
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, true)) return false;
  if (mode == kReplay && !m_bOpenDisplaySession) {
    row.Close();
    // The check tells the user what is missing; the replay goes on with the
    // needs it leaves, as it does when no worker can start.
    bool checked = false;
    CheckScriptBehindWait(checked);
    choice.cameras = g_SessionMediaNeeds.movieInstruments;
    choice.dvd = g_SessionMediaNeeds.dvdInstrument;
    choice.dvdZoom = g_SessionMediaNeeds.dvdZoomSource;
    choice.video = g_SessionMediaNeeds.videoInstrument;
    return true;
  }
  if (row.IsEOF()) return false;
  if (mode == kReplay)
    ReadODScreens(row, choice.count, choice.names);
  else
    ReadRRScreens(row, choice.count, choice.names);
  row.Close();
  // A stored session is shown without its screens' media files being
  // looked for; a DVD instrument asks for the disc only when a drive
  // holds one.
  if (!CheckReviewScreens(choice, false)) return false;
  choice.dvd = choice.dvd && ScanDvdDrives() > 0;
  return true;
}

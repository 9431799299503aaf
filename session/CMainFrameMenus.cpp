// The texts of the session window's menu, the removals that fit it to the
// session, and the Audio CD submenu.
#include "datafiles/DvdDrive.h"
#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"
#include "instruments/AudioFeedback.h"
#include "session/CMainFrame.h"
#include "datafiles/GlobalOptions.h"
#include "review/SessionWindowIds.h"
#include "reports/TimeFrames.h"
#include "win32/FileFind.h"

using namespace sessionwnd;

namespace {

struct FrameMenuText {
  unsigned command;
  int text;
};

// Items named by their command, wherever they stand.
constexpr FrameMenuText kCommandTexts[] = {
    {33102, 2321}, {32900, 6045}, {32945, 520},  {33254, 2655}, {33262, 3053}, {33091, 3025}, {33089, 3043},
    {33090, 264},  {32996, 3026}, {33255, 3048}, {32952, 1054}, {32968, 819},  {33084, 820},  {33239, 2586},
    {33240, 2587}, {32935, 3028}, {33000, 3029}, {8500, 6008},  {8535, 6070},  {32988, 3012}, {33113, 3030},
    {33118, 3013}, {33222, 3031}, {33251, 3044}, {33256, 3049}, {32983, 447},  {32984, 448},  {32974, 3023},
    {32917, 457},  {33038, 2256}, {33087, 2255}, {33245, 2629}, {33246, 2630}, {33247, 2631}, {32991, 3032},
    {33004, 3033}, {33005, 3034}, {33006, 920},  {33010, 2118}, {33036, 3035}, {33257, 3050}, {59392, 461},
    {32805, 462},  {32780, 463},  {32781, 464},  {32951, 618},  {32916, 619},  {57670, 113},  {57664, 3016},
    {33096, 3024}, {33026, 3038}, {33027, 3039}, {33028, 3040}, {33029, 2162}, {33030, 2163}, {33081, 642},
    {33082, 643},
};
constexpr FrameMenuText kSessionControlTexts[] = {{32773, 434}, {32782, 3021}, {32784, 438},
                                                  {32783, 436}, {32774, 437},  {33243, 3054}};
constexpr int kBarTexts[] = {432, 433, 439, 3047, 6124, 445, 988, 6050, 105};

enum MenuPosition { kFile, kSession, kScreens, kEdit, kTools, kOptions, kHardware, kView, kHelp };
constexpr int kStartOptions = 3;  // the Start Options item in the Options submenu

void SetCommandText(CMenu& menu, unsigned command, const CString& text) {
  if (menu.GetMenuState(command, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;
  const UINT state = menu.GetMenuState(command, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED);
  menu.ModifyMenu(command, MF_BYCOMMAND | MF_STRING | state, command, text);
}

void SetPopupText(CMenu& parent, int position, const CString& text) {
  CMenu* popup = parent.GetSubMenu(position);
  if (!popup) return;
  parent.ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP,
                    reinterpret_cast<UINT_PTR>(popup->GetSafeHmenu()), text);
}

}  // namespace

void CMainFrame::SetMenuTexts() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  const int mode = TheReviewState().sessionMode;
  const bool review = mode == kSessionReview;
  for (int i = 0; i < static_cast<int>(std::size(kBarTexts)); ++i) SetPopupText(*menu, i, LoadLangString(kBarTexts[i]));
  for (const FrameMenuText& item : kCommandTexts) SetCommandText(*menu, item.command, LoadLangString(item.text));
  if (!review) {
    for (const FrameMenuText& item : kSessionControlTexts)
      SetCommandText(*menu, item.command, LoadLangString(item.text));
    if (CMenu* session = menu->GetSubMenu(kSession)) SetPopupText(*session, 6, LoadLangString(521));
  }
  for (int i = 0; i < kScreenSlots; ++i) {
    CString text;
    text.Format(u"%s &%d", static_cast<LPCTSTR>(LoadLangString(440)), i + 1);
    SetCommandText(*menu, kScreen1 + static_cast<unsigned>(i), text);
  }
  if (CMenu* edit = menu->GetSubMenu(kEdit)) SetPopupText(*edit, 3, LoadLangString(2583));
  if (CMenu* options = menu->GetSubMenu(kOptions)) {
    const int popups[][2] = {{0, 446}, {1, 449}, {2, 2153}, {3, 2161}, {6, 2417}, {9, 2628}};
    for (const auto& popup : popups) SetPopupText(*options, popup[0], LoadLangString(popup[1]));
  }
  for (const TimeFrame& frame : kTimeFrames) {
    const bool minutes = frame.seconds >= 60;
    const int unit = minutes ? (frame.shown == 1 ? 450 : 455) : (frame.shown == 1 ? 745 : 746);
    CString text;
    text.Format(u"%d %s", frame.shown, static_cast<LPCTSTR>(LoadLangString(unit)));
    SetCommandText(*menu, frame.command, text);
  }
  // What the session cannot use goes.
  FillTimeFrames(nullptr, review ? menu : nullptr);
  if (review && m_bOpenDisplay) menu->DeleteMenu(kFitToActivity, MF_BYCOMMAND);
  if (!review) {
    menu->DeleteMenu(kFitToActivity, MF_BYCOMMAND);
    menu->DeleteMenu(kFitToSession, MF_BYCOMMAND);
  }
  if (mode == kSessionReplay && m_bOpenDisplay) menu->DeleteMenu(kJumpByActivity, MF_BYCOMMAND);
  if (mode != kSessionLive) {
    if (CMenu* help = menu->GetSubMenu(kHelp)) help->DeleteMenu(3, MF_BYPOSITION);
    menu->DeleteMenu(kActiveControlVersion, MF_BYCOMMAND);
  }
  DrawMenuBar();
}

// One item per track of the drive's audio CD; a new column every twelve.
void CMainFrame::BuildAudioCdMenu() {
  CMenu* menu = GetMenu();
  CMenu* options = menu ? menu->GetSubMenu(kOptions) : nullptr;
  if (!options) return;
  const CString drive = TheProgramFeedback().audioCdDrive;
  if (drive.IsEmpty() || !TheSessionWindowGlobals().usesAudioCd) {
    options->EnableMenuItem(6, MF_BYPOSITION | MF_GRAYED);
    return;
  }
  options->EnableMenuItem(6, MF_BYPOSITION | MF_ENABLED);
  CMenu* tracks = options->GetSubMenu(6);
  if (!tracks) return;
  while (tracks->GetMenuItemCount() > 0) tracks->DeleteMenu(0, MF_BYPOSITION);
  int count = 0;
  WIN32_FIND_DATA found{};
  HANDLE search = FindFirstFile(drive + u"\\*.cda", &found);
  if (search != INVALID_HANDLE_VALUE) {
    do ++count;
    while (FindNextFile(search, &found));
    FindClose(search);
  }
  const CString format = LoadLangString(2418);
  for (int i = 0; i < count && kFirstCdTrack + static_cast<unsigned>(i) <= kLastCdTrack; ++i) {
    CString text;
    text.Format(format, i + 1);
    const UINT columnBreak = i > 0 && i % 12 == 0 ? MF_MENUBARBREAK : 0;
    tracks->AppendMenu(MF_STRING | columnBreak, kFirstCdTrack + static_cast<unsigned>(i), text);
  }
}

// What the mode and the kind of session leave of menu 1005. Separators and
// submenus are removed by their position at that moment, so the order of
// the removals matters.
void CMainFrame::AdaptMenuToSession() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  const int mode = TheReviewState().sessionMode;
  const bool review = mode == kSessionReview;
  const auto remove = [](CMenu* popup, std::initializer_list<unsigned> commands) {
    for (unsigned command : commands) popup->RemoveMenu(command, MF_BYCOMMAND);
  };
  if (CMenu* session = menu->GetSubMenu(kSession)) {
    if (mode == kSessionLive) {
      session->RemoveMenu(12, MF_BYPOSITION);
      remove(session, {kHrvReport, kTextReport, kExcelReport, kSessionInfo, kSessionNotes});
      session->RemoveMenu(6, MF_BYPOSITION);
    } else if (mode == kSessionReplay) {
      session->RemoveMenu(12, MF_BYPOSITION);
      remove(session, {kHrvReport, kTextReport, kExcelReport, kAutoPause, kFreezeMenu});
    } else {
      session->RemoveMenu(8, MF_BYPOSITION);
      remove(session, {kAutoPause});
      session->RemoveMenu(5, MF_BYPOSITION);
      session->RemoveMenu(5, MF_BYPOSITION);
      remove(session, {kStart, kPauseMenu, kFreezeMenu, kResumeMenu, kStop});
    }
  }
  if (mode == kSessionLive)
    if (CMenu* file = menu->GetSubMenu(kFile)) file->RemoveMenu(kLoadIdentical, MF_BYCOMMAND);
  if (!review && !m_bOpenDisplay) {
    menu->EnableMenuItem(kScreens, MF_BYPOSITION | MF_GRAYED);
    if (CMenu* edit = menu->GetSubMenu(kEdit)) edit->RemoveMenu(kEditScreen, MF_BYCOMMAND);
    if (CMenu* edit = menu->GetSubMenu(kEdit)) edit->RemoveMenu(kNewScreen, MF_BYCOMMAND);
  }
  if (CMenu* options = menu->GetSubMenu(kOptions)) AdaptOptionsMenu(*options);
  if (!review)
    if (CMenu* view = menu->GetSubMenu(kView)) view->RemoveMenu(kRestoreGraph, MF_BYCOMMAND);
}

void CMainFrame::AdaptStartOptions(CMenu& options, bool dvdDriveFound) {
  if (InReviewSession() || !m_bUsesDvd || !dvdDriveFound) {
    options.EnableMenuItem(kStartOptions, MF_BYPOSITION | MF_GRAYED);
    m_bStartOptionsSet = false;
    return;
  }
  OfferStartOptions(&options);
}

// The DVD's start follows the program's start option, which the menu
// shows marked.
void CMainFrame::OfferStartOptions(CMenu* options) {
  m_bStartOptionsSet = GlobalOptions.StartOption != 0;
  if (!options) return;
  options->EnableMenuItem(kStartOptions, MF_BYPOSITION | MF_ENABLED);
  options->CheckMenuRadioItem(kStartDvdAndSession, kStartDvdPauseSession,
                              m_bStartOptionsSet ? kStartDvdPauseSession : kStartDvdAndSession, MF_BYCOMMAND);
}

void CMainFrame::AdaptOptionsMenu(CMenu& options) {
  const int mode = TheReviewState().sessionMode;
  const bool review = mode == kSessionReview;
  enum { kGraphMode = 0, kJumpOptions = 2, kAudioCd = 6 };
  if (review) {
    options.EnableMenuItem(kGraphMode, MF_BYPOSITION | MF_GRAYED);
  } else if (CMenu* graph = options.GetSubMenu(kGraphMode)) {
    graph->CheckMenuRadioItem(kMovingPaper, kTrace, TheReviewState().displayMode == 1 ? kTrace : kMovingPaper,
                              MF_BYCOMMAND);
  }
  if (mode != kSessionReplay) options.EnableMenuItem(kJumpOptions, MF_BYPOSITION | MF_GRAYED);
  AdaptStartOptions(options, !review && m_bUsesDvd && ScanDvdDrives() > 0);
  if (review) {
    options.EnableMenuItem(kSound, MF_BYCOMMAND | MF_GRAYED);
    options.EnableMenuItem(kAudioCd, MF_BYPOSITION | MF_GRAYED);
    options.EnableMenuItem(kVideoSound, MF_BYCOMMAND | MF_GRAYED);
  } else {
    options.CheckMenuItem(kSound, MF_BYCOMMAND | (TheProgramFeedback().soundOn ? MF_CHECKED : MF_UNCHECKED));
    options.EnableMenuItem(kExcelOptions, MF_BYCOMMAND | MF_GRAYED);
  }
  const unsigned format = GlobalOptions.ReportFormat == 0   ? kReportHtml
                          : GlobalOptions.ReportFormat == 1 ? kReportPdf
                                                            : kReportWord;
  options.CheckMenuRadioItem(kReportHtml, kReportWord, format, MF_BYCOMMAND);
}

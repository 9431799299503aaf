#include "session/CFocuslineDlg.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionValues.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "gdi/Gdi.h"
#include "gdi/Icons.h"
#include "mfc/CDataExchange.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "session/ClientDatabaseFiles.h"
#include "session/FocuslineResources.h"
#include "session/FocuslineValues.h"
#include "datafiles/GlobalOptions.h"
#include "session/MainSettingsFile.h"
#include "sound/Fmod.h"
#include "win32/FileApi.h"
#include "win32/Locale.h"
#include "win32/UserMenu.h"
#include "acquisition/AcquisitionValues.h"

namespace {

// Texts of the menu: popups by position, items by command.
struct DialogMenuText {
  int position;  // -1: the item is found by its command
  UINT command;
  int text;
};

const DialogMenuText kMenuTexts[] = {
    {0, 0, 110},
    {-1, CFocuslineDlg::kExitCommand, 6045},
    {1, 0, 104},
    {-1, CFocuslineDlg::kQuickStartCommand, 3006},
    {-1, CFocuslineDlg::kOpenDisplayCommand, 3007},
    {-1, CFocuslineDlg::kScriptCommand, 3008},
    {-1, CFocuslineDlg::kDatabaseCommand, 103},
    {2, 0, 6124},
    {-1, CFocuslineDlg::kFavouritesEditorCommand, 3009},
    {-1, CFocuslineDlg::kCategoryEditorCommand, 3010},
    {-1, CFocuslineDlg::kStorageEditorCommand, 3044},
    {-1, CFocuslineDlg::kRecorderCardCommand, 3011},
    {-1, CFocuslineDlg::kWearableDownloadCommand, 3052},
    {-1, CFocuslineDlg::kLabelsCommand, 3012},
    {-1, CFocuslineDlg::kEventTypesCommand, 3013},
    {-1, CFocuslineDlg::kPreferencesCommand, 3015},
    {3, 0, 105},
    {-1, CFocuslineDlg::kHelpContentsCommand, 113},
    {-1, CFocuslineDlg::kTutorialsCommand, 275},
    {-1, CFocuslineDlg::kUpdatesCommand, 283},
    {-1, CFocuslineDlg::kAboutCommand, 3016},
};

// The position of the "Session Downloading Options" popup in Tools.
constexpr int kToolsPopup = 2;
constexpr int kDownloadingPopup = 3;

struct ButtonText {
  int id;
  int text;
};

const ButtonText kButtonTexts[] = {
    {CFocuslineDlg::kQuickStartButton, 3006},    {CFocuslineDlg::kOpenDisplayButton, 970},
    {CFocuslineDlg::kScriptButton, 971},         {CFocuslineDlg::kDatabaseButton, 103},
    {CFocuslineDlg::kDownloadOptionsButton, 3051}, {CFocuslineDlg::kExitButton, 6045},
};

void SetMenuText(HMENU menu, UINT item, bool byPosition, const CString& text) {
  MENUITEMINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  CString copy = text;
  info.dwTypeData = copy.GetBuffer();
  SetMenuItemInfo(menu, item, byPosition ? TRUE : FALSE, &info);
}

// The first character of a locale item; the value stays when it cannot be
// read.
void ReadSeparator(LCTYPE item, TCHAR& separator) {
  TCHAR buffer[4] = {};
  if (GetLocaleInfo(LOCALE_USER_DEFAULT, item, buffer, 4) > 0) separator = buffer[0];
}

// The flags that remember, for one run, that an outdated file was reported
// or an upgrade refused.
void ResetDataFileFlags() {
  g_bSessionStartPending = false;
  g_bAutoModifyDeclined = false;
  g_nFillingFileList = 0;
  std::fill(std::begin(g_bOutdatedKindReported), std::end(g_bOutdatedKindReported), false);
}

// Installation content that the program reads from the data root (the web
// video page): copied from the program folder when missing, never over a
// copy that is there.
void CopyContentWhenMissing(LPCTSTR name) {
  const CString target = g_strDataRoot + _T("\\") + name;
  if (GetFileAttributes(target) == INVALID_FILE_ATTRIBUTES) CopyFile(g_strAppFolder + _T("\\") + name, target, TRUE);
}

}  // namespace

CFocuslineDlg::CFocuslineDlg(LPCTSTR commandLine, CWnd* pParent) : CDialog(IDD, pParent) {
  RegisterFocuslineResources();
  g_crDialogBackground = ::GetSysColor(COLOR_BTNFACE);
  g_bWorkingSettingsChanged = false;
  const CString favourite = commandLine != nullptr ? CString(commandLine) : CString();
  if (!favourite.IsEmpty()) {
    g_strCurrentFavourite = favourite;
    m_bStartedWithFavourite = true;
  }
  m_hIcon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kIconId));
}

CFocuslineDlg::~CFocuslineDlg() {
  SetSessionCameras(nullptr, 0);
  if (m_pSound != nullptr) m_pSound->release();
  if (m_pSoundSystem != nullptr) {
    m_pSoundSystem->close();
    m_pSoundSystem->release();
  }
  DestroyIcon(m_hIcon);
}

void CFocuslineDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDownloadOptionsButton, m_btnDownloadOptions);
  DDX_Control(pDX, kScriptButton, m_btnScript);
  DDX_Control(pDX, kOpenDisplayButton, m_btnOpenDisplay);
  DDX_Control(pDX, kExitButton, m_btnExit);
  DDX_Control(pDX, kDatabaseButton, m_btnDatabase);
  DDX_Control(pDX, kQuickStartButton, m_btnQuickStart);
}

std::array<CNiceButton*, 6> CFocuslineDlg::ButtonsInColumnOrder() {
  return {&m_btnQuickStart, &m_btnOpenDisplay, &m_btnScript, &m_btnDatabase, &m_btnDownloadOptions, &m_btnExit};
}

BOOL CFocuslineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AddAboutToSystemMenu();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  if (!PrepareDataRoot()) return TRUE;
  m_bInitialised = true;
  if (m_bStartedWithFavourite) ShowLauncherButtons(false);
  ShowWindow(SW_SHOWMAXIMIZED);
  PostMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
  PostMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
  if (IsSuiteEditorRunning()) ShowAppMessage(m_hWnd, LoadLangString(772), MB_OK | MB_ICONWARNING);
  m_nStartupTimer = SetTimer(1, kStartupTimerPeriod, nullptr);
  PrepareTempFolder();
  return TRUE;
}

void CFocuslineDlg::AddAboutToSystemMenu() {
  const CString about = LoadLangString(1001);
  CMenu* systemMenu = GetSystemMenu(FALSE);
  if (systemMenu == nullptr || about.IsEmpty()) return;
  systemMenu->AppendMenu(MF_SEPARATOR);
  systemMenu->AppendMenu(MF_STRING, kAboutSystemCommand, about);
}

// Everything the rest of the program takes for granted; false (after the
// launcher was ended) at the first step that fails.
bool CFocuslineDlg::PrepareDataRoot() {
  TCHAR root[MAX_PATH] = {};
  if (GetCommonDataFolder(MAX_PATH, root) != 1) {
    ShowAppMessage(m_hWnd, LoadLangString(1281), MB_OK | MB_ICONERROR);
    EndDialog(0);
    return false;
  }
  g_strDataRoot.Format(_T("%s"), root);
  ReadSeparator(LOCALE_SDECIMAL, g_chDecimalSeparator);
  ReadSeparator(LOCALE_STHOUSAND, g_chThousandSeparator);
  ReadSeparator(LOCALE_SLIST, g_chListSeparator);
  ResetDataFileFlags();
  CRect label;
  if (CWnd* measuring = GetDlgItem(kMeasuringLabel)) measuring->GetWindowRect(&label);
  g_nLabelTextHeight = label.Height();
  m_background.LoadFromFile(g_strAppFolder + _T("\\BackMainApp.jpg"));
  SetLanguageTexts();
  SetButtonLook();
  const CString clients = g_strDataRoot + _T("\\Clients");
  if (!IsExistingFolder(clients)) CreateDirectory(clients, nullptr);
  CopyContentWhenMissing(_T("yt_template.html"));
  // A data root without any channel set gets the content the installation
  // brings, as an installation leaves it; one with content is not touched.
  if (!DataRootHasChannelSets()) CopyMissingFiles(g_strAppFolder + _T("\\Content"), g_strDataRoot);
  if (!EnsureDataRootSubfolder(_T("Temp"), m_hWnd, LoadLangString(637))) {
    EndDialog(IDCANCEL);
    return false;
  }
  const bool configRead = LoadConfigFile();
  if (configRead) TakeOptionsFromConfigFile();
  const uint8_t startOption = configRead ? g_AcquisitionConfig.StartOption : 0;
  if (!OpenClientDatabase(Program().m_dbClients, m_hWnd) || !EnsureCalibrationFile(m_hWnd) ||
      !LoadSettingsRow(startOption)) {
    EndDialog(IDCANCEL);
    return false;
  }
  PublishOptions();
  acq::PublishAcquisitionOptions();
  if (ScanDvdDrives() > 0) {
    LockDvdTray(0);
    LockDvdTray(0);
  }
  return true;
}

// The [Settings] row, read with both settings files between its opening and
// the options taken from it.
bool CFocuslineDlg::LoadSettingsRow(uint8_t startOption) {
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return false;
  const bool hasRow = row.GetRecordCount() > 0;
  m_strWearableSessionsFolder = LoadMainSettingsFile(hasRow ? row.FileTextFormat : -1);
  if (!LoadSharedSettingsFile(Program().m_strPackagingPath)) return false;
  if (hasRow) {
    TakeOptionsFromSettingsRow(row);
    // A path left at the program folder by an older installation moves to
    // the data root, where the user's files belong.
    bool moved = false;
    for (CString* path : {&row.ExportPath, &row.ExportClientPath, &row.ArchivePath}) {
      if (*path != g_strAppFolder) continue;
      *path = g_strDataRoot;
      moved = true;
    }
    if (moved) {
      row.Edit();
      row.Update();
    }
  } else {
    SetNewRowOptions(GlobalOptions, startOption);
    row.AddNew();
    row.ArchivePath = row.ExportPath = row.ExportClientPath = g_strDataRoot;
    PutOptionsIntoNewSettingsRow(row);
    row.Update();
  }
  row.Close();
  return true;
}

void CFocuslineDlg::SetLanguageTexts() {
  const HMENU menu = ::GetMenu(m_hWnd);
  for (const DialogMenuText& entry : kMenuTexts) {
    const bool byPosition = entry.position >= 0;
    SetMenuText(menu, byPosition ? entry.position : entry.command, byPosition, LoadLangString(entry.text));
  }
  SetMenuText(::GetSubMenu(menu, kToolsPopup), kDownloadingPopup, true, LoadLangString(3051));
  for (const ButtonText& entry : kButtonTexts) SetDlgItemText(entry.id, LoadLangString(entry.text));
  SetWindowText(g_strAppTitle);
}

void CFocuslineDlg::SetButtonLook() {
  LOGFONT font{};
  font.lfHeight = -16;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = 0;
  std::u16string_view face = u"Arial";
  std::copy(face.begin(), face.end(), font.lfFaceName);
  for (CNiceButton* button : ButtonsInColumnOrder()) {
    button->SetLook(&font, RGB(0, 123, 123), RGB(255, 255, 255), kButtonBitmapId, true);
  }
}

/*
 * Stands between the link and the Flash movie, which run at their own pace. A timer calls Poll,
 * which turns changed link values into texts in tables_; the movie's requests arrive in
 * OnFSCommand and are answered from those tables without touching the link. connected_ says that a
 * connection is open and its timer wanted, receiving_ that data is coming in. Connect and
 * Disconnect keep flag, timer, status bar and link in step, so other methods go through them.
 */
#include "CFlashPluginDlg.h"

#include "CAboutDlg.h"
#include "CSelectComputerDialog.h"
#include "datafiles/Folders.h"
#include "gdi/Icons.h"
#include "link/PeerlinkApi.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "win32/FileApi.h"
#include "win32/Profile.h"
#include "win32/Time.h"
#include "win32/UserCursor.h"

namespace {

constexpr const char16_t* kSection = u"QZ_FLASH_PLAYER";
constexpr const char16_t* kCaptionPrefix = u"QZFlash Player:";
// Marks a window position that was not saved; it equals the starting value of saved_, so a missing
// file and a missing entry read alike.
constexpr int kNoPosition = -9999;
// Signals from this value up count as no data, and Poll does not show them.
constexpr float kNoData = 9e37f;

CString Number(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

CString Value(float value) {
  CString text;
  text.Format(u"%.2f", static_cast<double>(value));
  return text;
}

// Without a separator slash is -1, and Mid(0) gives the whole text.
CString FileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return path.Mid(slash + 1);
}

CString FolderOf(const CString& path) {
  const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  return slash >= 0 ? path.Left(slash) : CString();
}

CString CurrentFolder() {
  TCHAR folder[MAX_PATH] = {};
  GetCurrentDirectory(MAX_PATH, folder);
  return folder;
}

// The movie named on the command line, taken from the folder the program
// was started in unless the name has a folder of its own.
CString CombinedPath(CString text) {
  text.Trim();
  if (text.GetLength() >= 2 && text[0] == u'"' && text[text.GetLength() - 1] == u'"')
    text = text.Mid(1, text.GetLength() - 2);
  // A leading separator or a colon in second place, as in "C:\a.swf", leaves the path alone;
  // "sub\a.swf" is put after the current folder.
  const bool rooted = !text.IsEmpty() && (text[0] == u'\\' || text[0] == u'/' || text.Find(u':') == 1);
  return rooted ? text : CurrentFolder() + u"\\" + text;
}

// A wait cursor for the length of a scope.
class BusyCursor {
 public:
  // SetCursor returns the cursor it replaces, which the destructor puts back on every way out of
  // the scope.
  BusyCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
  ~BusyCursor() { SetCursor(previous_); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  HCURSOR previous_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CFlashPluginDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_SYSCOMMAND()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_WM_DRAWITEM()  // the status bar draws its own panes
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_COMMAND(flashplayer::kLoadFlash, &CFlashPluginDlg::OnLoadFlash)
  ON_COMMAND(flashplayer::kConnectToPc, &CFlashPluginDlg::OnConnectToPc)
  ON_COMMAND(flashplayer::kDisconnect, &CFlashPluginDlg::OnDisconnectCommand)
  ON_COMMAND(flashplayer::kExit, &CFlashPluginDlg::OnExit)
  ON_COMMAND(flashplayer::kAbout, &CFlashPluginDlg::OnAbout)
  ON_COMMAND(flashplayer::kAlwaysOnTop, &CFlashPluginDlg::OnAlwaysOnTop)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CFlashPluginDlg, CDialog)
  ON_EVENT(CFlashPluginDlg, flashplayer::kFlashControl, 150, &CFlashPluginDlg::OnFSCommand, VTS_BSTR VTS_BSTR)
END_EVENTSINK_MAP()

CFlashPluginDlg::CFlashPluginDlg(CString commandLine, CSelectComputerNetwork* network, CWnd* parent)
    : CDialog(IDD, parent), commandLine_(std::move(commandLine)), network_(network) {
  flashplayer::RegisterFlashPlayerResources();
  ResetTables();
}

CString CFlashPluginDlg::SettingsFile() {
  TCHAR root[MAX_PATH] = {};
  // Without a data folder the path is empty, and callers take that as having no settings.
  if (GetCommonDataFolder(MAX_PATH, root) != 1) return CString();
  return CString(root) + u"\\Externals\\QZFlashPlayer.ini";
}

// Starts the link, builds the status bar, connects, loads a movie and only then restores the
// window's place. The order matters: the port is read before Connect uses it, and the status bar
// exists before Connect writes to it.
BOOL CFlashPluginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CMenu* system = GetSystemMenu(FALSE)) {
    system->AppendMenu(MF_SEPARATOR);
    system->AppendMenu(MF_STRING, flashplayer::kAboutSysCommand, u"&About QZFlash Player...");
    system->AppendMenu(MF_SEPARATOR);
    system->AppendMenu(MF_STRING, flashplayer::kRestorePositionSysCommand, u"Restore Program Default Position");
  }
  const HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(flashplayer::kMainIcon));
  SetIcon(icon, TRUE);
  SetIcon(icon, FALSE);
  ResetTables();
  // When the link cannot start, the dialog ends here: layoutReady_ stays false and the
  // initialised_ callback is not made.
  if (!cxcInitialize(512)) {
    AfxMessageBox(u"cxcInitialize Failed.");
    EndDialog(IDABORT);
    return TRUE;
  }
  CRect client;
  GetClientRect(&client);
  statusBar_.Create(WS_CHILD | WS_VISIBLE | CCS_BOTTOM, CRect(0, 0, 0, 0), this, flashplayer::kStatusBar);
  statusBar_.LayOut(client.Width());
  statusBar_.SetPane(1, CString(), CColourStatusBar::kBarColour);
  const CString settings = SettingsFile();
  const bool haveSettings = !settings.IsEmpty() && FileExists(settings);
  if (haveSettings)
    port_ = static_cast<uint16_t>(GetPrivateProfileInt(kSection, u"Port", 1000, settings));
  Connect();
  if (!commandLine_.IsEmpty()) {
    // A movie from the command line takes the place of LastMovie, and once it has loaded, the menu
    // no longer offers another. The caption LoadMovie set is replaced by the text as it was typed.
    if (LoadMovie(CombinedPath(commandLine_))) {
      if (CMenu* main = GetMenu()) main->EnableMenuItem(flashplayer::kLoadFlash, MF_BYCOMMAND | MF_GRAYED);
      SetWindowText(CString(kCaptionPrefix) + commandLine_);
    }
  } else if (haveSettings) {
    TCHAR last[MAX_PATH] = {};
    GetPrivateProfileString(kSection, u"LastMovie", u"", last, MAX_PATH, settings);
    // A missing entry reads as empty and is passed over, so no warning appears for a movie nobody
    // chose.
    if (last[0] != 0) LoadMovie(last);
  } else {
    EnsureSettingsFile();
  }
  // Set before ReadSettings, whose MoveWindow may send WM_SIZE; from here on OnSize lays out the
  // children. The LayOut below covers the case where the window is not moved.
  layoutReady_ = true;
  ReadSettings();
  GetClientRect(&client);
  LayOut(client.Width(), client.Height());
  if (initialised_) initialised_(m_hWnd);
  return TRUE;
}

// Without a settings file the members keep their defaults: always on top, and no saved position,
// so the window stays where it is.
void CFlashPluginDlg::ReadSettings() {
  const CString settings = SettingsFile();
  if (!settings.IsEmpty() && FileExists(settings)) {
    alwaysOnTop_ = GetPrivateProfileInt(kSection, u"AlwaysOnTop", 1, settings) != 0;
    saved_.top = static_cast<int>(GetPrivateProfileInt(kSection, u"top", kNoPosition, settings));
    saved_.left = static_cast<int>(GetPrivateProfileInt(kSection, u"left", kNoPosition, settings));
    // In saved_, bottom and right hold the height and width, not edges, which is how MoveWindow
    // takes them below. A window 800 wide at left 100 has right 800, not 900.
    saved_.bottom = static_cast<int>(GetPrivateProfileInt(kSection, u"height", 0, settings));
    saved_.right = static_cast<int>(GetPrivateProfileInt(kSection, u"width", 0, settings));
  }
  if (CMenu* main = GetMenu())
    main->CheckMenuItem(flashplayer::kAlwaysOnTop, MF_BYCOMMAND | (alwaysOnTop_ ? MF_CHECKED : MF_UNCHECKED));
  ApplyTopmost();
  if (saved_.top != kNoPosition && saved_.left != kNoPosition)
    MoveWindow(saved_.left, saved_.top, saved_.right, saved_.bottom);
}

void CFlashPluginDlg::ApplyTopmost() {
  ::SetWindowPos(m_hWnd, alwaysOnTop_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Leaves an existing file untouched. The result of CreateDirectory is not looked at, since the
// folder may exist already; if it is really missing, CreateFile fails and that is reported.
bool CFlashPluginDlg::EnsureSettingsFile() {
  const CString settings = SettingsFile();
  if (settings.IsEmpty()) return false;
  if (FileExists(settings)) return true;
  CreateDirectory(FolderOf(settings), nullptr);
  HANDLE file = CreateFile(settings, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // A UTF-16 file from its first byte, so that the profile functions keep
  // writing it in UTF-16.
  static constexpr char16_t kStart[] = u"\xFEFF[QZ_FLASH_PLAYER]";
  DWORD written = 0;
  WriteFile(file, kStart, sizeof kStart, &written, nullptr);
  CloseHandle(file);
  return written == sizeof kStart;
}

void CFlashPluginDlg::SaveSettings() {
  CRect window;
  GetWindowRect(&window);
  if (!EnsureSettingsFile()) return;
  const CString settings = SettingsFile();
  WritePrivateProfileString(kSection, u"AlwaysOnTop", Number(alwaysOnTop_ ? 1 : 0), settings);
  // A minimised window's rectangle is not its normal place, so the position and size saved earlier
  // stay in the file.
  if (IsIconic()) return;
  WritePrivateProfileString(kSection, u"height", Number(window.Height()), settings);
  WritePrivateProfileString(kSection, u"width", Number(window.Width()), settings);
  WritePrivateProfileString(kSection, u"top", Number(window.top), settings);
  WritePrivateProfileString(kSection, u"left", Number(window.left), settings);
}

// The file is checked before anything changes, so after a failure the movie, movie_ and the
// caption are as they were.
bool CFlashPluginDlg::LoadMovie(const CString& path) {
  if (!FileExists(path)) {
    AfxMessageBox(u"Could not load provided Flash movie!\nFile: \"" + path + u"\" does not exist!", MB_ICONWARNING);
    return false;
  }
  if (CWnd* flash = GetDlgItem(flashplayer::kFlashControl)) flash->SetProperty(102, VT_BSTR, path.GetString());
  movie_ = path;
  SetWindowText(CString(kCaptionPrefix) + FileNameOf(path));
  return true;
}

void CFlashPluginDlg::ShowStatus(const CString& text, COLORREF colour) {
  // Does nothing until the bar's window exists.
  if (statusBar_.m_hWnd != nullptr) statusBar_.SetPane(0, text, colour);
}

// Leaves the player either connected with the poll timer running, or disconnected with the status
// bar saying so. The port is handed over first because cxcConnectW takes only the host.
void CFlashPluginDlg::Connect() {
  BusyCursor busy;
  if (connected_) Disconnect();
  cxcSetPort(port_);
  if (cxcConnectW(serverAddress_)) {
    connected_ = true;
    ShowStatus(u" Connected to: " + computerName_, kConnectedColour);
    timer_ = SetTimer(kPollTimer, kPollMs);
    return;
  }
  connected_ = false;
  ShowStatus(u"Disconnected", kDisconnectedColour);
}

void CFlashPluginDlg::Disconnect() {
  // Makes repeated calls harmless: OnDestroy, the menu and a lost connection may each come here
  // after another has done the work.
  if (!connected_) return;
  connected_ = false;
  ShowStatus(u"Disconnected", kDisconnectedColour);
  if (timer_ != 0) KillTimer(kPollTimer);
  timer_ = 0;
  cxcDisconnect();
  // The server is forgotten along with the connection, so a caller that wants another one must
  // call SetServer after Disconnect, not before.
  serverAddress_.Empty();
  computerName_.Empty();
  receiving_ = false;
}

// Takes over just what the flags report as changed. A result of 0x85, for example, is 0x80, 4 and
// 1: data has begun, and both formats and signals are read. A result of 0 changes nothing, not
// even receiving_.
void CFlashPluginDlg::Poll() {
  std::array<qzlink::ChannelState, kChannels> states{};
  // Goes in as the room in the array and is then used as the number of entries filled.
  int count = kChannels;
  const int result = cxcGetStates(states.data(), &count, 0);
  if (result < 0) {
    receiving_ = false;
    // Only a lost connection is given up; after the other negative results the timer runs on and
    // the next poll tries again.
    if (result == -5) Disconnect();
    return;
  }
  if (result & 0x180) receiving_ = true;
  if (result & 2) cxcGetClientId(&clientId_);
  if (result & 0x400) cxcGetSessionMode(&sessionMode_);
  if (result & 0x200) cxcGetSessionState(&sessionState_);
  if (result & 4) {
    std::array<qzlink::ChannelFormat, kChannels> formats{};
    int formatCount = kChannels;
    if (cxcGetFormats(formats.data(), &formatCount, 0)) {
      for (int i = 0; i < formatCount; ++i) {
        tables_[kScaleMin][i] = Value(formats[i].scaleMin);
        tables_[kScaleMax][i] = Value(formats[i].scaleMax);
        tables_[kThreshold1][i] = Value(formats[i].threshold1);
        tables_[kThreshold2][i] = Value(formats[i].threshold2);
      }
    }
  }
  if (result & 1) {
    for (int i = 0; i < count; ++i)
      if (states[i].last < kNoData) tables_[kSignal][i] = Value(states[i].last);
  }
}

void CFlashPluginDlg::OnTimer(UINT_PTR id) {
  if (id == kPollTimer) {
    Poll();
    return;
  }
  CDialog::OnTimer(id);
}

void CFlashPluginDlg::ResetTables() {
  // The movie reads texts, so an empty table holds "0" rather than empty strings.
  for (auto& table : tables_) table.fill(u"0");
}

void CFlashPluginDlg::SetVariable(LPCTSTR name, LPCTSTR value) {
  CWnd* flash = GetDlgItem(flashplayer::kFlashControl);
  if (flash == nullptr) return;
  // One VTS_BSTR for each argument after it: InvokeHelper reads its variable arguments by this
  // list, so the two must agree in number and type.
  static const BYTE kArguments[] = VTS_BSTR VTS_BSTR;
  flash->InvokeHelper(151, DISPATCH_METHOD, VT_EMPTY, nullptr, kArguments, name, value);
}

void CFlashPluginDlg::SendChannel(int channel) {
  // Indexed by Table, so the names must stay in the order of that enum. Channel 3 with table 2,
  // kThreshold2, gives "g_strThreshold3_2".
  static constexpr const char16_t* kNames[kTables] = {u"g_strSignal%d", u"g_strThreshold%d_1", u"g_strThreshold%d_2",
                                                      u"g_strScaleMin%d", u"g_strScaleMax%d"};
  for (int table = 0; table < kTables; ++table) {
    CString name;
    name.Format(kNames[table], channel);
    SetVariable(name, tables_[table][channel]);
  }
}

// Answers by setting variables in the movie. Apart from the tick count, each command first brings
// g_strState up to date; only GetNewData goes on to send channels, and a channel name that matches
// nothing gets the state alone.
void CFlashPluginDlg::OnFSCommand(LPCTSTR command, LPCTSTR arguments) {
  const CString what(command);
  const CString asked(arguments);
  const bool getNewData = what.CompareNoCase(u"GetNewData") == 0;
  // Comes before the connection test, so the movie gets its clock even when disconnected.
  if (getNewData && asked.CompareNoCase(u"CurrentTickCount") == 0) {
    SetVariable(u"g_strCurrentTickCount", Number(static_cast<int>(GetTickCount())));
    return;
  }
  // Without a connection any other command clears the tables and sends all 64 channels, 320
  // variables, so that no old value stays on show.
  if (!connected_) {
    ResetTables();
    SetVariable(u"g_strState", u"0");
    for (int channel = 0; channel < kChannels; ++channel) SendChannel(channel);
    return;
  }
  if (receiving_) {
    SetVariable(u"g_strState", u"1");
  } else {
    SetVariable(u"g_strState", u"0");
    // Connected but without data, only the signals go to "0"; thresholds and scales keep their
    // last texts.
    tables_[kSignal].fill(u"0");
  }
  if (!getNewData) return;
  if (asked.CompareNoCase(u"ConnectionALL") == 0) {
    for (int channel = 0; channel < kChannels; ++channel) SendChannel(channel);
    return;
  }
  for (int channel = 0; channel < kChannels; ++channel) {
    // Compares the whole text, so "Connection12" is not taken for channel 1.
    if (asked.CompareNoCase(u"Connection" + Number(channel)) == 0) {
      SendChannel(channel);
      return;
    }
  }
}

void CFlashPluginDlg::OnLoadFlash() {
  // A typed name that names no file comes back too: the player warns of
  // it as of any movie it cannot load.
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, u"Flash Movies (*.swf)|*.swf||", this);
  const CString folder = movie_.IsEmpty() ? CurrentFolder() : FolderOf(movie_);
  // The dialog's structure keeps only a pointer, so folder must live until DoModal has returned.
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return;
  const CString chosen = dialog.GetPathName();
  LoadMovie(chosen);
  if (EnsureSettingsFile()) WritePrivateProfileString(kSection, u"LastMovie", chosen, SettingsFile());
}

void CFlashPluginDlg::OnConnectToPc() {
  CSelectComputerDialog dialog(network_, this);
  if (dialog.DoModal() != IDOK) return;
  // Must come before SetServer, as it empties the address and name. It also means Connect finds
  // nothing to disconnect and keeps the new choice. If the choice cannot be resolved, the player
  // stays disconnected.
  Disconnect();
  CSelectComputerDialog::Choice choice;
  if (!dialog.Resolve(&choice)) return;
  SetServer(choice.address, choice.computer);
  Connect();
}

void CFlashPluginDlg::OnDisconnectCommand() {
  Disconnect();
  // Disconnect returns early when there is no connection; emptying these here forgets the server
  // in that case too.
  serverAddress_.Empty();
  computerName_.Empty();
}

void CFlashPluginDlg::OnAlwaysOnTop() {
  alwaysOnTop_ = !alwaysOnTop_;
  if (CMenu* main = GetMenu())
    main->CheckMenuItem(flashplayer::kAlwaysOnTop, MF_BYCOMMAND | (alwaysOnTop_ ? MF_CHECKED : MF_UNCHECKED));
  ApplyTopmost();
}

void CFlashPluginDlg::OnAbout() {
  CAboutDlg about(this);
  about.DoModal();
}

void CFlashPluginDlg::OnSysCommand(UINT id, LPARAM lParam) {
  // Windows uses the low four bits of a system command itself, so they are masked off before
  // comparing; the player's own ids must have them zero.
  if ((id & 0xFFF0) == flashplayer::kAboutSysCommand) {
    OnAbout();
  } else if ((id & 0xFFF0) == flashplayer::kRestorePositionSysCommand) {
    CenterWindow();
  } else {
    CDialog::OnSysCommand(id, lParam);
  }
}

void CFlashPluginDlg::OnClose() {
  // Saved while the window still exists, since SaveSettings reads its rectangle.
  SaveSettings();
  CDialog::OnClose();
}

// Also the way out for SIGTERM, whose watcher posts this command, so settings are saved then too.
void CFlashPluginDlg::OnExit() {
  SaveSettings();
  EndDialog(IDOK);
}

void CFlashPluginDlg::OnDestroy() {
  // Goes first, while the window, its timer and the link are all still there to be used.
  Disconnect();
  cxcTerminate();
  CDialog::OnDestroy();
}

void CFlashPluginDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (layoutReady_) LayOut(cx, cy);
}

// Places the bar first, because the movie gets the height the bar leaves. With cy 600 and a bar of
// 22 the movie is 578 high; when the window is lower than the bar, it gets 0 rather than a
// negative height.
void CFlashPluginDlg::LayOut(int cx, int cy) {
  int barHeight = 20;
  if (statusBar_.m_hWnd != nullptr) {
    // A status bar moves itself to the parent's bottom edge on WM_SIZE, so its height is measured
    // after this.
    statusBar_.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
    CRect bar;
    statusBar_.GetWindowRect(&bar);
    if (bar.Height() > 0) barHeight = bar.Height();
    statusBar_.LayOut(cx);
  }
  if (CWnd* flash = GetDlgItem(flashplayer::kFlashControl)) flash->MoveWindow(0, 0, cx, std::max(0, cy - barHeight));
}

void CFlashPluginDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  // Keeps the user from dragging the window below 300 by 200; while it is still starting, the
  // system's own minimum holds.
  if (layoutReady_) info->ptMinTrackSize = {300, 200};
  CDialog::OnGetMinMaxInfo(info);
}

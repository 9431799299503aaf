// The main dialog's start, connection, disconnection, settings, placing of
// the plot windows and closing.
#include "CGlancerDlg.h"

#include <algorithm>

#include "CAboutDlg.h"
#include "gdi/ImageFiles.h"
#include "GlancerTables.h"
#include "GlancerTemplates.h"
#include "LiveControl.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "gdi/Icons.h"
#include "mfc/CDataExchange.h"
#include "mfc/CFileDialog.h"
#include "mfc/CMenu.h"
#include "mfc/CWinApp.h"
#include "mfc/TCharHelpers.h"
#include "sound/PlaySound.h"
#include "win32/FileApi.h"
#include "win32/KnownFolders.h"
#include "win32/Path.h"
#include "win32/Time.h"
#include "win32/Utf.h"

using glancer::Check;
using glancer::Get;
using glancer::Live;
using glancer::Put;

namespace {

// A name's position is its table row: SetUpChannel writes the state to row 0 and the sensor type
// to row 2, so reordering the names means changing the row numbers passed to SetCell too.
constexpr LPCTSTR kRowNames[9] = {u"State:", u"Unit:", u"ID:", u"Raw:", u"Mean:", u"RMS:", u"P2P:", u"RMSm:", u"P2Pm:"};
// The numbers of kEncoderType to kBatteryPct, the fields ClearConnectionTexts empties.
constexpr int kPropertyIds[] = {1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014};

// The caller receives one reference: QueryInterface adds it, and the Release drops the one from
// the creation. If the interface is refused, the result is null, just as when the object cannot be
// created.
IQZRLive* CreateQZRLive() {
  CoInitialize(nullptr);
  IUnknown* unknown = nullptr;
  if (FAILED(CoCreateInstance(CLSID_QZRLive, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
      !unknown)
    return nullptr;
  IQZRLive* live = nullptr;
  unknown->QueryInterface(IID_IQZRLive, reinterpret_cast<void**>(&live));
  unknown->Release();
  return live;
}

SYSTEMTIME LocalNow() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return now;
}

// The working folder of any length: a fixed buffer would cut a deep folder
// and leave the sounds and the default record name pointing elsewhere.
CString CurrentFolder() {
  // Asked without a buffer, the call returns the size needed including the closing null, so
  // C:\Data gives 8. ReleaseBuffer then sets the string's length from that null, here 7.
  const DWORD length = GetCurrentDirectory(0, nullptr);
  CString folder;
  if (length == 0) return folder;
  GetCurrentDirectory(length, folder.GetBuffer(static_cast<int>(length)));
  folder.ReleaseBuffer();
  return folder;
}

// Recordings are the user's files: they go to the user's documents, not
// the program's folder, and the box shows the folder as the user's system
// spells it (the file calls take that form as well).
CString DefaultRecordName(const CString& workingFolder) {
  char16_t documents[MAX_PATH + 1] = {};
  // Without a documents folder the name falls back to the working folder, so the box still gets a
  // default.
  if (FAILED(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)))
    return workingFolder + u"\\GlancerRecSession";
  const std::u16string name = std::u16string(documents) + u"\\GlancerRecSession";
  return CString(win32::FromUtf8(win32::NativePath(name)).c_str());
}

}  // namespace

// kRefreshTime and kAboutCommand share the number 1126. The notification code keeps them apart:
// ON_COMMAND matches code 0, ON_CBN_SELCHANGE code 1. The two ranges for OnShowPlot together cover
// the ten numbers of kShowButtons.
BEGIN_MESSAGE_MAP(CGlancerDlg, CDialog)
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_WM_SYSCOMMAND()
  ON_WM_ACTIVATE()
  ON_WM_LBUTTONDBLCLK()
  ON_BN_CLICKED(kConnect, &CGlancerDlg::OnConnectToggle)
  ON_COMMAND(kToggleConnection, &CGlancerDlg::OnToggleConnection)
  ON_BN_CLICKED(kRecord, &CGlancerDlg::OnRecordToggle)
  ON_COMMAND_RANGE(1063, 1063, &CGlancerDlg::OnShowPlot)
  ON_COMMAND_RANGE(1090, 1098, &CGlancerDlg::OnShowPlot)
  ON_COMMAND(kImpedanceCommand, &CGlancerDlg::OnImpedanceCommand)
  ON_COMMAND(kAboutCommand, &CGlancerDlg::OnAbout)
  ON_CBN_SELCHANGE(kUnits, &CGlancerDlg::OnUnitsChange)
  ON_CBN_SELCHANGE(kRefreshTime, &CGlancerDlg::OnRefreshChange)
  ON_BN_CLICKED(kResetStatistics, &CGlancerDlg::OnResetStatisticsButton)
  ON_BN_CLICKED(kForceChannels, &CGlancerDlg::OnForceChannels)
  ON_BN_CLICKED(kAutoZero, &CGlancerDlg::OnAutoZero)
  ON_BN_CLICKED(kResetOffsets, &CGlancerDlg::OnResetOffsets)
  ON_BN_CLICKED(kRedrawTable, &CGlancerDlg::OnRedrawTable)
  ON_BN_CLICKED(kChooseSession, &CGlancerDlg::ChooseSessionFile)
  ON_BN_CLICKED(kChooseRecordFolder, &CGlancerDlg::ChooseRecordFolder)
END_MESSAGE_MAP()

CGlancerDlg::CGlancerDlg(CWnd* parent, LiveFactory factory, Clock clock)
    : CDialog(IDD, parent), factory_(factory ? std::move(factory) : LiveFactory(CreateQZRLive)),
      clock_(clock ? std::move(clock) : Clock(LocalNow)), readBuffer_(kReadBufferSize) {
  // The templates must be registered before DoModal looks for this dialog's own. An empty factory
  // or clock has already been replaced by CreateQZRLive or LocalNow.
  glancer::RegisterGlancerTemplates();
}

// The plot and impedance windows go before the shared live control is cleared, so none of them is
// still open with no control behind it. The m_hWnd tests cover a dialog that was constructed but
// never shown, whose windows were never created.
CGlancerDlg::~CGlancerDlg() {
  for (CPlotChanDlg& plot : plots_)
    if (plot.m_hWnd) plot.DestroyWindow();
  if (impedance_.m_hWnd) impedance_.DestroyWindow();
  glancer::SetLiveControl(nullptr);
}

// Ties table_ to the list control. This runs inside CDialog::OnInitDialog, so table_ can be used
// right after that call and not before it.
void CGlancerDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTable, table_);
}

CString CGlancerDlg::Text(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return text;
}

// With nothing selected the control answers CB_ERR, which is -1; that counts as the first entry,
// 0, so callers always get an index of zero or more.
int CGlancerDlg::Selection(int id) const {
  const LRESULT selection = SendDlgItemMessage(id, CB_GETCURSEL);
  return selection < 0 ? 0 : static_cast<int>(selection);
}

// The order matters: the base call attaches table_, the lists are filled before LoadSettings
// selects entries in them by index, and the impedance window is created before LoadSettings hands
// it the stored mode. ApplyUnitSelection comes after the stored unit has been selected.
BOOL CGlancerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // FALSE asks for this window's own copy of the system menu, which may be changed without
  // touching that of other windows.
  if (CMenu* system = GetSystemMenu(FALSE)) {
    system->AppendMenu(MF_SEPARATOR);
    system->AppendMenu(MF_STRING, kAboutSysCommand, u"&About Glancer...");
  }
  SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(gdi::kProgramIcon)), TRUE);
  SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(gdi::kProgramSmallIcon)), FALSE);
  workingFolder_ = CurrentFolder();
  errorSound_ = workingFolder_ + u"\\errorsound.wav";
  xyloSound_ = workingFolder_ + u"\\Xylo_c.wav";
  CreateLiveControl();
  // The id is that of the thread running this dialog, whose message loop passes the control's
  // thread messages to PreTranslateMessage.
  if (IQZRLive* live = glancer::LiveControl()) live->RegisterClientThreadId(static_cast<LONG>(GetCurrentThreadId()));

  // For playback mode, buffering time, unit and refresh time the settings keep the index of the
  // entry, not its text: a stored RefreshTime of 1 means 0.1. An entry inserted in the middle
  // would change what existing settings select, so new ones belong at the end.
  auto fill = [this](int id, std::initializer_list<LPCTSTR> items) {
    for (LPCTSTR item : items) SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  };
  fill(kConnectionType, {u"USB:0", u"USB:1", u"HID:0", u"HID:1", u"COM1", u"COM2", u"COM3", u"COM4", u"COM5", u"COM6",
                         u"COM7", u"COM8", u"AUTO"});
  fill(kPlaybackMode, {u"ONCE", u"LOOP"});
  fill(kBufferingTime, {u"1", u"2", u"4", u"8", u"16"});
  fill(kUnits, {u"COUNTS", u"ENCODER VOLTS", u"SENSOR UNIT"});
  fill(kRefreshTime, {u"0.05", u"0.1", u"0.25", u"0.5", u"0.75", u"1", u"2"});
  SendDlgItemMessage(kConnectionType, CB_SETCURSEL, 0, 0);
  connected_ = false;

  // Relies on the record buttons being numbered without gaps, 1133 to 1142 for slots 0 to 9.
  for (int k = 0; k < kSlots; ++k) recordButtons_[static_cast<size_t>(k)].SubclassDlgItem(kFirstRecordButton + k, this);
  for (int k = 0; k < kSlots; ++k) {
    CPlotChanDlg& plot = plots_[static_cast<size_t>(k)];
    plot.Create(this);
    CString caption;
    caption.Format(u"Channel %d", k + 1);
    plot.SetWindowText(caption);
    plot.ResetPlotStatistics();
    plot.slot = k;
    plot.activationStamp = 0;
    // RestorePlotWindows and OnShowPlot move a plot window to its remembered place, so it needs a
    // valid one before the first docking.
    plot.GetWindowRect(&remembered_[static_cast<size_t>(k)]);
    RecordButton(k)->EnableWindow(FALSE);
  }
  impedance_.Create(this);
  PlaySoundFile(errorSound_, true);
  LoadSettings();
  SetDlgItemText(kPlaybackPosition, u"0");
  ApplyUnitSelection();
  SetUpTable(false);
  return TRUE;
}

// A failed creation is reported but does not end the dialog. LiveControl may therefore be null
// afterwards, which is why OnInitDialog tests it before registering the thread.
void CGlancerDlg::CreateLiveControl() {
  glancer::SetLiveControl(nullptr);
  IQZRLive* live = factory_();
  glancer::SetLiveControl(live);
  if (!live) {
    MessageBox(u"QZRLive object creation failed!", u"Error...", MB_ICONWARNING);
    return;
  }
  LONG version = 0;
  if (SUCCEEDED(live->get_Version(&version))) SetDlgItemText(kVersion, glancer::VersionText(version));
}

// The connection type is stored as text, unlike the other lists, because it may be the path of a
// session file that has no entry in the list. On a first run the defaults give USB:0, speed 1,
// LOOP, a buffering time of 1, a refresh time of 0.1 and COUNTS.
void CGlancerDlg::LoadSettings() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  SetDlgItemText(kConnectionType, app->GetProfileString(u"Connection", u"szConnectionType", u"USB:0"));
  SetDlgItemText(kRecordName, app->GetProfileString(u"Playback", u"RecGenName", DefaultRecordName(workingFolder_)));
  SetDlgItemText(kPlaybackSpeed, app->GetProfileString(u"Playback", u"PlaybackSpeed", u"1"));
  SendDlgItemMessage(kPlaybackMode, CB_SETCURSEL, app->GetProfileInt(u"Playback", u"PlaybackMode", 1), 0);
  SendDlgItemMessage(kBufferingTime, CB_SETCURSEL, app->GetProfileInt(u"Live", u"BufferingTime", 0), 0);
  SendDlgItemMessage(kRefreshTime, CB_SETCURSEL, app->GetProfileInt(u"Live", u"RefreshTime", 1), 0);
  SendDlgItemMessage(kUnits, CB_SETCURSEL, app->GetProfileInt(u"Live", u"Unit", 0), 0);
  impedance_.SetCalculation(static_cast<int>(app->GetProfileInt(u"ImpCheck", u"Mode", 0)));
}

// Reads the values from the controls themselves, so it has to run while the dialog's window still
// exists.
void CGlancerDlg::SaveSettings() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  app->WriteProfileString(u"Connection", u"szConnectionType", Text(kConnectionType));
  app->WriteProfileString(u"Playback", u"RecGenName", Text(kRecordName));
  app->WriteProfileString(u"Playback", u"PlaybackSpeed", Text(kPlaybackSpeed));
  app->WriteProfileInt(u"Playback", u"PlaybackMode", Selection(kPlaybackMode));
  app->WriteProfileInt(u"Live", u"BufferingTime", Selection(kBufferingTime));
  app->WriteProfileInt(u"Live", u"RefreshTime", Selection(kRefreshTime));
  app->WriteProfileInt(u"Live", u"Unit", Selection(kUnits));
  app->WriteProfileInt(u"ImpCheck", u"Mode", impedance_.Calculation());
}

// Before a connection: ten columns "CH #A" to "CH #J"; after it one per
// channel, named by its physical input.
void CGlancerDlg::SetUpTable(bool connected) {
  table_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  table_.DeleteAllItems();
  // The columns after a deleted one move down, so deleting column 0 until the call fails removes
  // them all, whatever their number was.
  while (table_.DeleteColumn(0)) {
  }
  table_.InsertColumn(0, u"", LVCFMT_LEFT, 42);
  // Counts the names column too: four channels give 5, and the table before a connection has 11.
  columns_ = connected ? channelCount_ + 1 : kSlots + 1;
  for (int k = 0; k < columns_ - 1; ++k) {
    CString header;
    if (connected) {
      header.Format(u"Ch #%c", static_cast<char16_t>(u'A' + Get(&IQZRLive::get_ChannelPhysicalIndex, k)));
    } else {
      header.Format(u"CH #%c", static_cast<char16_t>(u'A' + k));
    }
    table_.InsertColumn(k + 1, header, connected ? LVCFMT_CENTER : LVCFMT_LEFT, 10);
  }
  for (int row = 0; row < 9; ++row) table_.InsertItem(row, kRowNames[row]);
  SetColumnWidths();
}

// A table without channels keeps only its names column.
void CGlancerDlg::SetColumnWidths() {
  table_.SetColumnWidth(0, 42);
  if (columns_ <= 1) return;
  CRect client;
  GetClientRect(&client);
  // The width comes from the dialog's client area, not the table's. With a client width of 1000
  // and four channels, (945.27 - 42) / 4 is 225.8, cut to 225; rounding down keeps the columns
  // within the space reckoned with.
  const int width = static_cast<int>((client.Width() * 0.94527364 - 42) / (columns_ - 1));
  for (int column = 1; column < columns_; ++column) table_.SetColumnWidth(column, width);
}

CString CGlancerDlg::TableText(int row, int column) { return table_.GetItemText(row, column); }

// Here k is a channel slot, and column 0 holds the row names, hence the 1 added. TableText takes
// the plain column number instead.
void CGlancerDlg::SetCell(int row, int k, const CString& text) { table_.SetItemText(row, k + 1, text); }

// The format must hold exactly one floating-point conversion, as the value is passed on as a
// double.
void CGlancerDlg::SetCell(int row, int k, LPCTSTR format, double value) {
  CString text;
  text.Format(format, value);
  SetCell(row, k, text);
}

void CGlancerDlg::ShowComError(const CString& description) {
  CString text;
  // Format takes variable arguments, so the %s needs the plain character pointer that GetString
  // returns.
  text.Format(u"Error: %s", description.GetString());
  SetDlgItemText(kStatus, text);
}

// The button's check has already changed when the click arrives, so checked means connect.
// Unchecking it without a connection does nothing.
void CGlancerDlg::OnConnectToggle() {
  if (Checked(kConnect)) Connect();
  else if (connected_) Disconnect();
}

void CGlancerDlg::OnToggleConnection() {
  if (connected_) Disconnect();
  else Connect();
}

// Opens the encoder, sets up the channels, then starts them and the live timer. A COM error inside
// the try block goes to the status line and returns false; connected_ is set only once the whole
// block has run.
bool CGlancerDlg::Connect() {
  try {
    // An empty or non-numeric box reads as 0 and is raised to 1, so the interval is at least 4000;
    // a buffering time of 16 gives 64000.
    buffering_ = std::max(1, _ttoi(Text(kBufferingTime)));
    const CString name = Text(kConnectionType);
    const LONG interval = buffering_ * 4000;
    if (name == u"AUTO") {
      LONG scanned = 0, detected = 0;
      Check(Live().OpenConnections(1, interval, &scanned, &detected));
      encoder_ = 0;
    } else {
      BSTR device = SysAllocString(name.GetString());
      const HRESULT hr = Live().OpenConnection(device, interval, &encoder_);
      // The string is freed before the result is checked, because Check may throw and would then
      // leave it allocated.
      SysFreeString(device);
      Check(hr);
    }
    // A connection can fail without a COM error: the index is then -1, and the button is unchecked
    // to match.
    if (encoder_ == -1) {
      SetDlgItemText(kStatus, u"Connection failed.");
      CheckDlgButton(kConnect, BST_UNCHECKED);
      return false;
    }
    Check(Live().put_NotificationMask(0xF40));
    // Clears all ten slots and not just those about to be used, since an earlier connection may
    // have had more channels.
    for (int k = 0; k < kSlots; ++k) {
      CPlotChanDlg& plot = plots_[static_cast<size_t>(k)];
      plot.SetWindowText(u"");
      impedance_.ClearRow(k, true);
      plot.ClearTimeGraph();
    }
    ApplyPlaybackSettings();
    Check(Live().put_ImpCheckType(impedance_.Calculation()));
    ShowEncoderProperties();
    Check(Live().AutoSetupChannels());
    // More than ten channels (several encoders found): the ten slots take
    // the first ten.
    channelCount_ = std::clamp<int>(Get(&IQZRLive::get_ChannelCount), 0, kSlots);
    // Needs channelCount_, and has to come before SetUpChannel, which writes into the rows and
    // columns made here.
    SetUpTable(true);
    for (int k = 0; k < channelCount_; ++k) {
      CString label;
      const auto letter = static_cast<char16_t>(u'A' + Get(&IQZRLive::get_ChannelPhysicalIndex, k));
      label.Format(u"Ch #%c", letter);
      impedance_.SetLabel(k, label);
      label.Format(u"Channel %c", letter);
      plots_[static_cast<size_t>(k)].SetWindowText(label);
    }
    for (int k = 0; k < channelCount_; ++k) SetUpChannel(k);
    // Read before ShowPlaybackPosition, which divides by it.
    tickRate_ = Get(&IQZRLive::get_TickRate, encoder_);
    ShowPlaybackPosition();
    Check(Live().StartChannels());
    // Started last, when the buffers have their lengths and the channels are running, so the first
    // tick finds both ready.
    StartLiveTimer();
  } catch (const _com_error& error) {
    ShowComError(glancer::ErrorText(error));
    return false;
  }
  connected_ = true;
  ApplyForceChannels();
  ApplyAutoZero();
  ResetStatistics();
  SetDlgItemText(kStatus, u"Connection opened.");
  // These three are read when connecting, so a change during the connection would have no effect.
  // The refresh time stays open because OnRefreshChange applies it at once.
  for (int id : {kPlaybackSpeed, kPlaybackMode, kBufferingTime}) GetDlgItem(id)->EnableWindow(FALSE);
  return true;
}

// A live encoder takes the playback settings and ignores them, and stands
// at position 0, so the same calls serve it and a played session file.
void CGlancerDlg::ApplyPlaybackSettings() {
  Check(Live().put_PlaybackSpeed(encoder_, static_cast<FLOAT>(_tstof(Text(kPlaybackSpeed)))));
  // The control counts modes from 1: ONCE, index 0, is sent as 1 and LOOP as 2.
  Check(Live().put_PlaybackMode(encoder_, Selection(kPlaybackMode) + 1));
}

void CGlancerDlg::ShowPlaybackPosition() {
  LONG ticks = 0;
  Check(Live().get_PlaybackPosition(encoder_, &ticks));
  CString position;
  // With a tick rate of 1000, 2500 ticks show as 2.50. A tick rate of 0 shows 0.00 instead of
  // dividing by it.
  position.Format(u"%4.2f", tickRate_ != 0 ? static_cast<float>(ticks) / tickRate_ : 0.0f);
  SetDlgItemText(kPlaybackPosition, position);
}

void CGlancerDlg::ShowEncoderProperties() {
  const CString serial = glancer::SerialNumber(encoder_);
  SetDlgItemText(kSerialNumber, serial);
  // A serial number starting with CB settles the model as 9; the control is asked for the model
  // type only for other serial numbers.
  const LONG model = serial.Left(2) == u"CB" ? 9 : Get(&IQZRLive::get_EncoderModelType, encoder_);
  SetDlgItemText(kEncoderType, glancer::EncoderModelText(model));
  SetDlgItemText(kHardware, glancer::HardwareVersionText(Get(&IQZRLive::get_HardwareVersion, encoder_)));
  SetDlgItemText(kFirmware, glancer::VersionText(Get(&IQZRLive::get_FirmwareVersion, encoder_)));
  SetDlgItemText(kProtocol, glancer::ProtocolText(Get(&IQZRLive::get_ProtocolType, encoder_)));
  SetDlgItemText(kEncoderState, glancer::EncoderStateText(Get(&IQZRLive::get_EncoderState, encoder_)));
  CString text;
  text.Format(u"%d", static_cast<int>(Get(&IQZRLive::get_EncoderID, encoder_)));
  SetDlgItemText(kEncoderId, text);
  text.Format(u"%f", static_cast<double>(Get(&IQZRLive::get_BatteryLevelVolt, encoder_)));
  SetDlgItemText(kBatteryVolt, text);
  text.Format(u"%f", static_cast<double>(Get(&IQZRLive::get_BatteryLevelPct, encoder_)));
  SetDlgItemText(kBatteryPct, text);
  SetDlgItemText(kEncoderTime, glancer::EncoderTimeText(Get(&IQZRLive::get_EncoderTime, encoder_)));
}

// Expects the table and channelCount_ to be set up for this connection, with k below
// channelCount_. The sensor's own id is read first and then given back to the control as the
// sensor type, before the unit is applied.
void CGlancerDlg::SetUpChannel(int k) {
  const size_t s = static_cast<size_t>(k);
  RecordButton(k)->EnableWindow(TRUE);
  const LONG sensor = Get(&IQZRLive::get_SensorID, k);
  SetCell(2, k, glancer::SensorTypeText(sensor));
  Put(&IQZRLive::put_SensorType, k, sensor);
  ApplyUnit(k);
  rate_[s] = Get(&IQZRLive::get_NominalSampleRate, k);
  bufferLength_[s] = glancer::AnalysisBufferLength(rate_[s], buffering_);
  // The length is cut to a whole number once and used for both the plot and the analysis buffer,
  // so the two agree. writeIndex_ returns to 0 because an index from an earlier connection could
  // lie beyond a shorter buffer.
  const int length = static_cast<int>(bufferLength_[s]);
  plots_[s].SetBufferSize(length);
  writeIndex_[s] = 0;
  analysis_[s].resize(static_cast<size_t>(length), 0.0);
  plots_[s].ResetPlotStatistics();
  SetCell(0, k, glancer::SensorStateText(Get(&IQZRLive::get_SensorState, k)));
}

void CGlancerDlg::StartLiveTimer() {
  refresh_ = static_cast<float>(_tstof(Text(kRefreshTime)));
  timerPeriod_ = glancer::TimerPeriodMs(refresh_, buffering_);
  // The refresh time is capped at the buffering time after the timer period has been worked out
  // from the uncapped value: 2 with a buffering time of 1 leaves refresh_ at 1.
  refresh_ = std::min(refresh_, static_cast<float>(buffering_));
  SetTimer(kLiveTimer, timerPeriod_);
}

void CGlancerDlg::OnRefreshChange() {
  // Without a connection the new value just waits in its box, where StartLiveTimer reads it at the
  // next Connect.
  if (!connected_) return;
  KillTimer(kLiveTimer);
  StartLiveTimer();
}

// Also runs when nothing is connected, because CloseWindowSequence calls it in any case.
// connected_ is cleared before the control is asked to close, so after a COM error the result is
// false but the dialog already counts as disconnected.
bool CGlancerDlg::Disconnect() {
  try {
    KillTimer(kLiveTimer);
    connected_ = false;
    // This holds up the dialog's own thread, so the window handles no messages during the pause.
    Sleep(200);
    // A recording ends with its connection: its files are closed.
    if (recording_) StopRecording();
    CheckDlgButton(kRecord, BST_UNCHECKED);
    Check(Live().CloseConnections());
    SetDlgItemText(kStatus, u"Connection closed.");
    table_.DeleteAllItems();
    for (int k = 0; k < kSlots; ++k) {
      plots_[static_cast<size_t>(k)].SetWindowText(u"");
      impedance_.ClearRow(k, true);
      RecordButton(k)->EnableWindow(FALSE);
      RecordButton(k)->SetCheck(BST_UNCHECKED);
    }
    ResetStatistics();
    ClearConnectionTexts();
    for (int id : {kPlaybackSpeed, kPlaybackMode, kBufferingTime}) GetDlgItem(id)->EnableWindow(TRUE);
  } catch (const _com_error& error) {
    ShowComError(glancer::ErrorText(error));
    return false;
  }
  return true;
}

// The version field is left alone, as it describes the control and not the connection, and so is
// the status line, which has just been given its closing text.
void CGlancerDlg::ClearConnectionTexts() {
  for (int id : kPropertyIds) SetDlgItemText(id, u"");
  SetDlgItemText(kPlaybackPosition, u"");
}

// Shared by the three ways of closing, each of which calls it before the base class ends the
// dialog. The result of Disconnect is not tested, so a COM error there does not keep the settings
// from being saved.
void CGlancerDlg::CloseWindowSequence() {
  Disconnect();
  Sleep(100);
  SaveSettings();
}

void CGlancerDlg::OnOK() {
  CloseWindowSequence();
  CDialog::OnOK();
}

void CGlancerDlg::OnCancel() {
  CloseWindowSequence();
  CDialog::OnCancel();
}

void CGlancerDlg::OnClose() {
  CloseWindowSequence();
  CDialog::OnClose();
}

void CGlancerDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  // The system uses the low four bits of the command itself, so they are masked off: 0x13 still
  // matches 16. The system's own commands start at 0xF000 and cannot collide with it.
  if ((nID & 0xFFF0) == kAboutSysCommand) {
    OnAbout();
    return;
  }
  CDialog::OnSysCommand(nID, lParam);
}

void CGlancerDlg::OnAbout() {
  CAboutDlg about(this);
  about.DoModal();
}

// The window has existed since OnInitDialog and is merely shown here.
void CGlancerDlg::OnImpedanceCommand() { impedance_.ShowWindow(SW_SHOWNORMAL); }

void CGlancerDlg::OnShowPlot(UINT nID) {
  // The button's position in the list is the slot: 1063 gives 0 and 1092 gives 3. The numbers are
  // not consecutive, so the slot cannot be had by subtraction.
  const auto* at = std::find(std::begin(kShowButtons), std::end(kShowButtons), static_cast<int>(nID));
  if (at == std::end(kShowButtons)) return;
  const size_t k = static_cast<size_t>(at - std::begin(kShowButtons));
  CPlotChanDlg& plot = plots_[k];
  plot.SetWindowPos(nullptr, remembered_[k].left, remembered_[k].top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  plot.ShowWindow(SW_SHOWNORMAL);
  ::SetActiveWindow(plot.m_hWnd);
}

void CGlancerDlg::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CDialog::OnActivate(nState, pWndOther, bMinimized);
  // Activation by a click and by other means both dock the windows; only WA_INACTIVE sends them
  // back.
  DockPlotWindows(nState != WA_INACTIVE);
}

// Active: the plot windows stand beside the dialog, on the side with more
// room (judged by the full-screen width, which leaves out a taskbar at the
// side); inactive again: they go back where they were and the one activated
// last comes to the front.
void CGlancerDlg::DockPlotWindows(bool active) {
  if (!active) {
    if (!placed_) return;
    // Cleared first, because RestorePlotWindows may activate a window, and a deactivation arriving
    // meanwhile then finds nothing left to do.
    placed_ = false;
    RestorePlotWindows();
    return;
  }
  CRect dialog;
  GetWindowRect(&dialog);
  // Compares centres: a dialog from 1000 to 1400 has its centre at 1200, past the 960 of a 1920
  // wide screen, so the plots go to its left.
  const bool toTheLeft = (dialog.left + dialog.right) / 2 > GetSystemMetrics(SM_CXFULLSCREEN) / 2;
  for (size_t k = 0; k < plots_.size(); ++k) {
    CPlotChanDlg& plot = plots_[k];
    if (!plot.m_hWnd) continue;
    CRect rect;
    plot.GetWindowRect(&rect);
    // A minimized or maximized window keeps the place remembered earlier, since its present
    // rectangle is not one to return to.
    if (plot.sizeType != SIZE_MINIMIZED && plot.sizeType != SIZE_MAXIMIZED && plot.showStatus == 0) remembered_[k] = rect;
    // Leaves a gap of 2 pixels: left of a dialog at 1000, a plot 300 wide starts at 698. The
    // windows share the dialog's top edge and so overlap; hidden ones are moved as well.
    const int x = toTheLeft ? dialog.left - 2 - rect.Width() : dialog.right + 2;
    plot.SetWindowPos(nullptr, x, dialog.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);  // to the top
  placed_ = true;
}

void CGlancerDlg::RestorePlotWindows() {
  CPlotChanDlg* last = nullptr;
  for (size_t k = 0; k < plots_.size(); ++k) {
    CPlotChanDlg& plot = plots_[k];
    if (!plot.m_hWnd) continue;
    plot.SetWindowPos(nullptr, remembered_[k].left, remembered_[k].top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A stamp of 0 means never activated. With stamps 3, 0 and 7 the third window is chosen; if
    // none was ever activated, last stays null and the activation is left as it is.
    if (plot.activationStamp > 0 && (!last || plot.activationStamp > last->activationStamp)) last = &plot;
  }
  // If the window activated last is hidden, no other is brought forward in its place.
  if (last && last->IsWindowVisible()) ::SetActiveWindow(last->m_hWnd);
}

// placed_ stays set, so when the dialog is next deactivated the windows are put back in the same
// places once more.
void CGlancerDlg::OnLButtonDblClk(UINT, CPoint) { RestorePlotWindows(); }

void CGlancerDlg::PlaySoundFile(const CString& path, bool defaultWhenMissing) {
  // SND_ASYNC returns at once and lets the sound play on. For a missing file the system plays its
  // default sound unless SND_NODEFAULT is given.
  PlaySound(path, nullptr, SND_FILENAME | SND_ASYNC | (defaultWhenMissing ? 0 : SND_NODEFAULT));
}

void CGlancerDlg::ChooseSessionFile() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, u"Session files (.ssf)|*.ssf||", this);
  // The path takes the place of a device name in the connection box, and Connect passes it to
  // OpenConnection in the same way. Cancelling leaves the box as it was.
  if (dialog.DoModal() == IDOK) SetDlgItemText(kConnectionType, dialog.GetPathName());
}

/*
 * Links the screen's instruments to an outside program through the cxs server. The stored target
 * list fills the entries, ListenToCalls resolves them to instruments, starts the server and makes
 * this object their output forwarder. From then on the instruments leave their newest block in a
 * queue, and each clock tick sends changed scales and thresholds first and the blocks after them.
 * A timer polls the number of clients and shows the state as a picture. The instrument can also
 * start and end the target program itself. In a review session no link is opened on creation.
 */
#include "instruments/CConnectionInstrument.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/ConnectionTargetFile.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "link/ConnectionServerApi.h"
#include "win32/DialogTemplate.h"
#include "win32/Process.h"
#include "win32/UserMenu.h"
#include "win32/Window.h"

namespace {

// Commands the screen broadcasts that a connection has nothing to do with.
constexpr int kConnectionIgnoredCommands[] = {6002, 6007};
// The client count is polled at this period, so the picture may lag a connection by up to half a
// second.
constexpr UINT kStatePeriodMs = 500;

// An empty child dialog; the state picture is its only content and is created in code by
// SetConnectionState.
void RegisterConnectionTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 32;
  dialog.cy = 32;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CConnectionInstrument::kTemplateId), std::move(dialog));
}

// The folder part of a path (before its last backslash), empty for none.
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind(u'\\');
  return slash < 0 ? CString() : path.Left(slash);
}

bool SameFolder(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// A Linux program has no ".exe": the file may lie there without it.
bool ProgramExists(const CString& program) {
  if (FileExists(program)) return true;
  return program.Right(4).CompareNoCase(u".exe") == 0 && FileExists(program.Left(program.GetLength() - 4));
}

// The inverse of the cast in GetDataInput, which passes the instrument as the callback's context.
CConnectionInstrument* ConnectionOwner(intptr_t context) { return reinterpret_cast<CConnectionInstrument*>(context); }

}  // namespace

CConnectionInstrument::CConnectionInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // Registers the template once, before the first window can be created from it.
  static const bool registered = (RegisterConnectionTemplate(), true);
  (void)registered;
  m_sizeClass = 4;
  ForgetSentValues();
}

CConnectionInstrument::~CConnectionInstrument() {
  if (m_hWnd) KillTimer(kStateTimer);
  // None of the targets may forward here later. Those the screen ended
  // before this instrument (it ends them in list order) are off its list and
  // gone, so only the ones still listed are touched.
  const std::vector<CInstrument*>& live = m_screen->Instruments();
  for (Entry& entry : m_entries)
    if (entry.instrument && std::find(live.begin(), live.end(), entry.instrument) != live.end() &&
        entry.instrument->m_outputForwarder == this)
      entry.instrument->m_outputForwarder = nullptr;
  CloseTargetApplication();
  if (cxsIsRunning()) cxsStop();
}

// Marks the scale and thresholds as not yet sent: any value other than -1 then differs from the
// remembered one and goes out at the next comparison.
void CConnectionInstrument::ForgetSentValues() {
  m_sentThreshold1.fill(-1.0);
  m_sentThreshold2.fill(-1.0);
  m_sentMinimum.fill(-1.0);
  m_sentMaximum.fill(-1.0);
}

// Reads an opening marker, then triples of entry index, control id and kind, up to the closing
// marker. In "<< 0 8123 1 3 8200 2 >>" entry 0 gets control 8123 with kind 1 and entry 3 gets
// control 8200 with kind 2.
void CConnectionInstrument::ParseInputInstruments(const CString& text, Entries& entries) {
  int position = 0;
  text.Tokenize(u" ", position);  // the opening marker
  while (position >= 0) {
    int fields[3];
    for (int& field : fields) {
      const CString token = text.Tokenize(u" ", position);
      // Parsing ends quietly at the closing marker, the end of the text or a word that is no
      // number. A triple that is not complete is dropped, and the entries filled so far stay.
      if (position < 0 || token == u">>" || !ConnectionTargetFile::ReadNumber(token, field)) return;
    }
    const auto [index, controlId, kind] = fields;
    // The index comes from stored text and selects an array element, so one out of range ends the
    // parsing.
    if (index < 0 || index >= kEntryCount) return;
    entries[index].controlId = controlId;
    entries[index].kind = kind;
  }
}

// Brings a block to exactly n values without interpolating. Invalid samples are first replaced by
// the last valid one before them, or by the seed when they open the block. An empty block or an n
// below 1 leaves the values alone.
void CConnectionInstrument::ResampleBlock(std::vector<float>& values, int n, float seed) {
  const int count = static_cast<int>(values.size());
  if (count == 0 || n <= 0) return;
  float last = seed;
  for (float& value : values) {
    if (acq::IsValid(value))
      last = value;
    else
      value = last;
  }
  std::vector<float> out(n);
  if (n < count) {
    // Picks evenly spaced samples: 10 values brought to 3 use a step of 3 and keep those at 0, 3
    // and 6.
    const int step = count / n;
    for (int i = 0; i < n; ++i) out[i] = values[i * step];
  } else {
    // Repeats each sample: 4 values brought to 10 appear twice each, which fills 8 places, and the
    // last value fills the other 2.
    const int repeat = n / count;
    for (int i = 0; i < count * repeat; ++i) out[i] = values[i / repeat];
    // The places a whole number of repeats leaves over take the last value.
    std::fill(out.begin() + count * repeat, out.end(), values.back());
  }
  values = std::move(out);
}

// Reads the record, then creates the window. The result separates a failed read, which is passed
// on as it came, from a window that could not be made.
int CConnectionInstrument::LoadFromDatabase(int controlId) {
  CRecConnection row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  m_controlId = row.ControlID;
  m_targetApplication = row.TargetApplication;
  m_connectionType = static_cast<std::uint16_t>(row.ConnectionType);
  const CString targets = row.InputInstruments;
  if (!targets.IsEmpty()) ParseInputInstruments(targets, m_entries);
  row.Close();
  // In check mode the record is only read; no window is created, so no link is opened either.
  if (m_screen->m_checkMode) return kLoaded;
  return Create(kTemplateId, m_screen->ClientWindow()) ? kLoaded : kLoadNoWindow;
}

BOOL CConnectionInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  SetConnectionState(kStateOff);
  m_initialised = true;
  // A review session gets the picture but no server, timer or target program.
  if (InReviewSession()) return TRUE;
  // Listening comes before the program is started, so that the server is already there when the
  // program tries to connect.
  ListenToCalls();
  SetTimer(kStateTimer, kStatePeriodMs);
  if (m_connectionType & kStartTarget) RunTargetApplication();
  return TRUE;
}

CString CConnectionInstrument::TargetFilePath() const { return ConnectionTargetFile::PathOf(m_targetApplication); }

// Loads the target file anew at each call, so a changed file takes effect at the next read. A file
// that does not load gives an empty text, the same as an absent key.
CString CConnectionInstrument::ReadTargetXmlKey(const CString& key) const {
  ConnectionTargetFile file;
  return file.Load(m_targetApplication) ? file.Key(key) : CString();
}

// A missing, unreadable or non-positive port falls back to the default.
int CConnectionInstrument::TargetPort() const {
  int port = 0;
  if (!ConnectionTargetFile::ReadNumber(ReadTargetXmlKey(u"TCPPort").Trim(), port) || port < 1) return kDefaultPort;
  return port;
}

// Looks the instruments up by control id and leaves null for one that is not on the screen, which
// is why the other loops test the pointer. Receiving takes precedence when both type flags are
// set: it disables the thresholds, sending enables them.
void CConnectionInstrument::ResolveTargets() {
  for (Entry& entry : m_entries) {
    if (entry.controlId == 0) continue;
    entry.instrument = m_screen->FindInstrument(-1, entry.controlId, true);
    if (!entry.instrument) continue;
    if (m_connectionType & kReceive)
      entry.instrument->DisableThreshold();
    else if (m_connectionType & kSend)
      entry.instrument->EnableThreshold();
  }
}

// Sends one value of four bytes, always under index 0, as these packets concern the session and
// not a single entry.
void CConnectionInstrument::SendInteger(int type, std::int32_t value) { cxsSendPacket(0, type, &value, 4, 1); }

// The order of the tests decides: a display that is not running is stopped whatever the other
// flags say, and frozen outranks paused.
int CConnectionInstrument::SessionStateNow() const {
  if (!m_running) return kStopped;
  if (TheReviewState().frozen) return kFrozen;
  return m_paused ? kPaused : kRunning;
}

void CConnectionInstrument::SendSessionPackets() {
  SendInteger(kClientId, g_nCurrentClientID);
  SendInteger(kSessionMode, InLiveSession() ? 1 : 2);
  SendInteger(kSessionState, SessionStateNow());
}

// Does nothing while the server runs. Otherwise it resolves the targets, starts the server and
// registers as forwarder last, so that a failed start leaves no instrument forwarding here.
void CConnectionInstrument::ListenToCalls() {
  if (cxsIsRunning()) return;
  SetConnectionState(kStateOff);
  ResolveTargets();
  cxsStart(TargetPort());
  // Whether the start succeeded is asked of the server itself.
  if (!cxsIsRunning()) {
    ::MessageBox(m_hWnd, LoadLangString(1158), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  SetConnectionState(kStateWaiting);
  SendSessionPackets();
  for (Entry& entry : m_entries)
    if (entry.instrument) entry.instrument->m_outputForwarder = this;
}

// The full shutdown: it ends the target program, detaches from the instruments and forgets them.
// ListenToCalls has to resolve them again.
void CConnectionInstrument::CloseConnection() {
  CloseTargetApplication();
  for (Entry& entry : m_entries) {
    // Another connection may have become this instrument's forwarder since, and that one must
    // stay.
    if (entry.instrument && entry.instrument->m_outputForwarder == this) entry.instrument->m_outputForwarder = nullptr;
    entry.instrument = nullptr;
  }
  if (cxsIsRunning()) cxsStop();
  SetConnectionState(kStateOff);
}

// Stops only the server. Targets, forwarders and the started program stay as they are, so
// ReestablishLink can resume without resolving anything.
void CConnectionInstrument::SuspendLink() {
  if (cxsIsRunning()) cxsStop();
  SetConnectionState(kStateOff);
}

bool CConnectionInstrument::ReestablishLink() {
  cxsStart(TargetPort());
  if (!cxsIsRunning()) return false;
  SetConnectionState(kStateWaiting);
  SendSessionPackets();
  return true;
}

// Opens the link if needed. Without one the display stays not running, so a later call tries
// again. The scale and thresholds go out before the running state, so the client has them when
// data starts.
void CConnectionInstrument::StartDisplay() {
  if (m_running) return;
  if (!cxsIsRunning()) ListenToCalls();
  if (!cxsIsRunning()) return;
  SendInteger(kClientId, g_nCurrentClientID);
  SendScaleAndThresholds();
  m_pauseReported = false;
  SendInteger(kSessionState, kRunning);
  CheckPlayerMovie();
  m_running = true;
}

void CConnectionInstrument::StopDisplay() {
  // The next start then sends the scale and thresholds again, even if they have not changed.
  ForgetSentValues();
  SendInteger(kSessionState, kStopped);
  CInstrument::StopDisplay();
}

void CConnectionInstrument::PauseDisplay() {
  // A display that is stopped or already paused sends no further packet.
  if (!m_running || m_paused) return;
  SendInteger(kSessionState, TheReviewState().frozen ? kFrozen : kPaused);
  m_paused = true;
}

void CConnectionInstrument::ResumeDisplay() {
  if (!m_paused) return;
  m_pauseReported = false;
  SendInteger(kSessionState, kRunning);
  m_paused = false;
}

// Asks for a single input and uses it only as a clock: OnClock ignores the samples and just passes
// the tick on.
bool CConnectionInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0 || InReviewSession()) return false;
  input.channel = 0;
  input.callback = &CConnectionInstrument::OnClock;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CConnectionInstrument::OnClock(float*, ConsumerBlockInfo*, int, intptr_t context) { ConnectionOwner(context)->OnTick(); }

void CConnectionInstrument::OnTick() {
  if (!InReviewSession() && m_running && !m_paused) SendTick();
}

// Keeps one block per source, the newest: a later block replaces the values of the one still held
// under the same control id. Blocks that come while no server runs are dropped.
void CConnectionInstrument::QueueOutputBlock(CInstrument* source, const float* values, const BlockHeader& header,
                                             int count) {
  if (!cxsIsRunning() || count < 0) return;
  const auto same = std::find_if(m_queue.begin(), m_queue.end(),
                                 [source](const QueuedBlock& b) { return b.controlId == source->m_controlId; });
  if (same != m_queue.end()) {
    same->values.assign(values, values + count);
    return;
  }
  m_queue.push_back(QueuedBlock{std::vector<float>(values, values + count), source->m_controlId, header.effectiveRate});
}

void CConnectionInstrument::SendTick() {
  if (!cxsIsRunning()) return;
  if (InLiveSession()) {
    // A pause of the session is reported once. Three ticks during a pause send a single paused
    // packet, and the first tick after it sends a single running packet before the data resumes.
    if (TheReviewState().paused) {
      if (!m_pauseReported) SendInteger(kSessionState, kPaused);
      m_pauseReported = true;
      return;
    }
    if (m_pauseReported) SendInteger(kSessionState, kRunning);
    m_pauseReported = false;
  }
  // Has to come before the blocks: percentages are computed from the minimum and maximum this call
  // records.
  SendScaleAndThresholds();
  for (int i = 0; i < kEntryCount; ++i) {
    const Entry& entry = m_entries[i];
    if (!entry.instrument) continue;
    ThresholdInfo info;
    entry.instrument->GetThresholdBlock(info);
    SendEntryBlock(i, entry, info);
  }
}

// Sends one entry by its kind. A boolean entry sends the instrument's present output state as 1 or
// 0 and needs no queued block; the other two kinds resample the queued block to the sending rate.
void CConnectionInstrument::SendEntryBlock(int index, const Entry& entry, const ThresholdInfo& info) {
  if (entry.kind == kBoolean) {
    const float on = entry.instrument->m_outputActive ? 1.0f : 0.0f;
    cxsSend(index, kValues, &on, 1);
    return;
  }
  if (entry.kind != kFullValues && entry.kind != kPercentage) return;
  const auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                   [&entry](const QueuedBlock& b) { return b.controlId == entry.controlId; });
  // A block without a rate cannot be spread over its duration.
  if (queued == m_queue.end() || queued->values.empty() || queued->rate == 0) return;
  const int count = static_cast<int>(queued->values.size());
  // Keeps the duration of the block: 8 values recorded at twice the sending rate become 4. The
  // product is formed in 64 bits so it cannot overflow an int, and a very short block still yields
  // one value.
  const int n = std::max(1, static_cast<int>(static_cast<std::int64_t>(kSendRate) * count / queued->rate));
  float seed;
  // The word carries the bits of a float, so they are copied and not converted as a number.
  std::memcpy(&seed, &info.valueWord, sizeof seed);
  // The queued block stays as it came: it is sent again at every tick until
  // the target delivers a new one.
  std::vector<float> values = queued->values;
  ResampleBlock(values, n, seed);
  if (entry.kind == kFullValues)
    cxsSend(index, kValues, values.data(), n);
  else
    cxsSendPercentage(index, kValues, values.data(), n, static_cast<float>(m_sentMinimum[index]),
                      static_cast<float>(m_sentMaximum[index]));
}

// Sends a value only when it differs from the last one delivered. The remembered value changes
// only on success, so a failed send is tried again at the next tick.
void CConnectionInstrument::SendChanged(int index, int type, double value, double& sent) {
  if (value == sent) return;
  const float single = static_cast<float>(value);
  if (cxsSend(index, type, &single, 1)) sent = value;
}

void CConnectionInstrument::SendScaleAndThresholds() {
  for (int i = 0; i < kEntryCount; ++i) {
    const Entry& entry = m_entries[i];
    if (!entry.instrument) continue;
    ThresholdInfo info;
    entry.instrument->GetThresholdBlock(info);
    const bool hasThreshold = entry.instrument->HasThreshold();
    // A second threshold counts only together with a first one.
    const bool hasSecond = hasThreshold && entry.instrument->HasSecondThreshold();
    if (entry.kind == kFullValues) {
      SendChanged(i, kScaleMinimum, info.scaleMinimum, m_sentMinimum[i]);
      SendChanged(i, kScaleMaximum, info.scaleMaximum, m_sentMaximum[i]);
      if (hasThreshold) SendChanged(i, kThreshold1, info.threshold1, m_sentThreshold1[i]);
      if (hasSecond) SendChanged(i, kThreshold2, info.threshold2, m_sentThreshold2[i]);
    } else if (entry.kind == kPercentage) {
      // A percentage threshold depends on the scale: a new scale sends the
      // thresholds again.
      bool changed = false;
      // For percentages the scale is only recorded, not sent as packets of its own. The pairs hold
      // pointers because the list copies its elements, and the new value has to reach the member
      // arrays.
      for (auto [value, sent] : {std::pair{info.scaleMinimum, &m_sentMinimum[i]},
                                 std::pair{info.scaleMaximum, &m_sentMaximum[i]}}) {
        if (value == *sent) continue;
        *sent = value;
        changed = true;
      }
      // Read after the loop, so these are already the new limits.
      const float low = static_cast<float>(m_sentMinimum[i]), high = static_cast<float>(m_sentMaximum[i]);
      auto send = [&](bool present, int type, double value, double& sent) {
        // With a threshold of 50 the percentage is 50 on a scale of 0 to 100 but 25 on 0 to 200,
        // so an unchanged value must go out again when the scale has changed.
        if (!present || (!changed && value == sent)) return;
        const float single = static_cast<float>(value);
        if (cxsSendPercentage(i, type, &single, 1, low, high)) sent = value;
      };
      send(hasThreshold, kThreshold1, info.threshold1, m_sentThreshold1[i]);
      send(hasSecond, kThreshold2, info.threshold2, m_sentThreshold2[i]);
    }
  }
}

// Returns at once for an unchanged state, so the timer does not reload the bitmap twice a second.
// Without a window the state is only remembered.
void CConnectionInstrument::SetConnectionState(int state) {
  if (state == m_connectionState) return;
  m_connectionState = state;
  if (!m_hWnd) return;
  // The picture control is made at the first change of state that finds a window, and reused from
  // then on.
  if (!m_picture) {
    m_picture = std::make_unique<CPictureCtrlEx>(true, true);
    m_picture->Create(u"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 1, 1), this, kPictureId);
  }
  m_picture->SetBackColor(m_screen->m_defaultInstrumentColor);
  m_picture->SetDrawMode(CPictureCtrlEx::drawFit);
  m_picture->SetReservedMode(0);
  const char16_t* file = state == kStateOn        ? u"\\Resources\\ConnectionON.bmp"
                         : state == kStateWaiting ? u"\\Resources\\ConnectionWAIT.bmp"
                                                  : u"\\Resources\\ConnectionOFF.bmp";
  m_picture->m_Picture.LoadFromFile(g_strAppFolder + file);
  FitPicture();
}

void CConnectionInstrument::FitPicture() {
  // A size change can come before the picture exists.
  if (!m_picture || !m_picture->m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  m_picture->MoveWindow(&client);
  m_picture->ShowWindow(SW_SHOW);
  m_picture->Invalidate();
}

LRESULT CConnectionInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      // Polled only while the server runs, so the off state set when the link closes is not
      // overwritten.
      if (wParam == kStateTimer && cxsIsRunning())
        SetConnectionState(cxsGetNumberOfConnectedClients() > 0 ? kStateOn : kStateWaiting);
      break;
    case WM_COMMAND:
      // A high word other than zero is not a menu choice and goes to the base class.
      if (HIWORD(wParam) != 0) break;
      switch (LOWORD(wParam)) {
        case kListen: ListenToCalls(); return 0;
        case kCloseConnection: CloseConnection(); return 0;
        case kRunTarget: RunTargetApplication(); return 0;
        case kShowClients: ShowConnectedChannels(ConnectedClientsText(), 0); return 0;
        case kShowTargets:
          if (ValidateXmlFile(TargetFilePath())) ShowConnectedChannels(ConnectedTargetsText(), 0);
          return 0;
        case kHide: HideFromScreen(); return 0;
        default:
          // Swallowed here so that these broadcasts do not reach the base class.
          for (int ignored : kConnectionIgnoredCommands)
            if (LOWORD(wParam) == ignored) return 0;
      }
      break;
    default: break;
  }
  // The base class sees the message first; fitting the picture and opening the menu come after its
  // own handling.
  const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && m_initialised) FitPicture();
  if (message == WM_CONTEXTMENU) OnContextMenu(m_contextMenuPoint);
  return result;
}

// Works out the program's path and folder and returns whether it may be started. The target file's
// Path key has precedence; without one the name of the target file decides.
bool CConnectionInstrument::TargetProgram(CString& program, CString& folder) const {
  const CString externals = g_strDataRoot + u"\\Externals";
  program = ReadTargetXmlKey(u"Path");
  if (program.IsEmpty()) {
    if (!IsBareFileName(m_targetApplication)) return false;
    // Only the last extension is exchanged: a target of Game.xml leads to Game.exe in the
    // Externals folder.
    const int dot = m_targetApplication.ReverseFind(u'.');
    program = externals + u"\\" + (dot < 0 ? m_targetApplication : m_targetApplication.Left(dot)) + u".exe";
    folder = externals;
    return true;
  }
  // Spaces are trimmed on both sides of the quote removal, as they may stand outside or inside the
  // quotes.
  program.Trim(u' ');
  program.Trim(u'"');
  program.Trim(u' ');
  // A colon or a leading backslash makes the path absolute; anything else is taken relative to the
  // application folder. Thus Player.exe is accepted there, while Sub\Player.exe is refused below,
  // because subfolders do not match.
  const bool absolute = program.Find(u':') >= 0 || program.Left(1) == u"\\";
  if (!absolute) program = g_strAppFolder + u"\\" + program;
  folder = FolderOf(program);
  // Screen content names the program: it may only start one of the suite's
  // own folders.
  return !folder.IsEmpty() && program.Find(u"..") < 0 && program.Find(u'/') < 0 &&
         (SameFolder(folder, externals) || SameFolder(folder, g_strAppFolder));
}

void CConnectionInstrument::RunTargetApplication() {
  // A program still running is ended first. CloseConnection also sets the state to off, so the
  // next line opens the link again before the new program starts.
  if (TargetRunning()) CloseConnection();
  if (m_connectionState == kStateOff) ListenToCalls();
  CString program, folder;
  const bool allowed = TargetProgram(program, folder);
  // The suite's later relative names (a file box without a folder of its
  // own) start from its application folder again, whatever ran before.
  ::SetCurrentDirectory(g_strAppFolder);
  if (!allowed || !ProgramExists(program)) {
    CString text = LoadLangString(1156);
    // The path is named only when it was permitted and the file is what is missing.
    if (allowed) text += u"\n" + LoadLangString(1044) + program;
    ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  const CString arguments = ReadTargetXmlKey(u"Arguments");
  // The program is quoted because its path may contain spaces. CreateProcess may write into the
  // command line, hence the buffer and not a constant text.
  CString commandLine = u"\"" + program + u"\" " + arguments;
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcess(program, commandLine.GetBuffer(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                     folder.IsEmpty() ? nullptr : folder.GetString(), &startup, &started)) {
    ::MessageBox(m_hWnd, LoadLangString(1156), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  // Both handles belong to this instrument until CloseTargetApplication closes them.
  m_process = started.hProcess;
  m_thread = started.hThread;
  m_processId = started.dwProcessId;
  m_startedArguments = arguments;
}

void CConnectionInstrument::CloseTargetApplication() {
  // The process handle doubles as the mark that a program was started here, so a second call does
  // nothing.
  if (!m_process) return;
  // The program closes on this as on its own Exit command.
  win32::RequestProcessEnd(m_process);
  CloseHandle(m_process);
  CloseHandle(m_thread);
  m_process = m_thread = nullptr;
  m_processId = 0;
  m_startedArguments.Empty();
}

// Warns when the connected player does not seem to show the movie this screen names. It applies
// only while a client is connected, the program is QZFlashPlayer.exe and arguments are given.
void CConnectionInstrument::CheckPlayerMovie() {
  if (m_connectionState != kStateOn) return;
  const CString program = ReadTargetXmlKey(u"Path").Trim(u" \"");
  const CString arguments = ReadTargetXmlKey(u"Arguments");
  const int slash = program.ReverseFind(u'\\');
  // Without a backslash the position is -1, so Mid starts at 0 and the whole text is compared.
  if (program.Mid(slash + 1).CompareNoCase(u"QZFlashPlayer.exe") != 0 || arguments.IsEmpty()) return;
  // This is the window class of standard dialogs; the title must match the arguments exactly.
  if (::FindWindow(u"#32770", u"QZFlash Player:" + arguments)) return;
  // A player this instrument started with these arguments shows that movie
  // even where its window cannot be seen from here.
  if (TargetRunning() && m_startedArguments == arguments) return;
  ShowConnectedChannels(LoadLangString(1428), 1);
}

// Gives the description the target file holds for an entry index, or an empty text when the index
// is out of range, the file does not load or no action has that id.
CString CConnectionInstrument::GetActionDescription(int index) const {
  if (index < 0 || index >= kEntryCount || TargetFilePath().IsEmpty()) return CString();
  ConnectionTargetFile file;
  if (!file.Load(m_targetApplication)) return CString();
  for (const ConnectionTargetFile::Action& action : file.Actions())
    if (action.id == index) return action.description;
  return CString();
}

CString CConnectionInstrument::ConnectedClientsText() const {
  const int clients = cxsGetNumberOfConnectedClients();
  if (clients == 0) return LoadLangString(6072) + u"\n";
  CString text = LoadLangString(6074) + u"\n\n";
  for (int i = 0; i < clients; ++i) {
    // Room for 1024 characters and the closing zero; a client whose name cannot be read is left
    // out of the list.
    char16_t name[1025] = {};
    if (cxsGetClientName(i, name, 1025)) text += CString(name) + u"\n";
  }
  return text;
}

CString CConnectionInstrument::ConnectedTargetsText() {
  // Refreshes the instrument pointers so the list shows the screen as it is now. This also
  // switches the targets' thresholds again.
  ResolveTargets();
  static constexpr int kKindNames[] = {6036, 6037, 6038};
  CString text = LoadLangString(1055);
  for (int i = 0; i < kEntryCount; ++i) {
    const Entry& entry = m_entries[i];
    if (entry.controlId == 0) continue;
    const CString description = GetActionDescription(i);
    // The kinds must stay consecutive from 1 for this lookup; an unknown kind shows an empty name.
    const CString kind = entry.kind >= kFullValues && entry.kind <= kBoolean ? LoadLangString(kKindNames[entry.kind - 1])
                                                                          : CString();
    CString number;
    number.Format(u"%d", i);
    text += LoadLangString(1102) + u": " + number + u". " + description + u" (" + kind + u") : " +
            (entry.instrument ? entry.instrument->m_name : description) + u"\n";
  }
  return text;
}

// The returned handle belongs to the caller's CMenu and is valid only as long as that object
// lives. In review the link and program commands are greyed, while showing the targets and hiding
// remain available.
HMENU CConnectionInstrument::BuildContextMenu(CMenu& menu) {
  if (!menu.CreatePopupMenu()) return nullptr;
  const UINT locked = Greyed(InReviewSession());
  menu.AppendMenu(MF_STRING | locked, kListen, LoadLangString(1153));
  menu.AppendMenu(MF_STRING | locked, kCloseConnection, LoadLangString(1154));
  menu.AppendMenu(MF_STRING | locked, kRunTarget, LoadLangString(1155));
  menu.AppendMenu(MF_STRING | locked, kShowClients, LoadLangString(6073));
  menu.AppendMenu(MF_STRING, kShowTargets, LoadLangString(1053));
  menu.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  return menu.m_hMenu;
}

void CConnectionInstrument::OnContextMenu(CPoint point) {
  CMenu menu;
  const HMENU popup = BuildContextMenu(menu);
  if (!popup) return;
  // Both coordinates are -1 when the menu was asked for from the keyboard; it then opens at the
  // picture's top left corner.
  if (point.x == -1 && point.y == -1 && m_picture && m_picture->m_hWnd) {
    CRect picture;
    m_picture->GetWindowRect(&picture);
    point = picture.TopLeft();
  }
  // The flag covers the time the menu is open, as TrackPopupMenu returns only after it closes. The
  // choice arrives in WindowProc as a WM_COMMAND.
  m_bMenuShown = true;
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  m_bMenuShown = false;
}

// The export run behind OK and the channel text export it calls: the
// recording replayed from its first block through the channel set, the
// rows of the range written with their header, time and events columns.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "acquisition/CDBChannelSet.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/CProgressDialog.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScriptRecords.h"
#include "export/CExportData.h"
#include "export/ExportReplay.h"
#include "scripts/CProtocol.h"
#include "export/ExportResampler.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventRecords.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Ctl.h"

namespace {

constexpr double kLargestQuietExportMb = 100.0;

// Whether the RMS question concerns a channel: EEG and EMG sensors on the
// encoders that carry them on every input, EEG on inputs A and B of the
// others.
bool QualifiesForRms(uint8_t encoderId, int sensorType, int number) {
  switch (encoderId) {
    case 0: case 1: case 3: case 7:
      return sensorType == 0 || sensorType == 3 || sensorType == 12 || sensorType == 15 || sensorType == 19 ||
             sensorType == 1000;
    default:
      return (number % 10 == 1 || number % 10 == 2) && (sensorType == 3 || sensorType == 12 || sensorType == 15);
  }
}

// The text of an event in the events column: area markers say which end
// they are; an unlabelled event takes its type's default.
CString ShownLabel(const TSessionEvent& event) {
  const CString label = EventLabelText(event.label);
  if (event.type == kEventAreaEntry) return LoadLangString(6081) + _T(": ") + label;
  if (event.type == kEventAreaExit) return LoadLangString(6082) + _T(": ") + label;
  return label;
}

// The label an unlabelled event is shown with; user markers are numbered in
// the order they come. Empty for the types without a default.
CString DefaultEventLabel(int type, int& userMarkers) {
  switch (type) {
    case 0: return LoadLangString(543);
    case 1: {
      CString label;
      label.Format(_T("UM%d"), ++userMarkers);
      return label;
    }
    case 5: return LoadLangString(435);
    case 6: return LoadLangString(442);
    case kEventSettingsChanged: return LoadLangString(2412);
    default: return CString();
  }
}

}  // namespace

CString CExportData::WithoutExtension(const CString& path) {
  const int folderEnd = path.ReverseFind(_T('\\'));
  const int dot = path.Find(_T('.'), folderEnd + 1);
  return dot > folderEnd + 1 ? path.Left(dot) : path;
}

bool CExportData::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

bool CExportData::ConfirmExportSize(int channelCount, int rate) {
  const double samples = std::trunc(rate * (m_dEndTime - m_dStartTime));
  const double megabytes = channelCount * 9.0 * samples / 1e6;
  if (megabytes <= kLargestQuietExportMb) return true;
  CString text;
  text.Format(LoadLangString(743), megabytes);
  return ShowAppMessage(m_hWnd, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool CExportData::RunExport() {
  UpdateData(TRUE);
  const int selected = int(m_lstChannels.GetSelectedCount());
  if (selected == 0) {
    ShowWarningMessageId(m_hWnd, 215);
    return false;
  }
  if (m_nSessionCount == 1 && !ValidateTimeRange()) return false;
  UpdateData(FALSE);
  uint32_t rate = kResampleRates[std::clamp(m_nResampleIndex, 0, 5)];
  if (m_nExportMode == kModeChannelData) {
    // Several sessions are estimated together: every one writes its files.
    if (m_nSessionCount > 1) {
      m_dStartTime = 0.0;
      m_dEndTime = SelectedSessionsDuration();
    }
    if (!ConfirmExportSize(selected, int(rate))) return false;
  } else {
    const auto* entry = reinterpret_cast<const TExportChannelEntry*>(
        m_lstChannels.GetItemData(m_lstChannels.GetNextItem(-1, LVNI_SELECTED)));
    const CChannel* channel = m_pChannelSet->FindChannel(entry->channelNumber);
    rate = channel ? channel->rate : 0;
  }
  CString path;
  // Several sessions are written each under the chosen name and its date.
  const int namedSession = m_nSessionCount == 1 ? g_nCurrentSessionID : 0;
  if (!AskTextExportFileName(m_hWnd, path, SessionFileName(g_nCurrentClientID, namedSession))) return false;
  m_nOutputRate = int(rate);
  if (Checked(kUseDefinedAreas) || m_nSessionCount > 1) path = WithoutExtension(path);
  m_strOutputPath = path;
  if (m_nSessionCount > 1) return ExportSessions(selected);
  if (!m_bFromSessionWindow)
    LoadSessionSegmentsFile(CurrentSessionFolder() + _T("\\ChannelSegments.dat"));
  const bool exported = ExportChannelText(selected);
  if (!m_bFromSessionWindow) ClearSessionLists();
  return exported;
}

bool CExportData::AskRms(bool& answered, bool& answer, int sensorType, int number) {
  if (number > acq::kLastPhysicalChannel || !QualifiesForRms(m_nEncoderId, sensorType, number)) return true;
  if (!answered) {
    const int question = (m_nEncoderId == 0 || m_nEncoderId == 1 || m_nEncoderId == 3 || m_nEncoderId == 7) ? 427 : 428;
    const int reply = ShowAppMessage(m_hWnd, LoadLangString(question), MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3);
    if (reply == IDCANCEL) return false;
    answered = true;
    answer = reply == IDYES;
  }
  return true;
}

// One channel text export: the state it keeps while the recording replays.
class CExportData::ChannelTextRun {
 public:
  explicit ChannelTextRun(CExportData& dialog) : d(dialog) {}

  bool Run(int channelCount) {
    // The replay leaves the set's consumers alone: the instruments of the
    // window that opened the export keep what they show. Fed, they would be
    // left showing the recording's end while the window's review time
    // still named the place the user was looking at.
    d.m_pChannelSet->SeekTo(0.0, false);
    areaKind = ChooseAreaKind();
    g_bExportHeader = d.Checked(kExportHeader);
    timeColumn = d.Checked(kExportTime);
    paddingData = d.Checked(kPaddingData);
    separator = g_chListSeparator ? g_chListSeparator : _T(',');
    if (!PrepareEventsColumn()) return false;
    resampler = std::make_unique<ExportResampler>(uint32_t(d.m_nOutputRate), d.m_nMaxSelectedRate,
                                                  d.m_pChannelSet->blockRate, paddingData);
    CString titles, rates;
    if (!SetUpChannels(channelCount, titles, rates)) {
      if (!d.m_bFixedRange) d.ClearSessionLists();
      return false;
    }
    header = g_bExportHeader ? d.HeaderText() + titles + (d.m_nExportMode == kModeChannelData ? rates : CString())
                             : CString();
    ExportFileCloser closer;
    if (areaKind == AreaKind::kNone && !OpenOutput(d.m_strOutputPath)) return false;
    CProgressDialog progress(int(double(d.m_pChannelSet->blockRate) * d.m_dEndTime), LoadLangString(785), nullptr);
    progress.Create();
    d.m_pChannelSet->pendingSettingsTime = 0.0;
    paddingText = paddingEvents ? CString(_T("NM")) : CString();
    const CString settingsPath = CurrentSessionFolder() + _T("\\Settings.dat");
    if (!OpenDataFile(settings, settingsPath)) {
      ShowAppMessage(d.m_hWnd, LoadLangString(189) + settingsPath, MB_OK | MB_ICONWARNING);
      DestroyProgress(progress);
      return false;
    }
    toEnd = d.m_dEndTime == d.m_dSessionDuration || areaKind != AreaKind::kNone;
    areaEventPosition = GetSessionEventList().GetHeadPosition();
    changePosition = GetMultiSettingsList().GetHeadPosition();
    const bool replayed = Replay(progress);
    settings.Close();
    DestroyProgress(progress);
    if (!replayed || areaFailed) return false;
    Finish();
    return true;
  }

 private:
  enum class AreaKind { kNone, kInOut, kChangedSettings };

  // Areas cut the export into files: those the user marked with entry and
  // exit markers, or the spans between recorded setting changes.
  AreaKind ChooseAreaKind() const {
    if (!d.Checked(kUseDefinedAreas)) return AreaKind::kNone;
    const bool changes = MultiSettingsReplay();
    if (d.m_bHasAreaMarkers && changes) return d.m_nAreaType == 1 ? AreaKind::kChangedSettings : AreaKind::kInOut;
    if (d.m_bHasAreaMarkers) return AreaKind::kInOut;
    return changes ? AreaKind::kChangedSettings : AreaKind::kNone;
  }

  bool OpenOutput(const CString& path) {
    if (!OpenExportFile(d.m_hWnd, path)) return false;
    WriteExportByteOrderMark();
    WriteExportText(header);
    return true;
  }

  // The next event of the type from the position on; the position moves
  // past it.
  static TSessionEvent* NextEventOfType(POSITION& position, int type) {
    CPtrList& list = GetSessionEventList();
    while (position != nullptr) {
      auto* event = static_cast<TSessionEvent*>(list.GetNext(position));
      if (event->type == type) return event;
    }
    return nullptr;
  }

  // The label becomes part of a file name: one that names another folder
  // or holds what a file name cannot is refused like an unopenable file.
  static bool FitsFileName(const CString& label) {
    for (int i = 0; i < label.GetLength(); ++i)
      if (label[i] < 32 || CString(_T("\\/:*?\"<>|")).Find(label[i]) >= 0) return false;
    return true;
  }

  // Closes the current area's file and opens the next area's; false when
  // the export ends here (no further area, or a file that cannot be
  // opened, which sets areaFailed).
  bool NextArea(float t) {
    if (!firstArea) ExportFile().Abort();
    firstArea = false;
    CString name, label;
    if (areaKind == AreaKind::kInOut) {
      SessionEventStoreLock lock;
      const TSessionEvent* entry = NextEventOfType(areaEventPosition, kEventAreaEntry);
      const TSessionEvent* exit = entry ? NextEventOfType(areaEventPosition, kEventAreaExit) : nullptr;
      if (exit == nullptr || t > entry->time || entry->time >= exit->time) return false;
      areaStart = entry->time;
      areaEnd = exit->time;
      label = EventLabelText(exit->label);
      name = InOutAreaName(label);
    } else {
      areaStart = std::max(areaEnd, 0.0);
      areaEnd = NextSettingChangeAfter(areaStart);
      name.Format(_T("%s_%s%d.txt"), d.m_strOutputPath.GetString(), LoadLangString(1061).GetString(), areaNumber++);
    }
    if (!FitsFileName(label)) {
      ShowAppMessage(d.m_hWnd, LoadLangString(189) + name, MB_OK | MB_ICONWARNING);
      areaFailed = true;
      return false;
    }
    if (OpenOutput(name)) return true;
    areaFailed = true;
    return false;
  }

  // An area's file is named after its exit marker's label; a name this
  // export already wrote (two areas of one label, or of none) takes the
  // area's number too, so that no area's file replaces another's.
  CString InOutAreaName(const CString& label) {
    const int number = areaNumber++;
    CString name;
    name.Format(_T("%s_%s.txt"), d.m_strOutputPath.GetString(), label.GetString());
    if (std::find(writtenNames.begin(), writtenNames.end(), name) != writtenNames.end())
      name.Format(_T("%s_%s%d.txt"), d.m_strOutputPath.GetString(), label.GetString(), number);
    writtenNames.push_back(name);
    return name;
  }

  // The last area takes the rest of the recording, also of one that runs
  // past the session's duration: an area ending there would be followed by
  // ever new ones, each ending where it starts.
  double NextSettingChangeAfter(double start) {
    CPtrList& changes = GetMultiSettingsList();
    while (changePosition != nullptr) {
      const double time = static_cast<TMultiSettings*>(changes.GetNext(changePosition))->time;
      if (time > start) return time;
    }
    return std::numeric_limits<double>::infinity();
  }

  static void DestroyProgress(CProgressDialog& progress) {
    if (progress.m_hWnd) progress.DestroyWindow();
  }

  bool PrepareEventsColumn() {
    if (!d.Checked(kExportEvents)) return true;
    SessionEventStoreLock lock;
    CPtrList& list = GetSessionEventList();
    if (list.IsEmpty()) {
      ShowWarningMessageId(d.m_hWnd, 861);
      return true;
    }
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
      if (static_cast<TSessionEvent*>(list.GetNext(pos))->type != kEventSettingsChanged) eventsColumn = true;
    eventsColumn = eventsColumn || MultiSettingsReplay();
    if (!eventsColumn) return true;
    paddingEvents = d.Checked(kPaddingEvents);
    eventPosition = list.GetHeadPosition();
    NextKeptEvent();
    return true;
  }

  static bool MultiSettingsReplay() { return acq::Acquisition().m_values.applyRecordedChanges; }

  // Which events the column leaves out: setting changes in a session of
  // several channel sets, area markers in one of several settings.
  static bool Kept(const TSessionEvent& event) {
    if (g_bODMultiSetting) return event.type != kEventAreaEntry && event.type != kEventAreaExit;
    return event.type != kEventSettingsChanged;
  }

  void NextKeptEvent() {
    CPtrList& list = GetSessionEventList();
    currentEvent = nullptr;
    while (eventPosition != nullptr) {
      auto* event = static_cast<TSessionEvent*>(list.GetNext(eventPosition));
      if (Kept(*event)) {
        currentEvent = event;
        return;
      }
    }
  }

  bool SetUpChannels(int channelCount, CString& titles, CString& rates) {
    const CString sep(separator);
    if (timeColumn) {
      titles = LoadLangString(1305) + sep;
      rates = _T(" ") + sep;
    }
    bool answered = false, rms = false;
    int done = 0;
    for (int row = d.m_lstChannels.GetNextItem(-1, LVNI_SELECTED); row >= 0 && done < channelCount;
         row = d.m_lstChannels.GetNextItem(row, LVNI_SELECTED), ++done) {
      const auto* entry = reinterpret_cast<const TExportChannelEntry*>(d.m_lstChannels.GetItemData(row));
      CChannel* channel = d.m_pChannelSet->FindChannel(entry->channelNumber);
      if (channel == nullptr) continue;
      channels.push_back(channel);
      TExportChannelState& state = resampler->Add(channel);
      if (state.kind == 2) {
        if (!d.AskRms(answered, rms, entry->sensorType, entry->channelNumber)) return false;
        state.rms = answered && rms && entry->channelNumber <= acq::kLastPhysicalChannel &&
                    QualifiesForRms(d.m_nEncoderId, entry->sensorType, entry->channelNumber);
      }
      const bool last = done + 1 == channelCount;
      titles += d.m_lstChannels.GetItemText(row, 1);
      rates += d.m_lstChannels.GetItemText(row, 2);
      if (d.m_nExportMode != kModeChannelData) break;
      if (!last) {
        titles += sep;
        rates += sep;
      } else if (eventsColumn) {
        titles += sep + LoadLangString(822);
        rates += sep + _T(" ");
      }
    }
    titles += _T("\n");
    rates += _T("\n");
    return !channels.empty();
  }

  bool Replaying() const {
    CDBChannelSet& set = *d.m_pChannelSet;
    if (set.position >= set.dataSize) return false;
    return toEnd || set.GetSessionTime() < d.m_dEndTime;
  }

  bool Replay(CProgressDialog& progress) {
    ExportReplay replay(*d.m_pChannelSet, settings, &d);
    replay.more = [this] { return Replaying(); };
    replay.block = [this, &progress] { return Block(progress); };
    replay.activityStarts = [this] { resampler->ForgetHeldValues(); };
    if (!d.m_bOpenDisplaySession) {
      CProtocol script(static_cast<TStatisticItemLists*>(nullptr));
      return ExportReplay::LoadScript(script, &d) && replay.Script(script);
    }
    return replay.ApplySeed(_T("ActivityNumber = 1")) && replay.OpenDisplay();
  }

  // One block read and its rows written; false at the end of the data or
  // of the areas.
  bool Block(CProgressDialog& progress) {
    const float t = static_cast<float>(d.m_pChannelSet->GetSessionTime());
    // Every area that ended before this block is passed: two setting
    // changes within one block leave the area between them its header.
    while (areaKind != AreaKind::kNone && t >= areaEnd)
      if (!NextArea(t)) return false;
    if (d.m_pChannelSet->AcquireBlock(false, true) != 0) return false;
    const bool written = t >= d.m_dStartTime;
    if (areaKind == AreaKind::kInOut && areaStart > t) {
      // Before the area: read for the filters' sake, never written.
    } else if (d.m_nExportMode == kModeChannelData) {
      resampler->Block(t, [&](float time, const ExportResampler::Cells& cells) { Row(time, cells, written); });
    } else {
      IntervalRows(t, written);
    }
    if (progress.m_hWnd) progress.SendDlgItemMessage(CProgressDialog::kBarId, PBM_STEPIT, 0, 0);
    return true;
  }

  void Row(float time, const ExportResampler::Cells& cells, bool written) {
    CString text, values;
    if (timeColumn) text.Format(_T("%.11f%c"), double(time), separator);
    for (size_t i = 0; i < cells.size(); ++i) {
      CString cell;
      if (cells[i]) cell = ExportValueText(*cells[i]);
      values += cell;
      text += cell;
      if (i + 1 < cells.size()) text += separator;
    }
    // Events on a row that is not written are used up all the same.
    const CString events = eventsColumn ? EventsText(time) : CString();
    if (values.IsEmpty() || !written) return;
    if (eventsColumn) text += CString(separator) + events;
    WriteExportText(text + _T("\n"));
  }

  CString EventsText(float time) {
    if (currentEvent == nullptr || currentEvent->time > time) {
      const CString padding = paddingEvents ? paddingText : CString(_T(" "));
      return padding;
    }
    SessionEventStoreLock lock;
    CString text;
    while (currentEvent != nullptr && currentEvent->time <= time) {
      const CString cell = EventCell(*currentEvent);
      // An event before the area belongs to no file of it.
      if (areaKind == AreaKind::kInOut && currentEvent->time < areaStart)
        text.Empty();
      else
        text += text.IsEmpty() ? cell : _T("/") + cell;
      NextKeptEvent();
    }
    paddingText = text;
    return text;
  }

  CString EventCell(const TSessionEvent& event) {
    const CString shown = ShownLabel(event);
    if (!shown.IsEmpty()) return QuoteCsvField(shown);
    d.m_bEventLabelsFilled = true;
    const CString label = DefaultEventLabel(event.type, userMarkers);
    return label.IsEmpty() ? QuoteCsvField(label) : label;
  }

  // Interval and reaction-time data: each valid sample of the one channel
  // as it is.
  void IntervalRows(float t, bool written) {
    CChannel& channel = *channels.front();
    if (!channel.active || !written) return;
    const uint32_t count = uint32_t(std::max(channel.samplesPerBlock, 0)) * std::max<uint32_t>(channel.blocksThisStep, 1);
    const double rate = std::max(d.m_nOutputRate, 1);
    for (uint32_t k = 0; k < count && k < channel.data.size(); ++k) {
      if (ExportResampler::IsMissing(channel.data[k])) continue;
      CString row;
      if (timeColumn) {
        const double time = t + (d.m_nExportMode == kModeIntervals ? k + 1 : k) / rate;
        row.Format(_T("%.6f%c"), time, separator);
      }
      WriteExportText(row + ExportValueText(channel.data[k]) + _T("\n"));
    }
  }

  void Finish() {
    if (!d.m_bFixedRange) {
      if (d.m_bEventLabelsFilled && SessionEventsLoaded) d.StoreDefaultEventLabels(CurrentSessionFolder() + _T("\\Events.dat"));
      d.ClearSessionLists();
    }
    // The next replay applies the recorded changes from the first again.
    if (MultiSettingsReplay()) {
      d.m_pChannelSet->changeCursor = -1;
      d.m_pChannelSet->lastAppliedChangeTime = 0.0;
    }
  }

  CExportData& d;
  CString header;
  AreaKind areaKind = AreaKind::kNone;
  double areaStart = -1.0;
  double areaEnd = -1.0;
  POSITION areaEventPosition = nullptr;
  POSITION changePosition = nullptr;
  int areaNumber = 1;
  std::vector<CString> writtenNames;
  bool firstArea = true;
  bool areaFailed = false;
  std::unique_ptr<ExportResampler> resampler;
  std::vector<CChannel*> channels;
  CADODatabase settings;
  TCHAR separator = _T(',');
  bool timeColumn = false;
  bool paddingData = false;
  bool eventsColumn = false;
  bool paddingEvents = false;
  bool toEnd = false;
  CString paddingText;
  POSITION eventPosition = nullptr;
  TSessionEvent* currentEvent = nullptr;
  int userMarkers = 0;
};

void CExportData::StoreDefaultEventLabels(const CString& eventsPath) {
  if (!LoadSessionEventsFile(eventsPath, m_dSessionDuration)) return;
  {
    SessionEventStoreLock lock;
    CPtrList& list = GetSessionEventList();
    int userMarkers = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      auto& event = *static_cast<TSessionEvent*>(list.GetNext(pos));
      if (!ShownLabel(event).IsEmpty()) continue;
      const CString label = DefaultEventLabel(event.type, userMarkers);
      std::char_traits<char16_t>::copy(event.label, label.GetString(),
                                       std::min<size_t>(size_t(label.GetLength()), kEventLabelUnits - 1));
      event.label[std::min<size_t>(size_t(label.GetLength()), kEventLabelUnits - 1)] = 0;
    }
  }
  SaveSessionEventsFile(eventsPath);
  ClearSessionEventList();
}

CString CExportData::HeaderText() const {
  CString title;
  if (m_nExportMode == kModeChannelData)
    title.Format(LoadLangString(426), m_nOutputRate);
  else
    title = LoadLangString(m_nExportMode == kModeIntervals ? 866 : 2167);
  CString header = title + _T("\n\n") + QuoteCsvField(ClientDisplayName()) + _T("\t") +
                   QuoteCsvField(LoadLangString(187) + _T(": ") + Program().m_strCurrentChannelSetFile);
  if (!m_bOpenDisplaySession)
    header += _T("\t") + QuoteCsvField(LoadLangString(167) + _T(": ") + Program().m_strCurrentScriptFile);
  header += _T("\n") + SessionHeaderText(g_nCurrentClientID, g_nCurrentSessionID) + _T("\n");
  header += LoadLangString(414) + _T(": ") + m_strStartTime + _T("\t\t") + LoadLangString(415) + _T(": ") + m_strEndTime +
            _T("\n\n");
  return header;
}

bool CExportData::ExportChannelText(int channelCount) { return ChannelTextRun(*this).Run(channelCount); }

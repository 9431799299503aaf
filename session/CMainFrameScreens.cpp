// Showing a screen of the session: its file loaded into instruments, the
// time frame it asks for, its inputs registered for delivery, the instruments
// hidden at its first show, and which of its instruments may edit the
// settings of their virtual channel.
#include <algorithm>

#include "acquisition/CVirtChannel.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "instruments/CInstrument.h"
#include "instruments/CSettingsInstrument.h"
#include "instruments/ReviewState.h"
#include "instruments/VCSettingsLookup.h"
#include "scripts/CProtocol.h"
#include "scripts/ScriptRunValues.h"
#include "session/CMainFrame.h"
#include "session/ScreenBufferList.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"
#include "reports/TimeFrames.h"

using namespace sessionwnd;

namespace {

constexpr int kLinkType = 11;
constexpr int kSwitchType = 12;
constexpr int kSplitterType = 13;
constexpr int kHistogramType = 16;
constexpr int kDvdType = 28;
constexpr int kPeriodicType = 38;

bool HidesAtFirstShow(int type) { return type == kLinkType || type == kSwitchType || type == kSplitterType; }

// Channels whose settings a settings instrument on the same screen edits
// are edited there only.
// The fixed time frame of a number of seconds; 0 when none matches.
UINT TimeFrameCommandOf(double seconds) {
  for (const TimeFrame& frame : kTimeFrames)
    if (frame.seconds == static_cast<int>(seconds)) return frame.command;
  return 0;
}

}  // namespace

bool CMainFrame::ShowCurrentScreen(bool restartDisplay) {
  if (m_nCurrentScreen <= 0 || m_nCurrentScreen > kScreenSlots) return false;
  if (!LoadScreen(m_strScreenFiles[m_nCurrentScreen - 1])) return false;
  StopInstruments();
  if (CMenu* menu = GetMenu())
    menu->CheckMenuRadioItem(kScreen1, kScreen5, kScreen1 - 1 + static_cast<UINT>(m_nCurrentScreen), MF_BYCOMMAND);
  if (m_bFrozen) {
    m_wndToolBar.EnableButton(kFreeze, TRUE);
    m_wndToolBar.EnableButton(kPause, TRUE);
    ResetFreeze();
    if (m_wndStatusBar.m_hWnd) m_wndStatusBar.SetPaneText(0, u"");
  }
  if (CurrentSessionMode() == kSessionReview) {
    ShowReviewedScreen();
  } else if (restartDisplay && m_bRunning) {
    StartInstruments();
  }
  return true;
}

// A reviewed screen shows the recording at the review time with the stored
// events and segments; histograms and periodic instruments first take the
// session from its start, the others the shown window.
void CMainFrame::ShowReviewedScreen() {
  const bool fromStart = std::any_of(Instruments().begin(), Instruments().end(), [](CInstrument* instrument) {
    const int type = instrument->GetInstrumentType();
    return type == kHistogramType || type == kPeriodicType;
  });
  ReviewState& state = TheReviewState();
  if (fromStart) {
    const double shown = state.reviewTime;
    for (double time : {0.0, shown}) {
      m_channelSet.SeekTo(time, true);
      m_channelSet.SetConsumersActive(true);
      m_channelSet.SetConsumersActive(false);
      m_channelSet.SeekConsumers(time);
      state.reviewTime = time;
      DeliverPendingData();
      if (shown == 0.0) break;
    }
  } else {
    // The consumers go back to the shown window's start first: an earlier
    // delivery of the same window (the review's time frame, set as it
    // opens) has taken their blocks, and the delivery that follows starts
    // every line graph afresh, which left it empty.
    m_channelSet.SeekConsumers(m_reviewWindowStart);
    DeliverPendingData();
  }
  BeginInstrumentUpdates();
  try {
    MarkStoredEvents();
    ReplaySegments();
  } catch (...) {
    // The marks are a help for the eye: the screen is shown without them.
  }
  if (!m_bOpenDisplay) MarkScriptTimeline();
  SetReviewTime(state.reviewTime, false);
  EndInstrumentUpdates();
}

void CMainFrame::ResetScreenComponents() {
  m_componentsChanged = false;
  ScopedWaitCursor wait;
  if (!contentcopy::IsPlainName(m_strScreenName) || !OpenDataFile(ScreenDatabase(), ScreenFolder() + m_strScreenName))
    return;
  RebuildComponents();
  ScreenDatabase().Close();
}

bool CMainFrame::LoadScreen(const CString& screenName) {
  if (m_componentsChanged) ResetScreenComponents();
  UnwireInputs();
  ParkVideoWindows();
  DeleteAllInstruments();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (!OpenScreenFile(screenName)) return false;
  m_strScreenName = screenName;
  ActivateScreenBuffers();
  const CRecScreenInfo& info = ScreenInfoRecord();
  const CString description = info.Description;
  m_rcDesign = CRect(info.Left, info.Top, info.Right, info.Bottom);
  SetOpenDisplaySession(m_bOpenDisplay);
  m_stretchBackgrounds = GlobalOptions.BGR_Picture_Option == 1;
  ApplyScreenInfo();
  ApplyScreenTimeFrame();
  // A screen file without its DVD table is not one this program wrote; a
  // DVD instrument found among the loaded ones takes the disc below. A
  // screen with a DVD in a session that had none sets the window up for it.
  CRecDVDInstrument dvd(&ScreenDatabase());
  if (!CADORecordset::OpenTableChecked(&dvd, false)) {
    CloseScreenFile();
    return false;
  }
  const bool screenHasDvd = dvd.GetRecordCount() > 0;
  dvd.Close();
  if (screenHasDvd && !m_bUsesDvd) BeginSessionUI();
  try {
    LoadScreenInstruments(false, true);
  } catch (...) {
    CloseScreenFile();
    return false;
  }
  if (CurrentSessionMode() != kSessionReview) LoadFeedbackRecords();
  CloseScreenFile();
  // The window is laid out for the screen over the monitors at once, but
  // not under the hand of a user who is moving or sizing it.
  if (!m_bSizing) FitScreensToMonitor();
  UpdateCaption(u". " + LoadLangString(kTextScreen) + u": " + description);
  if (!PrepareScreenInstruments()) return false;
  OpenScreenCameras();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return true;
}

// A review shows the frame the screen was designed for when the recording
// is long enough, else the whole activity or session; the other modes keep
// the screen's own time window.
void CMainFrame::ApplyScreenTimeFrame() {
  UINT command = 0;
  if (CurrentSessionMode() == kSessionReview) {
    const int reviewFrame = m_reviewTimeFrame;
    if (reviewFrame > 0 && acq::Acquisition().m_values.reviewDuration >= static_cast<float>(reviewFrame)) {
      SetTimeWindow(static_cast<unsigned>(reviewFrame));
      command = TimeFrameCommandOf(reviewFrame);
    }
    if (command == 0) command = reviewFrame == -1 ? kFitToActivity : kFitToSession;
  } else {
    command = TimeFrameCommandOf(TheReviewState().timeWindow);
    if (command == 0) command = kTimeFrames[4].command;
  }
  SetTimeFrame(command, true);
  if (m_wndToolBar.m_hWnd) m_wndToolBar.UpdateWindow();
  if (CurrentSessionMode() == kSessionReview) return;
  const ScriptRunValues& run = TheScriptRunValues();
  TheReviewState().reviewTime = m_bOpenDisplay ? m_dSessionTime : run.stepStart;
  if (CMenu* menu = GetMenu())
    menu->CheckMenuRadioItem(kMovingPaper, kTrace, TheReviewState().displayMode != 0 ? kTrace : kMovingPaper,
                             MF_BYCOMMAND);
}

// The filter editor a settings instrument opens offers a filter's cut-offs
// up to a quarter of the channel's rate, and a band's edges over the bins
// of the spectrum the band is taken from, in steps of their width.
void CMainFrame::GiveFrequencyRange(CSettingsInstrument& instrument) {
  const int channel = instrument.ChannelNumber;
  if (instrument.SettingsType == CSettingsInstrument::kCutoffs) {
    instrument.FrequencyLimit = m_channelSet.GetChannelRate(channel) / 4;
  } else if (instrument.SettingsType == CSettingsInstrument::kBandEdges) {
    double binWidth = 0.0;
    instrument.FrequencyLimit = m_channelSet.GetSpectrumBins(channel, binWidth);
    // Without a spectrum the instrument keeps the step it worked out.
    if (binWidth > 0.0) instrument.SetFrequencyStep(binWidth);
  }
}

// The instruments of the loaded screen: those hidden at its first show, the
// channel of its stimulus, its inputs registered for delivery and whether
// each may edit its virtual channel's settings.
bool CMainFrame::PrepareScreenInstruments() {
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + u"\\SettingsTemp.dat")) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, u"SettingsTemp.dat");
    return false;
  }
  CRecVCSettings vcSettings(&settings);
  if (!OpenRecordTables({&vcSettings}, true)) return false;
  SessionScreen* entry = FindSessionScreen(m_strScreenName);
  const bool firstShow = entry && !entry->shownOnce;
  for (CInstrument* instrument : std::vector<CInstrument*>(Instruments())) {
    const int type = instrument->GetInstrumentType();
    if (firstShow && HidesAtFirstShow(type)) {
      HideInstrument(instrument->m_controlId);
      instrument->ShowWindow(SW_HIDE);
    }
    if (type == CSettingsInstrument::kType) GiveFrequencyRange(*static_cast<CSettingsInstrument*>(instrument));
    if (CurrentSessionMode() != kSessionReview && type == kEvokedPotentialType)
      m_nEPChannel = instrument->GetChannelNumber();
  }
  WireInputs();
  for (CInstrument* instrument : Instruments()) {
    try {
      SetVcEditable(*instrument, vcSettings);
    } catch (...) {
      // An instrument whose channel cannot be looked up edits nothing.
      instrument->m_editableVirtualChannel = false;
    }
  }
  FindDvdInstrument();
  if (entry) entry->shownOnce = true;
  if (CurrentSessionMode() != kSessionReview) EnableShownGenerators(vcSettings);
  vcSettings.Close();
  return true;
}

// Every instrument learns which of its channels' settings its menu may
// open: those with several inputs judge each input from the channel set's
// records, the others their one channel.
void CMainFrame::SetVcEditable(CInstrument& instrument, CRecVCSettings& vcSettings) {
  const VirtualChannelLookup lookup = LookupInVCSettings(vcSettings);
  if (instrument.TakeVirtualChannels(lookup)) return;
  const int channel = instrument.GetChannelNumber();
  if (channel < 0) {
    instrument.OnChannelSetChanged(0, 0);
    return;
  }
  instrument.m_editableVirtualChannel = MayEditVirtualSignal(channel, lookup);
}

// Only the stimulus shown on this screen runs.
void CMainFrame::EnableShownGenerators(CRecVCSettings& vcSettings) {
  if (vcSettings.GetRecordCount() == 0) return;
  for (vcSettings.MoveFirst(); !vcSettings.IsEOF(); vcSettings.MoveNext()) {
    if (vcSettings.AlgorithmID != kEvokedPotentialAlgorithm) continue;
    if (CVirtChannel* generator = m_channelSet.FindVirtChannel(vcSettings.VChannelNumber))
      generator->active = vcSettings.VChannelNumber == m_nEPChannel ? 1 : 0;
  }
}

CMainFrame::SessionScreen* CMainFrame::FindSessionScreen(const CString& name) {
  const int count = m_bOpenDisplay ? m_nScreenCount : m_nScriptScreenCount;
  for (int i = 0; i < count && i < static_cast<int>(m_screenList.size()); ++i)
    if (m_screenList[i].name.CompareNoCase(name) == 0) return &m_screenList[i];
  return nullptr;
}

bool CMainFrame::FindEpInstrumentOnScreen(const CString& channelSetFile, const CString& screenFile, bool showMessage) {
  CADODatabase screen;
  const CString folder = channelSetFile.Left(channelSetFile.GetLength() - 4);
  if (!contentcopy::IsPlainName(channelSetFile) || !contentcopy::IsPlainName(screenFile) ||
      !OpenDataFile(screen, g_strDataRoot + u"\\Screens\\" + folder + u"\\" + screenFile)) {
    if (showMessage) ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, screenFile);
    return false;
  }
  CRecEPInstrument stimulus(&screen);
  try {
    stimulus.OpenTable(CADORecordset::openTable, true);
  } catch (CADOException* e) {
    e->Delete();
    if (showMessage) ReportOutdatedDataFile(m_hWnd, screenFile);
    return false;
  }
  if (stimulus.GetRecordCount() == 0) return false;
  m_nEPChannel = stimulus.ChannelNumber;
  return true;
}

void CMainFrame::ActivateScreenBuffers() {
  if (CurrentSessionMode() == kSessionReview) return;
  for (const auto& entry : TheScreenBufferList().Entries())
    if (entry.screenName == m_strScreenName && entry.buffer) entry.buffer->active = 1;
}

// The screen's DVD instrument, or none.
void CMainFrame::FindDvdInstrument() {
  CInstrument* dvd = FindInstrument(kDvdType, -1, false);
  TheSessionWindowGlobals().currentDvdInstrument = dvd;
  ShowScreenDvd(dvd);
}

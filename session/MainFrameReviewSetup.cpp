// A stored session opened for review: its events and segments loaded, its
// unnamed events labelled, artifacts marked by the session's rejection
// rules, and the window left at time 0.
#include "acquisition/CChannel.h"
#include "acquisition/CDataConsumerBuffer.h"
#include "acquisition/CVirtChannel.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/CADODatabase.h"
#include "db/SettingsRecords.h"
#include "scripts/CProtocol.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "session/ArtifactDetectors.h"
#include "session/CMainFrame.h"
#include "session/SessionNumbers.h"
#include "review/SessionWindowIds.h"
#include "win32/FileApi.h"

namespace {

// The label an unnamed event takes from its type; user markers are
// numbered in list order.
CString DefaultEventLabel(int type, int& userMarkers) {
  CString label;
  switch (type) {
    case kEventUnspecified:
      return LoadLangString(543);
    case kEventUserMarker:
      label.Format(_T("UM%d"), ++userMarkers);
      return label;
    case kEventPause:
      return LoadLangString(435);
    case kEventScreenChanged:
      return LoadLangString(442);
    case kEventSettingsChanged:
      return LoadLangString(2412);
    default:
      return label;
  }
}

}  // namespace

// Gives every unnamed event its default label; true when any was given.
bool CMainFrame::LabelUnnamedEvents() {
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  bool labelled = false;
  int userMarkers = 0;
  for (POSITION position = events.GetHeadPosition(); position;) {
    auto* event = static_cast<TSessionEvent*>(events.GetNext(position));
    if (event->label[0] != 0) continue;
    const CString label = DefaultEventLabel(event->type, userMarkers).Left(kEventLabelUnits - 1);
    if (label.IsEmpty()) continue;
    for (int i = 0; i < label.GetLength(); ++i) event->label[i] = label[i];
    event->label[label.GetLength()] = 0;
    labelled = true;
  }
  return labelled;
}

bool CMainFrame::LoadStoredSessionEvents() {
  const CString events = m_strSessionFolder + _T("\\") + kEventsFileName;
  if (GetFileAttributes(events) == INVALID_FILE_ATTRIBUTES) return false;
  if (!LoadSessionEventsFile(events) && GetSessionEventList().IsEmpty())
    ShowAppMessage(m_hWnd, LoadLangString(322), MB_OK | MB_ICONWARNING);
  return true;
}

// The recording is read whole into the instruments' buffers, then marked
// by the session's rejection rules when it asks for that.
bool CMainFrame::PrepareReviewData() {
  const double length = TheReviewState().sessionLength;
  UpdateTimeScrollBar(TheReviewState().timeWindow);
  SessionLength = length;
  // A script session is reviewed by its activities: its statistics, the
  // fit to an activity and the reprocessing all go by the script.
  if (!m_bOpenDisplay && !LoadScriptObject()) return false;
  if (LoadStoredSessionEvents() && LabelUnnamedEvents())
    SaveSessionEventsFile(m_strSessionFolder + _T("\\") + kEventsFileName);
  LoadSessionSegmentsFile(m_strSessionFolder + _T("\\") + kSegmentsFileName);
  if (!ReadRecordingForReview(length)) return false;
  bool rejected = false;
  if (m_bAllowAutoRejection && !ApplySessionRejectionRules(rejected)) return false;
  // The script works out each activity's statistics from the recording as
  // its run did. The rules' replay filled the buffers before the segments
  // it found were known: the recording is worked out again with them, so
  // that a rejected stretch holds its values in the review too.
  if (IsScriptSession() || rejected) ReplayRecordingFromStart();
  m_channelSet.SetConsumersActive(false);
  m_channelSet.SeekConsumers(0.0);
  m_reviewWindowStart = 0.0;
  return true;
}

// The rules of the working settings copy, when the session asks for
// automatic rejection; false when the copy cannot be read.
bool CMainFrame::ApplySessionRejectionRules(bool& applied) {
  applied = false;
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(189) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  CRecSessionSettings session(&settings);
  if (!CADORecordset::OpenTableChecked(&session, true)) return false;
  const bool automatic = !session.IsEOF() && session.AutoRejection;
  session.Close();
  if (!automatic) return true;
  CRecRejection rules(&settings);
  if (!CADORecordset::OpenTableChecked(&rules, true)) return false;
  std::vector<RejectionRule> list;
  for (; !rules.IsEOF(); rules.MoveNext())
    list.push_back({rules.ChannelNumber, rules.Condition ? 1 : 0, rules.ThresholdValue, rules.Scope ? 1 : 0,
                    rules.Bipolar ? 1 : 0});
  rules.Close();
  if (list.empty()) return true;
  ScopedWaitCursor wait;
  ApplyRejectionRules(list);
  applied = true;
  StoreSessionEvents();
  ReplaySegments();
  return true;
}

// While the session ran, a generator stimulated only when a stimulus
// instrument of the shown screen read it; the others stood still. Worked
// out in review they would add stimuli, and averages of them, that the
// session never had. A script session's replay chooses its activity's
// generator itself.
void CMainFrame::RunOnlySessionGenerator() {
  if (!m_bOpenDisplay) return;
  for (std::uint32_t i = 0; i < m_channelSet.VirtualCount(); ++i) {
    CVirtChannel* channel = m_channelSet.VirtualAt(i);
    if (channel->algorithm == kEvokedPotentialAlgorithm)
      channel->active = static_cast<int>(channel->number) == m_nEPChannel ? 1 : 0;
  }
}

// The channel's buffer at its rate, made for the session's length when
// there is none; none for a channel without samples.
CDataConsumerBuffer* CMainFrame::ReviewBufferOf(int channel) {
  CChannel* source = m_channelSet.FindChannel(channel);
  if (!source || source->rate == 0) return nullptr;
  if (CDataConsumerBuffer* buffer = m_channelSet.FindConsumer(channel, source->rate, false)) return buffer;
  const double length = TheReviewState().sessionLength;
  auto* made = new CDataConsumerBuffer(source->rate, 0, acq::kNoData);
  if (!m_channelSet.AddConsumer(made, channel, length, 0) || !made->ResizeForReview(length)) {
    delete made;
    return nullptr;
  }
  return made;
}

// The whole recording once through the processing into the buffers (the
// script's activities for a script session).
void CMainFrame::ReplayIntoReviewBuffers() {
  m_channelSet.SetConsumersActive(false);
  m_channelSet.SeekTo(0.0, true);
  m_channelSet.ResetAllProcessing();
  m_channelSet.SetConsumersActive(true);
  if (m_pProtocol && !m_bOpenDisplay) {
    m_pProtocol->ProcessSessionData(true, &m_channelSet);
  } else {
    while (m_channelSet.AcquireBlock(true, false) == 0) {
    }
  }
  m_channelSet.SetConsumersActive(false);
}

bool CMainFrame::ReplayChannelSamples(int channel, const float*& samples, int& count, std::uint32_t& rate) {
  CDataConsumerBuffer* buffer = ReviewBufferOf(channel);
  if (!buffer) return false;
  ReplayIntoReviewBuffers();
  return ReviewBufferSamples(*buffer, samples, count, rate);
}

bool CMainFrame::ReviewBufferSamples(CDataConsumerBuffer& buffer, const float*& samples, int& count,
                                     std::uint32_t& rate) {
  ConsumerBlockInfo info;
  int32_t read = 0;
  samples = buffer.GetBlock(0.0, TheReviewState().sessionLength, read, &info, 0, false);
  count = read;
  rate = buffer.rate;
  return samples && count > 0;
}

void CMainFrame::ApplyAutoRejection(int channel, int condition, double threshold, int scope, int bipolar) {
  ApplyRejectionRules({RejectionRule{channel, condition, threshold, scope, bipolar}});
}

// One replay serves every rule: each judges its channel's samples.
void CMainFrame::ApplyRejectionRules(const std::vector<RejectionRule>& rules) {
  std::vector<CDataConsumerBuffer*> buffers;
  for (const RejectionRule& rule : rules) buffers.push_back(ReviewBufferOf(rule.channel));
  ReplayIntoReviewBuffers();
  for (size_t i = 0; i < rules.size(); ++i) {
    const float* samples = nullptr;
    int count = 0;
    std::uint32_t rate = 0;
    if (!buffers[i] || !ReviewBufferSamples(*buffers[i], samples, count, rate)) continue;
    AddSessionSegments(DetectArtifacts(rules[i], samples, static_cast<size_t>(count), rate));
  }
}

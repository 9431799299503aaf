#include "scripts/CScriptCompatibility.h"

#include <algorithm>

#include "datafiles/ChannelSetInspections.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/ScriptRecords.h"
#include "scripts/KeptCompatibility.h"
#include "scripts/ScriptFileHelpers.h"

namespace {

constexpr int kTextNoSensorLayout = 963;

// Appends a value's bytes to a key.
template <class T>
void AppendBytes(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendName(std::string& key, CString name) {
  name.MakeUpper();  // file names ignore case
  AppendBytes(key, name.GetLength());
  key.append(reinterpret_cast<const char*>(name.GetString()), size_t(name.GetLength()) * sizeof(TCHAR));
}

CString ChannelSetPath(const CString& name) { return g_strDataRoot + _T("\\Channels\\") + name; }

int16_t StatusWord(const CRecChannelSetInfo& info, int encoder) {
  const int16_t words[4] = {info.Encoder1PhysChanStatus, info.Encoder2PhysChanStatus, info.Encoder3PhysChanStatus,
                            info.Encoder4PhysChanStatus};
  return words[encoder];
}

}  // namespace

CScriptCompatibility::CScriptCompatibility(HWND owner) : m_hOwner(owner) {
  std::fill(std::begin(m_nSensorTypes), std::end(m_nSensorTypes), -1);
}

CScriptCompatibility::~CScriptCompatibility() = default;

bool CScriptCompatibility::Prepare() {
  const CString& script = Program().m_strCurrentScriptFile;
  m_nEncoderProtocol = GetScriptEncoderProtocol(script, m_hOwner);
  if (!LoadChannelSetSensorLayout(m_hOwner, m_nSensorTypes, m_nStatusWords, m_nEncoders)) {
    ShowSessionWarning(m_hOwner, kTextNoSensorLayout);
    return false;
  }
  m_nEncoders = std::clamp(int(m_nEncoders), 0, 4);
  const compatibility::FileContent reference = compatibility::ContentOf(ScriptPath(script));
  if (!OpenDataFile(m_reference, ScriptPath(script))) {
    ShowSessionWarningWithName(m_hOwner, kTextCannotOpen, script);
    return false;
  }
  m_protocol = std::make_unique<CRecProtocol>(&m_reference, false);
  m_activities = std::make_unique<CRecActivity>(&m_reference);
  m_steps = std::make_unique<CRecStep>(&m_reference);
  m_prompts = std::make_unique<CRecPrompt>(&m_reference);
  if (!OpenRecordTables({m_protocol.get(), m_activities.get(), m_steps.get(), m_prompts.get()}, true)) {
    ReportOutdatedDataFile(m_hOwner, ScriptPath(script));
    return false;
  }
  if (m_protocol->GetRecordCount() == 0 || m_activities->GetRecordCount() == 0 || m_steps->GetRecordCount() == 0) {
    ShowSessionWarningWithName(m_hOwner, kTextRecordNotFound, script);
    return false;
  }
  m_protocol->MoveFirst();
  if (!CollectAlgorithm64Channels(Program().m_strCurrentChannelSetFile, m_algorithm64, m_hOwner)) return false;
  // Everything the reference brings to a verdict: its sensor layout and
  // protocol-generator channels as read, the encoder protocols and the
  // bytes of the script whose tables the candidates are matched against.
  std::string bytes;
  AppendBytes(bytes, m_nEncoderProtocol);
  AppendBytes(bytes, g_nCurrentEncoderProtocol);
  AppendBytes(bytes, m_nSensorTypes);
  AppendBytes(bytes, m_nStatusWords);
  AppendBytes(bytes, m_nEncoders);
  AppendBytes(bytes, m_algorithm64);
  AppendBytes(bytes, reference);
  AppendName(bytes, ScriptPath(script));
  m_referenceKey.clear();
  AppendBytes(m_referenceKey, compatibility::ReferenceNumber(bytes));
  return true;
}

bool CScriptCompatibility::IsScriptCompatible(const CString& candidate, CString* channelSetDescription) {
  return IsScriptCompatible(candidate, CString(), GetScriptEncoderProtocol(candidate, m_hOwner),
                            channelSetDescription);
}

bool CScriptCompatibility::IsScriptCompatible(const CString& candidate, const CString& channelSet,
                                              uint8_t channelSetProtocol, CString* channelSetDescription) {
  // The cheap check first: no file is opened for another kind of encoder.
  if (!m_protocol || channelSetProtocol != m_nEncoderProtocol) return false;
  std::string key = m_referenceKey;
  AppendName(key, ScriptPath(candidate));
  AppendName(key, channelSet);
  AppendBytes(key, channelSetProtocol);
  const compatibility::FileContent content = compatibility::ContentOf(ScriptPath(candidate));
  if (const auto kept = compatibility::FindKeptVerdict(key); kept && kept->candidate == content && SetsUnchanged(*kept)) {
    if (kept->described && channelSetDescription) *channelSetDescription = kept->description;
    return kept->compatible;
  }
  m_bReported = false;
  m_setsRead.clear();
  compatibility::KeptVerdict verdict;
  verdict.compatible = TestCandidate(candidate, channelSet, verdict.described, verdict.description);
  if (verdict.described && channelSetDescription) *channelSetDescription = verdict.description;
  // Kept when nothing was told and the file stayed as it was (an upgrade on
  // the way rewrites it).
  if (!m_bReported && content.readable && compatibility::ContentOf(ScriptPath(candidate)) == content) {
    verdict.candidate = content;
    verdict.channelSets = std::move(m_setsRead);
    compatibility::KeepVerdict(key, std::move(verdict));
  }
  m_setsRead.clear();
  return verdict.compatible;
}

bool CScriptCompatibility::SetsUnchanged(const compatibility::KeptVerdict& kept) {
  for (const auto& [path, content] : kept.channelSets)
    if (SetContentOf(path) != content) return false;
  return true;
}

const compatibility::FileContent& CScriptCompatibility::SetContentOf(const CString& path) {
  CString key = path;
  key.MakeUpper();
  const auto known = m_setContents.find(key);
  if (known != m_setContents.end()) return known->second;
  return m_setContents.emplace(key, compatibility::ContentOf(path)).first->second;
}

// The test itself; the description is given once the candidate's channel
// set information has been read, also when a later check fails.
bool CScriptCompatibility::TestCandidate(const CString& candidate, const CString& channelSet, bool& described,
                                         CString& description) {
  // No script file is opened for a set whose hardware is known not to fit.
  if (!channelSet.IsEmpty() && contentcopy::IsPlainName(channelSet)) {
    const ChannelSetVerdict& set = ChannelSetVerdictOf(channelSet);
    if (set.readable) described = true, description = set.description;
    if (!set.readable || !set.fits) return false;
  }
  CADODatabase script;
  if (!OpenDataFile(script, ScriptPath(candidate))) {
    Report();
    ShowSessionWarningWithName(m_hOwner, kTextCannotOpen, candidate);
    return false;
  }
  CRecProtocol protocol(&script, false);
  if (!CADORecordset::OpenTableChecked(&protocol, true)) return Report();
  if (protocol.GetRecordCount() != 1) return false;
  protocol.MoveFirst();
  // The name comes from the file: it must stay a name in the Channels folder.
  const CString channelSetName = protocol.ChannelSet;
  if (!contentcopy::IsPlainName(channelSetName)) return false;
  const ChannelSetVerdict& set = ChannelSetVerdictOf(channelSetName);
  if (!set.readable) return false;
  described = true;
  description = set.description;
  if (!set.fits) return false;
  if (protocol.NumberOfActivities != m_protocol->NumberOfActivities || protocol.Duration != m_protocol->Duration) {
    return false;
  }
  return StructureFits(script, candidate);
}

const CScriptCompatibility::ChannelSetVerdict& CScriptCompatibility::ChannelSetVerdictOf(
    const CString& channelSetName) {
  CString key = channelSetName;
  key.MakeUpper();
  auto known = m_channelSets.find(key);
  if (known == m_channelSets.end()) known = m_channelSets.emplace(key, TestChannelSet(channelSetName)).first;
  const ChannelSetVerdict& set = known->second;
  // A set that told something tells it for every candidate's verdict.
  if (set.reported) Report();
  m_setsRead.emplace_back(ChannelSetPath(channelSetName), set.content);
  return set;
}

// A table of the set that cannot be read is reported as the set's own.
CScriptCompatibility::ChannelSetVerdict CScriptCompatibility::TestChannelSet(const CString& channelSetName) {
  const CString path = ChannelSetPath(channelSetName);
  const bool reportedBefore = m_bReported;
  m_bReported = false;
  const compatibility::FileContent content = SetContentOf(path);
  ChannelSetVerdict verdict = ReadChannelSet(path, channelSetName);
  verdict.content = content;
  // A file rewritten on the way (upgraded) is never taken as read.
  verdict.reported = m_bReported || !verdict.content.readable || compatibility::ContentOf(path) != verdict.content;
  m_bReported = reportedBefore;
  return verdict;
}

CScriptCompatibility::ChannelSetVerdict CScriptCompatibility::ReadChannelSet(const CString& path,
                                                                             const CString& channelSetName) {
  ChannelSetVerdict verdict;
  CADODatabase channelSet;
  if (!OpenDataFile(channelSet, path)) {
    Report();
    ShowSessionWarningWithName(m_hOwner, kTextCannotOpen, channelSetName);
    return verdict;
  }
  CRecChannelSetInfo info(&channelSet, false);
  if (!OpenRecordTables({&info}, true)) {
    Report();
    ReportOutdatedDataFile(m_hOwner, path);
    return verdict;
  }
  if (info.GetRecordCount() != 1) return verdict;
  info.MoveFirst();
  verdict.readable = true;
  verdict.description = info.Description;
  verdict.fits = HardwareFits(channelSet, info, path);
  return verdict;
}

bool CScriptCompatibility::HardwareFits(CADODatabase& channelSet, const CRecChannelSetInfo& info,
                                        const CString& channelSetPath) {
  if (info.NumberOfEncoders != m_nEncoders || info.ProtocolID != g_nCurrentEncoderProtocol) return false;
  if (m_algorithm64.nCount > 0) {
    CRecVirtChanSett settings(&channelSet);
    try {
      settings.OpenTable(CADORecordset::openTable, true);
      if (!HoldsAlgorithm64Channels(settings, m_algorithm64)) return false;
    } catch (CADOException* e) {
      e->Delete();
      Report();
      ReportOutdatedDataFile(m_hOwner, channelSetPath);
      return false;
    }
  }
  for (int encoder = 0; encoder < m_nEncoders; ++encoder) {
    if (StatusWord(info, encoder) != m_nStatusWords[encoder]) return false;
    if (!SensorsFit(channelSet, encoder)) return false;
  }
  return true;
}

bool CScriptCompatibility::SensorsFit(CADODatabase& channelSet, int encoder) {
  CRecPhysChan channels(&channelSet);
  if (!CADORecordset::OpenTableChecked(&channels, true)) return Report();
  for (int input = 0; input < 10; ++input) {
    const int channel = 10 * encoder + input + 1;
    const int current = m_nSensorTypes[channel - 1];
    if (current == -1) continue;
    CString criteria;
    criteria.Format(_T("PChannelNumber = %d"), channel);
    // A channel the candidate's set does not describe is not in its way.
    if (!channels.Find(criteria) || channels.SensorType == current) continue;
    // Any one channel that does not fit rejects the encoder, whatever
    // channels follow it.
    if (current != kAnySensor && !SensorTypesInterchangeable(channels.SensorType, current)) return false;
  }
  return true;
}

bool CScriptCompatibility::StructureFits(CADODatabase& candidate, const CString& candidateName) {
  CRecActivity activities(&candidate);
  CRecStep steps(&candidate);
  CRecPrompt prompts(&candidate);
  if (!OpenRecordTables({&activities, &steps, &prompts}, true)) {
    Report();
    ReportOutdatedDataFile(m_hOwner, candidateName);
    return false;
  }
  // A row without counterpart is told; differing values fail silently.
  bool missing = false;
  auto counterpart = [&](CADORecordset& reference, const CString& criteria) {
    if (reference.Find(criteria)) return true;
    missing = true;
    return false;
  };
  bool same = true;
  try {
    same = ForEachRow(activities, [&] {
      CString criteria;
      criteria.Format(_T("ActivityNumber = %d"), int(activities.ActivityNumber));
      return counterpart(*m_activities, criteria) && activities.Duration == m_activities->Duration &&
             activities.NumberOfCycles == m_activities->NumberOfCycles &&
             activities.CycleDuration == m_activities->CycleDuration &&
             activities.NumberOfSteps == m_activities->NumberOfSteps;
    }) && ForEachRow(steps, [&] {
      CString criteria;
      criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d"), int(steps.ActivityNumber),
                      int(steps.StepNumber));
      return counterpart(*m_steps, criteria) && steps.Duration == m_steps->Duration &&
             steps.ScreenType == m_steps->ScreenType && steps.NumberOfPrompts == m_steps->NumberOfPrompts;
    }) && ForEachRow(prompts, [&] {
      CString criteria;
      criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d AND PromptNumber = %d"),
                      int(prompts.ActivityNumber), int(prompts.StepNumber), int(prompts.PromptNumber));
      return counterpart(*m_prompts, criteria) && prompts.Duration == m_prompts->Duration;
    });
  } catch (CADOException* e) {
    e->Delete();
    Report();
    ReportOutdatedDataFile(m_hOwner, candidateName);
    return false;
  }
  if (missing) {
    Report();
    ShowSessionWarningWithName(m_hOwner, kTextRecordNotFound, candidateName);
  }
  return same;
}

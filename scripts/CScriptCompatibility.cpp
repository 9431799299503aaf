/*
 * Decides whether candidate scripts match the current one closely enough to replace it. Prepare
 * must succeed first: it loads the reference hardware, tables and key that the later tests compare
 * against. IsScriptCompatible then looks for a kept verdict and otherwise runs TestCandidate,
 * which goes from the channel set's hardware to the Protocol row and last to the activity, step
 * and prompt rows. Tables read straight from a file and tables opened as a database take separate
 * routes that meet in the shared templates, so both follow the same rules. Along the way
 * m_bReported and m_setsRead collect what IsScriptCompatible needs to decide whether the verdict
 * may be kept.
 */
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
#include "db/SqliteFileReader.h"
#include "scripts/KeptCompatibility.h"
#include "scripts/ScriptFileHelpers.h"

namespace {

constexpr int kTextNoSensorLayout = 963;

// Appends a value's bytes to a key.
template <class T>
void AppendBytes(std::string& key, const T& value) {
  // Copies the object's own memory, so T must hold its whole value in itself. A string goes
  // through AppendName instead, since its characters lie elsewhere.
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void AppendName(std::string& key, CString name) {
  name.MakeUpper();  // file names ignore case
  // The length goes in front so that neighbouring names cannot run together: "AB" then "C" gives
  // 2AB1C, while "A" then "BC" gives 1A2BC.
  AppendBytes(key, name.GetLength());
  key.append(reinterpret_cast<const char*>(name.GetString()), size_t(name.GetLength()) * sizeof(TCHAR));
}

// The name is joined as it stands, so it has to pass contentcopy::IsPlainName first; TestCandidate
// and ProtocolRowFits both check it before they ask for a set's verdict.
CString ChannelSetPath(const CString& name) { return g_strDataRoot + _T("\\Channels\\") + name; }

}  // namespace

CScriptCompatibility::CScriptCompatibility(HWND owner) : m_hOwner(owner) {
  // -1 marks an input with nothing to match; SensorsFitWith skips it.
  std::fill(std::begin(m_nSensorTypes), std::end(m_nSensorTypes), -1);
}

// Defined here because the unique_ptr members need the complete record classes to delete them, and
// the header only declares those classes.
CScriptCompatibility::~CScriptCompatibility() = default;

bool CScriptCompatibility::Prepare() {
  const CString& script = Program().m_strCurrentScriptFile;
  m_nEncoderProtocol = GetScriptEncoderProtocol(script, m_hOwner);
  if (!LoadChannelSetSensorLayout(m_hOwner, m_nSensorTypes, m_nStatusWords, m_nEncoders)) {
    ShowSessionWarning(m_hOwner, kTextNoSensorLayout);
    return false;
  }
  // The bound protects the array indexes used later: with 4 encoders the last channel is 10 * 3 +
  // 9 + 1 = 40, index 39 of m_nSensorTypes, and the last status word is index 3.
  m_nEncoders = std::clamp(int(m_nEncoders), 0, 4);
  // Taken before the database layer opens the file. If opening changes the file, the comparison
  // with the directly read bytes below fails and candidates go through the database layer.
  const compatibility::FileContent reference = compatibility::ContentOf(ScriptPath(script));
  if (!OpenDataFile(m_reference, ScriptPath(script))) {
    ShowSessionWarningWithName(m_hOwner, kTextCannotOpen, script);
    return false;
  }
  // The record objects are given the address of m_reference, which is declared before them in the
  // class and is therefore destroyed after them. Keep that order.
  m_protocol = std::make_unique<CRecProtocol>(&m_reference, false);
  m_activities = std::make_unique<CRecActivity>(&m_reference);
  m_steps = std::make_unique<CRecStep>(&m_reference);
  m_prompts = std::make_unique<CRecPrompt>(&m_reference);
  if (!OpenRecordTables({m_protocol.get(), m_activities.get(), m_steps.get(), m_prompts.get()}, true)) {
    ReportOutdatedDataFile(m_hOwner, ScriptPath(script));
    return false;
  }
  // An empty prompt table is accepted; only the other three must have rows.
  if (m_protocol->GetRecordCount() == 0 || m_activities->GetRecordCount() == 0 || m_steps->GetRecordCount() == 0) {
    ShowSessionWarningWithName(m_hOwner, kTextRecordNotFound, script);
    return false;
  }
  // ProtocolRowFits and ReferenceProtocol read the fields of the row the recordset stands on, so
  // it is placed on the first row here and not moved afterwards.
  m_protocol->MoveFirst();
  if (!CollectAlgorithm64Channels(Program().m_strCurrentChannelSetFile, m_algorithm64, m_hOwner)) return false;
  // Candidates are read straight from their files only when the reference
  // reads the same that way as through the database layer.
  SqliteFileReader file;
  m_bStoredReference = ReadCurrentDataFile(file, ScriptPath(script)) &&
                       compatibility::ContentOf(file.Bytes()) == reference &&
                       ReadStoredScriptTables(file, m_storedReference);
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
  // Cleared first because AppendBytes only adds. The collected bytes are reduced to one number,
  // which keeps the prefix shared by the candidates' keys short.
  m_referenceKey.clear();
  AppendBytes(m_referenceKey, compatibility::ReferenceNumber(bytes));
  return true;
}

// The empty set name makes TestCandidate skip its early hardware test, so the set is learned from
// the candidate's own Protocol row.
bool CScriptCompatibility::IsScriptCompatible(const CString& candidate, CString* channelSetDescription) {
  return IsScriptCompatible(candidate, CString(), GetScriptEncoderProtocol(candidate, m_hOwner),
                            channelSetDescription);
}

bool CScriptCompatibility::IsScriptCompatible(const CString& candidate, const CString& channelSet,
                                              uint8_t channelSetProtocol, CString* channelSetDescription) {
  // The cheap check first: no file is opened for another kind of encoder.
  if (!m_protocol || channelSetProtocol != m_nEncoderProtocol) return false;
  const CString path = ScriptPath(candidate);
  // The key names the question: this reference, this candidate path, and the set and protocol the
  // caller passed. File contents are left out and compared separately, so a changed candidate
  // finds its old entry and is tested again.
  std::string key = m_referenceKey;
  AppendName(key, path);
  AppendName(key, channelSet);
  AppendBytes(key, channelSetProtocol);
  // One read serves the verdict kept and, when the file is current, the test.
  SqliteFileReader file;
  // Without a stored reference the file is not read here at all, and the content below is then
  // taken from the path.
  const bool current = m_bStoredReference && ReadCurrentDataFile(file, path);
  const compatibility::FileContent content =
      file.Bytes().empty() ? compatibility::ContentOf(path) : compatibility::ContentOf(file.Bytes());
  // A kept verdict counts only if the candidate's content and that of the channel sets it relied
  // on are unchanged. The sets come last because checking them may mean reading more files.
  if (const auto kept = compatibility::FindKeptVerdict(key); kept && kept->candidate == content && SetsUnchanged(*kept)) {
    if (kept->described && channelSetDescription) *channelSetDescription = kept->description;
    return kept->compatible;
  }
  // Both members describe one test only. Left over from the candidate before, they would block
  // this verdict from being kept or tie it to unrelated sets.
  m_bReported = false;
  m_setsRead.clear();
  StoredScriptTables tables;
  // A current file whose tables the reader refuses still gets tested: TestCandidate receives a
  // null pointer and opens it as a database.
  const bool stored = current && ReadStoredScriptTables(file, tables);
  compatibility::KeptVerdict verdict;
  // The description is written into the verdict itself, so a later dialog that finds the verdict
  // kept can hand out the same text.
  verdict.compatible = TestCandidate(candidate, channelSet, stored ? &tables : nullptr, verdict.described,
                                     verdict.description);
  if (verdict.described && channelSetDescription) *channelSetDescription = verdict.description;
  // Kept when nothing was told and the file stayed as it was (an upgrade on
  // the way rewrites it); a verdict drawn from the bytes read is of them.
  if (!m_bReported && content.readable && (stored || compatibility::ContentOf(path) == content)) {
    verdict.candidate = content;
    verdict.channelSets = std::move(m_setsRead);
    compatibility::KeepVerdict(key, std::move(verdict));
  }
  // Needed on both ways here: a verdict that was not kept leaves its entries behind, and a
  // moved-from vector has no guaranteed content.
  m_setsRead.clear();
  return verdict.compatible;
}

// An empty list counts as unchanged, as for a candidate rejected before a set was looked at. A set
// listed twice costs only a second map lookup.
bool CScriptCompatibility::SetsUnchanged(const compatibility::KeptVerdict& kept) {
  for (const auto& [path, content] : kept.channelSets)
    if (SetContentOf(path) != content) return false;
  return true;
}

// The first content stored for a path wins for the life of this object, and a later read argument
// is ignored. A caller that passes its own content must therefore compare it with the result. The
// reference stays valid because a std::map does not move its elements.
const compatibility::FileContent& CScriptCompatibility::SetContentOf(const CString& path,
                                                                     const compatibility::FileContent* read) {
  CString key = path;
  key.MakeUpper();
  const auto known = m_setContents.find(key);
  if (known != m_setContents.end()) return known->second;
  return m_setContents.emplace(key, read ? *read : compatibility::ContentOf(path)).first->second;
}

// The test itself; the description is given once the candidate's channel
// set information has been read, also when a later check fails.
bool CScriptCompatibility::TestCandidate(const CString& candidate, const CString& channelSet,
                                         const StoredScriptTables* stored, bool& described, CString& description) {
  // No script file is opened for a set whose hardware is known not to fit.
  if (!channelSet.IsEmpty() && contentcopy::IsPlainName(channelSet)) {
    // A set name that is not plain only skips this shortcut; the name in the candidate's own
    // Protocol row then decides.
    const ChannelSetVerdict& set = ChannelSetVerdictOf(channelSet);
    if (set.readable) described = true, description = set.description;
    if (!set.readable || !set.fits) return false;
  }
  if (stored) {
    // Zero rows or several reject the candidate without a message, as the database route below
    // does.
    if (stored->protocolRows != 1) return false;
    return ProtocolRowFits(stored->channelSet, stored->activities, stored->duration, described, description,
                           [&] { return StoredStructureFits(*stored, candidate); });
  }
  CADODatabase script;
  if (!OpenDataFile(script, ScriptPath(candidate))) {
    // Marking the test as reported keeps the verdict from being stored, so the user is told again
    // the next time this candidate is tested.
    Report();
    ShowSessionWarningWithName(m_hOwner, kTextCannotOpen, candidate);
    return false;
  }
  CRecProtocol protocol(&script, false);
  if (!CADORecordset::OpenTableChecked(&protocol, true)) return Report();
  if (protocol.GetRecordCount() != 1) return false;
  protocol.MoveFirst();
  return ProtocolRowFits(protocol.ChannelSet, protocol.NumberOfActivities, protocol.Duration, described, description,
                         [&] { return StructureFits(script, candidate); });
}

// Both reading routes arrive here with plain values and a callable for the row comparison. The
// callable runs last, so the detail tables are not compared once the set, the activity count or
// the duration has failed.
template <class Structure>
bool CScriptCompatibility::ProtocolRowFits(const CString& channelSetName, int16_t activities, float duration,
                                           bool& described, CString& description, Structure&& structureFits) {
  // The name comes from the file: it must stay a name in the Channels folder.
  if (!contentcopy::IsPlainName(channelSetName)) return false;
  const ChannelSetVerdict& set = ChannelSetVerdictOf(channelSetName);
  if (!set.readable) return false;
  described = true;
  description = set.description;
  if (!set.fits) return false;
  // The duration is compared exactly, with no tolerance: 60.0 against 60.5 rejects the candidate.
  if (activities != m_protocol->NumberOfActivities || duration != m_protocol->Duration) return false;
  return structureFits();
}

const CScriptCompatibility::ChannelSetVerdict& CScriptCompatibility::ChannelSetVerdictOf(
    const CString& channelSetName) {
  CString key = channelSetName;
  key.MakeUpper();
  auto known = m_channelSets.find(key);
  // The verdict rests on the hardware Prepare loaded and is reused for later candidates, so a
  // set's messages appear when it is first tested and not at each candidate.
  if (known == m_channelSets.end()) known = m_channelSets.emplace(key, TestChannelSet(channelSetName)).first;
  const ChannelSetVerdict& set = known->second;
  // A set that told something tells it for every candidate's verdict.
  if (set.reported) Report();
  // Recorded also when the verdict came from the map. Otherwise a candidate judged from a cached
  // set would be kept without a link to that set's file, and a later change to the set would go
  // unnoticed.
  m_setsRead.emplace_back(ChannelSetPath(channelSetName), set.content);
  return set;
}

// A table of the set that cannot be read is reported as the set's own.
CScriptCompatibility::ChannelSetVerdict CScriptCompatibility::TestChannelSet(const CString& channelSetName) {
  const CString path = ChannelSetPath(channelSetName);
  if (std::optional<ChannelSetVerdict> stored = ReadStoredChannelSet(path)) return *stored;
  // The flag is set aside so that messages about this set can be told apart from those of the
  // candidate under test. It is put back below, and ChannelSetVerdictOf passes the set's own mark
  // on.
  const bool reportedBefore = m_bReported;
  m_bReported = false;
  // Taken before ReadChannelSet opens the file, so that a rewrite during opening shows up in the
  // comparison below.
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
  // The virtual channel settings are part of what a set must hold to be
  // offered, whether or not this one's generator channels are compared.
  CRecVirtChanSett settings(&channelSet);
  if (!OpenRecordTables({&info, &settings}, true)) {
    Report();
    ReportOutdatedDataFile(m_hOwner, path);
    return verdict;
  }
  // The verdict still has readable false here, so zero rows or several reject the set silently.
  if (info.GetRecordCount() != 1) return verdict;
  info.MoveFirst();
  // Set before the hardware test, so the description is available even for a set that does not
  // fit.
  verdict.readable = true;
  verdict.description = info.Description;
  verdict.fits = HardwareFits(channelSet, info, settings);
  return verdict;
}

std::optional<CScriptCompatibility::ChannelSetVerdict> CScriptCompatibility::ReadStoredChannelSet(
    const CString& path) {
  // Protocol-generator channels are looked up through the database layer.
  if (!m_bStoredReference || m_algorithm64.nCount > 0) return std::nullopt;
  SqliteFileReader file;
  StoredChannelSetTables set;
  // An empty result is no rejection: TestChannelSet goes on to open the set as a database.
  if (!ReadCurrentDataFile(file, path) || !ReadStoredChannelSetTables(file, set)) return std::nullopt;
  ChannelSetVerdict verdict;
  verdict.content = compatibility::ContentOf(file.Bytes());
  // The verdict is of the bytes read; a file that changed since the dialog
  // first read it is never taken as read.
  verdict.reported = SetContentOf(path, &verdict.content) != verdict.content;
  if (set.infoRows != 1) return verdict;
  verdict.readable = true;
  verdict.description = set.description;
  // The first callable is not reached, because this function has already returned when there are
  // algorithm-64 channels to compare.
  verdict.fits = HardwareFitsWith(
      set.encoders, set.protocolId, set.statusWords, [] { return true; },
      [&](int encoder) { return SensorsFitWith(encoder, [&](int channel) { return set.SensorOf(channel); }); });
  return verdict;
}

bool CScriptCompatibility::HardwareFits(CADODatabase& channelSet, const CRecChannelSetInfo& info,
                                        CRecVirtChanSett& settings) {
  // The four columns are gathered into an array so that the shared test can index them by encoder,
  // from 0.
  const int16_t statusWords[4] = {info.Encoder1PhysChanStatus, info.Encoder2PhysChanStatus,
                                  info.Encoder3PhysChanStatus, info.Encoder4PhysChanStatus};
  const auto algorithm64Fits = [&] { return HoldsAlgorithm64Channels(settings, m_algorithm64); };
  return HardwareFitsWith(info.NumberOfEncoders, info.ProtocolID, statusWords, algorithm64Fits,
                          [&](int encoder) { return SensorsFit(channelSet, encoder); });
}

template <class Algorithm64Fits, class SensorsFitOf>
bool CScriptCompatibility::HardwareFitsWith(int encoders, int protocol, const int16_t (&statusWords)[4],
                                            Algorithm64Fits&& algorithm64Fits, SensorsFitOf&& sensorsFit) {
  // The set's protocol is checked against the program's current one; the candidate's was compared
  // with the script's in IsScriptCompatible. Equal encoder counts also keep the loop below within
  // the four status words.
  if (encoders != m_nEncoders || protocol != g_nCurrentEncoderProtocol) return false;
  if (m_algorithm64.nCount > 0 && !algorithm64Fits()) return false;
  // Only the encoders in use count: with 2 of them, status words 0 and 1 and channels 1 to 20 are
  // compared and the rest is ignored. With none, the loop accepts the set.
  for (int encoder = 0; encoder < m_nEncoders; ++encoder) {
    if (statusWords[encoder] != m_nStatusWords[encoder]) return false;
    if (!sensorsFit(encoder)) return false;
  }
  return true;
}

bool CScriptCompatibility::SensorsFit(CADODatabase& channelSet, int encoder) {
  CRecPhysChan channels(&channelSet);
  if (!CADORecordset::OpenTableChecked(&channels, true)) return Report();
  return SensorsFitWith(encoder, [&](int channel) -> std::optional<int> {
    CString criteria;
    criteria.Format(_T("PChannelNumber = %d"), channel);
    // Find also moves the recordset to the row, which is what makes SensorType on the next line
    // belong to this channel.
    if (!channels.Find(criteria)) return std::nullopt;
    return channels.SensorType;
  });
}

template <class SensorOf>
bool CScriptCompatibility::SensorsFitWith(int encoder, SensorOf&& sensorOf) {
  for (int input = 0; input < 10; ++input) {
    // Channels count from 1, ten to an encoder: encoder 1, input 3 is channel 14, held at index
    // 13.
    const int channel = 10 * encoder + input + 1;
    const int current = m_nSensorTypes[channel - 1];
    if (current == -1) continue;
    // A channel the candidate's set does not describe is not in its way.
    const std::optional<int> sensor = sensorOf(channel);
    // The wildcard works in one direction. A reference type of 254 accepts whatever the set has,
    // while a 254 in the set against another reference type still has to pass
    // SensorTypesInterchangeable.
    if (!sensor || *sensor == current) continue;
    // Any one channel that does not fit rejects the encoder, whatever
    // channels follow it.
    if (current != kAnySensor && !SensorTypesInterchangeable(*sensor, current)) return false;
  }
  return true;
}

// Walks the candidate's rows and looks up each one's counterpart by number in the reference
// tables. The tables are joined by &&, so steps are not looked at once an activity fails, nor
// prompts once a step does.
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
  // A successful Find leaves the reference recordset on the matching row. The times are read from
  // that row, so this call has to stay on the left of the && in the callers.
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
      return counterpart(*m_activities, criteria) && TimesOf(activities) == TimesOf(*m_activities);
    }) && ForEachRow(steps, [&] {
      CString criteria;
      // A step is identified together with its activity: step 2 of activity 1 must not be matched
      // with step 2 of activity 3.
      criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d"), int(steps.ActivityNumber),
                      int(steps.StepNumber));
      return counterpart(*m_steps, criteria) && TimesOf(steps) == TimesOf(*m_steps);
    }) && ForEachRow(prompts, [&] {
      CString criteria;
      criteria.Format(_T("ActivityNumber = %d AND StepNumber = %d AND PromptNumber = %d"),
                      int(prompts.ActivityNumber), int(prompts.StepNumber), int(prompts.PromptNumber));
      return counterpart(*m_prompts, criteria) && TimesOf(prompts) == TimesOf(*m_prompts);
    });
  } catch (CADOException* e) {
    // The exception is caught as a pointer and has to be released here. The verdict is marked as
    // reported, so a failed read is not kept as a lasting rejection.
    e->Delete();
    Report();
    ReportOutdatedDataFile(m_hOwner, candidateName);
    return false;
  }
  if (missing) ReportMissingRow(candidateName);
  return same;
}

// The counterpart of StructureFits for tables already in memory; it has no recordsets to position
// and no database exception to handle.
bool CScriptCompatibility::StoredStructureFits(const StoredScriptTables& candidate, const CString& candidateName) {
  bool missing = false;
  const auto fits = [&](const auto& rows, const auto& reference) {
    for (const auto& row : rows) {
      const auto* counterpart = FindNumbered(reference, row.numbers);
      if (!counterpart) {
        missing = true;
        return false;
      }
      if (!(row.times == counterpart->times)) return false;
    }
    return true;
  };
  const StoredScriptTables& reference = m_storedReference;
  // The order matches StructureFits, so both routes stop at the same kind of row. A candidate with
  // a differing activity time and also an unknown step is rejected silently in both.
  const bool same = fits(candidate.activityRows, reference.activityRows) &&
                    fits(candidate.stepRows, reference.stepRows) && fits(candidate.promptRows, reference.promptRows);
  if (missing) ReportMissingRow(candidateName);
  return same;
}

// The callers already hold false in their result and ignore this one; the call matters for the
// message and for the mark that stops the verdict from being kept.
bool CScriptCompatibility::ReportMissingRow(const CString& candidateName) {
  ShowSessionWarningWithName(m_hOwner, kTextRecordNotFound, candidateName);
  return Report();
}

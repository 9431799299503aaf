// The library-wide setters and the ordinal table.
#include "vcl/OrvanelVCL.h"
#include "vcl/HostLists.h"
#include "vcl/LibraryState.h"

#include "mfc/CList.h"
#include "win32/Module.h"

#include <new>

namespace vcl {

LibraryState& Library() {
  // Built on the first call and shared by every caller after it. C++ makes that construction
  // thread-safe, but the guarantee does not extend to later reads and writes of the fields.
  static LibraryState state;
  return state;
}

// One mutex serves all the host lists. It is not recursive, so a thread that already holds it must
// not call AppendToHostList.
std::mutex& HostListsLock() {
  static std::mutex lock;
  return lock;
}

// The list stores the bare pointer, so the entry must outlive its place there. Entries for the AV
// sync list must come from new as TAVSync, because ClearAVSyncListLive deletes them.
void AppendToHostList(CPtrList& list, void* entry) {
  const std::lock_guard<std::mutex> guard(HostListsLock());
  list.AddTail(entry);
}

}  // namespace vcl

using vcl::Library;

// NotchFilter reads this only while it has no cascade, so a channel already filtering keeps its
// old mains frequency.
int SetNotchFilterOption(uint8_t option) {
  Library().notchFilterOption = option;
  return 0;
}

int SetClientAge(int32_t age) {
  Library().clientAge = age;
  return 0;
}

int SetCurrentVCNumber(int32_t channel) {
  Library().currentChannel = channel;
  return 0;
}

// In mode 0 EpochPacer snaps an epoch's start to whole periods: with period 2 and time 7.3 it
// becomes 6.0, in other modes 7.3. From 2 up, ProtocolEventAverage treats the protocol as running.
int SetChannelProcessingMode(int32_t mode) {
  Library().processingMode = mode;
  return 0;
}

int SetEPGeneratorInitDelay(float seconds) {
  Library().generatorInitialDelay = seconds;
  return 0;
}

int GetEPGeneratorSeed(int16_t channel) {
  // Keeps the subtraction below inside the seed array. The 0 returned here looks the same as a
  // stored seed of 0.
  if (!vcl::LibraryState::IsCachedChannel(channel)) return 0;
  return int(Library().generatorSeeds[size_t(channel - vcl::LibraryState::kFirstChannel)]);
}

int QZRVCLPreTranslateDllMsg(uint8_t fullScreen) {
  // Any nonzero argument becomes 1, and the caller gets that flag back rather than the usual 0.
  const uint8_t flag = fullScreen ? 1 : 0;
  Library().stimulusFullScreen = flag;
  return flag;
}

int SetCurrentTime(double time) {
  Library().currentTime = time;
  return 0;
}

int SetZScoreMethod(uint8_t method) {
  Library().zScoreMethod = method;
  return 0;
}

// Set this before processing a block, since timers date sample i as i / rate + previousTime: at
// 256 Hz and 10.0 s, sample 128 falls at 10.5 s.
int SetPrevTime(double time) {
  Library().previousTime = time;
  return 0;
}

int SecondInputAsConstant(uint8_t flag) {
  Library().secondInputConstant = flag;
  return 0;
}

int SetBloodPressureList(CPtrList* list) {
  Library().bloodPressureList = list;
  return 0;
}

int RequestBloodPressureUnitStart() {
  // Repeated calls leave the flag at 1, so requests are not counted.
  Library().bloodPressureStartRequest = 1;
  return 0;
}

int SetProcessingPollRate(int32_t callsPerSecond) {
  Library().pollRate = callsPerSecond;
  return 0;
}

int SetAVSyncList(CPtrList* list) {
  Library().avSyncList = list;
  return 0;
}

int SetRejSegmentList(CPtrList* list) {
  Library().rejectionSegmentList = list;
  return 0;
}

// The entries are the 912-byte records the protocol generator appended.
int ClearAVSyncListLive() {
  CPtrList* list = Library().avSyncList;
  if (!list) return 0;
  // Held for the whole drain, so no append can slip between the emptiness test and the removal.
  // The list object itself stays, empty.
  const std::lock_guard<std::mutex> guard(vcl::HostListsLock());
  while (!list->IsEmpty()) delete static_cast<TAVSync*>(list->RemoveTail());
  return 0;
}

const AurelonOrdinalEntry* AurelonOrdinalTable() {
  // Static, so the returned pointer stays valid. The null name ends the table, and new entries
  // belong before it.
  static const AurelonOrdinalEntry table[] = {
      {kOrdGetAlgorithmType, "GetAlgorithmType"},
      {kOrdGetRequiredBufferLength, "GetRequiredBufferLength"},
      {kOrdProcessVirtualChannel, "ProcessVirtualChannel"},
      {kOrdSetNotchFilterOption, "SetNotchFilterOption"},
      {kOrdGetSpectrogramDimensions, "GetSpectrogramDimensions"},
      {kOrdGetSpectrogramSpecs, "GetSpectrogramSpecs"},
      {kOrdSetClientAge, "SetClientAge"},
      {kOrdGetZScoreStatus, "GetZScoreStatus"},
      {kOrdSetCurrentVCNumber, "SetCurrentVCNumber"},
      {kOrdSetChannelProcessingMode, "SetChannelProcessingMode"},
      {kOrdSetEPGeneratorInitDelay, "SetEPGeneratorInitDelay"},
      {kOrdGetEPGeneratorSeed, "GetEPGeneratorSeed"},
      {kOrdQZRVCLPreTranslateDllMsg, "QZRVCLPreTranslateDllMsg"},
      {kOrdSetCurrentTime, "SetCurrentTime"},
      {kOrdSetZScoreMethod, "SetZScoreMethod"},
      {kOrdSetPrevTime, "SetPrevTime"},
      {kOrdSecondInputAsConstant, "SecondInputAsConstant"},
      {kOrdSetBloodPressureList, "SetBloodPressureList"},
      {kOrdRequestBloodPressureUnitStart, "RequestBloodPressureUnitStart"},
      {kOrdCreatePrivateData, "CreatePrivateData"},
      {kOrdSetProcessingPollRate, "SetProcessingPollRate"},
      {kOrdSetAVSyncList, "SetAVSyncList"},
      {kOrdSetRejSegmentList, "SetRejSegmentList"},
      {kOrdClearAVSyncListLive, "ClearAVSyncListLive"},
      {0, nullptr},
  };
  return table;
}

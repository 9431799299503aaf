// Publishing the latest values in the named memory "SomnexaAurelon" for
// programs outside the suite. There is no lock: readers watch the block
// counter, which changes once per step after the values.
#include "acquisition/CChannelSet.h"
#include "win32/FileMapping.h"
#include "win32/Time.h"

uint32_t CChannelSet::CountLiveChannels() const {
  uint32_t count = 0;
  for (const auto& encoder : encoders)
    if (encoder) count += uint32_t(encoder->ChannelCount());
  // This filter must stay the same as the one in CreateLiveValuesMemory: the count sizes the
  // memory and places the values, so an extra descriptor would run into them.
  for (uint32_t i = 0; i < virtualCount; ++i)
    if (virtualChannels[i]->algorithmType <= 1) ++count;
  return count;
}

void CChannelSet::CreateLiveValuesMemory(const TCHAR* name) {
  // Does nothing while the memory exists; a changed channel list or block rate shows only after
  // CloseLiveValuesMemory and a new call.
  if (liveValuesHeader) return;
  const uint32_t count = CountLiveChannels();
  const size_t size = acq::LiveValuesSize(count);
  liveValuesMapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, DWORD(size), name);
  void* view = liveValuesMapping ? MapViewOfFile(liveValuesMapping, FILE_MAP_WRITE, 0, 0, size) : nullptr;
  if (!view) {
    // Also releases a mapping that was created but could not be viewed.
    CloseLiveValuesMemory();
    return;
  }
  liveValuesHeader = static_cast<acq::LiveValuesHeader*>(view);
  // The view holds the header, then count descriptors, then count floats, without gaps between
  // them.
  liveValuesDescriptors = reinterpret_cast<acq::LiveValueDescriptor*>(liveValuesHeader + 1);
  liveValuesValues = reinterpret_cast<float*>(liveValuesDescriptors + count);

  SYSTEMTIME now;
  GetLocalTime(&now);
  liveValuesHeader->channelCount = count;
  liveValuesHeader->blockRate = blockRate;
  // The day of the week stands before the day, in the field order of SYSTEMTIME.
  const WORD created[8] = {now.wYear, now.wMonth,  now.wDayOfWeek, now.wDay,
                           now.wHour, now.wMinute, now.wSecond,    now.wMilliseconds};
  std::copy(created, created + 8, liveValuesHeader->created);
  liveValuesHeader->blockCounter = 0;
  liveValuesHeader->state = acq::kLiveStopped;

  uint32_t index = 0;
  // Each encoder continues at the index the one before it returned. The final index is also where
  // the virtual channels start: with 4 physical channels the first virtual one gets descriptor 4.
  ForEachEncoder([&](CEncoderDevice& e) { index = e.WriteLiveDescriptors(liveValuesDescriptors, index); });
  livePhysicalCount = int32_t(index);
  for (uint32_t i = 0; i < virtualCount; ++i) {
    const CVirtChannel& channel = *virtualChannels[i];
    if (channel.algorithmType > 1) continue;
    acq::LiveValueDescriptor& d = liveValuesDescriptors[index++];
    d.number = channel.number;
    d.algorithm = channel.algorithm;
    d.rate = uint32_t(channel.outputRate);
    acq::CopyLiveName(d.name, channel.name);
    d.algorithmType = channel.algorithmType;
  }
  std::fill(liveValuesValues, liveValuesValues + count, 0.0f);
}

void CChannelSet::CloseLiveValuesMemory() {
  // View and mapping are tested separately because creation can fail between them; clearing the
  // pointers lets a repeated call find nothing to release and a later creation start afresh.
  if (liveValuesHeader) UnmapViewOfFile(liveValuesHeader);
  if (liveValuesMapping) CloseHandle(liveValuesMapping);
  liveValuesMapping = nullptr;
  liveValuesHeader = nullptr;
  liveValuesDescriptors = nullptr;
  liveValuesValues = nullptr;
}

void CChannelSet::SetLiveState(acq::LiveState state) {
  if (liveValuesHeader) liveValuesHeader->state = state;
}

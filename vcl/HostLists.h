// The records the library appends to the host's lists, and the one lock
// that guards those lists: the library appends on the acquisition thread
// while the host's user-interface thread reads and clears them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

class CPtrList;

// An audio-video synchronisation entry: one stimulus of a protocol generator.
#pragma pack(push, 4)
struct TAVSync {
  int32_t channel;          // the virtual channel that produced it
  int32_t reserved;
  double time;              // session seconds
  char16_t label[64];       // "A", "B", "A1", "A2", "B1" or "B2"
  char16_t picture[256];    // the stimulus picture on screen, empty when unknown
  uint8_t zero[256];
};
#pragma pack(pop)
static_assert(sizeof(TAVSync) == 912);
static_assert(offsetof(TAVSync, time) == 8);
static_assert(offsetof(TAVSync, label) == 16);
static_assert(offsetof(TAVSync, picture) == 144);
static_assert(offsetof(TAVSync, zero) == 656);

// A blood pressure reading, stamped with the session time of the call that
// received it.
struct TBloodPressure {
  float time;
  float systolic;
  float diastolic;
  float heartRate;
};
static_assert(sizeof(TBloodPressure) == 16);

namespace vcl {

// Held by the library while it appends and by the host while it reads,
// clears or frees the entries of the lists it handed over.
__attribute__((visibility("default"))) std::mutex& HostListsLock();

// Appends an entry under the lock; the list owns it from then on.
void AppendToHostList(CPtrList& list, void* entry);

}  // namespace vcl

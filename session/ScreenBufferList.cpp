/*
 * Keeps screen and buffer pairs in one flat vector, searched by screen name.
 */
#include "session/ScreenBufferList.h"

void ScreenBufferList::Register(const CString& screenName, CDataConsumerBuffer* buffer) {
  if (!Find(screenName, buffer)) entries_.push_back(ScreenBufferEntry{screenName, buffer});
}

bool ScreenBufferList::Find(const CString& screenName, const CDataConsumerBuffer* buffer) const {
  bool inScreen = false;
  for (const ScreenBufferEntry& entry : entries_) {
    if (entry.screenName != screenName) {
      // Stopping here relies on a screen's pairs being registered in one run. A pair standing
      // behind another screen's entries is not found, and Register would append it again.
      if (inScreen) return false;
      continue;
    }
    inScreen = true;
    if (entry.buffer == buffer) return true;
  }
  return false;
}

std::vector<CDataConsumerBuffer*> ScreenBufferList::BuffersOf(const CString& screenName) const {
  std::vector<CDataConsumerBuffer*> buffers;
  for (const ScreenBufferEntry& entry : entries_)
    if (entry.screenName == screenName) buffers.push_back(entry.buffer);
  return buffers;
}

ScreenBufferList& TheScreenBufferList() {
  static ScreenBufferList list;
  return list;
}

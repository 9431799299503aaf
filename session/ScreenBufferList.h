// Which consumer buffer each screen of the session reads. Every screen's
// buffers are made once when the session loads, so a later screen switch
// only activates the buffers registered under the new screen's name. The
// entries of one screen are consecutive; the list never owns the buffers
// (the channel set does).
#pragma once

#include <vector>

#include "mfc/CString.h"

class CDataConsumerBuffer;

struct ScreenBufferEntry {
  CString screenName;
  CDataConsumerBuffer* buffer = nullptr;
};

class ScreenBufferList {
 public:
  // Appends (screen, buffer) unless it is there already.
  void Register(const CString& screenName, CDataConsumerBuffer* buffer);
  // The entry of that screen (compared case-sensitively) and buffer; the
  // search ends at the first entry of another screen after that screen's
  // entries began.
  bool Find(const CString& screenName, const CDataConsumerBuffer* buffer) const;
  // The buffers of one screen, in list order.
  std::vector<CDataConsumerBuffer*> BuffersOf(const CString& screenName) const;
  void Clear() { entries_.clear(); }
  const std::vector<ScreenBufferEntry>& Entries() const { return entries_; }

 private:
  std::vector<ScreenBufferEntry> entries_;
};

// The program's one list.
ScreenBufferList& TheScreenBufferList();

// The instrument callbacks that every block tick of the session reaches:
// one item per registered input, in registration order. An item ties an
// input's callback to a consumer buffer of the session's channel set (or to
// the block clock when it has none) and remembers the instrument it serves,
// so that a callback which closes its own instrument does not leave later
// items of that instrument pointing at freed memory.
#pragma once

#include <array>
#include <memory>

#include "acquisition/ConsumerLink.h"

class CInstrument;

struct DeliveryItem {
  CInstrument* owner = nullptr;
  ConsumerLink link;
};

class DeliveryList {
 public:
  static constexpr int kCapacity = 512;

  // Appends an item and answers the new count; a full list refuses the
  // item (0) and says so once in the file log, so the input goes without
  // data instead of writing past the list.
  int Add(CChannelSet* set, CDataConsumerBuffer* consumer, ConsumerCallback callback, intptr_t context,
          CInstrument* owner);
  // Calls every item in order; isLive answers whether an item's instrument
  // still exists (null: all of them do). Answers the number of items.
  int DeliverAll(bool (*isLive)(void* host, CInstrument*), void* host);
  void Clear();
  // The items of `from` whose callback is one of fromCallbacks[i] go to
  // `to` with toCallbacks[i] (none: the input has no callback any more):
  // a converted instrument takes over the inputs of the one it replaces.
  // Answers the number of items moved.
  int Replace(CInstrument* from, const ConsumerCallback* fromCallbacks, CInstrument* to,
              const ConsumerCallback* toCallbacks, int inputs);
  int Count() const { return count_; }
  const DeliveryItem& At(int index) const { return *items_[static_cast<size_t>(index)]; }

 private:
  std::array<std::unique_ptr<DeliveryItem>, kCapacity> items_;
  int count_ = 0;
  bool overflowReported_ = false;
};

// The program's one list.
DeliveryList& TheDeliveryList();

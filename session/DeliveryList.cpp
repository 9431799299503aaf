#include "session/DeliveryList.h"

#include "datafiles/FileLog.h"

int DeliveryList::Add(CChannelSet* set, CDataConsumerBuffer* consumer, ConsumerCallback callback, intptr_t context,
                      CInstrument* owner) {
  if (count_ >= kCapacity) {
    if (!overflowReported_) FILE_LOG(logWARNING) << "Delivery list full: further instrument inputs get no data";
    overflowReported_ = true;
    return 0;
  }
  auto item = std::make_unique<DeliveryItem>();
  item->owner = owner;
  item->link.Init(set, consumer, callback, context);
  items_[static_cast<size_t>(count_)] = std::move(item);
  return ++count_;
}

int DeliveryList::DeliverAll(bool (*isLive)(void* host, CInstrument*), void* host) {
  const int count = count_;
  for (int i = 0; i < count && i < count_; ++i) {
    const DeliveryItem& item = *items_[static_cast<size_t>(i)];
    if (isLive && !isLive(host, item.owner)) continue;
    // A callback may rewire the inputs, which frees the items: the link
    // delivers from a copy of its own.
    ConsumerLink link = item.link;
    link.Deliver();
  }
  return count;
}

int DeliveryList::Replace(CInstrument* from, const ConsumerCallback* fromCallbacks, CInstrument* to,
                          const ConsumerCallback* toCallbacks, int inputs) {
  int moved = 0;
  for (int i = 0; i < count_; ++i) {
    DeliveryItem& item = *items_[static_cast<size_t>(i)];
    if (item.owner != from) continue;
    for (int input = 0; input < inputs; ++input) {
      if (!fromCallbacks[input] || item.link.Callback() != fromCallbacks[input]) continue;
      item.owner = to;
      item.link.Rebind(toCallbacks[input], reinterpret_cast<intptr_t>(to));
      ++moved;
      break;
    }
  }
  return moved;
}

void DeliveryList::Clear() {
  for (int i = 0; i < count_; ++i) items_[static_cast<size_t>(i)].reset();
  count_ = 0;
  overflowReported_ = false;
}

DeliveryList& TheDeliveryList() {
  static DeliveryList list;
  return list;
}

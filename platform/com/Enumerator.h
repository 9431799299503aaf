// com::Enumerator: an IEnumXxx object over a snapshot of items, each holding
// a reference that the enumerator keeps and Next hands out afresh.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "com/ConnectionPoint.h"
#include "com/Object.h"

namespace com {

inline IUnknown* ItemObject(const CONNECTDATA& item) { return item.pUnk; }
inline IUnknown* ItemObject(IUnknown* item) { return item; }

template <class EnumInterface, class Item>
class Enumerator final : public Object<EnumInterface> {
 public:
  using Items = std::vector<Item>;

  // Takes a reference on every item.
  explicit Enumerator(Items items) : items_(std::make_shared<Holder>(std::move(items))) {}

  HRESULT Next(ULONG count, Item* items, ULONG* fetched) override {
    if (items == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG copied = 0;
    for (; copied < count && position_ < items_->items.size(); ++copied, ++position_) {
      items[copied] = items_->items[position_];
      if (IUnknown* object = ItemObject(items[copied])) object->AddRef();
    }
    if (fetched != nullptr) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t left = items_->items.size() - position_;
    position_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT Clone(EnumInterface** copy) override {
    if (copy == nullptr) return E_POINTER;
    auto* clone = new (std::nothrow) Enumerator(items_, position_);
    if (clone == nullptr) return E_OUTOFMEMORY;
    clone->AddRef();
    *copy = clone;
    return S_OK;
  }

 private:
  // The snapshot, shared by clones.
  struct Holder {
    explicit Holder(Items taken) : items(std::move(taken)) {
      for (auto& item : items)
        if (IUnknown* object = ItemObject(item)) object->AddRef();
    }
    ~Holder() {
      for (auto& item : items)
        if (IUnknown* object = ItemObject(item)) object->Release();
    }
    Items items;
  };

  Enumerator(std::shared_ptr<Holder> items, size_t position) : items_(std::move(items)), position_(position) {}

  std::shared_ptr<Holder> items_;
  size_t position_ = 0;
};

}  // namespace com

#include "datafiles/StatisticItems.h"

#include <cstring>
#include <memory>
#include <vector>

#include "mfc/CFile.h"
#include "mfc/Exceptions.h"

namespace {

// Values above 1/20 of the no-data value 1e38 are missing values.
constexpr float kNoDataThreshold = 1e38f / 20;

void WriteInt32(CFile& file, int32_t value) { file.Write(&value, sizeof value); }

bool ReadInt32(CFile& file, int32_t& value) { return file.Read(&value, sizeof value) == sizeof value; }

void WriteList(CFile& file, int slot, CStatisticItemList& list) {
  WriteInt32(file, slot);
  WriteInt32(file, static_cast<int32_t>(list.GetCount()));
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    TStatisticItem* item = list.GetNext(pos);
    if (item->value > kNoDataThreshold) item->value = 0;
    file.Write(item, sizeof(TStatisticItem));
  }
}

// Reads the file's blocks (slot, count, items): each block's items go into
// the vector that target(slot) gives, then take(slot) answers whether to go
// on. Each block is checked against the slots and the bytes left before
// anything is made, and read in one call: a session's file holds thousands
// of items.
template <class Target, class Take>
bool ReadBlocks(const CString& path, Target&& target, Take&& take) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
  std::array<bool, kStatisticSlotCount> seen{};
  int32_t slot = 0;
  while (ReadInt32(file, slot)) {
    int32_t count = 0;
    if (!ReadInt32(file, count)) return false;
    if (slot < 0 || slot >= kStatisticSlotCount || seen[slot] || count < 0) return false;
    const ULONGLONG left = file.GetLength() - file.GetPosition();
    if (static_cast<ULONGLONG>(count) * sizeof(TStatisticItem) > left) return false;
    std::vector<TStatisticItem>& items = target(slot);
    items.resize(static_cast<size_t>(count));
    const UINT bytes = static_cast<UINT>(items.size() * sizeof(TStatisticItem));
    if (bytes > 0 && file.Read(items.data(), bytes) != bytes) {
      items.clear();
      return false;
    }
    seen[slot] = true;
    if (!take(slot, items)) return false;
  }
  return true;
}

}  // namespace

bool SaveStatisticItemsFile(const CString& path, TStatisticItemLists& lists) {
  CFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
  for (int slot = 0; slot < kStatisticSlotCount; ++slot) {
    if (lists[slot] != nullptr) WriteList(file, slot, *lists[slot]);
  }
  file.Close();
  return true;
}

bool LoadStatisticItemsFile(const CString& path, TStatisticItemLists& lists) {
  std::vector<TStatisticItem> block;
  return ReadBlocks(
      path, [&](int32_t) -> std::vector<TStatisticItem>& { return block; },
      [&](int32_t slot, const std::vector<TStatisticItem>& items) {
        if (lists[slot] != nullptr) return false;
        auto list = std::make_unique<CStatisticItemList>();
        for (const TStatisticItem& item : items) list->AddTail(new TStatisticItem(item));
        lists[slot] = list.release();
        return true;
      });
}

bool LoadStatisticItemArrays(const CString& path, TStatisticItemArrays& arrays) {
  // Emptied, not freed: a reader going through many sessions keeps its
  // memory.
  for (std::vector<TStatisticItem>& items : arrays) items.clear();
  return ReadBlocks(
      path, [&](int32_t slot) -> std::vector<TStatisticItem>& { return arrays[slot]; },
      [](int32_t, const std::vector<TStatisticItem>&) { return true; });
}

void DeleteStatisticItemList(CStatisticItemList* list) {
  if (list == nullptr) return;
  while (!list->IsEmpty()) delete list->RemoveHead();
}

void FreeStatisticItemLists(std::span<CStatisticItemList*> lists) {
  for (CStatisticItemList*& list : lists) {
    DeleteStatisticItemList(list);
    delete list;
    list = nullptr;
  }
}

#include "datafiles/StatisticItems.h"

#include <cstring>
#include <memory>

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

// One block whose slot index has been read: its count and items, checked
// against the slots and the bytes left before anything is made.
bool ReadList(CFile& file, int32_t slot, TStatisticItemLists& lists) {
  int32_t count = 0;
  if (!ReadInt32(file, count)) return false;
  if (slot < 0 || slot >= kStatisticSlotCount || lists[slot] != nullptr || count < 0) return false;
  const ULONGLONG left = file.GetLength() - file.GetPosition();
  if (static_cast<ULONGLONG>(count) * sizeof(TStatisticItem) > left) return false;
  auto list = std::make_unique<CStatisticItemList>();
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TStatisticItem>();
    if (file.Read(item.get(), sizeof(TStatisticItem)) != sizeof(TStatisticItem)) {
      DeleteStatisticItemList(list.get());
      return false;
    }
    list->AddTail(item.release());
  }
  lists[slot] = list.release();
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
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
  int32_t slot = 0;
  while (ReadInt32(file, slot)) {
    if (!ReadList(file, slot, lists)) return false;
  }
  return true;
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

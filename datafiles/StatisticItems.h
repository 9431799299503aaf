// The statistic items of a session, one list per activity, and the file
// "Statistics.dat" of the session folder that stores them.
#pragma once

#include <span>
#include <vector>

#include <array>
#include <cstddef>
#include <cstdint>

#include "mfc/CList.h"
#include "mfc/CString.h"
#include "mfc/TypedPtrCollections.h"

// One statistic as it accumulates over the cycles of an activity; the same
// 28 bytes in memory and in the file (little-endian).
struct TStatisticItem {
  int16_t step = 0;            // step number; an inter-step statistic's first step; 0 in open display
  int16_t channel = 0;         // virtual channel number (inter-step: its channel)
  int16_t arrayItemCount = 0;  // items of the algorithm's array output, 0 without algorithm
  int16_t arrayItemIndex = 0;  // the array item that counts
  uint8_t interStep = 0;       // 1 for an inter-step statistic
  uint8_t reserved1[3] = {};
  int32_t statisticId = 0;  // StatisticID, or StatisticNumber of an inter-step statistic
  float value = 0;          // sum of the cycles' values; their mean once the activity ended
  float lastValue = 0;      // the latest cycle's value
  int16_t count = 0;        // values summed into value
  uint8_t reserved2[2] = {};
};
static_assert(sizeof(TStatisticItem) == 28);
static_assert(offsetof(TStatisticItem, interStep) == 8);
static_assert(offsetof(TStatisticItem, statisticId) == 12);
static_assert(offsetof(TStatisticItem, value) == 16);
static_assert(offsetof(TStatisticItem, lastValue) == 20);
static_assert(offsetof(TStatisticItem, count) == 24);

// The items of one activity in ascending step order, the inter-step
// statistics of a step before its other statistics; owns its items.
using CStatisticItemList = CTypedPtrList<CPtrList, TStatisticItem*>;

// Slot i holds the list of activity i + 1 (open display: slot 0 only).
constexpr int kStatisticSlotCount = 99;
using TStatisticItemLists = std::array<CStatisticItemList*, kStatisticSlotCount>;

// Writes a block for every slot that holds a list (slot, count, items); a
// value above the no-data threshold is written, and left in the item, as 0.
// False when the file cannot be created.
bool SaveStatisticItemsFile(const CString& path, TStatisticItemLists& lists);
// Reads the blocks into the caller's empty slots. False when the file
// cannot be opened, and for a damaged file (a slot outside 0..98 or given
// twice or already holding a list, a negative count, a count beyond the
// end of the file, a block cut short): the blocks before the damage are
// kept, nothing of the damaged block is.
bool LoadStatisticItemsFile(const CString& path, TStatisticItemLists& lists);
// The same reading into plain arrays, one per slot (empty where the file
// has no block), for readers that only look at the items: nothing is
// allocated per item, and arrays used before keep their room. The same
// checks and the same answer.
using TStatisticItemArrays = std::array<std::vector<TStatisticItem>, kStatisticSlotCount>;
bool LoadStatisticItemArrays(const CString& path, TStatisticItemArrays& arrays);
// Deletes the list's items and empties it; the list object is the caller's.
void DeleteStatisticItemList(CStatisticItemList* list);
// Deletes every list of the slots, items first, and empties the slots.
void FreeStatisticItemLists(std::span<CStatisticItemList*> lists);

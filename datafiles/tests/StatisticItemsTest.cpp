// "Statistics.dat": the round trip of the lists, and damaged files read
// without writing outside the slots or making items the file does not hold.
#include <gtest/gtest.h>

#include <cstring>

#include "TestEnvironment.h"
#include "datafiles/StatisticItems.h"

using namespace testenv;

namespace {

// lastValue is half of value, so for a value other than 0 a mix-up of the two fields shows in a
// comparison.
TStatisticItem Item(int16_t step, int16_t channel, int32_t id, float value) {
  TStatisticItem item;
  item.step = step;
  item.channel = channel;
  item.statisticId = id;
  item.value = value;
  item.lastValue = value / 2;
  item.count = 3;
  return item;
}

// The list and its items are on the heap and belong to the caller. An empty argument gives an
// empty list, which is not the same as a null slot.
CStatisticItemList* ListOf(std::initializer_list<TStatisticItem> items) {
  auto* list = new CStatisticItemList;
  for (const TStatisticItem& item : items) list->AddTail(new TStatisticItem(item));
  return list;
}

// Slots freed at the end of each test.
struct Lists {
  // The braces set every slot to null. Loading needs that, because it refuses to fill a slot that
  // already holds a list.
  TStatisticItemLists slots{};
  ~Lists() { FreeStatisticItemLists(slots); }
};

// Copies the number's memory in the machine's byte order, as the file stores it. ItemBytes does
// the same with a whole item, so the damaged files below follow the layout of TStatisticItem.
std::string Int32(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string ItemBytes(const TStatisticItem& item) {
  return std::string(reinterpret_cast<const char*>(&item), sizeof item);
}

// Compares field by field, so padding bytes do not matter. A new field of TStatisticItem has to be
// added here, or the round trip will not check it.
bool SameItem(const TStatisticItem& a, const TStatisticItem& b) {
  return a.step == b.step && a.channel == b.channel && a.arrayItemCount == b.arrayItemCount &&
         a.arrayItemIndex == b.arrayItemIndex && a.interStep == b.interStep && a.statisticId == b.statisticId &&
         a.value == b.value && a.lastValue == b.lastValue && a.count == b.count;
}

class StatisticItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { file_ = FreshFolder("statistics") / "Statistics.dat"; }
  CString Path() const { return SuitePath(file_); }
  std::filesystem::path file_;
};

TEST_F(StatisticItemsTest, RoundTripKeepsListsEmptyListsAndEmptySlots) {
  TStatisticItem interStep = Item(1, 101, 7, 2.5f);
  interStep.interStep = 1;
  interStep.arrayItemCount = 4;
  interStep.arrayItemIndex = 2;
  Lists saved;
  saved.slots[0] = ListOf({interStep, Item(1, 102, 8, 1.0f), Item(2, 101, 9, -3.0f)});
  saved.slots[4] = ListOf({});
  // 98 is the highest slot; 99 is refused in the damaged files below.
  saved.slots[98] = ListOf({Item(0, 120, 1, 42.0f)});
  ASSERT_TRUE(SaveStatisticItemsFile(Path(), saved.slots));
  // Three slots are in use, each with 8 bytes for its number and item count, and they hold 3 + 0 +
  // 1 = 4 items of 28 bytes: 24 + 112 = 136. Null slots take no space.
  EXPECT_EQ(std::filesystem::file_size(file_), 3 * 8 + 4 * 28u);

  Lists loaded;
  ASSERT_TRUE(LoadStatisticItemsFile(Path(), loaded.slots));
  for (int slot = 0; slot < kStatisticSlotCount; ++slot) {
    // This and the equal counts are asserted first because the loop below walks both lists but
    // tests just the position of the saved one.
    ASSERT_EQ(loaded.slots[slot] == nullptr, saved.slots[slot] == nullptr) << slot;
    if (saved.slots[slot] == nullptr) continue;
    ASSERT_EQ(loaded.slots[slot]->GetCount(), saved.slots[slot]->GetCount());
    POSITION a = saved.slots[slot]->GetHeadPosition();
    POSITION b = loaded.slots[slot]->GetHeadPosition();
    while (a != nullptr) EXPECT_TRUE(SameItem(*saved.slots[slot]->GetNext(a), *loaded.slots[slot]->GetNext(b)));
  }
}

TEST_F(StatisticItemsTest, MissingValuesAreStoredAsZeroAndZeroedInMemory) {
  Lists saved;
  saved.slots[0] = ListOf({Item(1, 101, 1, 1e38f)});
  ASSERT_TRUE(SaveStatisticItemsFile(Path(), saved.slots));
  // Saving changes the caller's own items: 1e38 stands for a missing value and becomes 0 in the
  // list as well as in the file.
  EXPECT_EQ(saved.slots[0]->GetHead()->value, 0.0f);
  Lists loaded;
  ASSERT_TRUE(LoadStatisticItemsFile(Path(), loaded.slots));
  EXPECT_EQ(loaded.slots[0]->GetHead()->value, 0.0f);
}

TEST_F(StatisticItemsTest, AllSlotsEmptyGivesAnEmptyFileThatReadsBackEmpty) {
  Lists saved;
  ASSERT_TRUE(SaveStatisticItemsFile(Path(), saved.slots));
  // There is no file header, so nothing is written when no slot is used, and reading zero bytes
  // counts as success.
  EXPECT_EQ(std::filesystem::file_size(file_), 0u);
  Lists loaded;
  EXPECT_TRUE(LoadStatisticItemsFile(Path(), loaded.slots));
  for (auto* list : loaded.slots) EXPECT_EQ(list, nullptr);
}

TEST_F(StatisticItemsTest, MissingFileReadsFalseAndUnwritableFileSavesFalse) {
  Lists lists;
  EXPECT_FALSE(LoadStatisticItemsFile(DataPath("statistics\\none.dat"), lists.slots));
  EXPECT_FALSE(SaveStatisticItemsFile(DataPath("no folder\\Statistics.dat"), lists.slots));
}

// A file's raw bytes and what may be left after reading them. The blocks before the damage stay
// loaded even when the result is false, while the damaged block leaves no list behind.
struct DamagedCase {
  const char* name;
  std::string bytes;
  bool result;
  int keptSlot;      // the slot that keeps a list from before the damage, -1 none
  int keptItems;     // its items
};

class DamagedStatisticsTest : public StatisticItemsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStatisticsTest, ReadsWithoutOverrunOrInventedItems) {
  WriteFile(file_, GetParam().bytes);
  Lists lists;
  EXPECT_EQ(LoadStatisticItemsFile(Path(), lists.slots), GetParam().result);
  for (int slot = 0; slot < kStatisticSlotCount; ++slot) {
    if (slot == GetParam().keptSlot) {
      ASSERT_NE(lists.slots[slot], nullptr);
      EXPECT_EQ(lists.slots[slot]->GetCount(), GetParam().keptItems);
    } else {
      EXPECT_EQ(lists.slots[slot], nullptr) << slot;
    }
  }
  // The plain arrays keep the same blocks; what they held before is gone.
  TStatisticItemArrays arrays;
  // Slot 7 is filled beforehand and has to be empty afterwards, even after a failed read. This
  // differs from the lists, where a filled slot makes the load fail.
  arrays[7].assign(4, Item(1, 1, 1, 1));
  EXPECT_EQ(LoadStatisticItemArrays(Path(), arrays), GetParam().result);
  for (int slot = 0; slot < kStatisticSlotCount; ++slot)
    EXPECT_EQ(arrays[slot].size(), slot == GetParam().keptSlot ? size_t(GetParam().keptItems) : 0u) << slot;
}

// A block is the slot number, the item count and then the items: here slot 3 with one item, 4 + 4
// + 28 = 36 bytes.
const std::string kGoodBlock = Int32(3) + Int32(1) + ItemBytes(Item(1, 101, 5, 1.0f));

// CountBeyondFile promises two items but holds one, and even that one is not kept.
// TrailingBytesAfterLastBlock reads true because two bytes are too few for a slot number and count
// as the end of the file. In CutInsideCount the slot number is complete, so the missing half of
// the count is an error.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStatisticsTest,
    ::testing::Values(
        DamagedCase{"SlotTooHigh", kGoodBlock + Int32(99) + Int32(0), false, 3, 1},
        DamagedCase{"SlotNegative", Int32(-1) + Int32(0), false, -1, 0},
        DamagedCase{"SlotTwice", kGoodBlock + Int32(3) + Int32(1) + ItemBytes(Item(2, 101, 6, 1.0f)), false, 3, 1},
        DamagedCase{"CountNegative", kGoodBlock + Int32(4) + Int32(-5), false, 3, 1},
        DamagedCase{"CountHuge", kGoodBlock + Int32(4) + Int32(0x7FFFFFFF) + ItemBytes(Item(1, 1, 1, 1)), false, 3,
                    1},
        DamagedCase{"CountBeyondFile", kGoodBlock + Int32(4) + Int32(2) + ItemBytes(Item(1, 1, 1, 1)), false, 3, 1},
        DamagedCase{"CutInsideCount", kGoodBlock + Int32(4) + std::string("\x01\x00", 2), false, 3, 1},
        DamagedCase{"CutInsideItem", Int32(0) + Int32(1) + ItemBytes(Item(1, 1, 1, 1)).substr(0, 20), false, -1, 0},
        DamagedCase{"TrailingBytesAfterLastBlock", kGoodBlock + std::string("\x05\x00", 2), true, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticItemsTest, ListAlreadyInASlotIsNeitherLostNorOverwritten) {
  WriteFile(file_, kGoodBlock);
  Lists lists;
  CStatisticItemList* held = ListOf({Item(9, 9, 9, 9), Item(9, 9, 10, 9)});
  lists.slots[3] = held;
  EXPECT_FALSE(LoadStatisticItemsFile(Path(), lists.slots));
  // The same pointer and both items have to be there still, so the list is neither replaced, freed
  // nor extended by the block for slot 3.
  EXPECT_EQ(lists.slots[3], held);
  EXPECT_EQ(held->GetCount(), 2);
}

TEST(StatisticItemListTest, DeleteEmptiesTheList) {
  CStatisticItemList* list = ListOf({Item(1, 1, 1, 1), Item(2, 2, 2, 2)});
  // This frees the items but not the list object, so the caller still has to delete it.
  DeleteStatisticItemList(list);
  EXPECT_TRUE(list->IsEmpty());
  delete list;
}

}  // namespace

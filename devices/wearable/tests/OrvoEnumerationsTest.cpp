// Every enumeration converts both ways; misses are told.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "devices/wearable/protocol/Enumerations.h"
#include "devices/wearable/protocol/qzr_exception.h"

namespace {

using QZR::Orvo::Protocol::Enumeration;
using QZR::Orvo::Protocol::Table;
using QZR::Orvo::Protocol::ToName;
using QZR::Orvo::Protocol::ToValue;

TEST(OrvoEnumerations, EveryTableConvertsBothWays) {
  // Expected sizes in the order of the enumerators, read with the table's number as index. A new
  // enumeration needs its entry here, or the loop reads past the array.
  const size_t sizes[] = {3, 5, 2, 4, 5, 5, 6, 6, 7, 4, 5, 2, 5, 3, 2, 3, 6, 8};
  for (int i = 0; i < QZR::Orvo::Protocol::kEnumerationCount; ++i) {
    const auto e = static_cast<Enumeration>(i);
    EXPECT_EQ(Table(e).size(), sizes[i]) << "table " << i;
    // A set drops duplicates, so a size equal to the table's proves the names distinct; two equal
    // names could not both convert back to their own values.
    std::set<std::string> names;
    for (const auto& [value, name] : Table(e)) {
      EXPECT_EQ(ToName(e, value), name);
      EXPECT_EQ(ToValue(e, name), value);
      names.insert(name);
    }
    EXPECT_EQ(names.size(), sizes[i]) << "names are unique in table " << i;
  }
}

// A name has meaning only within its table: Continuous is 0 as a pattern and 2 as a mode. Misses
// differ by direction, as an unknown value gives an empty name while an unknown name throws.
TEST(OrvoEnumerations, KnownPairsAndMisses) {
  EXPECT_EQ(ToValue(Enumeration::Modality, "NMES"), 1);
  EXPECT_EQ(ToValue(Enumeration::ChannelLetter, "None"), -1);
  EXPECT_EQ(ToValue(Enumeration::StimPattern, "Continuous"), 0);
  EXPECT_EQ(ToValue(Enumeration::StimMode, "Continuous"), 2);
  EXPECT_EQ(ToName(Enumeration::NotchFreq, 50), "50 hz");
  EXPECT_EQ(ToName(Enumeration::ResultCode, 8), "DEVICE_IS_BUSY");
  EXPECT_EQ(ToName(Enumeration::StimMode, 7), "");
  for (const char* miss : {"nmes", "NMES ", "", "1"}) {
    try {
      ToValue(Enumeration::Modality, miss);
      ADD_FAILURE() << "found \"" << miss << '"';
    } catch (const QZR::qzr_exception& e) {
      EXPECT_STREQ(e.what(), "Cannot find value in map!");
    }
  }
}

TEST(OrvoEnumerations, ConcurrentFirstUsesSeeCompleteTables) {
  std::vector<std::thread> threads;
  std::vector<size_t> seen(8);
  // Each thread writes its own element, so no lock is needed, and the joins come before the reads.
  // The index is captured by value because the loop goes on changing it.
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = Table(Enumeration::PhaseStatus).size(); });
  for (auto& t : threads) t.join();
  for (size_t n : seen) EXPECT_EQ(n, 8u);
}

}  // namespace

// The lock tests take turns with: an exclusive holder that waits is not kept
// waiting by shared holders that come after it.
#include "FileLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "TempDir.h"

namespace {

// The locks this process waits for, as the kernel lists them.
int BlockedLocksOfThisProcess() {
  std::ifstream locks("/proc/locks");
  const std::string pid = " " + std::to_string(::getpid()) + " ";
  int blocked = 0;
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(pid) != std::string::npos) ++blocked;
  return blocked;
}

// Waits until the process waits for `count` locks.
bool WaitUntilBlocked(int count) {
  for (int i = 0; i < 200000; ++i) {
    if (BlockedLocksOfThisProcess() >= count) return true;
    std::this_thread::yield();
  }
  return false;
}

TEST(FileLock, ASharedHolderArrivingAfterAWaitingExclusiveOneComesAfterIt) {
  TempDir dir;
  const auto file = dir.path() / "turns.lock";
  std::mutex lock;
  std::string order;
  const auto note = [&](char who) {
    std::lock_guard guard(lock);
    order += who;
  };
  std::thread exclusive;
  std::thread shared;
  {
    testx::FileLock first(file, testx::FileLock::kShared);
    exclusive = std::thread([&] {
      testx::FileLock mine(file);
      note('X');
    });
    EXPECT_TRUE(WaitUntilBlocked(1));
    shared = std::thread([&] {
      testx::FileLock mine(file, testx::FileLock::kShared);
      note('S');
    });
    EXPECT_TRUE(WaitUntilBlocked(2));
    EXPECT_EQ(order, "");
  }
  exclusive.join();
  shared.join();
  EXPECT_EQ(order, "XS");
}

// A fixture and a helper of one test both hold the lock shared: the
// second comes in beside the first although an exclusive holder waits.
TEST(FileLock, ASecondSharedHoldOfOneThreadDoesNotWaitBehindAnExclusiveOne) {
  TempDir dir;
  const auto file = dir.path() / "nested.lock";
  std::string order;
  std::thread exclusive;
  {
    testx::FileLock fixture(file, testx::FileLock::kShared);
    exclusive = std::thread([&] { testx::FileLock mine(file); });
    EXPECT_TRUE(WaitUntilBlocked(1));
    testx::FileLock helper(file, testx::FileLock::kShared);
    order += 'S';
  }
  exclusive.join();
  EXPECT_EQ(order, "S");
}

}  // namespace

// Which recorders a scan finds: the name filter, the emulator's settings
// file and its list of ports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "devices/wearable/transport/SocketDiscovery.h"

namespace {

using QZR::Utils::EmulatorSettings;
using QZR::Utils::NameMatchesFilter;
using QZR::Utils::ParseEmulatorSettings;

TEST(OrvoScan, TheNameFilterTakesANameHoldingAnyToken) {
  struct Case {
    const char* name;
    const char* filter;
    bool match;
  };
  // The filter is split at each semicolon and a token may stand anywhere in the name, with case
  // counting. An empty token is held by every name, so "Tessaly_;" lets "Headset" through just as
  // an empty filter does.
  const Case cases[] = {
      {"Tessaly_0042", "Tessaly_;ORVO_", true},   {"My ORVO_unit", "Tessaly_;ORVO_", true},
      {"Headset", "Tessaly_;ORVO_", false},       {"tessaly_0042", "Tessaly_;ORVO_", false},
      {"Headset", "", true},                      {"Headset", "Tessaly_;;ORVO_", true},
      {"Headset", "Tessaly_;", true},             {"", "Tessaly_", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NameMatchesFilter(c.name, c.filter), c.match) << c.name << " / " << c.filter;
}

TEST(OrvoScan, TheSettingsFileGivesAllThreeOrTheDefaults) {
  struct Case {
    const char* text;
    const char* server;
    uint32_t first, count;
  };
  // One bad value discards the good ones too: a port range given as text, a negative base, a
  // missing key, or 5000000000, which is over the 4294967295 a uint32_t can hold.
  const Case cases[] = {
      {R"({"SERVER":"10.0.0.7","PORT_BASE":5000,"PORT_RANGE":2})", "10.0.0.7", 5000, 2},
      {R"({"SERVER":"10.0.0.7","PORT_BASE":5000,"PORT_RANGE":"2"})", "127.0.0.1", 2000, 10},
      {R"({"SERVER":"10.0.0.7","PORT_BASE":-1,"PORT_RANGE":2})", "127.0.0.1", 2000, 10},
      {R"({"SERVER":"10.0.0.7","PORT_RANGE":2})", "127.0.0.1", 2000, 10},
      {R"({"SERVER":"10.0.0.7","PORT_BASE":5000,"PORT_RANGE":5000000000})", "127.0.0.1", 2000, 10},
      {"[1,2]", "127.0.0.1", 2000, 10},
      {"{", "127.0.0.1", 2000, 10},
  };
  for (const auto& c : cases) {
    const EmulatorSettings settings = ParseEmulatorSettings(c.text);
    EXPECT_EQ(settings.server, c.server) << c.text;
    EXPECT_EQ(settings.firstPort, c.first) << c.text;
    EXPECT_EQ(settings.portCount, c.count) << c.text;
  }
}

TEST(OrvoScan, WithTheSwitchOffTheEmulatorListsItsDefaultPorts) {
  int32_t error = -1;
  // The last argument is the switch for the settings file. The default base 2000 with 10 ports
  // runs from 2000 to 2009.
  const auto records = QZR::Utils::FindSocketDevices("", QZR::Utils::kEmulator, &error, false);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(records.size(), 10u);
  EXPECT_STREQ(records[0].address, "127.0.0.1");
  EXPECT_STREQ(records[0].port, "2000");
  EXPECT_STREQ(records[9].port, "2009");
  EXPECT_STREQ(records[9].name, "");
  EXPECT_TRUE(QZR::Utils::FindSocketDevices("", 7, &error, false).empty());
}

TEST(OrvoScan, TheEmulatorsPortsEndAtTheLastPortNumber) {
  TempDir folder;
  const auto previous = std::filesystem::current_path();
  // Five ports from 65534 would run to 65538, but the list stops at 65535, leaving two records.
  std::ofstream(folder.path() / "IPV4_EMULATOR_CLIENT_SETTINGS.JSON")
      << R"({"SERVER":"127.0.0.1","PORT_BASE":65534,"PORT_RANGE":5})";
  // The settings file is looked up in the current folder, which belongs to the whole process.
  std::filesystem::current_path(folder.path());
  int32_t error = -1;
  const auto records = QZR::Utils::FindSocketDevices("", QZR::Utils::kEmulator, &error, true);
  // Restored before the assertions, because a failing ASSERT_EQ returns at once and would leave
  // later tests running in this folder.
  std::filesystem::current_path(previous);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_STREQ(records[1].port, "65535");
}

}  // namespace

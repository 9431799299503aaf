// The live control's registry settings: created with every default when the
// key is missing; values of the wrong type or shape keep their defaults.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "devices/live/CQZRLiveSettings.h"
#include "devices/live/tests/LiveControlSupport.h"
#include "win32/Registry.h"
#include "win32/WinError.h"

namespace {

using live_test::RegistryScope;

// Checks what Load makes of the registry, once with no key at all and once with values planted to
// be refused or accepted. Both tests first redirect the registry to a fresh folder, then use this
// handle wrapper on the key that Load itself reads. The wrapper reports no error from its
// constructor, so a test has to look at Get() before relying on the handle.
class Key {
 public:
  explicit Key(bool create) {
    const LONG result = create ? RegCreateKeyEx(HKEY_CURRENT_USER, CQZRLiveSettings::kKey, 0, nullptr, 0,
                                                KEY_ALL_ACCESS, nullptr, &key_, nullptr)
                               : RegOpenKeyEx(HKEY_CURRENT_USER, CQZRLiveSettings::kKey, 0, KEY_READ, &key_);
    // Null marks failure for the tests and keeps the destructor from closing a handle that was not
    // opened.
    if (result != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  HKEY Get() const { return key_; }

  // The size is in bytes and goes to the registry as given, so a test can store data that does not
  // match its type.
  void Set(const char16_t* name, DWORD type, const void* data, DWORD size) {
    RegSetValueEx(key_, name, 0, type, static_cast<const BYTE*>(data), size);
  }
  void SetDword(const char16_t* name, uint32_t value) { Set(name, REG_DWORD, &value, sizeof value); }
  void SetString(const char16_t* name, const std::u16string& value, DWORD type = REG_SZ) {
    // Counts the terminating zero and two bytes per character: "12" is stored as (2 + 1) * 2 = 6
    // bytes.
    Set(name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * 2));
  }
  // False when the value is missing, has another type or is longer than four bytes.
  bool Dword(const char16_t* name, uint32_t& value) const {
    DWORD type = 0;
    DWORD size = sizeof value;
    return RegQueryValueEx(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
           type == REG_DWORD;
  }

 private:
  HKEY key_ = nullptr;
};

TEST(LiveSettings, AMissingKeyIsCreatedWithEveryDefault) {
  RegistryScope registry;
  // Opens without creating, so the check does not itself make the key whose absence the test
  // needs.
  ASSERT_EQ(Key(false).Get(), nullptr);
  const CQZRLiveSettings settings = CQZRLiveSettings::Load();
  EXPECT_EQ(settings.portScanCount, 8);
  EXPECT_EQ(settings.defaultConnectionHostname, u"localhost");

  Key key(false);
  ASSERT_NE(key.Get(), nullptr);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  // The table below covers 20 of these values and the fudge factor's halves 2 more; the other 9
  // are only counted. A setting added to the table of defaults changes this number.
  EXPECT_EQ(values, 31u) << "every value of the table, the two halves of the fudge factor included";
  const struct {
    const char16_t* name;
    uint32_t value;
  } dwords[] = {
      {u"DetectTime19200", 600}, {u"DetectTime38400", 1000}, {u"DetectTime9600", 600},
      {u"DetectTimeAurelonFlex", 500}, {u"DetectTimeAurelonPro", 500}, {u"DetectTimeTCP", 1500},
      {u"DetectTimeUDP", 1000}, {u"DetectTimeAurelonCorvix", 500}, {u"DefaultUDPPort", 0},
      {u"DefaultTCPPort", 0}, {u"PortScanCount", 8}, {u"LatencyTimer", 2}, {u"WTSI", 10}, {u"WTP", 0},
      {u"ShowTrayIcon", 0}, {u"ForceAurelonCorvix2QuorvelAurelon", 0}, {u"DefaultEncoderTimeoutPeriod", 1000},
      {u"SequencialCOMPortsScan", 0}, {u"DebugShowZentrStackUsageInfo", 0}, {u"DebugSaveRawBinaryStream", 0},
  };
  for (const auto& d : dwords) {
    // None of the defaults is 12345, so a value that was not read can't pass for a right one.
    uint32_t value = 12345;
    EXPECT_TRUE(key.Dword(d.name, value)) << "missing " << std::string(d.name, d.name + std::char_traits<char16_t>::length(d.name));
    EXPECT_EQ(value, d.value);
  }
  uint32_t high = 0;
  uint32_t low = 0;
  ASSERT_TRUE(key.Dword(u"SAE_FudgeFactorHighPart", high));
  ASSERT_TRUE(key.Dword(u"SAE_FudgeFactorLowPart", low));
  // The double is stored as its bit pattern, not as text, so exact comparison works: 0.999 is
  // 0x3FEFF7CED916872B, split into 0x3FEFF7CE and 0xD916872B.
  EXPECT_EQ(std::bit_cast<double>((static_cast<uint64_t>(high) << 32) | low), 0.999);
}

TEST(LiveSettings, OnlyWellFormedValuesReplaceTheirDefaults) {
  RegistryScope registry;
  {
    Key key(true);
    ASSERT_NE(key.Get(), nullptr);
    key.SetString(u"PortScanCount", u"12");
    // The one well-formed number, showing that bad values beside it do not make Load drop the good
    // ones.
    key.SetDword(u"DetectTimeTCP", 700);
    key.SetString(u"DumpOnDetectFailureFN", std::u16string(300, u'x'));
    key.SetString(u"SDAFilterBankFile", u"%TEMP%\\bank.mat", REG_EXPAND_SZ);
    const uint16_t shortValue = 3;
    key.Set(u"LatencyTimer", REG_DWORD, &shortValue, sizeof shortValue);
    // Two characters in four bytes with no zero after them, which SetString could not produce.
    const char16_t unterminated[] = {u'a', u'b'};
    key.Set(u"DefaultConnectionHostname", REG_SZ, unterminated, sizeof unterminated);
    // With a low half of zero this would be 1.0, so a missing half read as zero would show up
    // against the expected 0.999.
    key.SetDword(u"SAE_FudgeFactorHighPart", 0x3FF00000);  // without its low half
  }
  const CQZRLiveSettings settings = CQZRLiveSettings::Load();
  EXPECT_EQ(settings.portScanCount, 8) << "a string where a number belongs";
  EXPECT_EQ(settings.detect.detectTimeTCP, 700);
  EXPECT_EQ(settings.defaultConnectionHostname, u"localhost") << "a text without its terminating zero";
  EXPECT_EQ(settings.dumpOnDetectFailureFN, u"") << "longer than 260 characters";
  // An expandable string is accepted as a text, and its variable is kept as written, not expanded.
  EXPECT_EQ(settings.sdaFilterBankFile, u"%TEMP%\\bank.mat");
  EXPECT_EQ(settings.latencyTimer, 2) << "two bytes are not a DWORD";
  EXPECT_EQ(settings.saeFudgeFactor, 0.999) << "one half alone is ignored";
}

}  // namespace

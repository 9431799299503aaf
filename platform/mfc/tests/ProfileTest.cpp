// The application's profile calls over the registry: defaults before the
// first write, values kept per section, and kept across application objects
// the way a restarted program finds them.
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "TempDir.h"
#include "mfc/CWinApp.h"
#include "win32/Registry.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() { environment_.Set("AURELON_REGISTRY_DIR", registry_.path().string()); }
  TempDir registry_;
  ScopedEnvironment environment_;
};

TEST_F(ProfileTest, DefaultsUntilWrittenThenKeptForTheNextRun) {
  {
    CWinApp app(u"Probe");
    app.SetRegistryKey(u"Veltrane Ltd");
    EXPECT_EQ(app.GetProfileInt(u"Live", u"Unit", 7), 7u);
    EXPECT_EQ(app.GetProfileString(u"Connection", u"Name", u"USB:0"), CString(u"USB:0"));
    EXPECT_EQ(app.GetProfileString(u"Connection", u"Name"), CString(u""));
    EXPECT_TRUE(app.WriteProfileInt(u"Live", u"Unit", 2));
    EXPECT_TRUE(app.WriteProfileInt(u"Live", u"Negative", -3));
    EXPECT_TRUE(app.WriteProfileString(u"Connection", u"Name", u"COM3"));
  }
  CWinApp next(u"Probe");
  next.SetRegistryKey(u"Veltrane Ltd");
  EXPECT_EQ(next.GetProfileInt(u"Live", u"Unit", 0), 2u);
  EXPECT_EQ(static_cast<int>(next.GetProfileInt(u"Live", u"Negative", 0)), -3);
  EXPECT_EQ(next.GetProfileString(u"Connection", u"Name", u"USB:0"), CString(u"COM3"));
  EXPECT_EQ(next.GetProfileInt(u"Connection", u"Name", 5), 5u) << "a text is no number";
  // The settings sit where other programs of the user look for them.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Veltrane Ltd\\Probe\\Live", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(next.WriteProfileString(u"Connection", u"Name", nullptr));
  EXPECT_EQ(next.GetProfileString(u"Connection", u"Name", u"gone"), CString(u"gone"));
}

TEST_F(ProfileTest, WithoutARegistryKeyNothingIsWritten) {
  CWinApp app(u"Probe");
  EXPECT_FALSE(app.WriteProfileInt(u"Live", u"Unit", 2));
  EXPECT_EQ(app.GetProfileInt(u"Live", u"Unit", 9), 9u);
}

}  // namespace

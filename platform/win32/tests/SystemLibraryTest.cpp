/*
 * Checks that win32::SystemLibrary opens its library at the first Find, not on construction, and
 * that a missing function or library gives null, clears AllFound and is named in Error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "win32/SystemLibrary.h"

namespace {

TEST(SystemLibrary, FindsWhatTheLibraryHasAndSaysWhatIsMissing) {
  // Though the object is const, Find opens the library, so later IsOpen, AllFound and Error
  // answers depend on earlier lookups.
  const win32::SystemLibrary maths("libm.so.6");
  EXPECT_FALSE(maths.IsOpen()) << "nothing asked for yet";
  auto* cosine = maths.Find<double(double)>("cos");
  ASSERT_NE(cosine, nullptr) << maths.Error();
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_TRUE(maths.AllFound());
  EXPECT_TRUE(maths.IsOpen());

  EXPECT_EQ(maths.Find<void()>("no_such_function"), nullptr);
  EXPECT_FALSE(maths.AllFound());
  EXPECT_NE(maths.Error().find("no_such_function"), std::string::npos) << maths.Error();
  EXPECT_NE(maths.Find<double(double)>("sin"), nullptr) << "the library stays usable";

  const win32::SystemLibrary missing("libaurelon-no-such-library.so.1");
  EXPECT_EQ(missing.Find<void()>("anything"), nullptr);
  EXPECT_FALSE(missing.AllFound());
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_NE(missing.Error().find("libaurelon-no-such-library.so.1"), std::string::npos) << missing.Error();
}

}  // namespace

// The Flash stand-in from its library in the program folder: the movie
// property, variables set and read back by name, and the placeholder it
// draws where a movie would play.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "com/Bstr.h"

namespace flash_test {

using controls_test::CControlHost;
using controls_test::Render;

constexpr const char16_t* kFlash = u"{D27CDB6E-AE6D-11CF-96B8-444553540000}";
constexpr COLORREF kPlaceholder = RGB(0xC0, 0xC0, 0xC0);

class Flash : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(controls_test::RegisterControls(), 1);
    host_ = std::make_unique<CControlHost>(kFlash, SIZE{200, 100});
    ASSERT_TRUE(host_->Created());
  }
  void SetVariable(const char16_t* name, const char16_t* value) {
    static const BYTE kArgs[] = VTS_BSTR VTS_BSTR;
    host_->Control()->InvokeHelper(151, DISPATCH_METHOD, VT_EMPTY, nullptr, kArgs, name, value);
  }
  CString GetVariable(const char16_t* name) {
    static const BYTE kArgs[] = VTS_BSTR;
    CString value;
    host_->Control()->InvokeHelper(152, DISPATCH_METHOD, VT_BSTR, &value, kArgs, name);
    return value;
  }

  std::unique_ptr<CControlHost> host_;
};

TEST_F(Flash, MovieAndVariables) {
  host_->Put(102, VT_BSTR, u"/tmp/movies/bars.swf");
  EXPECT_EQ(host_->Get<CString>(102, VT_BSTR), CString(u"/tmp/movies/bars.swf"));
  SetVariable(u"g_strSignal3", u"12.50");
  SetVariable(u"g_strState", u"1");
  SetVariable(u"g_strState", u"0");
  EXPECT_EQ(GetVariable(u"g_strSignal3"), CString(u"12.50"));
  EXPECT_EQ(GetVariable(u"g_strState"), CString(u"0"));
  EXPECT_EQ(GetVariable(u"unknown"), CString(u""));
  host_->Put(102, VT_BSTR, u"/tmp/movies/other.swf");
  EXPECT_EQ(GetVariable(u"g_strSignal3"), CString(u"")) << "a new movie starts afresh";
}

TEST_F(Flash, PlaceholderFillsTheControl) {
  host_->Put(102, VT_BSTR, u"/tmp/movies/bars.swf");
  const Render render(host_->ControlWindow());
  render.Save("flash-placeholder");
  for (POINT at : {POINT{1, 1}, POINT{198, 2}, POINT{3, 97}, POINT{197, 97}})
    EXPECT_EQ(render.At(at.x, at.y), kPlaceholder) << at.x << "," << at.y;
}

}  // namespace flash_test

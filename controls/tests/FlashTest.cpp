// The Flash stand-in from its library in the program folder: the movie
// property, variables set and read back by name, and the placeholder it
// draws where a movie would play.
#include <gtest/gtest.h>

#include <fstream>

#include "ControlHost.h"
#include "SwfFile.h"
#include "TempDir.h"
#include "com/Bstr.h"

namespace flash_test {

using controls_test::CControlHost;
using controls_test::Render;

// Drives the control through its dispatch interface, as a container would: host_ holds it in a 200
// by 100 window, and small helpers wrap InvokeHelper for the numbered methods and properties. The
// fixture makes a new control for each test, so a movie or variable set in one test does not reach
// the next. State is read back through the same interface, and drawing is checked by probing
// single pixels of the control's window.
constexpr const char16_t* kFlash = u"{D27CDB6E-AE6D-11CF-96B8-444553540000}";
constexpr COLORREF kPlaceholder = RGB(0xC0, 0xC0, 0xC0);

class Flash : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes first because the control is created from its class id. A failed ASSERT
    // in SetUp makes gtest skip the test body, so no test runs on a missing control.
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

  HRESULT LoadMovie(const std::u16string& path) {
    static const BYTE kArgs[] = VTS_I4 VTS_BSTR;
    // InvokeHelper reports a failed call by throwing; the error code has to be copied out before
    // Delete frees the exception.
    try {
      host_->Control()->InvokeHelper(142, DISPATCH_METHOD, VT_EMPTY, nullptr, kArgs, LONG(0), path.c_str());
    } catch (COleDispatchException* e) {
      const HRESULT hr = e->m_scError;
      e->Delete();
      return hr;
    }
    return S_OK;
  }
  void GotoFrame(LONG frame) {
    static const BYTE kArgs[] = VTS_I4;
    host_->Control()->InvokeHelper(127, DISPATCH_METHOD, VT_EMPTY, nullptr, kArgs, frame);
  }
  LONG Read(DISPID id) { return host_->Get<LONG>(id, VT_I4); }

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
  // The points lie one to three pixels in from the corners, so a placeholder smaller than the
  // control would miss some of them.
  for (POINT at : {POINT{1, 1}, POINT{198, 2}, POINT{3, 97}, POINT{197, 97}})
    EXPECT_EQ(render.At(at.x, at.y), kPlaceholder) << at.x << "," << at.y;
}

TEST_F(Flash, LoadedMoviesGiveTheirFramesFromTheHeaderAndGoToFramesInside) {
  TempDir dir;
  ASSERT_TRUE(testswf::WriteSwf((dir.path() / "ten.swf").string(), {.frameCount = 10, .packing = testswf::Packing::Zlib}));
  std::ofstream((dir.path() / "cut.swf").string(), std::ios::binary) << "CWS\x0a";
  EXPECT_EQ(Read(132) >> 16, 10) << "player version";
  ASSERT_EQ(LoadMovie(dir.File("ten.swf")), S_OK);
  EXPECT_EQ(Read(124), 10);
  // Frames count from 0, so 9 is the last of the ten.
  GotoFrame(9);
  GotoFrame(10);  // outside the movie: ignored
  EXPECT_EQ(Read(107), 9);
  // Red is the high byte here, while a COLORREF keeps red in the low byte: RGB(0x33, 0x66, 0xCC)
  // is 0xCC6633.
  host_->Put(123, VT_I4, LONG(0x3366CC));
  const Render render(host_->ControlWindow());
  render.Save("flash-frame");
  EXPECT_EQ(render.At(2, 2), RGB(0x33, 0x66, 0xCC)) << "the background colour is 0xRRGGBB";
  EXPECT_NE(LoadMovie(dir.File("cut.swf")), S_OK) << "a truncated header fails the load";
  EXPECT_EQ(Read(124), 0);
  // The failed load already left the count at 0, so a movie is loaded again to give the empty path
  // something to unload.
  ASSERT_EQ(LoadMovie(dir.File("ten.swf")), S_OK);
  ASSERT_EQ(LoadMovie(u""), S_OK);
  EXPECT_EQ(Read(124), 0) << "an empty path unloads";
}

}  // namespace flash_test

// The scale control from its library in the program folder, in a dialog,
// driven by its dispatch ids.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "ControlHost.h"
#include "com/FontObject.h"
#include "controls/Scalora/IQZScalora2.h"
#include "win32/Input.h"

namespace scalora_test {

using controls_test::CControlHost;
using controls_test::Render;
using controls_test::kWhite;
using controls_test::kBlack;

constexpr const char16_t* kScalora = u"{A0E225CC-51A8-4157-91C4-55AA65A9DD20}";
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

enum : DISPID {
  kHorizontal = 1, kStep = 4, kThreshold = 12, kValue = 13, kShowThumb = 17, kShowSignal = 18,
  kMin = 20, kMax = 21, kSetMinMax = 23, kIsThumb = 24, kLabelMargin = 25, kShowThumb2 = 29, kIsThumb2 = 30,
  kThreshold2 = 31,
};

// The width of what is drawn (not white) in a box of the render.
int InkWidth(const Render& render, int left, int right, int top, int bottom) {
  // Both bounds are inclusive. Since x ascends in the outer loop, first ends as the leftmost inked
  // column and last as the rightmost, and white gaps between them count: ink only in columns 30
  // and 34 gives 5. A box with no ink leaves -1 in first and returns 0.
  int first = -1, last = -1;
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y)
      if (render.At(x, y) != kWhite) {
        if (first < 0) first = x;
        last = x;
      }
  return first < 0 ? 0 : last - first + 1;
}

class Scalora : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(controls_test::RegisterControls(), 1);
    host_ = std::make_unique<CControlHost>(kScalora, SIZE{300, 60});
    ASSERT_TRUE(host_->Created());
  }

  void SetMinMax(double minVal, double maxVal) {
    // The two adjacent literals join into one parameter string, by which InvokeHelper reads its
    // variadic arguments. They must therefore be passed as doubles, which the signature here
    // ensures for callers writing plain integers.
    static const BYTE kTwoDoubles[] = VTS_R8 VTS_R8;
    host_->Control()->InvokeHelper(kSetMinMax, DISPATCH_METHOD, VT_EMPTY, nullptr, kTwoDoubles, minVal, maxVal);
  }
  void MouseMove(POINT at, WPARAM keys = 0) {
    // Posted rather than sent, so the message is handled inside PumpMessages; hover state such as
    // kIsThumb can be read as soon as this returns.
    PostMessage(host_->ControlWindow(), WM_MOUSEMOVE, keys, MAKELPARAM(at.x, at.y));
    win32::test::PumpMessages();
  }
  // The text width of a label in the control's own font.
  int TextWidth(const char16_t* text) {
    IDispatch* font = host_->Get<IDispatch*>(DISPID_FONT, VT_DISPATCH);
    com::FontDescription description;
    EXPECT_TRUE(com::ReadFont(font, &description));
    font->Release();
    const LOGFONT logFont = com::LogFontOf(description);
    HFONT hfont = CreateFontIndirect(&logFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, hfont);
    SIZE extent{};
    GetTextExtentPoint32(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &extent);
    // GDI does not delete a font properly while a device context has it selected, so the old one
    // goes back before DeleteDC and DeleteObject.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(hfont);
    return extent.cx;
  }

  std::unique_ptr<CControlHost> host_;
};

TEST_F(Scalora, TheDefaultScaleOf300By60) {
  EXPECT_EQ(host_->Get<LONG>(kHorizontal, VT_I4), 1);
  EXPECT_EQ(host_->Get<double>(kStep, VT_R8), 5.0);
  EXPECT_EQ(host_->Get<double>(kMin, VT_R8), 0.0);
  EXPECT_EQ(host_->Get<double>(kMax, VT_R8), 100.0);
  const Render render(host_->ControlWindow());
  render.Save("scalora-300x60");
  // Ticks every 5 units at 2.45 pixels per unit, from x = 27, over the tick
  // area (y 8 to 34); white between them.
  for (int unit : {0, 5, 20, 55, 100}) {
    // The offset is truncated, not rounded: unit 5 gives 12.25, so x = 39, and unit 55 gives
    // 134.75, so x = 161. Neighbouring ticks stand 12 or 13 pixels apart, which leaves x + 3 clear
    // between two of them.
    const int x = 27 + static_cast<int>(unit * 2.45);
    EXPECT_EQ(render.At(x, 20), RGB(0, 0, 0)) << unit;
    EXPECT_EQ(render.At(x + 3, 20), kWhite) << unit;
  }
  EXPECT_EQ(render.At(27, 36), kWhite) << "the tick area ends at the label band";
  // Labels every 20, centred under their ticks, in the band (y 35 to 52).
  for (auto [unit, text] : {std::pair{0, u"0"}, {20, u"20"}, {100, u"100"}}) {
    const int x = 27 + static_cast<int>(unit * 2.45);
    // The box reaches 18 pixels to each side while labels stand 49 apart, so only one label's ink
    // is measured. The slack of 2 allows for the blank edges that the text extent includes and the
    // ink does not.
    EXPECT_NEAR(InkWidth(render, x - 18, x + 18, 37, 51), TextWidth(text), 2) << unit;
  }
  EXPECT_EQ(InkWidth(render, 27 + 24 - 6, 27 + 24 + 6, 37, 51), 0) << "no label at 10";
}

TEST_F(Scalora, LabelDecimalsFollowTheLabelStep) {
  struct Case {
    double maxValue;
    double label;
    const char16_t* text;
    const char16_t* other;
  };
  // The range's 245 pixels stay the same while its units change: label 1.0 of 0 to 2 lies at
  // 122.5, so x = 149, and 0.1 of 0 to 0.4 at 61.25, so x = 88.
  for (const Case& c : {Case{2, 1.0, u"1.0", u"1"}, Case{0.4, 0.1, u"0.10", u"0.1"}, Case{50, 10, u"10", u"10.0"}}) {
    SetMinMax(0, c.maxValue);
    const Render render(host_->ControlWindow());
    const int x = 27 + static_cast<int>(c.label * (245 / c.maxValue));
    const int ink = InkWidth(render, x - 20, x + 20, 37, 51);
    EXPECT_NEAR(ink, TextWidth(c.text), 2) << c.maxValue;
    // The near match alone could pass with the wrong number of decimals if both texts were about
    // equally wide; this demands that the ink is clearly not the other text.
    EXPECT_GT(std::abs(ink - TextWidth(c.other)), 2) << c.maxValue;
  }
}

TEST_F(Scalora, SetMinMaxOrdersTheEndsAndRefusesAnEmptyRange) {
  SetMinMax(100, 0);
  EXPECT_EQ(host_->Get<double>(kMin, VT_R8), 0.0);
  EXPECT_EQ(host_->Get<double>(kMax, VT_R8), 100.0);
  // 0 and 100 are also the range at creation, so this second pair is the one that shows new ends
  // being stored as well as swapped.
  SetMinMax(200, 50);
  EXPECT_EQ(host_->Get<double>(kMin, VT_R8), 50.0);
  EXPECT_EQ(host_->Get<double>(kMax, VT_R8), 200.0);
  // InvokeHelper reports the refusal as an MFC exception thrown by pointer, so the handler has to
  // call Delete on it. The checks after the block show that the refused call left 50 to 200 in
  // place.
  try {
    SetMinMax(7, 7);
    FAIL() << "an empty range was taken";
  } catch (COleDispatchException* e) {
    EXPECT_EQ(e->m_scError, E_INVALIDARG);
    e->Delete();
  }
  EXPECT_EQ(host_->Get<double>(kMin, VT_R8), 50.0);
  EXPECT_EQ(host_->Get<double>(kMax, VT_R8), 200.0);
}

TEST_F(Scalora, ThumbAndSignalBarHideOutsideTheRange) {
  host_->Put(kShowThumb, VT_I4, -1);
  EXPECT_EQ(host_->Get<LONG>(kShowThumb, VT_I4), 0) << "-1 shows the thumb but reads back as 0";
  host_->Put(kShowSignal, VT_I4, 1);
  host_->Put(kValue, VT_R8, 30.0);
  {
    const Render render(host_->ControlWindow());
    render.Save("scalora-thumb-signal");
    // The threshold has not been set here, so 50 is its starting value: 122.5 truncated to 122. No
    // label stands at 50, which leaves the band free for the thumb's colour.
    EXPECT_EQ(render.At(27 + 122, 45), kRed) << "thumb at 50 crosses the label band";
    EXPECT_EQ(render.At(27 + 73, 20), kGreen) << "signal bar at 30";
  }
  // One value past each end of 0 to 100: the threshold above it, the signal below it.
  host_->Put(kThreshold, VT_R8, 150.0);
  host_->Put(kValue, VT_R8, -1.0);
  const Render render(host_->ControlWindow());
  EXPECT_NE(render.At(27 + 122, 45), kRed);
  EXPECT_NE(render.At(27 + 73, 20), kGreen);
  EXPECT_EQ(host_->Get<double>(kThreshold, VT_R8), 150.0) << "thresholds are not clamped";
  EXPECT_EQ(host_->Get<SHORT>(kLabelMargin, VT_I2), 0);
}

TEST_F(Scalora, DraggedThumbIsClampedAndFiresChanged) {
  host_->Put(kShowThumb, VT_I4, 1);
  MouseMove({27 + 122, 20});
  // The drag below starts on this same point, so the test stops here if the thumb was not found
  // under the pointer.
  ASSERT_EQ(host_->Get<LONG>(kIsThumb, VT_I4), 1);
  win32::test::Drag(host_->ControlWindow(), {27 + 122, 20}, {-40, 20});
  EXPECT_EQ(host_->Get<double>(kThreshold, VT_R8), 0.0);
  // The first drag left the thumb at 0, which is x = 27, so the second has to pick it up there.
  // Its end, 500, lies beyond the control's width of 300.
  MouseMove({27, 20});
  win32::test::Drag(host_->ControlWindow(), {27, 20}, {500, 20});
  EXPECT_EQ(host_->Get<double>(kThreshold, VT_R8), 100.0);
  const auto changed = host_->Events(5);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0], std::vector<LONG>{0});
  EXPECT_FALSE(host_->Events(1).empty()) << "the press fires ClickLeft";
}

// Which thumb was dragged last belongs to the process, not to one control:
// only a process in which nothing was dragged yet shows the rule, so the
// drag runs in a process of its own (a test run before it may have dragged
// the second thumb of another control).
TEST_F(Scalora, EqualThumbsDragTheFirstWhenNoneWasDraggedBefore) {
  // In this style the child process runs the test program afresh, up to the EXPECT_EXIT, rather
  // than continuing from a copy of the parent's memory. SetUp runs again there, and the parent
  // never runs the lambda.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto dragInAFreshProcess = [this] {
    host_->Put(kShowThumb, VT_I4, 1);
    host_->Put(kShowThumb2, VT_I4, 1);
    // The first threshold starts at 50 too, so both thumbs lie under x = 149 and the press could
    // take either.
    host_->Put(kThreshold2, VT_R8, 50.0);
    MouseMove({27 + 122, 20});
    const LONG overFirst = host_->Get<LONG>(kIsThumb, VT_I4);
    const LONG overSecond = host_->Get<LONG>(kIsThumb2, VT_I4);
    // 49 pixels at 2.45 per unit are exactly 20 units, hence the exact comparison below.
    win32::test::Drag(host_->ControlWindow(), {27 + 122, 20}, {27 + 49, 20});
    const double first = host_->Get<double>(kThreshold, VT_R8);
    const double second = host_->Get<double>(kThreshold2, VT_R8);
    // EXPECT_EXIT matches its pattern against stderr, so a failure also shows the values that were
    // read.
    std::fprintf(stderr, "over %ld %ld, thresholds %g %g\n", long(overFirst), long(overSecond), first, second);
    std::exit(overFirst == 1 && overSecond == 1 && first == 20.0 && second == 50.0 ? 0 : 1);
  };
  EXPECT_EXIT(dragInAFreshProcess(), ::testing::ExitedWithCode(0), "over 1 1, thresholds 20 50");
}

TEST_F(Scalora, PropertyMapRoundTrip) {
  host_->Put(kThreshold, VT_R8, 42.5);
  host_->Put(kValue, VT_R8, 12.0);
  host_->Put(15, VT_I4, static_cast<LONG>(RGB(1, 2, 3)));
  CComQIPtr<IPersistStreamInit> saved(host_->Control()->GetControlSite()->Dispatch());
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ASSERT_EQ(saved->Save(stream, TRUE), S_OK);
  LARGE_INTEGER start{};
  // Save leaves the stream's position behind the written data, and Load reads from the current
  // position.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  CComPtr<IUnknown> copy;
  // This second instance is created without a container, so no site hands it a font or other
  // ambient values before Load.
  ASSERT_EQ(CoCreateInstance(CLSID_QZScalora2, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&copy)),
            S_OK);
  ASSERT_EQ(CComQIPtr<IPersistStreamInit>(copy)->Load(stream), S_OK);
  CComQIPtr<IQZScalora2> scale(copy);
  // The starting zeros differ from every expected value, so a getter that writes nothing fails the
  // comparison.
  double threshold = 0, value = 0;
  LONG color = 0;
  scale->get_Threshold(&threshold);
  scale->get_Value(&value);
  scale->get_ThumbColor(&color);
  EXPECT_EQ(threshold, 42.5);
  EXPECT_EQ(value, 12.0);
  EXPECT_EQ(color, static_cast<LONG>(RGB(1, 2, 3)));
  CComPtr<IFontDisp> font;
  scale->get_Font(&font);
  EXPECT_TRUE(font) << "the font the site gave is saved and loaded";
}

}  // namespace scalora_test

// The growing shape on the real shape and scale controls, loaded from their
// libraries in the program folder: what loading gives each control, the
// reversed fill, the fill colour of the output state, and a thumb dragged
// on the scale moving the shape's threshold mark.
#include <gtest/gtest.h>

#include "BarChildProbe.h"
#include "ProgramControls.h"
#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/CGrowingShapeInstrument.h"
#include "win32/Input.h"

namespace {

// Opens a screen holding one growing shape, feeds it samples through its own data input, and reads
// the outcome back from the two hosted controls by dispatch id. Load writes the database rows
// first and then opens the screen, because the instrument takes its settings from them; Deliver
// stands in for the signal source. The shape and scale controls are checked separately, since a
// sample or threshold has to reach both.
enum ShapeProperty : DISPID {
  kMinValue = 1, kMaxValue = 2, kShapeValue = 3, kShape = 4, kBorderWidth = 5, kFillColor = 6, kBorderColor = 7,
  kColor = 8, kShowThreshold = 9, kShapeThreshold = 14, kShowThreshold2 = 15, kShapeThreshold2 = 17,
};
// These ids belong to the scale alone: its value is 13 and its threshold 12, where the shape uses
// 3 and 14, so an id must be read from the control it was listed for.
enum ScaleProperty : DISPID { kScaleThumbEnabled = 3, kScaleThreshold = 12, kScaleValue = 13, kScaleIsThumb = 24, kScaleMin = 20, kScaleMax = 21 };

class GrowingShapeInstrument : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    // Registration has to precede loading a screen, as the controls are created by class. A fatal
    // failure here keeps the test body from running.
    ASSERT_GE(RegisterProgramControls(), 1);
  }
  // `more` adds the instruments listed after the shape.
  CGrowingShapeInstrument& Load(const std::function<void(CRecGrowingShape&)>& fill = {},
                                const std::function<void()>& more = {}) {
    // Id 6 ties the control entry, the shape's row and the later lookup together, and channel 1
    // ties the row to the physical channel; change them together.
    AddPhysical(1, u"EMG");
    AddControl(6, CGrowingShapeInstrument::kType, 0, 0, 240, 220);
    AddRow<CRecGrowingShape>(screenPath, [&](CRecGrowingShape& r) {
      r.ControlID = 6;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"EMG";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(0, 0, 255);
      r.ColorFeedback = RGB(0, 200, 0);
      r.ColorChange = 2;
      r.YMin = 0;
      r.YMax = 100;
      r.Threshold = TRUE;
      r.ThresholdType = 1;
      r.ThresholdValue = 50;
      r.OutputAbove = TRUE;
      r.Shape = TRUE;
      r.BorderColor = RGB(90, 0, 0);
      r.BorderWidth = 2;
      r.ShowScale = TRUE;
      // Runs after the defaults, so a test names just the fields it wants different.
      if (fill) fill(r);
    });
    if (more) more();
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    auto* shape = dynamic_cast<CGrowingShapeInstrument*>(screen.FindInstrument(-1, 6, true));
    EXPECT_NE(shape, nullptr);
    return *shape;
  }
  static void Deliver(CGrowingShapeInstrument& shape, std::vector<float> samples) {
    InputDescriptor input;
    ASSERT_TRUE(shape.GetDataInput(0, input));
    ConsumerBlockInfo info;
    // Period and rate describe the same 256 samples a second and must agree.
    info.period = 1.0 / 256;
    info.effectiveRate = 256;
    // The context handed out with the callback goes back unchanged, as the callback may need it to
    // find its instrument.
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
};

TEST_F(GrowingShapeInstrument, ABarChildStandsOnTheShapesRangeAtItsLastValueInItsColourState) {
  CGrowingShapeInstrument& shape = Load({}, [&] { AddBarChild(8, 6); });
  auto* child = dynamic_cast<CBarChildInstrument*>(host->FindInstrument(-1, 8, true));
  ASSERT_NE(child, nullptr);
  shape.StartDisplay();
  child->StartDisplay();
  // 75 on the default range of 0 to 100 is the three quarters checked on the child.
  Deliver(shape, {75.0f});
  ExpectChildBarAtThreeQuarters(*child, RGB(255, 0, 0), "growing_shape_bar_child");
}

TEST_F(GrowingShapeInstrument, LoadingGivesBothControlsTheRowsLookRangeAndThresholds) {
  CGrowingShapeInstrument& shape = Load([](CRecGrowingShape& r) {
    r.YMin = -10;
    r.YMax = 90;
    r.DualThreshold = TRUE;
    r.Threshold2Value = 70;
  });
  CWnd& control = shape.m_shapeControl;
  // A control site exists only for a hosted OLE control, so this rules out a plain window before
  // its properties are read.
  ASSERT_NE(control.GetControlSite(), nullptr);
  EXPECT_EQ(ReadProperty<double>(control, kMinValue, VT_R8), -10.0);
  EXPECT_EQ(ReadProperty<double>(control, kMaxValue, VT_R8), 90.0);
  EXPECT_EQ(ReadProperty<double>(shape.m_scale, kScaleMin, VT_R8), -10.0);
  EXPECT_EQ(ReadProperty<double>(shape.m_scale, kScaleMax, VT_R8), 90.0);
  EXPECT_EQ(ReadProperty<short>(control, kShape, VT_I2), 1);
  EXPECT_EQ(ReadProperty<short>(control, kBorderWidth, VT_I2), 2);
  EXPECT_EQ(static_cast<COLORREF>(ReadProperty<LONG>(control, kBorderColor, VT_I4)), RGB(90, 0, 0));
  // The control's colour property carries the row's BackgroundColor; the row's Color shows up as
  // the fill instead.
  EXPECT_EQ(static_cast<COLORREF>(ReadProperty<LONG>(control, kColor, VT_I4)), RGB(255, 255, 255));
  EXPECT_EQ(ReadProperty<LONG>(control, kShowThreshold, VT_I4), 1);
  EXPECT_EQ(ReadProperty<LONG>(control, kShowThreshold2, VT_I4), 1);
  EXPECT_EQ(ReadProperty<double>(control, kShapeThreshold, VT_R8), 50.0);
  EXPECT_EQ(ReadProperty<double>(control, kShapeThreshold2, VT_R8), 70.0);
  EXPECT_EQ(ReadProperty<LONG>(shape.m_scale, kScaleThumbEnabled, VT_I4), 1);
  // The shape takes the room beside the scale.
  CRect scale, body;
  // Both rectangles are in screen coordinates, so their edges can be compared directly.
  shape.m_scale.GetWindowRect(&scale);
  control.GetWindowRect(&body);
  EXPECT_EQ(body.left, scale.right);
}

TEST_F(GrowingShapeInstrument, AReversedShapeFillsFromTheOtherEndAndAHiddenScaleLeavesItTheWindow) {
  CGrowingShapeInstrument& shape = Load([](CRecGrowingShape& r) {
    r.Direction = TRUE;
    r.ShowScale = FALSE;
  });
  shape.StartDisplay();
  Deliver(shape, {30.0f});
  // Reversal mirrors the value on the shape, 100 - 30 = 70, while the scale keeps the true 30 and
  // is updated even though it is hidden.
  EXPECT_EQ(ReadProperty<double>(shape.m_shapeControl, kShapeValue, VT_R8), 70.0);
  EXPECT_EQ(ReadProperty<double>(shape.m_scale, kScaleValue, VT_R8), 30.0);
  EXPECT_FALSE(shape.m_scale.IsWindowVisible());
  CRect client, body;
  shape.GetClientRect(&client);
  shape.m_shapeControl.GetWindowRect(&body);
  // Widths are compared because one rectangle is in client and the other in screen coordinates.
  EXPECT_EQ(body.Width(), client.Width());
}

TEST_F(GrowingShapeInstrument, TheFillFollowsTheOutputState) {
  CGrowingShapeInstrument& shape = Load();
  shape.StartDisplay();
  // The output state flips with each row, so a colour left over from the previous sample would
  // fail. A value equal to the threshold, 50, counts as below it; 51 is above.
  struct Case {
    float value;
    COLORREF fill;
  } cases[] = {{70.0f, RGB(0, 200, 0)}, {50.0f, RGB(0, 0, 255)}, {51.0f, RGB(0, 200, 0)}, {10.0f, RGB(0, 0, 255)}};
  for (const Case& c : cases) {
    Deliver(shape, {c.value});
    EXPECT_EQ(static_cast<COLORREF>(ReadProperty<LONG>(shape.m_shapeControl, kFillColor, VT_I4)), c.fill) << c.value;
  }
  // Drawn: the shape filled to a tenth in the colour below the threshold.
  RenderProbe probe(shape.m_hWnd, "growing_shape");
  CRect client;
  shape.GetClientRect(&client);
  // Counts exact matches with the row's Color, so the white background and dark red border add
  // nothing. The last sample was 10, and 200 pixels is a loose floor that does not depend on the
  // shape's exact outline.
  int filled = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) filled += probe.At(x, y) == RGB(0, 0, 255);
  EXPECT_GT(filled, 200);
}

TEST_F(GrowingShapeInstrument, AThumbDraggedOnTheScaleMovesTheShapesMark) {
  CGrowingShapeInstrument& shape = Load();
  const HWND scale = shape.m_scale.m_hWnd;
  CRect area;
  shape.m_scale.GetClientRect(&area);
  // A narrow scale stands upright: look for the thumb down its middle.
  int thumb = -1;
  const int x = area.Width() / 2;
  for (int y = 0; y < area.Height() && thumb < 0; ++y) {
    // The move is posted, so the queue must be pumped before the control can report whether the
    // pointer is on the thumb.
    PostMessage(scale, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    win32::test::PumpMessages();
    // The scan goes down from the top, so the first hit is the thumb's upper edge; two pixels
    // further in gives the drag a firmer hold.
    if (ReadProperty<LONG>(shape.m_scale, kScaleIsThumb, VT_I4) == 1) thumb = y + 2;
  }
  ASSERT_GE(thumb, 0);
  win32::test::Drag(scale, {x, thumb}, {x, thumb + 40});
  EXPECT_LT(shape.m_threshold1, 50.0);  // downwards is lower
  // The exact value depends on the scale's pixel height, so the test asks for agreement instead:
  // the instrument's field, the scale's threshold and the shape's mark must be equal.
  EXPECT_EQ(shape.m_threshold1, ReadProperty<double>(shape.m_scale, kScaleThreshold, VT_R8));
  EXPECT_EQ(ReadProperty<double>(shape.m_shapeControl, kShapeThreshold, VT_R8), shape.m_threshold1);
}

TEST_F(GrowingShapeInstrument, AMenuAskedForFromTheKeyboardOpensAtTheShape) {
  CGrowingShapeInstrument& shape = Load();
  // The answer is set beforehand because SendMessage does not return until the handler, menu
  // included, has finished.
  responder.OnPopupMenu(0);
  // Windows sends -1, -1 when the menu is asked for from the keyboard, so there is no pointer
  // position to open it at.
  shape.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(shape.m_hWnd), MAKELPARAM(-1, -1));
  const auto requests = responder.Requests();
  ASSERT_FALSE(requests.empty());
  ASSERT_EQ(requests.back().kind, win32::ModalKind::PopupMenu);
  CRect body, scale;
  shape.m_shapeControl.GetWindowRect(&body);
  shape.m_scale.GetWindowRect(&scale);
  // Shape and scale must have different corners, or the checks below could not tell which of them
  // the menu opened at.
  ASSERT_NE(body.TopLeft(), scale.TopLeft());
  EXPECT_EQ(requests.back().point.x, body.left);
  EXPECT_EQ(requests.back().point.y, body.top);
}

}  // namespace

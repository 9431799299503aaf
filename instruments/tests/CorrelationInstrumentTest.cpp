// The correlation instrument: the newest frame over a lag axis symmetric
// about zero, a Y axis that only grows downwards, and frames that would
// reach past the samples handed over.
#include <gtest/gtest.h>

#include <vector>

#include "ScreenFiles.h"
#include "instruments/CCorrelationInstrument.h"
#include "vcl/TPrivateData6.h"

namespace {

class CorrelationInstrumentTest : public ScreenFileTest {
 protected:
  CCorrelationInstrument* Load() {
    AddVirtual(101, 110, 3, 1, 2, u"Comodulation");
    AddControl(1, CCorrelationInstrument::kType, 0, 0, 240, 150);
    AddRow<CRecCorrelation>(screenPath, [](CRecCorrelation& row) {
      row.ControlID = 1;
      row.ChannelNumber = 101;
      row.ChannelDescription = u"Comodulation";
      row.BackgroundColor = RGB(255, 255, 255);
      row.Color = RGB(0, 0, 255);
      row.YMax = 1.0;
      row.XMax = 5.0;
    });
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    if (screen.Instruments().size() != 1) return nullptr;
    auto* correlation = static_cast<CCorrelationInstrument*>(screen.Instruments()[0]);
    correlation->m_running = true;
    return correlation;
  }
  void Deliver(CCorrelationInstrument& c, std::vector<float> samples, int frame) {
    state.outputSize = frame;
    InputDescriptor input;
    ASSERT_TRUE(c.GetDataInput(0, input));
    ConsumerBlockInfo info;
    info.privateData = &state;
    input.callback(samples.data(), &info, static_cast<int>(samples.size()), input.context);
  }
  static const charts::ChartData& Data(CCorrelationInstrument& c) { return c.m_chart.GetChart()->Data(1); }
  TPrivateData6 state;
};

TEST_F(CorrelationInstrumentTest, TheNewestFrameLiesOnALagAxisSymmetricAboutZero) {
  CCorrelationInstrument* c = Load();
  ASSERT_NE(c, nullptr);
  std::vector<float> block(3 * 81, 0.9f);
  for (int i = 0; i < 81; ++i) block[2 * 81 + i] = 0.01f * i;  // the newest frame
  Deliver(*c, block, 81);
  ASSERT_EQ(Data(*c).Points(1), 81);
  EXPECT_DOUBLE_EQ(Data(*c).X(1, 1), -5.0);
  EXPECT_DOUBLE_EQ(Data(*c).X(1, 41), 0.0);
  EXPECT_DOUBLE_EQ(Data(*c).X(1, 81), 5.0);
  EXPECT_FLOAT_EQ(static_cast<float>(Data(*c).Y(1, 81)), 0.8f);
  Deliver(*c, std::vector<float>(41, 0.5f), 41);
  const charts::ChartAxis& x = c->m_chart.GetChart()->Axis(charts::AxisId::X);
  EXPECT_DOUBLE_EQ(x.minimum, -2.5);
  EXPECT_DOUBLE_EQ(x.maximum, 2.5);
}

TEST_F(CorrelationInstrumentTest, TheYMinimumOnlyGrowsDownwards) {
  CCorrelationInstrument* c = Load();
  ASSERT_NE(c, nullptr);
  std::vector<float> frame(81, 0.2f);
  frame[10] = -0.3f;
  Deliver(*c, frame, 81);
  const charts::ChartAxis& y = c->m_chart.GetChart()->Axis(charts::AxisId::Y);
  EXPECT_DOUBLE_EQ(y.minimum, -0.3f);
  EXPECT_DOUBLE_EQ(y.maximum, 1.0);
  frame[10] = -0.1f;
  Deliver(*c, frame, 81);
  EXPECT_DOUBLE_EQ(y.minimum, -0.3f);
}

TEST_F(CorrelationInstrumentTest, AFrameLongerThanTheBlockOrEmptyDrawsNothing) {
  CCorrelationInstrument* c = Load();
  ASSERT_NE(c, nullptr);
  Deliver(*c, std::vector<float>(10, 0.5f), 81);
  EXPECT_EQ(Data(*c).Points(1), 1);
  Deliver(*c, std::vector<float>(10, 0.5f), 0);
  EXPECT_EQ(Data(*c).Points(1), 1);
  c->m_running = false;
  Deliver(*c, std::vector<float>(81, 0.5f), 81);
  EXPECT_EQ(Data(*c).Points(1), 1);
}

}  // namespace

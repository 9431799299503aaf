// The threshold search over a stand-in for the running script: the output
// follows the trial constant by a rule or a script of answers.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "scripts/ThresholdSearch.h"

namespace {

class FakeProtocol : public IRunningProtocol {
 public:
  explicit FakeProtocol(std::function<double(double)> rule) : rule_(std::move(rule)) {}
  float GetChannelCurrentValue(int channel) override {
    EXPECT_EQ(channel, 105);
    return float(rule_(constants.back()));
  }
  void SetVirtChannelConstant(int channel, float value) override {
    EXPECT_EQ(channel, 105);
    constants.push_back(value);
  }
  void ReprocessToCurrentTime() override { ++reprocessed; }

  std::vector<double> constants;
  int reprocessed = 0;

 private:
  std::function<double(double)> rule_;
};

struct SearchCase {
  const char* what;
  std::function<double(double)> rule;
  double constant;
  double output;
  double desired;
  int direction;  // 0: the output falls as the constant rises
  bool found;
  int trials;
  double lastTrial;   // the constant the running set is left with
  double newConstant; // what the row shows afterwards
};

TEST(ThresholdSearch, Cases) {
  int answered = 0;
  // Eleven misses upwards; the one trial back lands on the desired value.
  auto missesThenHit = [&answered](double) { return ++answered <= 11 ? 10.0 : 50.0; };
  const SearchCase cases[] = {
      {"already within 0.5 %", [](double c) { return c; }, 3.0, 50.2, 50.0, 1, true, 0, 0, 3.0},
      {"crossing, then halving", [](double c) { return 0.2 * c; }, 0.0, 0.0, 30.0, 1, true, 3, 150.0, 150.0},
      {"falling output moves the other way", [](double c) { return 80.0 - 0.2 * c; }, 0.0, 80.0, 60.0, 0, true, 1,
       100.0, 100.0},
      {"eleven tries, then one trial back that misses", [](double) { return 10.0; }, 0.0, 10.0, 50.0, 1, false, 12,
       900.0, 0.0},
      {"eleven tries, then one trial back that hits", missesThenHit, 0.0, 10.0, 50.0, 1, true, 12, 900.0, 900.0},
      {"a desired 0 is reached within 0.5", [](double c) { return 0.05 * c + 5.0; }, 0.0, 5.0, 0.0, 1, true, 1,
       -100.0, -100.0},
  };
  for (const SearchCase& c : cases) {
    answered = 0;
    FakeProtocol protocol(c.rule);
    ThresholdRow row{105, c.desired, c.direction, false};
    double constant = c.constant;
    double output = c.output;
    EXPECT_EQ(CalculateThreshold(protocol, row, constant, output), c.found) << c.what;
    EXPECT_EQ(row.calculated, c.found) << c.what;
    ASSERT_EQ(int(protocol.constants.size()), c.trials) << c.what;
    EXPECT_EQ(protocol.reprocessed, c.trials) << c.what;
    if (c.trials > 0) EXPECT_DOUBLE_EQ(protocol.constants.back(), c.lastTrial) << c.what;
    EXPECT_DOUBLE_EQ(constant, c.newConstant) << c.what;
    if (!c.found) EXPECT_DOUBLE_EQ(output, c.output) << c.what;
  }
}

TEST(ThresholdSearch, ACalculatedRowIsLeftAlone) {
  FakeProtocol protocol([](double c) { return c; });
  ThresholdRow row{105, 40.0, 1, true};
  double constant = 1.0, output = 2.0;
  EXPECT_TRUE(CalculateThreshold(protocol, row, constant, output));
  EXPECT_TRUE(protocol.constants.empty());
  EXPECT_EQ(constant, 1.0);
}

}  // namespace

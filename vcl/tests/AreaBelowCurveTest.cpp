/*
 * Checks the area that algorithm 65 accumulates under input 1: as a running total, gated by input
 * 2, above a threshold and over a sliding window.
 */
#include "ChannelHarness.h"

namespace vcl_test {
namespace {

using S = TVirtChannelSettings;

TEST(AreaBelowCurveTest, WorkedExamples) {
  const std::vector<float> twos(5, 2.0f);
  // A step adds 0.1 times the mean of two neighbouring magnitudes. After the missing sample the
  // step runs from 2 to 4: 0.4 + 0.1 x 3 = 0.7. The sliding window adds its last three areas, the
  // first being 0: 0 + 0.2 + 0.2 = 0.4.
  RunCases({
      {"running total of a constant 2", 65, nullptr, twos, {}, {0, 0.2f, 0.4f, 0.6f, 0.8f}, 0, 10},
      {"absolute values, a held sample repeats", 65, nullptr, {-2, H, 2, N, 4}, {}, {0, 0.2f, 0.4f, N, 0.7f}, 0, 10},
      {"latched when the gate opens", 65, [](S& s) { s.Type = 1; }, twos, {0, 0, 100, 100, 0}, {N, N, 0.4f, 0.4f, 0.4f},
       0, 10},
      {"nothing latched yet", 65, [](S& s) { s.Type = 1; }, {2, 2}, {0, 0}, {N, N}, 2, 10},
      {"segments between openings", 65, [](S& s) { s.Type = 2; }, twos, {100, 0, 0, 100, 0}, {0, N, N, 0.6f, N}, 0, 10},
      {"only above the threshold", 65, [](S& s) { s.Type = 3; s.Option = 1; s.Coefficient1 = 3; s.Coefficient2 = 1; },
       {0, 4, 2, 2, 0.5f, 4}, {}, {0, 0.2f, 0.5f, 0.7f, 0.7f, 0.925f}, 0, 10},
      {"sliding window of three areas", 65, [](S& s) { s.Type = 4; s.Coefficient1 = 0.3f; }, {2, 2, 2, 4, 4}, {},
       {N, N, 0.4f, 0.7f, 0.9f}, 0, 10},
      {"sliding window without a length", 65, [](S& s) { s.Type = 4; s.Coefficient1 = 0; }, {2}, {}, {kUntouched}, 3, 10},
  });
}

}  // namespace
}  // namespace vcl_test

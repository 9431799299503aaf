// The small fixed blocks instruments exchange with the screen, the session
// window and each other: scale and threshold descriptions, input
// descriptors, the header of a delivered block and a threshold crossing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "acquisition/ConsumerLink.h"
#include "mfc/CString.h"

// Scale and threshold description of an instrument's inputs Y1 and Y2,
// passed by value between the instrument and the session window's scale
// controls.
struct ScaleInfo {
  std::int32_t reserved = 0;
  std::int32_t inputs = 0;  // 0 none, 1 Y1, 2 Y1 and Y2
  float minimum[2] = {};
  float maximum[2] = {};
  bool minimumEditable[2] = {true, true};
  bool maximumEditable[2] = {true, true};
  bool thresholdPresent[2][2] = {};  // [input][first, second]
  float thresholds[2][2] = {};
  std::int32_t instrumentWords[2] = {};  // nonzero: the input's values may go below zero
  bool scaleLocked = false;  // minimum and maximum shown but not editable, on either axis
};

// What an instrument offers to instruments that follow its thresholds.
struct ThresholdInfo {
  double threshold1 = 0.0;
  double threshold2 = 0.0;
  double scaleMinimum = 0.0;
  double scaleMaximum = 0.0;
  std::uint32_t valueWord = 0;  // bit pattern of the current value (float)
  // A bar graph's: value axes reversed, colour state, three zones.
  std::uint8_t state[4] = {};
  std::int32_t barColor = 0;  // a three-zone bar graph's current colour
};

// An input's callback gets the block's samples, its description (start
// time, sample period, rate) and count, and the input's context: the
// consumer buffers' delivery convention.
using BlockHeader = ConsumerBlockInfo;
using InputCallback = ConsumerCallback;

// One input of an instrument. Channel 0 is a clock input: the callback runs
// once per delivery tick with the tick's time and no samples.
struct InputDescriptor {
  std::int32_t channel = 0;
  InputCallback callback = nullptr;
  intptr_t context = 0;
};

// A virtual channel as the session's channel set holds it; a lookup
// answers none for a channel the set does not hold.
struct VirtualChannelRecord {
  int settingGroup = 0;
  int algorithm = 0;
};
using VirtualChannelLookup = std::function<std::optional<VirtualChannelRecord>(int channel)>;

// A context menu entry that edits the virtual channel of one input: command
// 0 for no entry, channel 0 for a greyed one.
struct VirtualChannelEntry {
  int command = 0;
  int channel = 0;
  CString text;
};

struct ThresholdCrossing {
  std::int32_t sampleIndex = 0;
  double time = 0.0;
  double threshold = 0.0;
};

// A breathing pacer's look and cycle at its current rate, read by the
// pacer children that show it elsewhere on the screen.
struct PacerState {
  std::uint32_t backgroundColor = 0xFFFFFF;
  std::uint32_t lineColor = 0;
  std::uint32_t symbolColor = 0;
  std::uint8_t lineWidth = 5;
  std::uint8_t symbolSize = 10;
  double inDuration = 4.0;
  double holdInDuration = 1.0;
  double holdOutDuration = 1.0;
  double cyclePeriod = 10.0;
};

// Where a breathing pacer is in its breath: seconds since the breath
// began and the height of the curve there (0 to 100).
struct PacerTiming {
  double cycleTime = 0.0;
  double pacerValue = 0.0;
};

// Numbers of channels, algorithms and device families that several parts of
// the channel set use.
#pragma once

constexpr int kWirelessFamily = 10;
constexpr int kBandAlgorithm = 82;
constexpr int kSelectionAlgorithm = 87;
constexpr int kMaxBands = 32;

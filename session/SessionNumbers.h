// Numbers of channels, events, algorithms and device families that several
// parts of the session window use.
#pragma once

#include "instruments/InstrumentNumbers.h"  // kFirstVirtualChannel

constexpr int kFirstConstantChannel = 501;
constexpr int kEvokedPotentialType = 31;
constexpr int kEvokedPotentialAlgorithm = 64;
constexpr int kWirelessProtocol = 10;
constexpr int kWearableProtocol = 7;

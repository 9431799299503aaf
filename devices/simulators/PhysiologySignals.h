// Signals a clinician recognises, synthesised for the simulated encoder's
// inputs by the sensor each input carries by default: EEG on A and B with an
// alpha rhythm that waxes and wanes, EMG on C in bursts of effort, a skin
// temperature of some 32 to 34 °C drifting slowly on D, skin conductance of
// some 1 to 12 µS on E with a response now and then, a blood-volume pulse on
// F, breathing on G, an ECG with an R wave of some 1.1 mV on H, and slow
// waves on I and J. The skin's signals, the breathing and the ECG are the
// counts the maker's sensors give of them, so the live control reads them
// in their units as a clinician knows them. Each sample is a pure function
// of the input and the frame, so a stream replays alike from any frame.
#pragma once

#include <array>
#include <cstdint>

#include "devices/simulators/LegacySettings.h"

namespace sim {

// The sensor types (the live control's codes) the current encoders report
// on their inputs while they send these signals, so that a session checking
// its inputs' sensors finds on each the sensor whose signal it carries.
inline constexpr std::array<uint8_t, 10> kPhysiologySensorTypes{2, 2, 8, 17, 5, 4, 10, 6, 13, 13};

// The raw count of input `channel` (0 = A) in the frame `sequence` of a
// 2048-frame-per-second stream.
int16_t PhysiologySample(int channel, uint32_t sequence);

// The pulse wave at its full size, as the older encoders and the Zentr
// carry it (the current encoders' input F reads a share of it).
int16_t PhysiologyPulseWave(uint32_t sequence);

// The same signals for the older encoders' streams, whose time base ticks
// `ticksPerSecond` times a second and whose inputs carry 13-bit counts (the
// EEG and EMG in the current encoders' counts, the others an eighth of them).
// Their inputs carry: A EEG, B EMG, C temperature, D skin conductance, E the
// pulse, F breathing, G the ECG, H a slow wave; `emgOnly` (the EMG trainer)
// puts the muscle's activity level (the EMG's envelope) on every input.
// `sample` gives the current encoders' counts the older ones carry (a test
// may hand one that hurries some signals).
using CurrentSample = int16_t (*)(int channel, uint32_t sequence);
LegacySource PhysiologyLegacySource(double ticksPerSecond, bool emgOnly = false,
                                    CurrentSample sample = PhysiologySample);

// The Oskr EEG headset's frames (a ZentrSource, 256 frames a second): its
// two EEG channels carry the EEG of inputs A and B, in the same counts; the
// registers keep the device's own test values.
int32_t PhysiologyOskrSample(int channel, uint32_t sequence);

// The Zentr device's frames (a ZentrSource, 300 frames a second): its
// 12-bit blood volume pulse carries the pulse of input F, its skin
// conductance register the conductance of input E (some 1 to 12 µS), its
// temperature register the skin temperature of input D and its accelerometer a
// wrist at rest; the pulse bias keeps the device's own test value.
int32_t PhysiologyZentrSample(int channel, uint32_t sequence);

}  // namespace sim

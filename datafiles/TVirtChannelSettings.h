// The settings block of one virtual channel. The main program owns it and
// stores it byte for byte in its multi-settings file, so the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TVirtChannelSettings {
  float Ripple;
  float Damping;
  int32_t NumberOfFilterCoefficients;
  float InputMin;
  float InputMax;
  float OutputMin;
  float OutputMax;
  char16_t OutputUnit[12];
  float TimePeriod;
  float LowCutoffFrequency;
  float HighCutoffFrequency;
  uint8_t Order;
  uint8_t reserved1[3];
  float Coefficient1;
  float Coefficient2;
  int16_t AveragingFactor;
  int16_t reserved2;
  uint8_t Option;
  uint8_t Type;
  // Set by the host whenever it stores a block into a channel; cleared by it
  // after the next call.
  uint8_t SettingsChanged;
  uint8_t reserved3;
  float BandLCF[32];
  float BandHCF[32];
  float BandGain[32];
  int32_t OptionSelection[248];
};
#pragma pack(pop)

static_assert(sizeof(TVirtChannelSettings) == 1460);
static_assert(offsetof(TVirtChannelSettings, OutputUnit) == 28);
static_assert(offsetof(TVirtChannelSettings, TimePeriod) == 52);
static_assert(offsetof(TVirtChannelSettings, Order) == 64);
static_assert(offsetof(TVirtChannelSettings, Coefficient1) == 68);
static_assert(offsetof(TVirtChannelSettings, AveragingFactor) == 76);
static_assert(offsetof(TVirtChannelSettings, Option) == 80);
static_assert(offsetof(TVirtChannelSettings, SettingsChanged) == 82);
static_assert(offsetof(TVirtChannelSettings, BandLCF) == 84);
static_assert(offsetof(TVirtChannelSettings, BandGain) == 340);
static_assert(offsetof(TVirtChannelSettings, OptionSelection) == 468);

// A new block: all zero but the two coefficients.
inline TVirtChannelSettings NewVirtChannelSettings() {
  TVirtChannelSettings settings{};
  settings.Coefficient1 = 1.0f;
  settings.Coefficient2 = 1.0f;
  return settings;
}

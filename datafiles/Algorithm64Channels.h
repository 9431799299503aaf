// The protocol-generator (algorithm 64) channels of a channel set with
// their settings, in a fixed-size list that the caller owns and compares
// other channel sets against.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

class CRecVirtChanSett;
struct HWND__;
using HWND = HWND__*;

inline constexpr int kMaxAlgorithm64Channels = 100;

// Entry i of every array belongs to the same channel, in ascending channel
// number.
struct TAlgorithm64ChannelList {
  int32_t nCount;
  int16_t nChannel[kMaxAlgorithm64Channels];
  uint8_t nType[kMaxAlgorithm64Channels];
  uint8_t nOption[kMaxAlgorithm64Channels];
  float fRipple[kMaxAlgorithm64Channels];
  float fDamping[kMaxAlgorithm64Channels];
  int32_t nAveragingFactor[kMaxAlgorithm64Channels];
  uint8_t nOrder[kMaxAlgorithm64Channels];
  int32_t nFilterCoefficients[kMaxAlgorithm64Channels];
  float fLowCutoff[kMaxAlgorithm64Channels];
  float fHighCutoff[kMaxAlgorithm64Channels];
  float fTimePeriod[kMaxAlgorithm64Channels];
  float fCoefficient1[kMaxAlgorithm64Channels];
  float fCoefficient2[kMaxAlgorithm64Channels];
};

// Fills the list from the channel set (a file name under the data root's
// Channels folder). The list holds the first 100 channels of a set that has
// more. False after a message, with the count 0.
bool CollectAlgorithm64Channels(const CString& channelSetName, TAlgorithm64ChannelList& list, HWND owner);

// Whether the open settings query of another channel set (VirtChanSett)
// holds every channel of the list as an algorithm-64 channel with exactly
// the same settings (floats compared for equality, as stored). The query's
// current row moves; a database failure is raised as a CADOException.
bool HoldsAlgorithm64Channels(CRecVirtChanSett& settings, const TAlgorithm64ChannelList& list);

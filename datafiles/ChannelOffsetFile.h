// "ChannelOffset.dat" in the data root: the offsets that the last zero run
// read back from the devices for the EMG inputs of the first four encoders,
// stamped with the channel set they were taken for.
#pragma once

#include <cstdint>

#include "mfc/CString.h"

// Laid out without padding as it stands (checked below).
struct TChannelOffsetRecord {
  char16_t channelSet[256];  // file name under Channels, ended by a zero unit
  float offsets[40];         // entry k - 1: physical channel k (encoder (k-1)/10, input (k-1)%10)
};
static_assert(sizeof(TChannelOffsetRecord) == 672);

// The record when the file holds one for exactly this channel set name
// (case-sensitive); false for a missing, short, long or other set's file.
bool ReadChannelOffsets(const CString& path, const CString& channelSet, TChannelOffsetRecord& record);

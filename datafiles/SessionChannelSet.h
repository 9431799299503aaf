// What the session helpers of this folder ask of the program-wide channel
// set (the channel model's CDBChannelSet): its virtual and physical
// channels, their edited settings blocks and constants, loading settings
// files into it and opening a recording for review. CDBChannelSet
// implements it.
#pragma once

#include <cstdint>

#include "datafiles/SessionValues.h"
#include "mfc/CString.h"
#include "datafiles/TVirtChannelSettings.h"

struct HWND__;
using HWND = HWND__*;

// The fields of one virtual channel that the settings writers read.
struct TVirtChannelView {
  float fConstant2 = 0.0f;                              // the constant of its second input
  bool bSettingsEdited = false;                         // an edited block has been stored into it
  const TVirtChannelSettings* pEditedSettings = nullptr;  // that block; none until first stored
};

class ISessionChannelSet {
 public:
  virtual ~ISessionChannelSet() = default;

  // CChannelSet::FindVirtChannel: false when the set has no such channel.
  virtual bool FindVirtChannel(int channel, TVirtChannelView& view) = 0;
  // CChannelSet::FindPhysChannel: the device channel handle of that
  // physical channel; false when the set has none.
  virtual bool FindPhysChannelHandle(int channel, int32_t& deviceHandle) = 0;
  // Copies the block into the channel's edited block and sets its flag.
  virtual bool StoreVirtChannelSettings(int channel, const TVirtChannelSettings& settings) = 0;
  virtual void SetProcessingMode(int32_t mode) = 0;
  // Empties the set; closeDevices also closes the encoders' devices.
  virtual void RemoveAll(bool closeDevices) = 0;

  // CDBChannelSet: settings files, constants and the recording.
  // dropEditedBlocks leaves the blocks unmarked and deletes the edited ones.
  virtual bool LoadChannelSettings(const CString& path, bool dropEditedBlocks) = 0;
  // Above 500 a general constant's value, else a virtual channel's
  // second-input constant.
  virtual bool SetChannelValue(int channel, float value) = 0;
  virtual bool GetConstantValue(int channel, float& value) = 0;
  virtual void OpenDataFile(const CString& recordingPath) = 0;
  virtual bool HasMappedRecording() = 0;
  virtual bool ConnectChannelSet(const CString& channelSetPath, bool celsius, HWND owner,
                                 const TReplacedInput* replacedInputs) = 0;
  // True when nothing had to be reported.
  virtual bool CloseDataFile(bool truncate, bool reportEmpty) = 0;
};

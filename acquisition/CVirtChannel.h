// A virtual channel: computed each step from one or two other channels by an
// algorithm of the computation library. It keeps the library's state object,
// its 1460-byte settings block (and new settings waiting for the next
// computation), its latest value and, for array outputs, one value per item.
#pragma once

#include "acquisition/CChannel.h"
#include "vcl/TPrivateData.h"
#include "datafiles/TVirtChannelSettings.h"

#include <memory>
#include <vector>

class CVirtChannel : public CChannel {
 public:
  // input numbers: a channel number, 0 or -1 for none. The settings block
  // may be null.
  CVirtChannel(uint32_t number, uint32_t algorithm, int input1Number, int input2Number,
               std::unique_ptr<TVirtChannelSettings> settings, const TCHAR* name, int16_t outputRate,
               int16_t secondParameter);
  ~CVirtChannel() override;

  void Activate() override;
  float BlockRateValue() const override { return settableValue; }
  virtual float GetValueAt(short index);

  // Sizes the outputs for the set's block rate; false (error 3001 when the
  // library has no block length) on a failure.
  bool Setup();
  // After a settings change: rebuilds the outputs when the library gives a
  // fixed block length.
  bool Resize();
  void ResetOutput();
  void RestartOutput();
  void ClearBuffers();
  void NotifyResume();
  void NotifyRestartAlgorithm64();
  // Bins of the spectrum this channel delivers and their width in Hz; 0
  // without settings.
  int GetSpectrumInfo(double& binWidth);
  // The input option byte of the settings for input 1; 0 otherwise.
  uint8_t GetInputOption(short input) const;
  bool GetSettings(TVirtChannelSettings& out) const;
  bool SetSettings(const TVirtChannelSettings& in);
  // One step's computation; true when new settings resized the channel.
  bool Compute(bool applyRejection);

  bool IsArrayType() const { return algorithmType == 2 || algorithmType == 4 || algorithmType == 6; }
  // Inputs that deliver one frame per block rather than a sample stream.
  bool IsFrameOutput() const { return algorithmType != 0 && algorithmType != 1 && algorithmType != 5; }

  int input1Number;
  int input2Number;
  CChannel* input1 = nullptr;
  CChannel* input2 = nullptr;
  TPrivateData* privateData = nullptr;
  float settableValue = 0.0f;
  std::unique_ptr<TVirtChannelSettings> settings;
  uint8_t settingsPending = 0;
  std::unique_ptr<TVirtChannelSettings> pendingSettings;
  // The last block an editor stored, kept after the channel took it over,
  // so that the working settings copy can still be written from it.
  std::unique_ptr<TVirtChannelSettings> editedSettings;
  float currentValue = acq::kNoData;
  uint32_t algorithmType;
  uint8_t input2Constant = 0;
  uint32_t algorithm;
  std::vector<float> items;
  uint32_t itemCount = 0;
  uint8_t rateFixed = 0;
  int32_t libraryValue = -1;

 private:
  struct Inputs {
    float* data1 = nullptr;
    float* data2 = nullptr;
    uint32_t count1 = 0;
    uint32_t count2 = 0;
    // Algorithms 86 and 100 computed while input 1 holds no block; a channel
    // that takes no input at all (94, 95 without input 1) is not one of them.
    bool withoutInput = false;
  };

  // Takes the recorded changes of this channel due in the step; true when
  // one brought a settings block.
  bool TakeRecordedChanges();
  bool ApplyPendingSettings();
  // False when the inputs hold no block to compute from.
  bool GatherInputs(Inputs& in, bool applyRejection);
  // The input's samples, or a copy of them in which the samples inside the
  // input channel's rejection segments are no-data.
  float* WithoutRejected(CChannel* input, float* samples, uint32_t count, std::vector<float>& copy) const;
  // Sample mode keeps to the block for these (algorithms 83 and 84 with
  // the option byte 1).
  bool ComputesByBlock() const;
  void HoldRejectedBlock(int outLength);
  void ComputeSamples(Inputs& in, uint32_t outRate);
  bool InputSampleValid(CChannel* input, uint32_t i, uint32_t n) const;
  void MatchLengths(Inputs& in);
  bool PrepareState(Inputs& in);
  void ComputeBlock(Inputs& in, int outLength, uint32_t outRate);
  void KeepOutput(int outLength);
  void AllocateItems(int n);
  uint32_t StepSamples() const;

  std::vector<float> matched_;
  std::vector<float> rejected1_;
  std::vector<float> rejected2_;
};

// The virtual channel behind a channel pointer, or null.
inline CVirtChannel* AsVirtual(CChannel* channel) {
  return channel && channel->kind == kVirtualChannel ? static_cast<CVirtChannel*>(channel) : nullptr;
}

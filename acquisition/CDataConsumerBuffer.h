// The samples of one channel at one rate for the instrument inputs that read
// them. The acquisition thread appends each step into the fill buffer; the
// delivery timer swaps what was filled into the read buffer and hands it to
// the inputs' callbacks. Reviewing a stored session (mode 2) keeps the whole
// session in one buffer and moves the read pointer instead.
#pragma once

#include "acquisition/AcquisitionConstants.h"
#include "vcl/TPrivateData.h"

#include <cstdint>
#include <vector>

class CChannel;
class CChannelSet;

// The description of a delivered block.
struct ConsumerBlockInfo {
  TPrivateData* privateData = nullptr;  // the virtual channel's state object
  double time = 0.0;                    // session time of the first sample handed out
  double period = 0.0;                  // 1 / effectiveRate
  uint32_t effectiveRate = 0;
  uint8_t startMark = 0;                // the first delivery with data
  float startSpan = acq::kNoData;       // seconds of data before the first delivered sample
};

class CDataConsumerBuffer {
 public:
  CDataConsumerBuffer(uint32_t rate, uint8_t blockRateFlag, float noData = acq::kNoData);
  virtual ~CDataConsumerBuffer() = default;
  CDataConsumerBuffer(const CDataConsumerBuffer&) = delete;
  CDataConsumerBuffer& operator=(const CDataConsumerBuffer&) = delete;

  // Sizes both buffers for `seconds` of the channel (seconds <= 0: one
  // second at the rate); useChannelRate takes the channel's rate, otherwise
  // the lower of the channel's and the asked rate.
  bool Allocate(double seconds, bool useChannelRate);
  bool ResizeForReview(double seconds);
  void Reset();
  void SetStartTime(double t);
  void Append();
  void Swap();
  float GetValueAt(double t) const;
  const float* GetBlock(double t, double span, int32_t& count, ConsumerBlockInfo* info, int item, bool lastValid);
  bool SeekTo(double t);

  const float* ReadBuffer() const { return readBuffer_; }
  uint32_t ReadyCount() const { return readyCount; }
  const ConsumerBlockInfo& BlockInfo() const { return blockInfo; }
  uint32_t Capacity() const { return capacity; }
  uint32_t Rate() const { return rate; }
  uint8_t BlockRateFlag() const { return blockRateFlag; }
  ConsumerBlockInfo* BlockInfoPtr() { return &blockInfo; }
  // Array, item, spectrum and spectrogram outputs: one frame per block.
  bool IsVirtualKind() const { return arrayKind || spectrumKind || itemKind || spectrogramKind; }

  uint8_t released = 0;
  double startTime = 0.0;
  uint8_t active = 1;
  uint8_t arrayKind = 0;
  uint8_t spectrumKind = 0;
  uint8_t itemKind = 0;
  uint8_t spectrogramKind = 0;
  uint32_t frameCount = 0;
  float noData;
  float noDataThreshold;
  uint32_t readyCount = 0;
  ConsumerBlockInfo blockInfo;
  CChannelSet* set = nullptr;
  CChannel* channel = nullptr;
  uint32_t capacity = 0;
  uint32_t writeIndex = 0;
  uint32_t fillCount = 0;
  uint32_t rate;
  uint8_t latencyDone = 0;
  uint32_t wrapFactor = 1;
  uint8_t blockRateFlag;

 private:
  bool IsReviewMode() const;
  bool IsBlockRate() const;
  void SetKinds();
  // Floats per buffer for `seconds`, 0 when nothing can be sized.
  uint64_t CapacityFor(double seconds) const;
  // False, after the memory warning, when the buffers cannot be had.
  bool Store(uint64_t floats, bool review);
  void NewFillIfDue(uint32_t n);
  void AppendBlockRate();
  void AppendFullBlock();
  void AppendFiller();
  uint32_t ChannelItemCount() const;
  uint32_t FrameLength() const;
  // Where the last frame with anything in it starts (event averages).
  uint64_t LastAverageStart() const;

  std::vector<float> fill_;
  std::vector<float> read_;
  float* readBuffer_ = nullptr;
};

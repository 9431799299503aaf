// A packet of the older eight-channel encoder's variable-length stream: a
// three-word header (start, one character of the identification text, the
// channel flag byte F), the samples of the channels F names, the packet
// counter, one status value and a checksum, all in 7-bit words. The packet
// synchronises on its start byte rather than by a sliding window.
#pragma once

#include <array>

#include "devices/live/CQZRPacket3.h"

class CQZRPacket3Voradori : public CQZRPacket3 {
 public:
  CQZRPacket3Voradori() { SetClassName(u"CQZRPacket3Voradori"); }

  void Init() override;
  int Feed(const uint8_t* bytes, int count) override;
  int FeedByte(uint8_t) override { return 1; }
  bool IsComplete() const override { return m_liDataWordCount >= 0 && m_liPosition == m_liLength; }
  bool Validate() override;
  bool SeekSync(uint8_t) override { return false; }

  // Data words of a packet with flag byte F: ten for A, ten for B and one
  // for each of C to H that F names.
  static int32_t DataWordCount(uint8_t flags);
  uint8_t GetFlags() const;
  int32_t GetDataWordCount() const { return m_liDataWordCount; }
  // The n-th data word's sample (13-bit signed).
  int32_t GetSample(int32_t n) const;
  uint8_t GetCounter() const;
  int32_t GetStatusValue() const;
  const char* GetIdentificationText() const { return m_byTextComplete ? m_szText.data() : nullptr; }

 private:
  // While the header is awaited the length is 6 and the word count -1.
  void ResetHeader();
  // The header is in: sets the body length, or reports a bad header.
  void CheckHeader();
  void TakeTextCharacter(char character);
  uint16_t Word(int32_t index) const;

  int32_t m_liDataWordCount = -1;
  int32_t m_liExpectedCounter = 0;
  std::array<char, 1024> m_szText{};
  uint8_t m_byTextComplete = 0;
  uint8_t m_byTextStarted = 0;
  int32_t m_liTextIndex = 0;
};

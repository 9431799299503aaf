#include "devices/live/CQZRPacket3SomnexaFrame.h"

#include "devices/live/SevenBitWords.h"

void CQZRPacket3SomnexaFrame::InitAs(int32_t length, float framesPerSecond) {
  m_liLength = length;
  m_fNominalRate = framesPerSecond;
  CQZRPacket3::Init();
  m_lfPeriod = 1.0 / framesPerSecond;
}

int32_t CQZRPacket3SomnexaFrame::GetSampleA() const { return seven_bit::Sample(seven_bit::WordAt(m_Data.data(), 0)); }

int32_t CQZRPacket3SomnexaFrame::GetSampleB() const { return seven_bit::Sample(seven_bit::WordAt(m_Data.data(), 2)); }

uint16_t CQZRPacket3SomnexaFrame::GetMultiplexedWord() const { return seven_bit::WordAt(m_Data.data(), 4); }

bool CQZRPacket3SomnexaFrame::Validate() {
  const uint16_t x = GetMultiplexedWord();
  return IsDataWord(seven_bit::WordAt(m_Data.data(), 0)) && IsDataWord(seven_bit::WordAt(m_Data.data(), 2)) &&
         (IsDataWord(x) || IsControlWord(x));
}

bool CQZRPacket3LumericFrame::Validate() {
  return CQZRPacket3SomnexaFrame::Validate() && seven_bit::WordAt(m_Data.data(), 6) == 0x0080;
}

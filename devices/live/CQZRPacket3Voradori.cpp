#include "devices/live/CQZRPacket3Voradori.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "devices/live/SevenBitWords.h"

namespace {
constexpr int32_t kHeaderLength = 6;
constexpr int32_t kLongestPacket = 64;
bool IsStartByte(uint8_t byte) { return (byte & 0xFE) == 0xC0; }
}  // namespace

void CQZRPacket3Voradori::Init() {
  m_fNominalRate = 20.0f;
  m_liLength = kLongestPacket;
  CQZRPacket3::Init();
  m_liExpectedCounter = 0;
  m_byTextComplete = m_byTextStarted = 0;
  m_liTextIndex = 0;
  m_lfPeriod = 1.0 / 20;
  ResetHeader();
}

void CQZRPacket3Voradori::ResetHeader() {
  m_liDataWordCount = -1;
  m_liPosition = 0;
  m_liLength = kHeaderLength;
}

int32_t CQZRPacket3Voradori::DataWordCount(uint8_t flags) {
  return 10 * ((flags & 1) + ((flags >> 1) & 1)) + std::popcount(static_cast<unsigned>(flags & 0xFC));
}

uint16_t CQZRPacket3Voradori::Word(int32_t index) const {
  return seven_bit::WordAt(m_Data.data(), static_cast<size_t>(2 * index));
}

uint8_t CQZRPacket3Voradori::GetFlags() const { return static_cast<uint8_t>(seven_bit::Value(Word(2))); }

int32_t CQZRPacket3Voradori::GetSample(int32_t n) const { return seven_bit::Sample(Word(3 + n)); }

uint8_t CQZRPacket3Voradori::GetCounter() const {
  return static_cast<uint8_t>(seven_bit::Value(Word(3 + m_liDataWordCount)));
}

int32_t CQZRPacket3Voradori::GetStatusValue() const { return seven_bit::Value(Word(4 + m_liDataWordCount)); }

void CQZRPacket3Voradori::CheckHeader() {
  if (seven_bit::IsControl(Word(0), 0xC0) && seven_bit::IsControl(Word(1), 0xC2) &&
      seven_bit::IsControl(Word(2), 0xC4)) {
    m_liDataWordCount = DataWordCount(GetFlags());
    m_liLength = 2 * m_liDataWordCount + 12;
    return;
  }
  const bool wasSynchronised = IsSynchronised();
  ResetHeader();
  if (wasSynchronised) OnError();
}

int CQZRPacket3Voradori::Feed(const uint8_t* bytes, int count) {
  const int start = static_cast<int>(std::find_if(bytes, bytes + count, IsStartByte) - bytes);
  if (m_liPosition == 0 && start > 0) {
    // Bytes outside any packet.
    m_liBytesConsumed += start;
    if (IsSynchronised()) OnError();
    return start;
  }
  if (m_liPosition > 0 && start == 0) {
    // A new packet begins inside the one being assembled: that one is bad,
    // and the new one starts at this byte.
    const bool wasSynchronised = IsSynchronised();
    ResetHeader();
    if (wasSynchronised) OnError();
  }
  const int take = std::min(m_liPosition > 0 && start > 0 ? start : count, m_liLength - m_liPosition);
  std::memcpy(m_Data.data() + m_liPosition, bytes, static_cast<size_t>(take));
  m_liPosition += take;
  m_liBytesConsumed += take;
  if (m_liDataWordCount < 0) {
    if (m_liPosition == kHeaderLength) CheckHeader();
    return take;
  }
  if (!IsComplete()) return take;
  const bool good = Validate();
  const bool wasSynchronised = IsSynchronised();
  // The callbacks see the packet as it came; the header state is reset after.
  if (good) {
    if (!wasSynchronised) SetSynchronised();
    OnComplete();
  } else if (wasSynchronised) {
    OnError();
  }
  ResetHeader();
  return take;
}

void CQZRPacket3Voradori::TakeTextCharacter(char character) {
  if (!IsSynchronised()) {
    m_byTextComplete = m_byTextStarted = 0;
    m_liTextIndex = 0;
    return;
  }
  if (m_byTextComplete) {
    // The text repeats, its terminating zero included.
    const auto length = static_cast<int32_t>(std::strlen(m_szText.data()));
    if (character != m_szText[static_cast<size_t>(m_liTextIndex)]) OnError();
    m_liTextIndex = (m_liTextIndex + 1) % (length + 1);
    return;
  }
  if (!m_byTextStarted) {
    if (character == 0) m_byTextStarted = 1, m_liTextIndex = 0;
    return;
  }
  if (character == 0) {
    m_szText[static_cast<size_t>(m_liTextIndex)] = 0;
    m_byTextComplete = 1;
    m_liTextIndex = 0;
    return;
  }
  if (m_liTextIndex < static_cast<int32_t>(m_szText.size()) - 1) m_szText[static_cast<size_t>(m_liTextIndex++)] = character;
}

bool CQZRPacket3Voradori::Validate() {
  const int32_t n = m_liDataWordCount;
  for (int32_t i = 0; i < n; ++i)
    if (!IsDataWord(Word(3 + i))) return false;
  if (!seven_bit::IsControl(Word(3 + n), 0xC6) || !IsDataWord(Word(4 + n)) || !seven_bit::IsControl(Word(5 + n), 0xFE))
    return false;
  const int32_t counter = GetCounter();
  if (IsSynchronised() && counter != m_liExpectedCounter) OnError();
  m_liExpectedCounter = counter >= 9 ? 0 : counter + 1;
  TakeTextCharacter(static_cast<char>(seven_bit::Value(Word(1)) & 0xFF));
  uint8_t sum = 0;
  for (int32_t i = 0; i < m_liLength - 2; ++i) sum = static_cast<uint8_t>(sum + m_Data[static_cast<size_t>(i)]);
  return sum == static_cast<uint8_t>(seven_bit::Value(Word(5 + n)));
}

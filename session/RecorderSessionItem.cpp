/*
 * Turns the raw bytes of a wearable recorder's record into checked facts and offers two
 * calculations on them. The size is tested once, before any field is read; the field readers rely
 * on that and test nothing themselves. Numbers are checked before the texts are built, so a
 * damaged record is refused early.
 */
#include "session/RecorderSessionItem.h"

#include <cmath>
#include <cstring>

#include "mfc/COleDateTime.h"

namespace {

// Copying the bytes avoids a misaligned read, as the buffer may start at any address.
template <class T>
T ReadField(std::span<const uint8_t> bytes, size_t offset) {
  T value{};
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// A UTF-16 text of at most `field` characters: up to its first zero, or the
// whole field when the recorder left no end in it.
CString ReadFieldText(std::span<const uint8_t> bytes, size_t offset, int field) {
  CString text;
  for (int i = 0; i < field; ++i) {
    const auto character = ReadField<char16_t>(bytes, offset + 2 * static_cast<size_t>(i));
    if (character == 0) break;
    text += static_cast<TCHAR>(character);
  }
  return text;
}

}  // namespace

std::optional<TWearableSessionFacts> ReadWearableSessionRecord(std::span<const uint8_t> bytes) {
  if (bytes.size() < sizeof(WearableSessionRecord)) return std::nullopt;
  using R = WearableSessionRecord;
  TWearableSessionFacts facts;
  facts.kind = ReadField<int32_t>(bytes, offsetof(R, headerWord16));
  facts.duration = ReadField<float>(bytes, offsetof(R, durationSeconds));
  // Read as a byte and compared, since a bool holding anything but 0 or 1 would be undefined.
  facts.openSession = ReadField<uint8_t>(bytes, offsetof(R, noTime)) != 0;
  facts.excluded = ReadField<uint8_t>(bytes, offsetof(R, flagged)) != 0;
  facts.sensorMask = ReadField<int16_t>(bytes, offsetof(R, ownSensorBits));
  facts.firstSensor = ReadField<int32_t>(bytes, offsetof(R, sensorA));
  facts.secondSensor = ReadField<int32_t>(bytes, offsetof(R, sensorB));
  facts.startTime = ReadField<int32_t>(bytes, offsetof(R, headerWord168));
  facts.error = ReadField<uint8_t>(bytes, offsetof(R, headerByte172)) != 0;
  facts.cycles = ReadField<int32_t>(bytes, offsetof(R, timeWords));
  facts.phaseLength1 = ReadField<int32_t>(bytes, offsetof(R, timeWords) + 4);
  facts.phaseLength2 = ReadField<int32_t>(bytes, offsetof(R, timeWords) + 8);
  // A NaN is not below zero, so only the finite test catches it.
  if (!std::isfinite(facts.duration) || facts.duration < 0 || facts.sensorMask < 0 || facts.sensorMask > 3 ||
      facts.cycles < 0 || facts.phaseLength1 < 0 || facts.phaseLength2 < 0)
    return std::nullopt;
  facts.deviceText = ReadFieldText(bytes, offsetof(R, text173), TWearableSessionFacts::kDeviceTextField);
  facts.clientName = ReadFieldText(bytes, offsetof(R, text36), TWearableSessionFacts::kClientNameField);
  return facts;
}

bool CyclesFillDuration(const TWearableSessionFacts& facts) {
  // Added as floats, because two large int32 lengths could overflow. Four cycles of 20 and 10
  // seconds fill exactly 120.
  const float cycleLength = static_cast<float>(facts.phaseLength1) + static_cast<float>(facts.phaseLength2);
  return static_cast<float>(facts.cycles) * cycleLength == facts.duration;
}

DATE WearableStartDate(int32_t startTime) {
  // Whole days and the seconds of the day, as UTC: the date comes out the
  // same in every time zone.
  const int64_t seconds = startTime;
  // Rounds down before 1970 as well: -1 gives day -1 and second 86399, where plain division would
  // give day 0 and a negative second.
  const int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  const int64_t secondOfDay = seconds - days * 86400;
  constexpr int64_t kDaysFrom1899To1970 = 25569;
  return static_cast<DATE>(days + kDaysFrom1899To1970) + static_cast<DATE>(secondOfDay) / 86400.0;
}

/*
 * Translates between the bridge's sensor codes and the live control's sensor types, decides
 * whether a connected sensor suits the requested code, and picks a unit type for either numbering.
 * The two tables are searched linearly, and CheckSensor builds on the code-to-type lookup. Nothing
 * here keeps state between calls.
 */
#include "devices/bridge/SensorCodes.h"

namespace bridge {

namespace {

constexpr int32_t kCorvixInternal = 128;
constexpr int32_t kPellun = 8;
constexpr int32_t kUnknownType = 0;
constexpr int32_t kUnconnectedType = 1;
constexpr int32_t kVoltIsolator = 16;

bool Interchangeable(int32_t type) { return type == 2 || type == 7 || type == 11; }

struct Pair {
  int32_t code;
  int32_t type;
};

// Sensor code against live sensor type; read left to right for connecting,
// right to left for reporting.
constexpr Pair kCodeToType[] = {
    {0, 8},   {1, 9},   {2, 15},  {3, 2},   {4, 6},   {5, 4},   {6, 5},    {7, 17},  {8, 10},
    {9, 13},  {10, 14}, {11, 16}, {12, 7},  {13, 129}, {14, 20}, {15, 11}, {16, 18}, {17, 19},
    {18, 133}, {19, 12}, {20, 21}, {21, 0}, {22, 22}, {23, 23}, {24, 24}, {254, 0}, {255, 1},
};

// The fields swap roles here: p.code holds the sensor type and p.type the sensor code. Codes 21
// and 254 both map to type 0, so this direction has to choose one, and it reports 254.
constexpr Pair kTypeToCode[] = {
    {0, 254}, {1, 255}, {2, 3},   {4, 5},   {5, 6},   {6, 4},   {7, 12},  {8, 0},   {9, 1},
    {10, 8},  {11, 15}, {12, 19}, {13, 9},  {14, 10}, {15, 2},  {16, 11}, {17, 7},  {18, 16},
    {19, 17}, {20, 14}, {21, 20}, {22, 22}, {23, 23}, {129, 13}, {133, 18},
};

}  // namespace

int32_t MapSensorCodeToType(int32_t code) {
  for (const Pair& p : kCodeToType)
    if (p.code == code) return p.type;
  return -1;
}

int32_t MapSensorTypeToCode(int32_t type) {
  // Type 128 has no row of its own and is reported as type 8, which gives code 0.
  if (type == kCorvixInternal) type = kPellun;
  for (const Pair& p : kTypeToCode)
    if (p.code == type) return p.type;
  return kSensorCodeUnmapped;
}

bool IsKnownSensorType(int32_t type) {
  return type == 0 || type == 1 || type == 2 || (type >= 4 && type <= 23) || type == 128 || type == 133;
}

// Code 3 wants type 2: a reported 7 is accepted and becomes the sensor type, since both are
// interchangeable, while a reported 9 gives kWrongType.
SensorCheck CheckSensor(int32_t reported, int32_t sensorCode) {
  SensorCheck check;
  check.internal = reported == kCorvixInternal;
  if (check.internal) {
    check.sensorType = kCorvixInternal;
    // Matching goes on as type 8, while the result keeps 128.
    reported = kPellun;
  }
  if (reported == kUnconnectedType) {
    check.result = SensorCheck::kUnconnected;
    return check;
  }
  const int32_t want = MapSensorCodeToType(sensorCode);
  if (!check.internal) check.sensorType = want;
  // Where no verdict is possible or the types agree, the default result stands with the wanted
  // type.
  if (!IsKnownSensorType(reported) || want == kVoltIsolator || reported == kUnknownType || reported == want)
    return check;
  if (!Interchangeable(reported) || !Interchangeable(want)) {
    check.result = SensorCheck::kWrongType;
    return check;
  }
  if (!check.internal) check.sensorType = reported;
  return check;
}

std::optional<int32_t> UnitTypeForSensorCode(int32_t code, const UnitChoices& units) {
  switch (code) {
    case 1: case 2: case 13:
      return 15;  // microvolts RMS
    case 0: case 3: case 12: case 15: case 19:
      return 13;  // sensor microvolts
    case 4:
      return 12;  // sensor millivolts
    case 5: case 8:
      return 2;  // percent
    case 6:
      return 16;  // microsiemens
    case 7: case 20:
      return units.celsius ? 5 : 6;
    case 9: case 17:
      return 7;  // degrees
    case 10:
      return 11;  // PU
    case 11: case 14:
      return 3;  // sensor volts
    case 16:
      // Any other weight unit gives no unit type.
      if (units.weightUnit == 0) return 17;
      if (units.weightUnit == 1) return 18;
      return std::nullopt;
    case 18:
      return units.currentInMilliamps ? 21 : 20;
    default:
      return std::nullopt;
  }
}

// Has no unit choices to consult, so type 18 is always 17 and type 133 always 20; types without a
// case get 2.
int32_t UnitTypeForSensorType(int32_t type) {
  switch (type) {
    case 7: case 8: case 11: case 12: case 128:
      return 13;
    case 9: case 15:
      return 15;
    case 18:
      return 17;
    case 19:
      return 7;
    case 133:
      return 20;
    default:
      return 2;
  }
}

}  // namespace bridge

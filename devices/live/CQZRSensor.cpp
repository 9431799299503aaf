#include "devices/live/CQZRSensor.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "devices/live/CQZRAPI_Exception.h"

namespace {

constexpr QZRSensorDescriptor kSensors[] = {
    {0, -1, 10, 1.0, 0.0},
    {0, 0, 10, 1.0, 0.0},
    {0, 1, 10, 1.0, 0.0},
    {2, 2, 3, 3000.0, 0.0},
    {2, 6, 3, 50.0, 0.0},
    {0, 4, 2, 0.0169684911, -50.0},
    {0, 5, 8, 41694.4409, -1.7986088e-05},
    {0, 17, 5, 0.0468705921, -27.67012161},
    {2, 7, 3, 3000.0, 0.0},
    {0, 9, 4, 4000.0, -0.0002},
    {0, 15, 4, 1000.0, -0.0008},
    {2, 8, 3, 500.0, 0.0},
    {2, 12, 3, 500.0, 0.0},
    {0, 10, 2, 0.0093222085, -44.44444444444},
    {2, 13, 7, 0.0033375808, 0.0},
    {0, 14, 11, 0.0012508332, -599.536270288},
    {2, 16, 3, 1.0, 0.0},
    {1, 128, 3, 497.7588260579949, 0.0},
    {0, 129, 4, 1000.0, 0.0},
    {0, 18, 17, 0.0220462262185, -34.11014625},
    {0, 19, 7, 0.0044444444444444444, -135.0},
    {0, 133, 21, 0.018894117647058825, -38.742216687422165},
    {2, 11, 3, 1000.0, 0.0},
    {2, 20, 3, 1.0, 0.0},
    {0, 21, 5, 0.0804859203125, -33.87878788},
};
static_assert(std::size(kSensors) == 25);

constexpr QZRUnitDescriptor kUnits[] = {
    {2, 2, 1.0, 0.0},     {3, 3, 1.0, 0.0},     {4, 4, 1.0, 0.0},    {5, 5, 1.0, 0.0},
    {6, 5, 0.5555555555555556, -32.0},          {7, 7, 1.0, 0.0},    {8, 8, 1.0, 0.0},
    {9, 9, 1.0, 0.0},     {10, 10, 1.0, 0.0},   {11, 11, 1.0, 0.0},  {12, 3, 0.001, 0.0},
    {13, 3, 1e-06, 0.0},  {14, 4, 0.001, 0.0},  {15, 4, 1e-06, 0.0}, {16, 8, 1e-06, 0.0},
    {17, 17, 1.0, 0.0},   {18, 17, 0.4535923699997481, 0.0},         {20, 21, 1000.0, 0.0},
    {21, 21, 1.0, 0.0},
};
static_assert(std::size(kUnits) == 19);

}  // namespace

CQZRSensor::CQZRSensor() { SetClassName(u"CQZRSensor"); }

bool CQZRSensor::IsKnownSensorType(int32_t type) {
  return std::any_of(std::begin(kSensors), std::end(kSensors), [type](const auto& row) { return row.sensorType == type; });
}

int32_t CQZRSensor::GetSensorTypeDescriptorIndex(int32_t type) {
  for (size_t i = 0; i < std::size(kSensors); ++i)
    if (kSensors[i].sensorType == type) return static_cast<int32_t>(i);
  throw CQZRAPI_Exception(u"CQZRSensor", u"GetSensorTypeDescriptorIndex", u"Couldn't find requested Sensor type.");
}

int32_t CQZRSensor::GetUnitTypeDescriptorIndex(int32_t unit) {
  for (size_t i = 0; i < std::size(kUnits); ++i)
    if (kUnits[i].unitType == unit) return static_cast<int32_t>(i);
  throw CQZRAPI_Exception(u"CQZRSensor", u"GetUnitTypeDescriptorIndex", u"Couldn't find requested Unit type.");
}

const QZRSensorDescriptor& CQZRSensor::SensorDescriptor(int32_t index) { return kSensors[index]; }
const QZRUnitDescriptor& CQZRSensor::UnitDescriptor(int32_t index) { return kUnits[index]; }

void CQZRSensor::SetSensorType(int32_t type) {
  const auto& row = kSensors[GetSensorTypeDescriptorIndex(type)];
  m_liSensorType = type;
  m_lfSensorGain = row.gain;
  m_lfSensorOffset = row.offset;
}

void CQZRSensor::SetState(int32_t state) {
  if (state == 0) {
    m_liSensorID = 1;
    m_bConnected = false;
  } else if (state >= 1 && state <= 4) {
    m_bConnected = true;
  } else if (state == -1) {
    m_liSensorID = 0;
    m_bConnected = false;
  }
  m_liState = state;
}

double CQZRSensor::GetZeroOffset() const {
  return m_lfZeroOffsets[kSensors[GetSensorTypeDescriptorIndex(m_liSensorType)].zeroOffsetSlot];
}

void CQZRSensor::SetZeroOffset(double value, int32_t slot) {
  if (slot >= 0 && slot < 3) m_lfZeroOffsets[slot] = value;
}

bool CQZRSensor::IsUnitTypeValid(int32_t sensorType, int32_t unitType) {
  if (unitType == 9 || unitType == 10) return true;
  return kUnits[GetUnitTypeDescriptorIndex(unitType)].unitClass ==
         kSensors[GetSensorTypeDescriptorIndex(sensorType)].baseUnit;
}

std::ostream& CQZRSensor::Dump(std::ostream& out) const {
  auto number = [](double value) {
    std::ostringstream text;
    text << value;
    return text.str();
  };
  DumpHeader(out);
  DumpLine(out, "T_BOOL  m_bConnected", Flag(m_bConnected));
  DumpLine(out, "T_LONG  m_liSensorID", std::to_string(m_liSensorID));
  DumpLine(out, "T_LONG  m_liSensorType", std::to_string(m_liSensorType));
  DumpLine(out, "T_LONG  m_liState", std::to_string(m_liState));
  DumpLine(out, "T_FLT64 m_lfSensorGain", number(m_lfSensorGain));
  DumpLine(out, "T_FLT64 m_lfSensorOffset", number(m_lfSensorOffset));
  DumpFooter(out);
  return out;
}
